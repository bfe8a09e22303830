#include "station/icecast_target.h"

#include <gtest/gtest.h>

#include <utility>

namespace quorvane::radio {
namespace {

constexpr const char* kAdvice = "give it apart";

TEST(IcecastUrl, ReadsHostPortMountAndUser) {
  std::string error;
  const std::optional<IcecastTarget> full =
      parseIcecastUrl("icecast://relay@radio.example.org:8443/quorvane/live.ogg", kAdvice, error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->user, "relay");
  EXPECT_EQ(full->host, "radio.example.org");
  EXPECT_EQ(full->port, 8443);
  EXPECT_EQ(full->mount, "/quorvane/live.ogg");

  const std::optional<IcecastTarget> plain =
      parseIcecastUrl("icecast://127.0.0.1/q.ogg", kAdvice, error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->user, "source");
  EXPECT_EQ(plain->port, 8000);

  const std::optional<IcecastTarget> highest =
      parseIcecastUrl("icecast://h:65535/q.ogg", kAdvice, error);
  ASSERT_TRUE(highest) << error;
  EXPECT_EQ(highest->port, 65535);
}

TEST(IcecastUrl, RefusesPasswordsAndOddForms) {
  const char* refused[] = {
      "icecast://source:hackme@127.0.0.1:8000/q.ogg",  // a password that ps would show
      "http://127.0.0.1:8000/q.ogg",
      "icecast://127.0.0.1:8000",
      "icecast://127.0.0.1:8000/",
      "icecast://127.0.0.1:0/q.ogg",
      "icecast://127.0.0.1:65536/q.ogg",
      "icecast://127.0.0.1:99999/q.ogg",
      "icecast://127.0.0.1:8000/q.ogg?x=1",
      "icecast://127.0.0.1:8000/q ogg",
      "icecast://127.0.0.1:8000/../q.ogg\r\n",
      // Icecast answers these with 400; libshout then waits for ever.
      "icecast://127.0.0.1:8000/../q.ogg",
      "icecast://127.0.0.1:8000/a/./q.ogg",
      "icecast://127.0.0.1:8000/a/..",
      // Names DNS cannot hold: a label over 63 characters, over 253 in all.
      "icecast://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.org/q.ogg",
      "icecast://a..b/q.ogg",
      "icecast://[::1]:8000/q.ogg",
      "icecast://source@[::1]/q.ogg",
  };
  for (const char* url : refused) {
    std::string error;
    EXPECT_FALSE(parseIcecastUrl(url, kAdvice, error)) << url;
    EXPECT_FALSE(error.empty()) << url;
  }
  std::string error;
  parseIcecastUrl(refused[0], kAdvice, error);
  EXPECT_EQ(error, std::string("the server address holds a password; ") + kAdvice);
  EXPECT_EQ(error.find("hackme"), std::string::npos) << "the error repeats the password";

  // Each refusal names its cause rather than the whole form.
  const std::pair<std::string, const char*> causes[] = {
      {"icecast://[::1]:8000/q.ogg", "IPv6 addresses"},
      {"icecast://" + std::string(300, 'a') + ":8000/q.ogg", "is not a host name"},
      {"icecast://" + std::string(63, 'a') + "." + std::string(63, 'b') + "." +
           std::string(63, 'c') + "." + std::string(63, 'd') + ":8000/q.ogg",
       "is not a host name"},
      {"icecast://127.0.0.1:8000/../x", "holds a . or .. step"},
  };
  for (const auto& [url, cause] : causes) {
    EXPECT_FALSE(parseIcecastUrl(url, kAdvice, error)) << url;
    EXPECT_NE(error.find(cause), std::string::npos) << url << ": " << error;
  }
  // Dots inside a step name are plain characters.
  EXPECT_TRUE(parseIcecastUrl("icecast://h/a..b/.q.ogg", kAdvice, error)) << error;
}

// Whatever else is wrong with an address, a password in it is never repeated.
TEST(IcecastUrl, NeverEchoesAPassword) {
  const char* urls[] = {
      "http://source:hackme@127.0.0.1:8000/q.ogg",
      "icecast://source:hackme@[::1]:8000/q.ogg",
      "icecast://source:hack/me@127.0.0.1/q.ogg",
      "icecast://source:hack@me@127.0.0.1/q.ogg",
      "icecast://source:hackme@127.0.0.1:99999/q.ogg",
      "icecast://source:hackme@127.0.0.1:8000/q ogg",
  };
  for (const char* url : urls) {
    std::string error;
    EXPECT_FALSE(parseIcecastUrl(url, kAdvice, error)) << url;
    EXPECT_EQ(error.find("hack"), std::string::npos) << url << ": " << error;
  }
}

// An address of any length is read in one pass: a long one is refused or
// taken without deep recursion (which once overflowed the stack), and the
// message shows only its start.
TEST(IcecastUrl, ReadsAddressesOfAnyLength) {
  const std::string steps = [] {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "/a";
    return text;
  }();
  const std::pair<std::string, bool> urls[] = {
      {"icecast://127.0.0.1:8000" + steps, true},
      {"icecast://127.0.0.1:8000/" + std::string(40000, 'q'), true},
      {"icecast://" + std::string(40000, 'u') + "@127.0.0.1/q.ogg", true},
      {"icecast://" + std::string(40000, 'h') + "/q.ogg", false},
      {"icecast://127.0.0.1:8000" + steps + "/ /", false},
      {"icecast://" + std::string(40000, '.') + "/q.ogg", false},
  };
  for (const auto& [url, valid] : urls) {
    std::string error;
    EXPECT_EQ(parseIcecastUrl(url, kAdvice, error).has_value(), valid) << url.substr(0, 40);
    EXPECT_LT(error.size(), 400u) << url.substr(0, 40);
  }
}

}  // namespace
}  // namespace quorvane::radio
