#pragma once
// Test support: the first edition playing a data directory made by code,
// with material long enough for its normalisation (six measures).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/edition.h"
#include "testing/song_fixture.h"

namespace quorvane {

inline const std::string& classicDataDirectory() {
  static const SongDataDirectory directory("quorvane-classic-song", 6);
  return directory.path;
}

template <typename HostType = OfflineHost>
struct BasicClassicRig : BasicSongRig<HostType> {
  BasicClassicRig(int32_t even, int32_t odd)
      : BasicSongRig<HostType>(even, odd, classicEdition(), classicDataDirectory()) {}
};
using ClassicRig = BasicClassicRig<>;

// The trace of `measure` among `traces`; fails the test when it is missing.
inline const MeasureTrace& traceOf(const std::vector<MeasureTrace>& traces, uint32_t measure) {
  for (const MeasureTrace& trace : traces) {
    if (trace.measure == measure) return trace;
  }
  ADD_FAILURE() << "measure " << measure << " was not prepared";
  static const MeasureTrace none;
  return none;
}

}  // namespace quorvane
