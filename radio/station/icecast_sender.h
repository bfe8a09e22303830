#pragma once
#include <functional>
#include <optional>
#include <string>

#include "station/encoder.h"
#include "station/icecast_target.h"
#include "station/shout_session.h"
#include "station/socket_finder.h"
#include "station/stall_judge.h"

namespace quorvane::radio {

// One source connection to an Icecast mount: the libshout session, its
// socket as found beside it, and the judgement of whether the server still
// reads. Nothing here blocks for long, so a slow or vanished server can never
// hold up the station's clock. Used by one station's thread.
class IcecastSender {
 public:
  using Outcome = ShoutSession::Outcome;

  IcecastSender(const IcecastTarget& target, const std::string& password, Codec codec);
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
  bool connected() const { return judge_.has_value(); }
  // What the last failure was, in words.
  std::string error() const { return error_; }

 private:
  ShoutSession session_;
  ConnectionSocket socket_;
  // Set while connected.
  std::optional<StallJudge> judge_;
  std::string error_;
};

}  // namespace quorvane::radio
