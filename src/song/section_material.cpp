/*
 * Brings a section's samples into the library, either at once on the calling thread or through
 * loader threads started late in the section before. Each kind has its own flag: starting a loader
 * clears it, and handing out the sample first waits on it and takes up what was read. The two
 * kinds can therefore be fetched independently.
 */
#include "song/section_material.h"

#include "samples/sample_loading.h"
#include "score/audio_format.h"
#include "score/sample_tables.h"
#include "song/flag_wait.h"

namespace quorvane {

namespace {

constexpr uint32_t kSecondaryLoaderOffset = 24;
constexpr uint32_t kPrimaryLoaderOffset = 30;

}  // namespace

SectionSamples SectionMaterial::loadInLine(uint32_t section) {
  const int primary = primaryForSection(section);
  loadMainSample(files_, primary);
  const int secondary = secondaryForSection(section, files_.secondaryColumns);
  loadSecondarySample(files_, secondary);
  return {primary, secondary};
}

bool SectionMaterial::loadStart(uint32_t section) {
  const SectionSamples samples = loadInLine(section);
  // Without a loader started since, takeUpLoaded() returns these numbers.
  library_.newActualSample = samples.primary;
  library_.newActualSecSample = samples.secondary;
  return loadDrumKit(files_);
}

bool SectionMaterial::loadersDone() const {
  return library_.priSampleLoaded.load(std::memory_order_acquire) &&
         library_.secSampleLoaded.load(std::memory_order_acquire);
}

void SectionMaterial::awaitPrimary() {
  waitForFlag(host_, library_.priSampleLoaded);
  takeUpPrimary(library_);
}

void SectionMaterial::awaitSecondary() {
  waitForFlag(host_, library_.secSampleLoaded);
  takeUpSecondary(library_);
}

SectionSamples SectionMaterial::takeUpLoaded() {
  awaitPrimary();
  awaitSecondary();
  // Read only after both waits, since a running loader may still write its number.
  return {library_.newActualSample, library_.newActualSecSample};
}

void SectionMaterial::startLoadersAt(uint32_t m) {
  auto start = [this, m](std::atomic<bool>& loaded, uint32_t& loaderMeasure,
                         Host::ThreadEntry entry) {
    // Relaxed is enough, as the thread start below publishes both stores to the loader.
    loaded.store(false, std::memory_order_relaxed);
    loaderMeasure = m;
    host_.startThread(entry, &files_);
  };
  // Measure 62 gives 62 % 32 = 30, so the primary loader starts.
  const uint32_t offset = m % kMeasuresPerSection;
  if (offset == kSecondaryLoaderOffset) {
    // Waiting before the flag is cleared keeps an earlier loader from setting it again and passing
    // for the new one.
    awaitSecondary();
    start(library_.secSampleLoaded, library_.secondaryLoaderMeasure, loadSecSample);
  }
  if (offset == kPrimaryLoaderOffset) {
    awaitPrimary();
    start(library_.priSampleLoaded, library_.primaryLoaderMeasure, loadPriSample);
  }
}

MaterialView SectionMaterial::primary() {
  awaitPrimary();
  // The view owns nothing; ask again after a later load.
  return {library_.mainSample, library_.mainSampleLen};
}

MaterialView SectionMaterial::secondary() {
  awaitSecondary();
  return {library_.secondarySample, library_.secondarySampleLen};
}

}  // namespace quorvane
