#include "app/desktop_session.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/picture_file.h"
#include "app/png_writer.h"
#include "score/data_files.h"

namespace quorvane {

namespace {

constexpr const char* kLockFile = "quorvane.lock";
constexpr const char* kSoundMenuPicture = "quorvane-picture.png";
// How long a second start waits for the first to write where it can be
// reached: the two may start within the same moment.
constexpr int kNoteTries = 20;
constexpr useconds_t kNoteWait = 100'000;

std::string runningPlayerName() {
  for (int i = 0; i < kNoteTries; ++i) {
    if (std::optional<std::string> note = InstanceLock::readNote(kLockFile)) return *note;
    usleep(kNoteWait);
  }
  return {};
}

void handOver(const char* programName) {
  const std::string busName = runningPlayerName();
  if (!busName.empty() && raiseRunningPlayer(busName)) {
    std::fprintf(stderr,
                 "%s: the music already plays from this directory; its window is brought "
                 "forward\n",
                 programName);
  } else {
    std::fprintf(stderr, "%s: the music already plays from this directory (see %s)\n", programName,
                 kLockFile);
  }
}

// Letters, digits and "-._~/" stand as they are in a file URL; anything else
// is escaped, so that a directory with spaces or '#' still makes one URL.
std::string fileUrlOf(const std::string& path) {
  std::string url = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) ||
        std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos) {
      url += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

bool readPicture(RgbPicture& picture) {
  SDL_Surface* loaded = loadPicture(kPictureFile);
  if (loaded == nullptr) return false;
  // Bytes R, G, B in memory, as the PNG wants them.
  SDL_Surface* rgb =
      SDL_CreateRGBSurface(SDL_SWSURFACE, loaded->w, loaded->h, 24,
                           SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x0000FF : 0xFF0000, 0x00FF00,
                           SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xFF0000 : 0x0000FF, 0);
  bool read = rgb != nullptr && SDL_BlitSurface(loaded, nullptr, rgb, nullptr) == 0;
  if (read) {
    picture.width = rgb->w;
    picture.height = rgb->h;
    const size_t rowBytes = static_cast<size_t>(rgb->w) * 3;
    picture.pixels.resize(rowBytes * static_cast<size_t>(rgb->h));
    SDL_LockSurface(rgb);
    for (int y = 0; y < rgb->h; ++y) {
      const auto* row =
          static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch;
      std::copy(row, row + rowBytes,
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * y));
    }
    SDL_UnlockSurface(rgb);
  }
  if (rgb != nullptr) SDL_FreeSurface(rgb);
  SDL_FreeSurface(loaded);
  return read;
}

}  // namespace

bool joinDesktop(const char* programName, DesktopSession& session) {
  session.lock = std::make_unique<InstanceLock>(kLockFile);
  if (session.lock->outcome() == InstanceLock::Outcome::kHeldByOther) {
    handOver(programName);
    return false;
  }
  session.player = MprisService::open(desktopIdentityOf(programName));
  session.lock->writeNote(session.player ? session.player->busName() : "");
  return true;
}

void showPictureInSoundMenu(DesktopSession& session) {
  // Without a bus nobody would look at it, and the directory stays as it was.
  if (!session.player) return;
  RgbPicture picture;
  if (!readPicture(picture) || !writePngFile(kSoundMenuPicture, picture)) return;
  char directory[4096];
  if (getcwd(directory, sizeof directory) == nullptr) return;
  session.player->setArtUrl(fileUrlOf(std::string(directory) + "/" + kSoundMenuPicture));
}

}  // namespace quorvane
