/*
 * Tears down the sample library; its holders are destroyed only after the destructor's body has
 * run.
 */
#include "samples/sample_library.h"

#include <SDL.h>

namespace quorvane {

SampleLibrary::~SampleLibrary() {
  SDL_FreeWAV(mainSample);
  SDL_FreeWAV(secondarySample);
  SDL_FreeWAV(drumSample);
  SDL_FreeWAV(loadedPrimary.data);
  SDL_FreeWAV(loadedSecondary.data);
}

}  // namespace quorvane
