#pragma once
#include <shout/shout.h>

#include <functional>
#include <string>

#include "station/icecast_target.h"
#include "station/ogg_encoder.h"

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
    unreachable,  // no answer, or the connection failed
  };

  IcecastSender(const IcecastTarget& target, const std::string& password, Codec codec);
  ~IcecastSender();
  IcecastSender(const IcecastSender&) = delete;
  IcecastSender& operator=(const IcecastSender&) = delete;

  // Opens the connection, giving up after `timeoutMilliseconds`; `stop`
  // returning true ends the wait early (as unreachable).
  Outcome connect(int timeoutMilliseconds, const std::function<bool()>& stop);

  // Hands the pages to the server; false when the connection is lost or the
  // server has stopped taking data.
  bool send(const std::string& pages);

  void disconnect();
  bool connected() const { return connected_; }
  // libshout's description of the last failure.
  std::string error() const;

 private:
  shout_t* shout_;
  Codec codec_;
  bool connected_ = false;
};

}  // namespace quorvane::radio
