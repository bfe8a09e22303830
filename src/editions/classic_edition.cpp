#include "editions/classic_edition.h"

#include <SDL.h>

#include <iterator>

#include "audio/device_callback.h"
#include "editions/classic_panel.h"
#include "editions/edition.h"
#include "score/audio_format.h"
#include "song/engine.h"
#include "song/engine_audio.h"
#include "song/seed_handoff.h"
#include "song/song_driver.h"
#include "song/song_position.h"

namespace quorvane {

namespace {

// drawText's size, used for everything but the panel's numbers.
constexpr int kDrawTextSize = Host::kTextSize;

// The about screen of the first edition: the title, then four rows of prose,
// each padded so that it reads the same wherever it is drawn again.
constexpr AboutRow kClassicAboutRows[] = {
    {0, "QUORVANE                                        "},
    {1, "This program computes the digits of pi one by   "},
    {2, "one and generates house music from their values."},
    {3, "The processor work grows as the digits go on    "},
    {4, "toward infinity, and the song goes on with them."},
};

// The start once the about screen shows: the warm-up (the first draws of the
// song; no seed comes before the first re-seed of the loop), a digit worker
// asked for the start position as read, and a rewind of up to 32 measures.
// Nothing waits for the worker here.
void startClassicSong(Engine& engine) {
  // Nothing has drawn since the program started, so the warm-up is where the
  // song's generator begins, as if it came right after the caption.
  warmUpGenerator(engine.rng);
  // The position as read, all its bits kept; piPos stays 0 until the first re-seed.
  startDigitWorker(engine, static_cast<int32_t>(engine.play.totalMeasure.load()));
  rewindForReplay(engine);
}

// One measure of the silent replay: shows the notice, moves to the next
// measure and mixes the slots into the play buffer, both under the audio
// lock, then counts the step. The notice stays until the panel's measure line
// covers it.
void classicReplayStep(Engine& engine) {
  PlayState& play = engine.play;
  if (play.preLoadCount.load(std::memory_order_relaxed) <= 0) return;
  showNotice(engine.host, kClassicNotice, kReplayNotice);
  {
    // The callback mixes too, into the same buffer: never both at once.
    AudioLock lock(engine.host);
    play.totalMeasure.fetch_add(1, std::memory_order_relaxed);
    // The one measure of buffer is mixed again by the next step, if any.
    if (play.preLoadCount.load(std::memory_order_relaxed) > 1) {
      remixUnheard(engine);
    } else {
      remixLoops(engine);
    }
  }
  play.preLoadCount.fetch_sub(1, std::memory_order_relaxed);
}

// Section start: loads the samples of section m / 32 on the main thread,
// before anything of the measure is built.
void loadSectionInLine(Engine& engine, uint32_t m) {
  loadSectionMaterial(engine, m / kMeasuresPerSection);
}

// The step at every measure end, on the audio thread: mixes the loop slots
// into the one measure of the play buffer for the next measure, still
// numbered as the measure that ends. SDL holds the audio lock while the
// callback runs, which keeps the slots still. `engine` is the Engine the
// callback was given.
void mixAtMeasureEnd(void* engine) noexcept {
  remixLoops(*static_cast<Engine*>(engine));
}

// The secondary layers' hits are two thirds of the length the current edition plays.
uint32_t twoThirdsOfTwiceTheDraw(int lengthDraw) {
  return (static_cast<uint32_t>(lengthDraw) * 2) / 3;
}

void showClassicPiWait(Host& host, bool waiting) {
  showNotice(host, kClassicNotice, waiting ? kPiWaitNotice : nullptr);
}

}  // namespace

uint32_t warmUpGenerator(SongRandom& rng) {
  uint32_t i = 0;
  while (static_cast<uint32_t>(rng.next()) > i) ++i;
  return i + 1;
}

const Edition& classicEdition() {
  static const Edition edition{
      {
          .deviceSamples = 8192,
          .playBufferBytes = kMeasureBytes,
          .rewindMeasures = 32,
          .secondaryColumns = 4,
          // Offsets fold into the first half of the material.
          .materialDivisor = 2,
          .minimumMaterialBytes = kFoldedMaterialBytes,
          .device = {.measureBytes = wholeBuffer, .atMeasureEnd = mixAtMeasureEnd},
          .startSong = startClassicSong,
          .replayStep = classicReplayStep,
          .work =
              {
                  .mixValues = MixValueDraws::kAtReseed,
                  .beginSection = loadSectionInLine,
                  .secondaryDoubled = false,
                  .secondaryStepLen = twoThirdsOfTwiceTheDraw,
                  // The primary sample cannot change before the next section start.
                  .lastPrimaryOffset = 31,
                  .afterLayers = nullptr,  // the callback mixes; there are no loaders
                  .showStatus = drawDiagnosticPanel,
              },
          .showPiWait = showClassicPiWait,
      },
      "quorvane-classic",
      {
          .width = 500,
          .height = 620,
          .videoFlags = SDL_FULLSCREEN,
          .screenKind = "full-screen mode",
          .screenNeeds = "the display has to offer it",
          .fixedLinePitch = 16,
          .redTint = 0,
          .inputTop = 410,  // line 25
          .pictureX = 25,
          .pictureY = 218,
          .pictureClipWidth = 400,
          .pictureClipHeight = 618,
          .aboutGrey = kClassicGrey,
          .aboutX = 0,
          .aboutSize = kDrawTextSize,
          .aboutRows = kClassicAboutRows,
          .aboutRowCount = static_cast<int>(std::size(kClassicAboutRows)),
          .clockGrey = kClassicGrey,
          .clockX = 0,
          .clockLine = 10,
          .clockSize = kDrawTextSize,
      },
  };
  return edition;
}

}  // namespace quorvane
