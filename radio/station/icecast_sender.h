#pragma once
#include <shout/shout.h>

#include <chrono>
#include <functional>
#include <string>

#include "station/encoder.h"
#include "station/icecast_target.h"

namespace quorvane::radio {

// One source connection to an Icecast mount through libshout. Nothing here
// blocks for long: the connection is made without blocking and given a
// deadline, and what the server does not take at once waits in libshout's
// queue, so a slow or vanished server can never hold up the station's clock.
class IcecastSender {
 public:
  enum class Outcome {
    connected,
    refused,      // the server answered, but not for this password or mount
    unknownHost,  // the host name does not resolve
    unreachable,  // no answer, or the connection failed
  };

  // A server that takes nothing of what waits for this long has stopped
  // reading.
  static constexpr std::chrono::milliseconds kLongestStall{1000};

  IcecastSender(const IcecastTarget& target, const std::string& password, Codec codec);
  ~IcecastSender();
  IcecastSender(const IcecastSender&) = delete;
  IcecastSender& operator=(const IcecastSender&) = delete;

  // Opens the connection, giving up after `timeoutMilliseconds`; `stop`
  // returning true ends the wait early (as unreachable).
  Outcome connect(int timeoutMilliseconds, const std::function<bool()>& stop);

  // Hands the pages to the server; false when the connection is lost or the
  // server has stopped taking data. What was queued for a stopped server is
  // then thrown away, so it can never reach a listener late.
  bool send(const std::string& pages);

  // The title players show, sent to the server beside the sound: MP3
  // players take it from the stream's ICY metadata. An Ogg stream carries
  // its title in its own headers, which Icecast would answer a change of by
  // restarting every listener's decoder, so nothing is sent for one. False
  // when the server did not take it.
  bool setTitle(const std::string& title);

  void disconnect();
  bool connected() const { return connected_; }
  // What the last failure was, in words.
  std::string error() const { return error_; }

 private:
  shout_t* shout_;
  IcecastTarget target_;
  Codec codec_;
  bool connected_ = false;
  int socket_ = -1;
  std::string error_;
  // Whether the server still reads, judged from what its kernel did with
  // the bytes sent since it was last seen reading.
  bool serverStillReads(std::chrono::steady_clock::time_point now);

  // What the server's kernel had acknowledged, and the far edge of its
  // receive window, at the last look.
  uint64_t lastAcked_ = 0;
  uint64_t lastEdge_ = 0;
  // Since the server was last seen reading: the bytes its kernel
  // acknowledged, and how far the edge moved on meanwhile.
  uint64_t ackedSinceReading_ = 0;
  uint64_t edgeMovedSinceReading_ = 0;
  // When the server was last seen reading, and when its kernel last
  // acknowledged anything.
  std::chrono::steady_clock::time_point lastReading_;
  std::chrono::steady_clock::time_point lastAcknowledged_;
};

}  // namespace quorvane::radio
