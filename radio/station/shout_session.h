#pragma once
#include <shout/shout.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "station/encoder.h"
#include "station/icecast_target.h"
#include "station/socket_finder.h"

namespace quorvane::radio {

// A libshout session with one Icecast mount, without blocking for the
// sound: the connection is made with a deadline, and what the server does
// not take at once waits in libshout's queue. Used by one thread at a time;
// its title requests and its connecting pass through the socket finder's
// gate, so that other sessions of the process can tell their sockets apart.
class ShoutSession {
 public:
  enum class Outcome {
    connected,
    refused,      // the server answered, but not for this password or mount, or it is full
    unknownHost,  // the host name does not resolve
    unreachable,  // no answer, or the connection failed
  };

  ShoutSession(const IcecastTarget& target, const std::string& password, Codec codec);
  ~ShoutSession();
  ShoutSession(const ShoutSession&) = delete;
  ShoutSession& operator=(const ShoutSession&) = delete;

  // Opens the connection, giving up after `timeoutMilliseconds`; `stop`
  // returning true ends the wait early (as unreachable). Once connected,
  // `socket` holds a descriptor of its own for the connection's socket, or
  // none when it could not be told.
  Outcome open(int timeoutMilliseconds, const std::function<bool()>& stop,
               ConnectionSocket& socket);

  // Hands the pages to libshout; false when the connection is lost.
  bool send(const std::string& pages);
  // What waits in libshout's queue.
  uint64_t queued();
  // The longest a title request may hold up the sending thread: well inside
  // the station's lead of a second, so that no piece is late for it.
  static constexpr std::chrono::milliseconds kLongestTitleRequest{500};

  // The stream's title, on a request of its own (MP3 only); false when the
  // server did not take it in time.
  bool setTitle(const std::string& title);
  void close();
  // What the last failure was, in words.
  const std::string& error() const { return error_; }

 private:
  // Why the server refused the login, asked on a connection of our own:
  // libshout tells a full server and a wrong password alike.
  std::string refusal();
  // The end of a request of our own to the server: the host and the login.
  std::string headers() const;

  shout_t* shout_;
  IcecastTarget target_;
  std::string password_;
  Codec codec_;
  bool open_ = false;
  std::string error_;
};

}  // namespace quorvane::radio
