#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "samples/sample_files.h"
#include "samples/sample_library.h"
#include "samples/sample_shelf.h"
#include "song/host.h"

namespace quorvane {

// A sample's bytes as a layer reads them.
struct MaterialView {
  const uint8_t* bytes;
  uint32_t length;
};

// The sample numbers of a section.
struct SectionSamples {
  int primary;
  int secondary;
};

// The section's samples and the drum kit: the library, the files it is read
// from and the loaders that fetch the next section's samples ahead. Only the
// main thread starts a loader and reads or replaces the samples in use. A
// loader reads its sample into a loaded sample of its own, publishes its
// number, then sets its flag (release); the main thread takes the sample up
// the first time it has seen the flag set (acquire), so no thread writes
// what another may be reading.
// Main thread; the loaders run on threads of their own.
class SectionMaterial {
 public:
  // The files come from `shelf`, shared with every other song given it; by
  // default a shelf of this song's own.
  SectionMaterial(Host& host, std::string dataDirectory, int secondaryColumns,
                  std::shared_ptr<SampleShelf> shelf = std::make_shared<SampleShelf>())
      : host_(host),
        dataDirectory_(std::move(dataDirectory)),
        shelf_(std::move(shelf)),
        files_{library_, dataDirectory_, host, secondaryColumns, *shelf_} {}
  SectionMaterial(const SectionMaterial&) = delete;
  SectionMaterial& operator=(const SectionMaterial&) = delete;

  // Path of a data file: the bare name in the working directory, or inside
  // the data directory given to the tool.
  // Any thread.
  std::string dataPath(const char* name) const { return files_.dataPath(name); }

  // Loads the primary and secondary samples of `section` on the calling
  // thread and returns their numbers.
  // Main thread.
  SectionSamples loadInLine(uint32_t section);

  // The start, before any loader: the samples of `section` in line, kept as
  // if loaders had fetched them (a section start that no loader has served yet, as after a
  // seek right after start-up, keeps them under their own numbers), then
  // the drum kit. False when the drum kit cannot be loaded.
  // Main thread.
  bool loadStart(uint32_t section);

  // Whether both loaders have finished.
  // Main thread.
  bool loadersDone() const;
  // Waits for both loaders, takes up what they read and returns the numbers
  // they fetched last: the section start's hand-over.
  // Main thread.
  SectionSamples takeUpLoaded();

  // Starts the loader due at the offset of measure `m` within its section,
  // if any: the secondary at 24, the primary at 30, each for the section
  // after m's, first waiting for a loader of that kind still running.
  // Main thread.
  void startLoadersAt(uint32_t m);

  // The material a layer reads. A loader still replacing it (possible only
  // after a seek or a late measure skipped the section start) is waited for
  // first; reading it meanwhile would read a buffer being freed.
  // Main thread.
  MaterialView primary();
  MaterialView secondary();
  MaterialView drumKit() const { return {library_.drumSample, library_.drumSampleLen}; }

  // Main thread.
  const char* secondaryFile() const { return library_.currentFile2; }
  const SampleLibrary& library() const { return library_; }

 private:
  Host& host_;
  std::string dataDirectory_;  // empty: the working directory
  std::shared_ptr<SampleShelf> shelf_;
  void awaitPrimary();
  void awaitSecondary();

  SampleLibrary library_;
  SampleFiles files_;
};

}  // namespace quorvane
