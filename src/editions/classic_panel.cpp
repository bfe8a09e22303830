/*
 * Turns a snapshot of the song's status into six short texts and draws them through the host, then
 * flips once. The four small lines share the notices' grey and left edge; the two sample numbers
 * stand apart in large type. One buffer serves all six, so each text must be drawn before the next
 * is formatted.
 */
#include "editions/classic_panel.h"

#include <cstdio>

#include "editions/classic_edition.h"
#include "score/arrangement_tables.h"
#include "score/audio_format.h"
#include "score/drum_kit_tables.h"
#include "score/sample_tables.h"
#include "song/composer.h"
#include "song/host.h"
#include "song/position_store.h"
#include "song/seed_channel.h"
#include "song/song_status.h"

namespace quorvane {

namespace {

// The trailing blanks in these formats cover what a longer earlier text left at the same place.
constexpr const char* kSecondaryFormat = "secfile: %s   volume: %d   mask: %d   ";
constexpr const char* kStartFormat = "m1:%d  m2:%d  fileStat: %d  accVol: %d  ";
constexpr const char* kDigitsFormat = "current pi digit: %d   3......%s [%d]   ";
// With precision 0, measure 0 prints as three blanks, not as a digit.
constexpr const char* kMeasureFormat = "meas: %3.0d/%d  vol: %d  dropout: %d                ";
constexpr const char* kNumberFormat = "%d  ";

constexpr int kSecondaryLine = 7;
constexpr int kStartLine = 8;
constexpr int kDigitsLine = 9;
constexpr int kMeasureLine = kClassicNoticeLine;  // covers the notices there
constexpr int kNumberSize = 100;
constexpr int kPrimaryNumberX = 340;
constexpr int kPrimaryNumberLine = 3;
constexpr int kSecondaryNumberX = 360;
constexpr int kSecondaryNumberLine = 10;

}  // namespace

void drawDiagnosticPanel(Host& host, const SongStatus& status) {
  const ArrangerState& arranger = status.arranger;
  const StoredPosition& stored = status.stored;
  const ShownSeed& shown = status.shown;
  const uint32_t m = status.measure;
  const uint32_t section = m / kMeasuresPerSection;
  // snprintf cuts a text that would not fit, such as one with a very long file name.
  char text[512];
  auto line = [&](int at) {
    host.drawText(text, kClassicGrey, kClassicNoticeX, at, Host::kTextSize);
  };

  // The sample number indexes the volume table unchecked, so it must be in range; the section
  // wraps at the table's rows.
  std::snprintf(text, sizeof text, kSecondaryFormat, status.secondaryFile,
                secVolumeArray[arranger.actualSecSample], static_cast<int>(section % kMaskRows));
  line(kSecondaryLine);
  std::snprintf(text, sizeof text, kStartFormat, stored.storedEven, stored.storedOdd,
                stored.positionSaveFailed ? 1 : 0, accentVolumeArray[section % kAccentVolumeRows]);
  line(kStartLine);
  // Until the first seed the position is 0 and the digits are empty.
  std::snprintf(text, sizeof text, kDigitsFormat, static_cast<int>(shown.piPos), shown.shownDigits,
                status.digitsReady ? 1 : 0);
  line(kDigitsLine);
  // Measure 69 shows as 69/5, the second number being its offset in the section.
  std::snprintf(text, sizeof text, kMeasureFormat, static_cast<int>(m),
                static_cast<int>(m % kMeasuresPerSection), sampleVolArray[arranger.actualSample],
                status.dropOuts);
  line(kMeasureLine);

  std::snprintf(text, sizeof text, kNumberFormat, arranger.actualSample);
  host.drawText(text, kClassicGrey, kPrimaryNumberX, kPrimaryNumberLine, kNumberSize);
  std::snprintf(text, sizeof text, kNumberFormat, arranger.actualSecSample);
  host.drawText(text, kClassicGrey, kSecondaryNumberX, kSecondaryNumberLine, kNumberSize);
  host.flip();
}

}  // namespace quorvane
