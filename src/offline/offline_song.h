#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace quorvane {

class Engine;
class OfflineHost;
struct MeasureTrace;

// The whole program without window or device: start-up as the SDL program
// does it, then the main loop and the device callback taking turns as they
// would in a run without dropouts. The engine must use the given host.

// Start-up up to the first seed; false when the drum kit cannot be loaded.
bool startOfflineSong(Engine& engine);

// False stops the playback (the output cannot take more).
using AudioSink = std::function<bool(const uint8_t* bytes, size_t size)>;
using MeasureSink = std::function<void(const MeasureTrace& trace)>;

struct OfflinePlayback {
  uint64_t bytes = 0;    // bytes handed to the device
  bool started = false;  // false: nothing ever resumed the device
  bool stopped = false;  // onAudio refused more
};

// From the moment the device first plays until `measures` measures of sound
// have been handed out: every device request (the last one cut to the total)
// goes to onAudio, and, when onMeasure is given, every measure prepared on the
// way (a silent replay included) goes to it with its trace. Without
// onMeasure no trace is taken.
OfflinePlayback playOffline(Engine& engine, OfflineHost& host, uint32_t measures,
                            const AudioSink& onAudio, const MeasureSink& onMeasure = {});

}  // namespace quorvane
