#include "station/socket_finder.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace quorvane::radio {

namespace {

// The gate of each server port, made on first use and kept: a node of the
// map never moves.
std::mutex& gateOf(uint16_t port) {
  static std::mutex guard;
  static std::map<uint16_t, std::mutex> gates;
  const std::lock_guard<std::mutex> lock(guard);
  return gates[port];
}

// The inode of the socket behind a descriptor, from its name in
// /proc/self/fd ("socket:[INODE]"), or 0. The descriptor itself is not
// touched: the scan goes over every descriptor of the process, which other
// threads open and close meanwhile (a section's samples, another server's
// login).
ino_t inodeOf(int descriptor) {
  char path[48];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
  char name[64];
  const ssize_t length = readlink(path, name, sizeof name - 1);
  if (length <= 0) return 0;
  name[length] = '\0';
  unsigned long long inode = 0;
  return std::sscanf(name, "socket:[%llu]", &inode) == 1 ? static_cast<ino_t>(inode) : 0;
}

bool isTcp(int descriptor) {
  int protocol = 0;
  socklen_t size = sizeof protocol;
  return getsockopt(descriptor, SOL_SOCKET, SO_PROTOCOL, &protocol, &size) == 0 &&
         protocol == IPPROTO_TCP;
}

// The port at one end of a socket: the peer's, or our own.
uint16_t portOf(int descriptor, bool peer) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  if ((peer ? getpeername(descriptor, raw, &size) : getsockname(descriptor, raw, &size)) != 0)
    return 0;
  if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port);
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<sockaddr_in6&>(address).sin6_port);
  return 0;
}

// The sockets this process holds now, by descriptor, from the kernel's list
// of the open descriptors.
std::map<ino_t, int> openSockets() {
  std::map<ino_t, int> sockets;
  DIR* list = opendir("/proc/self/fd");
  if (list == nullptr) return sockets;
  const int own = dirfd(list);
  while (const dirent* entry = readdir(list)) {
    char* end = nullptr;
    const long descriptor = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || descriptor == own) continue;
    const ino_t inode = inodeOf(static_cast<int>(descriptor));
    if (inode != 0) sockets.emplace(inode, static_cast<int>(descriptor));
  }
  closedir(list);
  return sockets;
}

}  // namespace

ConnectionSocket::ConnectionSocket(ConnectionSocket&& other) noexcept
    : descriptor_(other.descriptor_) {
  other.descriptor_ = -1;
}

ConnectionSocket& ConnectionSocket::operator=(ConnectionSocket&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = other.descriptor_;
    other.descriptor_ = -1;
  }
  return *this;
}

uint16_t ConnectionSocket::localPort() const {
  return valid() ? portOf(descriptor_, false) : 0;
}

SendSample ConnectionSocket::look(std::chrono::steady_clock::time_point at, uint64_t queued) const {
  SendSample sample;
  sample.at = at;
  sample.unsent = queued;
  tcp_info info{};
  socklen_t size = sizeof info;
  if (!valid() || getsockopt(descriptor_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
      size < offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd) {
    return sample;
  }
  sample.seen = true;
  sample.acknowledged = info.tcpi_bytes_acked;
  sample.window = info.tcpi_snd_wnd;
  sample.inFlight = info.tcpi_unacked;
  sample.unsent += info.tcpi_notsent_bytes;
  return sample;
}

void ConnectionSocket::limitSendBuffer(int bytes) const {
  if (valid()) setsockopt(descriptor_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

void ConnectionSocket::resetAtClose() const {
  const linger reset{1, 0};
  if (valid()) setsockopt(descriptor_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

void ConnectionSocket::close() {
  if (valid()) ::close(descriptor_);
  descriptor_ = -1;
}

bool SocketFinder::during(std::chrono::steady_clock::time_point deadline,
                          const std::function<void()>& call) {
  // Tried every millisecond: the gate is held for a login step or a title
  // request, a few milliseconds.
  std::mutex& gate = gateOf(port_);
  while (!gate.try_lock()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::lock_guard<std::mutex> held(gate, std::adopt_lock);
  const std::map<ino_t, int> before = openSockets();
  call();
  for (const auto& [inode, descriptor] : openSockets()) {
    if (before.count(inode) == 0 && isTcp(descriptor)) born_.push_back({descriptor, inode});
  }
  return true;
}

ConnectionSocket SocketFinder::found() const {
  ConnectionSocket socket;
  for (const Socket& candidate : born_) {
    // A descriptor libshout closed may have been given to another file since.
    if (inodeOf(candidate.descriptor) != candidate.inode ||
        portOf(candidate.descriptor, true) != port_) {
      continue;
    }
    if (socket.valid()) return {};
    const int copy = fcntl(candidate.descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) continue;
    socket = ConnectionSocket(copy);
    if (inodeOf(copy) != candidate.inode) socket.close();
  }
  return socket;
}

void SocketFinder::aside(uint16_t port, const std::function<void()>& call) {
  const std::lock_guard<std::mutex> held(gateOf(port));
  call();
}

}  // namespace quorvane::radio
