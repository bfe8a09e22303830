/*
 * Decides between the two sounds, names them, and turns the choice into file text and back.
 */
#include "app/sound_choice.h"

namespace quorvane {

Sound otherSound(Sound sound) {
  return sound == Sound::clean ? Sound::exact : Sound::clean;
}

const char* soundName(Sound sound) {
  return sound == Sound::clean ? "clean sound" : "exact sound";
}

Sound startingSound(std::optional<Sound> asked, std::optional<Sound> remembered,
                    Sound unremembered) {
  if (asked) return *asked;
  if (remembered) return *remembered;
  return unremembered;
}

std::optional<Sound> parseSound(std::string_view text) {
  // At most one newline is dropped, so "clean\n" and "clean" parse alike, while "clean\n\n" still
  // ends in a newline and is no choice.
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text == "exact") return Sound::exact;
  if (text == "clean") return Sound::clean;
  return std::nullopt;
}

std::string soundText(Sound sound) {
  return sound == Sound::clean ? "clean\n" : "exact\n";
}

}  // namespace quorvane
