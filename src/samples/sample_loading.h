#pragma once
#include <cstdint>

#include "samples/sample_files.h"

namespace quorvane {

// Replace the primary or secondary sample by file number n. A file that
// cannot be loaded shows its error box (and for the primary prints SDL's
// error on stdout) and leaves the sample empty: null, length 0.
void loadMainSample(SampleFiles& files, int n);
void loadSecondarySample(SampleFiles& files, int n);
// Loads "drum_sample.wav"; false when it cannot be loaded, with SDL's error
// text left for the caller, which reports it and ends the program.
bool loadDrumKit(SampleFiles& files);
// SDL's reason for the last load that failed on this thread.
const char* sampleLoadReason();

// Loader thread entries; arg is the SampleFiles. They load the material of
// the section after the one of the library's primaryLoaderMeasure or
// secondaryLoaderMeasure into the kind's LoadedSample as loadMainSample and
// loadSecondarySample would (a failure leaves it empty, with the same box
// and line), publish the number and the buffer, and set the flag.
// A loader thread of its own, while its kind's flag is clear.
int loadPriSample(void* files);
int loadSecSample(void* files);

// Once the kind's flag is set: makes the sample a loader read the one in use,
// releasing the one it replaces; nothing when none is waiting.
// Main thread.
void takeUpPrimary(SampleLibrary& library);
void takeUpSecondary(SampleLibrary& library);

}  // namespace quorvane
