#include "station/icecast_sender.h"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <set>

namespace quorvane::radio {

namespace {

// libshout is set up once for the process.
struct ShoutLibrary {
  ShoutLibrary() { shout_init(); }
  ~ShoutLibrary() { shout_shutdown(); }
};

void sleepMilliseconds(int milliseconds) {
  const timespec pause{0, milliseconds * 1'000'000L};
  nanosleep(&pause, nullptr);
}

// The kernel's send buffer in front of the server, kept small: left at its
// default of up to megabytes it would hide a server that stopped reading for
// minutes. (Linux doubles the value asked for.)
constexpr int kSendBufferBytes = 8 * 1024;

// How many acknowledged bytes it takes to judge whether the server read them:
// about one Ogg page, well above the window's rounding.
constexpr uint64_t kEvidenceBytes = 4096;

// The socket inodes this process holds now. libshout gives no access to its
// socket, so the one it opens is found as the new one.
std::set<ino_t> openSockets() {
  std::set<ino_t> sockets;
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  const int highest = limit.rlim_cur < 65536 ? static_cast<int>(limit.rlim_cur) : 65536;
  for (int fd = 0; fd < highest; ++fd) {
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode)) sockets.insert(status.st_ino);
  }
  return sockets;
}

// The socket connected to `port` that is not among `before`, or -1.
int newSocketTo(const std::set<ino_t>& before, uint16_t port) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  const int highest = limit.rlim_cur < 65536 ? static_cast<int>(limit.rlim_cur) : 65536;
  for (int fd = 0; fd < highest; ++fd) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode) || before.count(status.st_ino) != 0)
      continue;
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) continue;
    const uint16_t peerPort =
        peer.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in&>(peer).sin_port)
        : peer.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(peer).sin6_port)
                                     : 0;
    if (peerPort == port) return fd;
  }
  return -1;
}

