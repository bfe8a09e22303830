#include "station/icecast_sender.h"

namespace quorvane::radio {

namespace {

// The kernel's send buffer in front of the server, kept small: left at its
// default of up to megabytes it would hide a server that stopped reading for
// minutes. (Linux doubles the value asked for.)
constexpr int kSendBufferBytes = 8 * 1024;

}  // namespace

IcecastSender::IcecastSender(const IcecastTarget& target, const std::string& password, Codec codec)
    : session_(target, password, codec) {}

IcecastSender::Outcome IcecastSender::connect(int timeoutMilliseconds,
                                              const std::function<bool()>& stop) {
  disconnect();
  const Outcome outcome = session_.open(timeoutMilliseconds, stop, socket_);
  error_ = session_.error();
  if (outcome != Outcome::connected) return outcome;
  socket_.limitSendBuffer(kSendBufferBytes);
  judge_.emplace(std::chrono::steady_clock::now());
  return outcome;
}

bool IcecastSender::send(const std::string& pages) {
  if (!connected()) return false;
  if (!session_.send(pages)) {
    error_ = session_.error();
    disconnect();
    return false;
  }
  const SendSample sample = socket_.look(std::chrono::steady_clock::now(), session_.queued());
  if (judge_->look(sample) == StallJudge::Verdict::stopped) {
    error_ = "the server stopped reading";
    // Reset rather than close, so that the kernel does not go on delivering
    // the stale sound once the server reads again.
    socket_.resetAtClose();
    disconnect();
    return false;
  }
  return true;
}

bool IcecastSender::setTitle(const std::string& title) {
  if (!connected()) return true;
  const bool set = session_.setTitle(title);
  if (!set) error_ = session_.error();
  return set;
}

void IcecastSender::disconnect() {
  // Ours first: the socket closes (or resets) with libshout's descriptor.
  socket_.close();
  session_.close();
  judge_.reset();
}

}  // namespace quorvane::radio
