#include "station/icecast_target.h"

#include <gtest/gtest.h>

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
}

}  // namespace
}  // namespace quorvane::radio
