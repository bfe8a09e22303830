#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "samples/sample_shelf.h"

namespace quorvane {

// A sample a loader thread has read, for the main thread to take up.
struct LoadedSample {
  const uint8_t* data = nullptr;
  uint32_t len = 0;
  HeldSample held;
  char file[256]{};
  bool waiting = false;  // read and not yet taken up
};

// The section material: one primary and one secondary sample at a time, and
// the drum kit. Each buffer is a file's bytes held from the shelf (shared
// with any other song reading the same file, read-only); the pointers are
// views of what the holders beside them hold. The main thread alone reads and
// replaces the samples in use; a loader reads into its kind's LoadedSample,
// which the main thread takes up once it has seen the kind's flag set.
struct SampleLibrary {
  const uint8_t* mainSample = nullptr;
  uint32_t mainSampleLen = 0;
  HeldSample mainHeld;
  const uint8_t* secondarySample = nullptr;
  uint32_t secondarySampleLen = 0;
  HeldSample secondaryHeld;
  const uint8_t* drumSample = nullptr;
  uint32_t drumSampleLen = 0;
  HeldSample drumHeld;
  char currentFile[256]{};   // primary file last requested
  char currentFile2[256]{};  // secondary file last requested
  // Published by a loader thread before it sets its flag (release); a flag
  // is clear only while a loader of its kind runs, and only that loader
  // writes them meanwhile.
  int32_t newActualSample = 0;
  int32_t newActualSecSample = 0;
  LoadedSample loadedPrimary;
  LoadedSample loadedSecondary;
  std::atomic<bool> priSampleLoaded{true};
  std::atomic<bool> secSampleLoaded{true};
  // The measure whose work started the loader of each kind; written before
  // the thread starts, read by it to pick the next section.
  uint32_t primaryLoaderMeasure = 0;
  uint32_t secondaryLoaderMeasure = 0;

  SampleLibrary() = default;
  SampleLibrary(const SampleLibrary&) = delete;
  SampleLibrary& operator=(const SampleLibrary&) = delete;
};

}  // namespace quorvane