// libshout's failure codes in words; its own texts ("No error" among them)
// say too little.
std::string describe(int code, const IcecastTarget& target) {
  switch (code) {
    case SHOUTERR_NOCONNECT:
      return "nothing accepts connections at " + target.host + ":" + std::to_string(target.port);
    case SHOUTERR_NOLOGIN:
      return "the server at " + target.host + ":" + std::to_string(target.port) +
             " refused the source login for mount " + target.mount +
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

}  // namespace

IcecastSender::IcecastSender(const IcecastTarget& target, const std::string& password, Codec codec)
    : target_(target), codec_(codec) {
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

IcecastSender::~IcecastSender() {
  disconnect();
  if (shout_ != nullptr) shout_free(shout_);
}

IcecastSender::Outcome IcecastSender::connect(int timeoutMilliseconds,
                                              const std::function<bool()>& stop) {
  if (shout_ == nullptr) {
    error_ = "out of memory";
    return Outcome::unreachable;
  }
  disconnect();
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
  // The socket is found as the one that appears during shout_open, so the
  // mounts of one station open their connections one at a time.
  static std::mutex opening;
  const std::lock_guard<std::mutex> oneAtATime(opening);
  const std::set<ino_t> before = openSockets();
  int status = shout_open(shout_);
  constexpr int kPollMilliseconds = 20;
  for (int waited = 0; status == SHOUTERR_BUSY || status == SHOUTERR_RETRY;
       waited += kPollMilliseconds) {
    if (waited >= timeoutMilliseconds || stop()) {
      error_ = describe(status, target_);
      shout_close(shout_);
      return Outcome::unreachable;
    }
    sleepMilliseconds(kPollMilliseconds);
    status = shout_get_connected(shout_);
  }
  if (status == SHOUTERR_SUCCESS || status == SHOUTERR_CONNECTED) {
    connected_ = true;
    lastReading_ = lastAcknowledged_ = std::chrono::steady_clock::now();
    error_.clear();
    socket_ = newSocketTo(before, target_.port);
    if (socket_ >= 0) {
      setsockopt(socket_, SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes);
    }
    return Outcome::connected;
  }
  // Without blocking, a refused connection shows as a socket error.
  error_ = describe(status == SHOUTERR_SOCKET ? SHOUTERR_NOCONNECT : status, target_);
  shout_close(shout_);
  return status == SHOUTERR_NOLOGIN ? Outcome::refused : Outcome::unreachable;
}

bool IcecastSender::send(const std::string& pages) {
  if (!connected_) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(pages.data());
  // libshout reads Vorbis and Opus pages for their timing; it does not know
  // FLAC in Ogg, which Icecast itself serves, so those pages go as they are.
  const bool sent = codec_ == Codec::flac
                        ? shout_send_raw(shout_, bytes, pages.size()) >= 0
                        : shout_send(shout_, bytes, pages.size()) == SHOUTERR_SUCCESS;
  if (!sent) {
    error_ = describe(shout_get_errno(shout_), target_);
    disconnect();
    return false;
  }
  if (!serverStillReads(std::chrono::steady_clock::now())) {
    error_ = "the server stopped reading";
    // Reset rather than close, so that the kernel does not go on delivering
    // the stale sound once the server reads again.
    if (socket_ >= 0) {
      const linger reset{1, 0};
      setsockopt(socket_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    disconnect();
    return false;
  }
  return true;
}

bool IcecastSender::setTitle(const std::string& title) {
  if (!connected_ || isOgg(codec_)) return true;
  shout_metadata_t* metadata = shout_metadata_new();
  if (metadata == nullptr) return false;
  const bool set = shout_metadata_add(metadata, "song", title.c_str()) == SHOUTERR_SUCCESS &&
                   shout_set_metadata_utf8(shout_, metadata) == SHOUTERR_SUCCESS;
  shout_metadata_free(metadata);
  return set;
}

bool IcecastSender::serverStillReads(std::chrono::steady_clock::time_point now) {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (socket_ < 0 || getsockopt(socket_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
      size < offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd) {
    if (shout_queuelen(shout_) <= 0) lastReading_ = now;
    return now - lastReading_ <= kLongestStall;
  }
  // The far edge of the server's receive window moves on as the server
  // reads. While it reads nothing its kernel still acknowledges what
  // arrives, but the edge creeps on by a fraction of that as the kernel
  // widens the window on its own. One look may mislead both ways: a reading
  // server's window lags a segment behind, and a tiny segment can leave the
  // window rounded as it was. So the looks since the server was last seen
  // reading are added up, and judged once they hold a page's worth of bytes.
  const uint64_t edge = info.tcpi_bytes_acked + info.tcpi_snd_wnd;
  const uint64_t acknowledged = info.tcpi_bytes_acked - lastAcked_;
  ackedSinceReading_ += acknowledged;
  edgeMovedSinceReading_ += edge > lastEdge_ ? edge - lastEdge_ : 0;
  lastAcked_ = info.tcpi_bytes_acked;
  lastEdge_ = edge;
  if (acknowledged > 0) lastAcknowledged_ = now;
  const bool nothingWaits =
      info.tcpi_unacked == 0 && info.tcpi_notsent_bytes == 0 && shout_queuelen(shout_) <= 0;
  const bool seenReading = ackedSinceReading_ >= kEvidenceBytes
                               ? edgeMovedSinceReading_ >= ackedSinceReading_ / 2
                               : acknowledged == 0 && nothingWaits;
  if (seenReading) {
    lastReading_ = now;
    ackedSinceReading_ = edgeMovedSinceReading_ = 0;
    return true;
  }
  if (now - lastReading_ <= kLongestStall) return true;
  // Not seen reading for a while: stopped, if its kernel took a page's worth
  // that the server left unread, or took nothing at all while bytes wait. A
  // slow stream that has not yet sent a page's worth is still being taken.
  if (ackedSinceReading_ >= kEvidenceBytes) return false;
  return nothingWaits || now - lastAcknowledged_ <= kLongestStall;
}

void IcecastSender::disconnect() {
  if (connected_) shout_close(shout_);
  connected_ = false;
  socket_ = -1;
  lastAcked_ = 0;
  lastEdge_ = 0;
  ackedSinceReading_ = 0;
  edgeMovedSinceReading_ = 0;
}

}  // namespace quorvane::radio
