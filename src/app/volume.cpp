/*
 * Keeps volumes within 0 to 1 and converts them to key steps, device gain and file text.
 */
#include "app/volume.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "audio/play_state.h"

namespace quorvane {

double clampedVolume(double asked, double current) {
  // std::clamp would hand NaN back, since each comparison with it is false.
  if (std::isnan(asked)) return current;
  return std::clamp(asked, 0.0, 1.0);
}

double steppedVolume(double volume, int tenths) {
  // 0.33 stepped up once: 3.3 rounds to 3, plus 1 is 4, giving 0.4.
  return std::clamp((std::round(volume * 10) + tenths) / 10, 0.0, 1.0);
}

uint32_t gainOf(double volume) {
  return static_cast<uint32_t>(std::lround(std::clamp(volume, 0.0, 1.0) * kUnityGain));
}

double volumeOfGain(uint32_t gain) {
  return static_cast<double>(gain) / kUnityGain;
}

std::optional<double> parseVolume(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  double volume = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), volume);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  // Written as a negated range so that NaN, which from_chars can read from "nan", is rejected as
  // well.
  if (!(volume >= 0 && volume <= 1)) return std::nullopt;
  return volume;
}

std::string volumeText(double volume) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g\n", volume);
  return text;
}

}  // namespace quorvane
