#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "station/stall_judge.h"

namespace quorvane::radio {

// A descriptor of our own for the socket of a libshout connection: it stays
// that socket whatever libshout does with its descriptor number. The socket
// itself closes when libshout's descriptor and this one are both closed.
// Used by the thread of the one session it belongs to.
class ConnectionSocket {
 public:
  ConnectionSocket() = default;
  ~ConnectionSocket() { close(); }
  ConnectionSocket(ConnectionSocket&& other) noexcept;
  ConnectionSocket& operator=(ConnectionSocket&& other) noexcept;
  ConnectionSocket(const ConnectionSocket&) = delete;
  ConnectionSocket& operator=(const ConnectionSocket&) = delete;

  // Takes `descriptor`, a duplicate made for it.
  explicit ConnectionSocket(int descriptor) : descriptor_(descriptor) {}

  bool valid() const { return descriptor_ >= 0; }
  // The port the connection was made from, 0 without a socket.
  uint16_t localPort() const;
  // The kernel's view of the connection at `at`, with `queued` bytes
  // waiting in libshout's queue besides; not `seen` without a socket or
  // when TCP_INFO is too short to hold the window.
  SendSample look(std::chrono::steady_clock::time_point at, uint64_t queued) const;
  // Keeps the kernel's send buffer at about `bytes`.
  void limitSendBuffer(int bytes) const;
  // Makes the last close of the socket a reset, which throws away what the
  // kernel still holds for the server.
  void resetAtClose() const;
  void close();

 private:
  int descriptor_ = -1;
};

// libshout keeps its socket to itself: a session's connection is found as
// the TCP socket its own libshout calls open. libshout opens a new socket for
// each step of its login, and one more for each title request, so every
// libshout call that may open a socket to a server's port passes through a
// gate of that port, one at a time in the process. A socket born during a
// session's own call is then that session's. Connecting, a session's thread
// runs its calls through `during` and asks `found` once connected; any
// thread may run a call `aside` at any time.
class SocketFinder {
 public:
  // For a connection to the server's `port`.
  explicit SocketFinder(uint16_t port) : port_(port) {}

  // Runs `call`, a libshout call of this session that may open its
  // connection, with no other call through the port's gate meanwhile, and
  // notes the TCP sockets born during it. False, without running `call`,
  // when the gate stays closed until `deadline`.
  bool during(std::chrono::steady_clock::time_point deadline, const std::function<void()>& call);

  // The socket of the connection just made: of the sockets born during this
  // session's calls, the one still open and connected to the port, as a
  // descriptor of our own. Not valid when there is no such socket, or more
  // than one.
  ConnectionSocket found() const;

  // Runs `call`, which opens and closes sockets to `port` of its own (a
  // title request, a question to the server), so that no session takes one
  // of them for its connection. Waits as long as the gate is closed.
  static void aside(uint16_t port, const std::function<void()>& call);

 private:
  struct Socket {
    int descriptor;
    ino_t inode;
  };
  uint16_t port_;
  std::vector<Socket> born_;
};

}  // namespace quorvane::radio
