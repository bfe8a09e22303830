/*
 * Runs at most one loader thread per sample kind, using that kind's flag both as the completion
 * signal and as permission to start again.
 */
#include "song/sample_loaders.h"

#include "samples/sample_loading.h"
#include "song/engine.h"
#include "song/flag_wait.h"

namespace quorvane {

namespace {

void startLoader(Engine& engine, std::atomic<bool>& loaded, uint32_t& loaderMeasure,
                 uint32_t measure, Host::ThreadEntry entry) {
  waitForFlag(engine.host, loaded);
  // Cleared before the thread starts, so a quick loader's completion is not overwritten and the
  // next wait can end.
  loaded.store(false, std::memory_order_relaxed);
  loaderMeasure = measure;
  engine.host.startThread(entry, &engine.sampleFiles);
}

}  // namespace

void startPrimaryLoader(Engine& engine, uint32_t measure) {
  SampleLibrary& lib = engine.samples;
  startLoader(engine, lib.priSampleLoaded, lib.primaryLoaderMeasure, measure, loadPriSample);
}

void startSecondaryLoader(Engine& engine, uint32_t measure) {
  SampleLibrary& lib = engine.samples;
  startLoader(engine, lib.secSampleLoaded, lib.secondaryLoaderMeasure, measure, loadSecSample);
}

}  // namespace quorvane
