#include "music/fluid_renderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <tuple>

namespace quorvane::data {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kChannel = 0;
constexpr int kPanController = 10;
constexpr int kPolyphony = 256;
constexpr int kBlockFrames = 4096;

// A fresh synthesiser for every part: a used one keeps its voices in another
// order, and the float sums of the voices then differ in the last bits.
// Loading only the samples that the part's program needs keeps this cheap.
class Synth {
 public:
  explicit Synth(int program) : settings_(new_fluid_settings(), delete_fluid_settings) {
    const std::lock_guard<std::mutex> lock(cacheMutex());
    fluid_settings_setnum(settings_.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings_.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings_.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings_.get(), "synth.polyphony", kPolyphony);
    fluid_settings_setint(settings_.get(), "synth.dynamic-sample-loading", 1);
    synth_ = new_fluid_synth(settings_.get());
    if (synth_ == nullptr || fluid_synth_sfload(synth_, kSoundFont, 1) == FLUID_FAILED) {
      // A constructor that throws runs no destructor: the synthesiser goes here.
      if (synth_ != nullptr) delete_fluid_synth(synth_);
      throw std::runtime_error(std::string("cannot load the sound font ") + kSoundFont);
    }
    fluid_synth_program_change(synth_, kChannel, program);
  }
  ~Synth() {
    const std::lock_guard<std::mutex> lock(cacheMutex());
    delete_fluid_synth(synth_);
  }
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  fluid_synth_t* get() { return synth_; }

 private:
  // FluidSynth shares loaded samples between synthesisers through a cache
  // that is not safe to fill and empty from two threads at once.
  static std::mutex& cacheMutex() {
    static std::mutex mutex;
    return mutex;
  }

  std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> settings_;
  fluid_synth_t* synth_ = nullptr;
};

struct Event {
  int64_t frame;
  bool on;
  int key;
  int velocity;
};

std::vector<Event> events(const Part& part, size_t frames) {
  std::vector<Event> list;
  for (const Note& n : part.notes) {
    if (n.start >= static_cast<int64_t>(frames)) continue;
    list.push_back({n.start, true, n.key, n.velocity});
    list.push_back({n.start + n.length, false, n.key, 0});
  }
  // Releases first, so that a note struck again at the same frame sounds.
  std::sort(list.begin(), list.end(), [](const Event& a, const Event& b) {
    return std::tie(a.frame, a.on, a.key) < std::tie(b.frame, b.on, b.key);
  });
  return list;
}

void render(fluid_synth_t* synth, StereoMix& out, size_t from, size_t to) {
  while (from < to) {
    const int n = static_cast<int>(std::min<size_t>(to - from, kBlockFrames));
    fluid_synth_write_float(synth, n, out.left.data() + from, 0, 1, out.right.data() + from, 0, 1);
    from += static_cast<size_t>(n);
  }
}

}  // namespace

StereoMix renderPart(const Part& part, size_t frames) {
  Synth synth(part.program);
  fluid_synth_t* s = synth.get();
  fluid_synth_cc(s, kChannel, kPanController, part.pan);
  StereoMix out(frames);
  size_t at = 0;
  for (const Event& e : events(part, frames)) {
    const size_t frame = std::min(static_cast<size_t>(e.frame), frames);
    render(s, out, at, frame);
    at = frame;
    if (e.on) {
      fluid_synth_noteon(s, kChannel, e.key, e.velocity);
    } else {
      fluid_synth_noteoff(s, kChannel, e.key);
    }
  }
  render(s, out, at, frames);
  for (size_t i = 0; i < frames; ++i) {
    out.left[i] *= part.gain;
    out.right[i] *= part.gain;
  }
  return out;
}

}  // namespace quorvane::data
