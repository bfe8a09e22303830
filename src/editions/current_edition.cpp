#include "editions/current_edition.h"

#include <cstdio>
#include <iterator>

#include "audio/device_callback.h"
#include "editions/edition.h"
#include "score/arrangement_tables.h"
#include "score/audio_format.h"
#include "song/engine.h"
#include "song/engine_audio.h"
#include "song/flag_wait.h"
#include "song/sample_loaders.h"
#include "song/seed_handoff.h"
#include "song/song_position.h"

namespace quorvane {

namespace {

constexpr uint32_t kSecondaryLoaderOffset = 24;
constexpr uint32_t kPrimaryLoaderOffset = 30;
constexpr int32_t kReplayStepsBeforeHeard = 2;
constexpr int32_t kLastStepsMixedTwice = 1;

// Where the status line shows, below the notices.
constexpr const char* kStatusFormat = "pi decimal place: %d   pi digits:0x%s     ";
constexpr int kStatusX = 489;
constexpr int kStatusLine = 4;

// The about screen of the current edition: title, then four paragraphs, each
// row short enough to end before the picture.
constexpr AboutRow kCurrentAboutRows[] = {
    {0, "QUORVANE"},
    {2, "This software generates house music at random"},
    {3, "from the number pi, the ratio between a circle's"},
    {4, "diameter and its circumference. The digits of pi"},
    {5, "go on for ever, random-looking, never repeating."},
    {6, "                                                          "},
    {7, "The program computes the digits of pi one after"},
    {8, "the other, from the start towards infinity, and"},
    {9, "feeds them into an algorithmic music generator"},
    {10, "that holds its author's structural rules for house"},
    {11, "music: sections, grooves, layers and breaks. The"},
    {12, "result is an infinitely long piece, fixed for ever,"},
    {13, "that never repeats itself."},
    {14, "                                                          "},
    {15, "The processor work per digit grows with the digit's"},
    {16, "position. After months or years of playing, any"},
    {17, "fixed computer can no longer compute the digits"},
    {18, "fast enough to play the song without gaps: the"},
    {19, "music stops and waits for the next digits."},
    {21, "The work per digit grows as N log(N), but the"},
    {22, "processing power a dollar buys doubles about every"},
    {23, "two years. A computer that is upgraded regularly"},
    {24, "keeps ahead of the digits and can play the song"},
    {25, "indefinitely. Leave it running: the song goes on"},
    {26, "where it stopped whenever the program starts again."},
};

// The start once the about screen shows: rewinds for the silent replay,
// asks the first digit worker for the rewound position, waits for it and
// seeds the generator. Every draw of the song comes after this.
void rewindAndSeed(Engine& engine) {
  rewindForReplay(engine);
  requestDigits(engine, engine.play.totalMeasure.load());
  awaitFirstDigits(engine);
  applySeed(engine);
}

// One measure of the silent replay, when one is pending: advances
// totalMeasure under the audio lock and shows or blanks the replay notice.
// The last two steps mix once more, which advances the fade-ins one extra
// time.
void replayStep(Engine& engine) {
  PlayState& play = engine.play;
  if (play.preLoadCount.load(std::memory_order_relaxed) <= 0) return;
  int32_t left;
  {
    AudioLock lock(engine.host);
    left = play.preLoadCount.load(std::memory_order_relaxed) - 1;
    play.preLoadCount.store(left, std::memory_order_release);
  }
  showNotice(engine.host, kCurrentReplay, left > 0 ? kReplayNotice : nullptr);
  {
    AudioLock lock(engine.host);
    play.totalMeasure.fetch_add(1, std::memory_order_relaxed);
  }
  if (left > kLastStepsMixedTwice) return;
  // The measure's own work mixes into the same half right after, unless it
  // was prepared already.
  if (play.totalMeasure.load(std::memory_order_relaxed) !=
      play.oldMeasure.load(std::memory_order_relaxed)) {
    remixUnheard(engine);
  } else {
    remixLoops(engine);
  }
}

// Section start: waits for both loaders, with the device held meanwhile,
// then takes over their material. A late loader holds the device. The hold
// ends with the rest of the measure's work, and only once no replay is due:
// resuming here, inside a replay, would let the device count silent measures
// and start the music partway into one.
void takeOverLoadedSection(Engine& engine, uint32_t m) {
  SampleLibrary& samples = engine.samples;
  if (!samples.priSampleLoaded.load(std::memory_order_acquire) ||
      !samples.secSampleLoaded.load(std::memory_order_acquire)) {
    engine.pause.hold();
    waitForFlag(engine.host, samples.priSampleLoaded);
    waitForFlag(engine.host, samples.secSampleLoaded);
  }
  engine.arranger.actualSample = samples.newActualSample;
  engine.arranger.actualSecSample = samples.newActualSecSample;
  engine.arranger.sectionPhase = static_cast<int>((m / kMeasuresPerSection) % kSectionPhases);
}

// Mixes the slots into the half of the play buffer that plays next, then
// starts the loader due at this offset.
void mixAndStartLoaders(Engine& engine, uint32_t m) {
  // With two replay steps still due, both halves are mixed again before the
  // device is released.
  if (engine.play.preLoadCount.load(std::memory_order_relaxed) >= kReplayStepsBeforeHeard) {
    remixUnheard(engine);
  } else {
    remixLoops(engine);
  }
  const uint32_t offset = m % kMeasuresPerSection;
  if (offset == kSecondaryLoaderOffset) startSecondaryLoader(engine, m);
  if (offset == kPrimaryLoaderOffset) startPrimaryLoader(engine, m);
}

// The status for every prepared measure: the pi position last asked for and
// the digits in use, flipped.
void drawStatusLine(Host& host, const SongStatus& status) {
  char line[320];
  std::snprintf(line, sizeof line, kStatusFormat, static_cast<int>(status.shown.piPos),
                status.shown.shownDigits);
  host.drawText(line, kNoticeGrey, kStatusX, kStatusLine, Host::kTextSize);
  host.flip();
}

void showCurrentPiWait(Host& host, bool waiting) {
  showNotice(host, kCurrentPiWait, waiting ? kPiWaitNotice : nullptr);
}

uint32_t twiceTheDraw(int lengthDraw) {
  return static_cast<uint32_t>(lengthDraw) * 2;
}

}  // namespace

const Edition& currentEdition() {
  static const Edition edition{
      {
          .deviceSamples = 4192,
          .playBufferBytes = 2 * kMeasureBytes,
          .rewindMeasures = 64,
          .secondaryColumns = 5,
          .materialDivisor = 1,
          .minimumMaterialBytes = 3 * kMeasureBytes,
          .device = {.measureBytes = preparedHalf, .atMeasureEnd = nullptr},
          .startSong = rewindAndSeed,
          .replayStep = replayStep,
          .work =
              {
                  .mixValues = MixValueDraws::kEveryMeasure,
                  .beginSection = takeOverLoadedSection,
                  .secondaryDoubled = true,
                  .secondaryStepLen = twiceTheDraw,
                  // Slot 7 keeps its layer through offset 31, while the primary loader runs.
                  .lastPrimaryOffset = 30,
                  .afterLayers = mixAndStartLoaders,
                  .showStatus = drawStatusLine,
              },
          .showPiWait = showCurrentPiWait,
      },
      "quorvane",
      {
          .width = 850,
          .height = 520,
          .videoFlags = 0,
          .screenKind = "window",
          .screenNeeds = "a graphical display is needed",
          .fixedLinePitch = 0,
          .redTint = 15,
          // The prompt's 17 rows end just inside the window, below the about
          // text's last row (478 to 496).
          .inputTop = 502,
          .pictureX = 480,
          .pictureY = 118,
          .pictureClipWidth = 900,
          .pictureClipHeight = 900,
          .aboutGrey = 120,
          .aboutX = 8,
          .aboutSize = 16,
          .aboutRows = kCurrentAboutRows,
          .aboutRowCount = static_cast<int>(std::size(kCurrentAboutRows)),
          .clockGrey = 120,
          .clockX = 470,
          .clockLine = 0,
          .clockSize = 45,
      },
  };
  return edition;
}

}  // namespace quorvane
