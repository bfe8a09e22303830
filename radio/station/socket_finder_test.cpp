#include "station/socket_finder.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stop_token>
#include <thread>

namespace quorvane::radio {
namespace {

using Clock = std::chrono::steady_clock;

// A server on a free port of 127.0.0.1 that accepts every connection and
// closes it, in a process of its own as a real server is: its descriptors
// are no part of the scan.
class Server {
 public:
  Server() {
    const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listening, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listening, 4096) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "no server socket";
    }
    port_ = ntohs(address.sin_port);
    process_ = fork();
    if (process_ == 0) {
      for (int connection; (connection = accept(listening, nullptr, nullptr)) >= 0;) {
        close(connection);
      }
      _exit(0);
    }
    if (process_ < 0) ADD_FAILURE() << "no server process";
    close(listening);
  }
  ~Server() {
    if (process_ <= 0) return;
    kill(process_, SIGKILL);
    waitpid(process_, nullptr, 0);
  }
  uint16_t port() const { return port_; }

  // A connection to the server, made as libshout makes one; its descriptor.
  int connectTo() const {
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    if (connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      ADD_FAILURE() << "no connection to the server";
    return descriptor;
  }

 private:
  uint16_t port_ = 0;
  pid_t process_ = -1;
};

uint16_t localPortOf(int descriptor) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

// libshout logs in over several sockets, each closed as the next opens, so
// the last one's descriptor number is often the first one's. The one found
// is the last, and stays that socket when libshout's number goes to another
// file.
TEST(SocketFinder, FindsTheLastStepsSocketAndKeepsItsOwnDescriptor) {
  const Server server;
  SocketFinder finder(server.port());
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  int step = -1;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(finder.during(deadline, [&] {
      if (step >= 0) close(step);
      step = server.connectTo();
    }));
  }
  const uint16_t port = localPortOf(step);
  const ConnectionSocket found = finder.found();
  ASSERT_TRUE(found.valid());
  EXPECT_EQ(found.localPort(), port);
  EXPECT_TRUE(found.look(Clock::now(), 0).seen);

  close(step);
  const int other = server.connectTo();
  EXPECT_EQ(found.localPort(), port);
  close(other);
}

// Another mount's thread makes title requests to the same server all the
// while: their sockets are never taken for the connection.
TEST(SocketFinder, ATitleRequestBesideTheLoginIsNeverTaken) {
  const Server server;
  const std::jthread titles([&](const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      SocketFinder::aside(server.port(), [&] {
        // A request is open while it waits for the server's answer.
        const int request = server.connectTo();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        close(request);
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  for (int i = 0; i < 100; ++i) {
    SocketFinder finder(server.port());
    int connection = -1;
    ASSERT_TRUE(finder.during(Clock::now() + std::chrono::seconds(5),
                              [&] { connection = server.connectTo(); }));
    const ConnectionSocket found = finder.found();
    ASSERT_TRUE(found.valid()) << "login " << i;
    EXPECT_EQ(found.localPort(), localPortOf(connection)) << "login " << i;
    close(connection);
  }
}

}  // namespace
}  // namespace quorvane::radio
