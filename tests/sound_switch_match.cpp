// Checks a switch between the exact and the clean sound in what the sound
// device wrote: aligned on the exact render's first sound, every measure
// plays one of the two renders, and where one measure's sound differs from
// the one before, the first FADE frames go from one to the other. No word
// there lies outside the two sounds. Each word heard is the old sound plus a
// share of the difference to the new one, and that share may rise by no
// more than 1/FADE a frame: the step the switch itself adds to the music's
// own is at most the sounds' difference / FADE, where a cut would add all
// of it at once. Prints each switch with its figures: the fastest rise of
// the share, in 1/FADE a frame, the largest step heard beside the sounds'
// own largest step there, and the step a cut would have made.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<int16_t> readWords(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::vector<int16_t> words(bytes.size() / 2);
  std::memcpy(words.data(), bytes.data(), words.size() * 2);
  return words;
}

constexpr size_t kProbeWords = 2048;

int fail(const std::string& why) {
  std::fprintf(stderr, "sound_switch_match: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr,
                 "usage: sound_switch_match EXACT_RENDER CLEAN_RENDER DEVICE_OUTPUT CHANNELS "
                 "MEASURE_FRAMES FADE_FRAMES SWITCHES\n");
    return 2;
  }
  const std::vector<int16_t> exact = readWords(argv[1]);
  const std::vector<int16_t> clean = readWords(argv[2]);
  const std::vector<int16_t> device = readWords(argv[3]);
  const size_t channels = std::strtoul(argv[4], nullptr, 10);
  const size_t measureWords = std::strtoul(argv[5], nullptr, 10) * channels;
  const size_t fadeFrames = std::strtoul(argv[6], nullptr, 10);
  const int switchesWanted = std::atoi(argv[7]);
  if (exact.size() != clean.size() || exact.empty() || measureWords == 0 || fadeFrames == 0) {
    return fail("the renders differ in length or are empty");
  }
  const auto firstSound =
      std::find_if(exact.begin(), exact.end(), [](int16_t w) { return w != 0; });
  if (exact.end() - firstSound < static_cast<long>(kProbeWords)) {
    return fail("the exact render holds no sound");
  }
  const size_t lead = static_cast<size_t>(firstSound - exact.begin());
  const auto found =
      std::search(device.begin(), device.end(), firstSound, firstSound + kProbeWords);
  if (found == device.end() || static_cast<size_t>(found - device.begin()) < lead) {
    return fail("the exact render's first sound is not in the device output");
  }
  const size_t start = static_cast<size_t>(found - device.begin()) - lead;
  const size_t measures = std::min(exact.size(), device.size() - start) / measureWords;

  // The sound of each whole measure after its first fadeFrames frames.
  std::vector<const std::vector<int16_t>*> sounds;
  const size_t fadeWords = fadeFrames * channels;
  for (size_t m = 0; m < measures; ++m) {
    const size_t from = m * measureWords + fadeWords;
    const size_t to = (m + 1) * measureWords;
    const auto heardFrom = device.begin() + static_cast<long>(start + from);
    const auto heardTo = device.begin() + static_cast<long>(start + to);
    const std::vector<int16_t>* sound = nullptr;
    if (std::equal(heardFrom, heardTo, exact.begin() + static_cast<long>(from))) {
      sound = &exact;
    } else if (std::equal(heardFrom, heardTo, clean.begin() + static_cast<long>(from))) {
      sound = &clean;
    } else {
      return fail("measure " + std::to_string(m) + " of the renders plays neither sound");
    }
    if (m == 0 && sound != &exact) return fail("the song did not begin in the exact sound");
    sounds.push_back(sound);
  }

  int switches = 0;
  for (size_t m = 0; m < measures; ++m) {
    const std::vector<int16_t>& to = *sounds[m];
    const std::vector<int16_t>& from = m > 0 ? *sounds[m - 1] : to;
    const size_t begin = m * measureWords;
    if (&from == &to) {
      // No switch: the measure's start is that sound's as well.
      if (!std::equal(device.begin() + static_cast<long>(start + begin),
                      device.begin() + static_cast<long>(start + begin + fadeWords),
                      to.begin() + static_cast<long>(begin))) {
        return fail("measure " + std::to_string(m) + " begins in neither sound");
      }
      continue;
    }
    ++switches;
    // The share of the new sound in each word, where the two differ enough
    // to tell it: against the last word of its channel that told it, it
    // rises by at most a crossover's frames' worth, and by what the
    // rounding of either word hides.
    constexpr int32_t kTellingDifference = 64;
    std::vector<double> lastShare(channels, 0.0), lastSlack(channels, 0.0);
    std::vector<size_t> lastFrame(channels, begin / channels - 1);  // the old sound, all of it
    double fastestRise = 0;
    for (size_t w = begin; w < begin + fadeWords + channels; ++w) {
      const int32_t d = int32_t{to[w]} - from[w];
      if (std::abs(d) < kTellingDifference) continue;
      const size_t c = w % channels;
      const size_t frame = w / channels;
      const double share = static_cast<double>(int32_t{device[start + w]} - from[w]) / d;
      const double slack = 1.0 / std::abs(d);
      const double frames = static_cast<double>(frame - lastFrame[c]);
      const double rise = share - lastShare[c];
      // In 1/FADE a frame, beyond what the rounding hides: at most 1.
      const double beyondRounding =
          (rise - slack - lastSlack[c]) * static_cast<double>(fadeFrames) / frames;
      fastestRise = std::max(fastestRise, beyondRounding);
      if (beyondRounding > 1 + 1e-6) {
        return fail("the new sound's share rises by " + std::to_string(rise) + " over " +
                    std::to_string(frame - lastFrame[c]) + " frames at word " + std::to_string(w) +
                    " of the switch at measure " + std::to_string(m) + ": a step no crossover of " +
                    std::to_string(fadeFrames) + " frames makes");
      }
      lastShare[c] = share;
      lastSlack[c] = slack;
      lastFrame[c] = frame;
    }
    // From the frame before the boundary to the first frame after the crossover.
    int heardStep = 0, ownStep = 0, difference = 0;
    for (size_t w = begin; w < begin + fadeWords + channels; ++w) {
      const int32_t heard = device[start + w];
      if (w < begin + fadeWords &&
          (heard < std::min(from[w], to[w]) || heard > std::max(from[w], to[w]))) {
        return fail("word " + std::to_string(w) + " of the crossover at measure " +
                    std::to_string(m) + " lies outside both sounds");
      }
      difference = std::max(difference, std::abs(int32_t{from[w]} - to[w]));
      const size_t before = w - channels;
      heardStep = std::max(heardStep, std::abs(heard - device[start + before]));
      ownStep = std::max({ownStep, std::abs(int32_t{from[w]} - from[before]),
                          std::abs(int32_t{to[w]} - to[before])});
    }
    int cutStep = 0;
    for (size_t c = 0; c < channels; ++c) {
      cutStep = std::max(cutStep, std::abs(int32_t{to[begin + c]} - from[begin - channels + c]));
    }
    std::printf(
        "switch %d at measure %zu, %s to %s: the share rises at most %.3f/%zu a frame (rounding "
        "aside); largest "
        "step %d (the sounds' own %d, their difference up to %d); a cut would step %d\n",
        switches, m, &from == &exact ? "exact" : "clean", &to == &exact ? "exact" : "clean",
        fastestRise, fadeFrames, heardStep, ownStep, difference, cutStep);
  }
  if (switches != switchesWanted) {
    return fail("heard " + std::to_string(switches) + " switches in " + std::to_string(measures) +
                " measures, not " + std::to_string(switchesWanted));
  }
  return 0;
}
