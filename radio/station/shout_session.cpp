#include "station/shout_session.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>

namespace quorvane::radio {

namespace {

using Clock = std::chrono::steady_clock;

// libshout is set up once for the process.
struct ShoutLibrary {
  ShoutLibrary() { shout_init(); }
  ~ShoutLibrary() { shout_shutdown(); }
};

void sleepMilliseconds(int milliseconds) {
  const timespec pause{0, milliseconds * 1'000'000L};
  nanosleep(&pause, nullptr);
}

std::string where(const IcecastTarget& target) {
  return target.host + ":" + std::to_string(target.port);
}

// libshout's failure codes in words; its own texts ("No error" among them)
// say too little.
std::string describe(int code, const IcecastTarget& target) {
  switch (code) {
    case SHOUTERR_NOCONNECT:
      return "nothing accepts connections at " + where(target);
    case SHOUTERR_NOLOGIN:
      return "the server at " + where(target) + " refused the source login for mount " +
             target.mount +
             ": check the source password and the mount (no other source may hold it)";
    case SHOUTERR_SOCKET:
      return "the connection broke";
    case SHOUTERR_MALLOC:
      return "out of memory";
    case SHOUTERR_BUSY:
    case SHOUTERR_RETRY:
      return "the server did not answer in time";
    case SHOUTERR_UNCONNECTED:
      return "not connected";
    default:
      return "libshout error " + std::to_string(code);
  }
}

std::string base64(const std::string& text) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < text.size(); i += 3) {
    uint32_t group = static_cast<uint8_t>(text[i]) << 16;
    if (i + 1 < text.size()) group |= static_cast<uint8_t>(text[i + 1]) << 8;
    if (i + 2 < text.size()) group |= static_cast<uint8_t>(text[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += i + 1 < text.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < text.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

// `text` as it may stand in a URL's query.
std::string percentEncoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

// Waits until `descriptor` is ready for `events` or `deadline` passes.
bool ready(int descriptor, short events, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  pollfd entry{descriptor, events, 0};
  return poll(&entry, 1, static_cast<int>(left.count())) == 1;
}

// A connection of our own to the server, to the first of its addresses that
// answers before `deadline`; -1 when none does.
int connectWithin(const IcecastTarget& target, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  if (getaddrinfo(target.host.c_str(), std::to_string(target.port).c_str(), &hints, &addresses) !=
      0) {
    return -1;
  }
  int connection = -1;
  for (const addrinfo* address = addresses; address != nullptr && connection < 0;
       address = address->ai_next) {
    const int descriptor =
        socket(address->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) continue;
    int failure = 0;
    socklen_t size = sizeof failure;
    if (connect(descriptor, address->ai_addr, address->ai_addrlen) == 0 ||
        (errno == EINPROGRESS && ready(descriptor, POLLOUT, deadline) &&
         getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0)) {
      connection = descriptor;
    } else {
      ::close(descriptor);
    }
  }
  freeaddrinfo(addresses);
  return connection;
}

// The server's answer to `request` on a connection of our own, as much of
// it as came before `deadline` (at most a few kilobytes).
std::string ask(const IcecastTarget& target, const std::string& request,
                Clock::time_point deadline) {
  const int connection = connectWithin(target, deadline);
  if (connection < 0) return {};
  std::string answer;
  if (send(connection, request.data(), request.size(), MSG_NOSIGNAL) ==
      static_cast<ssize_t>(request.size())) {
    char buffer[1024];
    while (answer.size() < 4096 && ready(connection, POLLIN, deadline)) {
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      answer.append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(connection);
  return answer;
}

}  // namespace

ShoutSession::ShoutSession(const IcecastTarget& target, const std::string& password, Codec codec)
    : target_(target), password_(password), codec_(codec) {
  static ShoutLibrary library;
  shout_ = shout_new();
  if (shout_ == nullptr) return;
  shout_set_host(shout_, target.host.c_str());
  shout_set_port(shout_, target.port);
  shout_set_mount(shout_, target.mount.c_str());
  shout_set_user(shout_, target.user.c_str());
  shout_set_password(shout_, password.c_str());
  shout_set_protocol(shout_, SHOUT_PROTOCOL_HTTP);
  shout_set_content_format(shout_, isOgg(codec) ? SHOUT_FORMAT_OGG : SHOUT_FORMAT_MP3,
                           SHOUT_USAGE_AUDIO, nullptr);
  shout_set_meta(shout_, SHOUT_META_NAME, "quorvane");
  shout_set_meta(shout_, SHOUT_META_DESCRIPTION,
                 "An endless house song composed from the digits of pi");
  shout_set_meta(shout_, SHOUT_META_GENRE, "House");
  shout_set_nonblocking(shout_, 1);
}

ShoutSession::~ShoutSession() {
  close();
  if (shout_ != nullptr) shout_free(shout_);
}

ShoutSession::Outcome ShoutSession::open(int timeoutMilliseconds, const std::function<bool()>& stop,
                                         ConnectionSocket& socket) {
  socket.close();
  if (shout_ == nullptr) {
    error_ = "out of memory";
    return Outcome::unreachable;
  }
  close();
  // libshout says "couldn't connect" alike for a name that does not resolve
  // and a server that is down; only the first is a mistake to tell as such.
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  const int lookup = getaddrinfo(target_.host.c_str(), nullptr, &hints, &addresses);
  if (addresses != nullptr) freeaddrinfo(addresses);
  if (lookup == EAI_NONAME || lookup == EAI_FAIL || lookup == EAI_NODATA) {
    error_ = "the host name " + target_.host + " does not resolve";
    return Outcome::unknownHost;
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
  SocketFinder finder(target_.port);
  int status = SHOUTERR_BUSY;
  bool first = true;
  constexpr int kPollMilliseconds = 20;
  for (;;) {
    const bool called = finder.during(
        deadline, [&] { status = first ? shout_open(shout_) : shout_get_connected(shout_); });
    if (called) first = false;
    if (called && status != SHOUTERR_BUSY && status != SHOUTERR_RETRY) break;
    if (Clock::now() >= deadline || stop()) {
      error_ = describe(SHOUTERR_BUSY, target_);
      if (!first) shout_close(shout_);
      return Outcome::unreachable;
    }
    sleepMilliseconds(kPollMilliseconds);
  }
  if (status == SHOUTERR_SUCCESS || status == SHOUTERR_CONNECTED) {
    open_ = true;
    error_.clear();
    socket = finder.found();
    return Outcome::connected;
  }
  shout_close(shout_);
  if (status == SHOUTERR_NOLOGIN) {
    error_ = refusal();
    return Outcome::refused;
  }
  // Without blocking, a refused connection shows as a socket error.
  error_ = describe(status == SHOUTERR_SOCKET ? SHOUTERR_NOCONNECT : status, target_);
  return Outcome::unreachable;
}

std::string ShoutSession::refusal() {
  const std::string request = "SOURCE " + target_.mount + " HTTP/1.0\r\nContent-Type: " +
                              (isOgg(codec_) ? "audio/ogg" : "audio/mpeg") + "\r\n" + headers();
  std::string answer;
  SocketFinder::aside(target_.port, [&] {
    answer = ask(target_, request, Clock::now() + std::chrono::seconds(1));
  });
  // Icecast answers a login beyond its source limit with 403 and these
  // words; a wrong password with 401, a mount in use with other words.
  if (answer.rfind("HTTP/1.0 403", 0) == 0 &&
      answer.find("too many sources") != std::string::npos) {
    return "the server at " + where(target_) + " has no room for another source (its limit of " +
           "sources is reached): mount " + target_.mount + " was refused";
  }
  return describe(SHOUTERR_NOLOGIN, target_);
}

std::string ShoutSession::headers() const {
  return "Host: " + where(target_) + "\r\nAuthorization: Basic " +
         base64(target_.user + ":" + password_) + "\r\n\r\n";
}

bool ShoutSession::send(const std::string& pages) {
  if (!open_) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(pages.data());
  // libshout reads Vorbis and Opus pages for their timing; it does not know
  // FLAC in Ogg, which Icecast itself serves, so those pages go as they are.
  const bool sent = codec_ == Codec::flac
                        ? shout_send_raw(shout_, bytes, pages.size()) >= 0
                        : shout_send(shout_, bytes, pages.size()) == SHOUTERR_SUCCESS;
  if (!sent) error_ = describe(shout_get_errno(shout_), target_);
  return sent;
}

uint64_t ShoutSession::queued() {
  const ssize_t length = shout_queuelen(shout_);
  return length > 0 ? static_cast<uint64_t>(length) : 0;
}

bool ShoutSession::setTitle(const std::string& title) {
  if (!open_ || isOgg(codec_)) return true;
  // Asked on a connection of our own, with a deadline: libshout's own
  // request waits for the answer without end, which held the sending
  // thread for as long as a frozen server slept.
  const std::string request =
      "GET /admin/metadata?mode=updinfo&charset=UTF-8&mount=" + percentEncoded(target_.mount) +
      "&song=" + percentEncoded(title) + " HTTP/1.0\r\n" + headers();
  std::string answer;
  SocketFinder::aside(target_.port,
                      [&] { answer = ask(target_, request, Clock::now() + kLongestTitleRequest); });
  const std::string status = answer.substr(0, answer.find('\r'));
  if (status.rfind("HTTP/1.", 0) == 0 && status.find(" 200") != std::string::npos) return true;
  error_ = status.empty()
               ? "no answer within " + std::to_string(kLongestTitleRequest.count()) + " ms"
               : "the server answered " + status;
  return false;
}

void ShoutSession::close() {
  if (open_) shout_close(shout_);
  open_ = false;
}

}  // namespace quorvane::radio
