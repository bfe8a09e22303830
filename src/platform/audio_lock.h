#pragma once

namespace quorvane {

// The lock that keeps the device callback still: held while a measure the
// audio thread may read is published or released.
class AudioLocking {
 public:
  virtual ~AudioLocking() = default;
  virtual void lockAudio() = 0;
  virtual void unlockAudio() = 0;
};

// Holds the audio lock for one scope.
class AudioLock {
 public:
  explicit AudioLock(AudioLocking& owner) : owner_(owner) { owner_.lockAudio(); }
  ~AudioLock() { owner_.unlockAudio(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  AudioLocking& owner_;
};

}  // namespace quorvane
