#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// The two sounds of the song: the exact one, byte for byte the song's own
// mix, and the clean one, its cuts ramped, levelled and limited at a
// broadcast level. Pure values.
enum class Sound { exact, clean };

Sound otherSound(Sound sound);
// "exact sound" or "clean sound", as the window and the sound menu say it.
const char* soundName(Sound sound);

// The sound a run starts with. One asked for on the command line or by
// QUORVANE_CLEAN is for that run; otherwise the one the listener chose last
// and the program remembers; otherwise `unremembered`, the exact sound
// unless the start asks for the clean one until a choice is made.
Sound startingSound(std::optional<Sound> asked, std::optional<Sound> remembered,
                    Sound unremembered);

// Where the choice is kept, in the working directory beside the position files.
inline constexpr const char* kSoundFile = "sound.txt";

// The sound file: "exact" or "clean" on a line; anything else is no choice.
std::optional<Sound> parseSound(std::string_view text);
std::string soundText(Sound sound);

}  // namespace quorvane
