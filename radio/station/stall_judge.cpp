#include "station/stall_judge.h"

namespace quorvane::radio {

StallJudge::StallJudge(std::chrono::steady_clock::time_point connected)
    : lastReading_(connected), lastAcknowledged_(connected), lastLook_(connected) {}

StallJudge::Verdict StallJudge::look(const SendSample& sample) {
  const auto now = sample.at;
  // Nothing was watched between two looks this far apart: whatever the
  // server did meanwhile, the count starts again at this look.
  if (now - lastLook_ > kLongestStall) {
    lastReading_ = lastAcknowledged_ = now;
    ackedSinceReading_ = edgeMovedSinceReading_ = 0;
  }
  lastLook_ = now;
  if (!sample.seen) {
    // Without the kernel's view only libshout's queue is known: a server
    // that lets nothing wait there is taken to read.
    if (sample.unsent == 0) {
      lastReading_ = now;
      return Verdict::reading;
    }
    return now - lastReading_ <= kLongestStall ? Verdict::unsure : Verdict::stopped;
  }
  // The far edge of the server's receive window moves on as the server
  // reads. While it reads nothing its kernel still acknowledges what
  // arrives, but the edge creeps on by a fraction of that as the kernel
  // widens the window on its own. One look may mislead both ways: a reading
  // server's window lags a segment behind, and a tiny segment can leave the
  // window rounded as it was. So the looks since the server was last seen
  // reading are added up, and judged once they hold a page's worth of bytes.
  const uint64_t edge = sample.acknowledged + sample.window;
  const uint64_t acknowledged = sample.acknowledged - lastAcked_;
  ackedSinceReading_ += acknowledged;
  edgeMovedSinceReading_ += edge > lastEdge_ ? edge - lastEdge_ : 0;
  lastAcked_ = sample.acknowledged;
  lastEdge_ = edge;
  if (acknowledged > 0) lastAcknowledged_ = now;
  const bool nothingWaits = sample.inFlight == 0 && sample.unsent == 0;
  const bool seenReading = ackedSinceReading_ >= kEvidenceBytes
                               ? edgeMovedSinceReading_ >= ackedSinceReading_ / 2
                               : acknowledged == 0 && nothingWaits;
  if (seenReading) {
    lastReading_ = now;
    ackedSinceReading_ = edgeMovedSinceReading_ = 0;
    return Verdict::reading;
  }
  if (now - lastReading_ <= kLongestStall) return Verdict::unsure;
  // Not seen reading for a while: stopped, if its kernel took a page's worth
  // that the server left unread, or took nothing at all while bytes wait. A
  // slow stream that has not yet sent a page's worth is still being taken.
  // (Nothing acknowledged with nothing waiting was seen as reading above.)
  if (ackedSinceReading_ >= kEvidenceBytes) return Verdict::stopped;
  return now - lastAcknowledged_ <= kLongestStall ? Verdict::unsure : Verdict::stopped;
}

}  // namespace quorvane::radio
