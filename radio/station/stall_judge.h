#pragma once
#include <chrono>
#include <cstdint>

namespace quorvane::radio {

// What the sender sees of its connection after handing the server a piece:
// the kernel's TCP_INFO and libshout's queue. A plain value, so that the
// judgement below can be fed recorded looks.
struct SendSample {
  std::chrono::steady_clock::time_point at;
  // False when the kernel's TCP_INFO was missing or too short to hold the
  // window: then only `unsent` is known.
  bool seen = false;
  // Bytes the server's kernel has acknowledged since the connection opened.
  uint64_t acknowledged = 0;
  // The server's receive window as last advertised, in bytes.
  uint32_t window = 0;
  // Segments sent and not yet acknowledged.
  uint32_t inFlight = 0;
  // Bytes not sent yet: in the kernel's send buffer and in libshout's queue.
  uint64_t unsent = 0;
};

// Whether the server still reads what it is sent, judged from the looks
// since it was last seen reading. A value: no sockets, no clock of its own;
// one sender's thread feeds it, one look per piece sent.
class StallJudge {
 public:
  enum class Verdict {
    reading,  // seen reading at this look
    unsure,   // not seen reading, but not for long, or a slow stream still taken
    stopped,  // not seen reading for longer than kLongestStall: it has stopped
  };

  // A server that takes nothing of what waits for this long has stopped
  // reading. Looks further apart than this (the station itself held up, as
  // by a suspend) start the count again: the server is judged only on time
  // its sender watched.
  static constexpr std::chrono::milliseconds kLongestStall{1000};
  // How many acknowledged bytes it takes to judge whether the server read
  // them: about one Ogg page, well above the window's rounding.
  static constexpr uint64_t kEvidenceBytes = 4096;

  // A judge for a connection that opened at `connected`.
  explicit StallJudge(std::chrono::steady_clock::time_point connected);

  Verdict look(const SendSample& sample);

 private:
  // What the server's kernel had acknowledged, and the far edge of its
  // receive window, at the last look.
  uint64_t lastAcked_ = 0;
  uint64_t lastEdge_ = 0;
  // Since the server was last seen reading: the bytes its kernel
  // acknowledged, and how far the edge moved on meanwhile.
  uint64_t ackedSinceReading_ = 0;
  uint64_t edgeMovedSinceReading_ = 0;
  // When the server was last seen reading, when its kernel last
  // acknowledged anything, and when the last look was taken.
  std::chrono::steady_clock::time_point lastReading_;
  std::chrono::steady_clock::time_point lastAcknowledged_;
  std::chrono::steady_clock::time_point lastLook_;
};

}  // namespace quorvane::radio
