#include "editions/current_edition.h"

#include <cstdio>
#include <iterator>

#include "editions/edition.h"
#include "score/audio_format.h"
#include "song/seed_channel.h"
#include "song/song_status.h"

namespace quorvane {

namespace {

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

// The status for every prepared measure: the pi position last asked for and
// the digits in use, flipped.
void drawStatusLine(Host& host, const SongStatus& status) {
  char line[320];
  std::snprintf(line, sizeof line, kStatusFormat, static_cast<int>(status.shown.piPos),
                status.shown.shownDigits);
  host.drawText(line, kNoticeGrey, kStatusX, kStatusLine, Host::kTextSize);
  host.flip();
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
          .mixdown = MixThread::kMainThread,
          .loading = SectionLoading::kLoaders,
          .start = SongStart::kSeedFirst,
          .mixValues = MixValueDraws::kEveryMeasure,
          .secondaryDoubled = true,
          .secondaryLengthDivisor = 1,
          // Slot 7 keeps its layer through offset 31, while the primary loader runs.
          .lastPrimaryOffset = 30,
          .piWaitNotice = kCurrentPiWait,
          .replayNotice = kCurrentReplay,
          .replayNoticeBlanked = true,
          .showStatus = drawStatusLine,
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
          // Under the status line, above the picture.
          .stateX = kStatusX,
          .stateLine = kStatusLine + 1,
          .stateSize = Host::kTextSize,
          .soundX = 725,
      },
  };
  return edition;
}

}  // namespace quorvane
