#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct sd_bus sd_bus;
typedef struct sd_bus_slot sd_bus_slot;

namespace quorvane {

// The calls of a media player control that the program answers.
enum class PlayerCall {
  playPause,
  play,
  pause,
  stop,
  next,
  previous,
  raise,
  quit,
  volume,
  seek,
  setPosition,
};

// A call with what it asks for: the volume, the microseconds to seek by, or
// the place in the track playing to set.
struct PlayerRequest {
  PlayerCall call;
  double volume = 0;
  int64_t microseconds = 0;
};

// What the sound menu shows of the song: its tracks are the sections (see
// section_track.h).
struct PlayerState {
  uint32_t measure = 0;
  bool paused = false;
  double volume = 1;
  // The time of day the sleep timer runs out ("23:30"), empty when it is off.
  std::string sleepsAt;
  // The clean sound chosen, which the album line names (no MPRIS property
  // tells it).
  bool clean = false;
  bool operator==(const PlayerState&) const = default;
};

// How the program names itself to the desktop.
struct DesktopIdentity {
  std::string player;        // after "org.mpris.MediaPlayer2."
  std::string identity;      // the sound menu's label
  std::string desktopEntry;  // the .desktop file, without ".desktop"
};

DesktopIdentity desktopIdentityOf(const char* programName);

// The program as an MPRIS media player on the session bus. Everything runs
// on the thread that calls process(), the main thread: the calls from the bus
// are answered there and handed to the main loop, which obeys them where it
// obeys the keys.
class MprisService {
 public:
  // Connects to the session bus and takes the player's name, or, when another
  // program has it, the name with ".instance<pid>" added. Null without a
  // session bus: the music does not need one.
  static std::unique_ptr<MprisService> open(const DesktopIdentity& identity);
  ~MprisService();
  MprisService(const MprisService&) = delete;
  MprisService& operator=(const MprisService&) = delete;

  const std::string& busName() const { return busName_; }
  // A file:// URL of the picture, or empty.
  void setArtUrl(std::string url) { artUrl_ = std::move(url); }

  // Answers whatever has arrived, without waiting, and returns the calls in
  // the order they came. A question for the position is answered with
  // `positionMicroseconds`, how far into the section playing the sound is.
  // A lost bus ends the service quietly; the music plays on.
  std::vector<PlayerRequest> process(int64_t positionMicroseconds);
  // Tells the bus when the section, the pause, the volume, the sleep timer
  // or the sound has changed.
  void publish(const PlayerState& state);
  // Tells the bus that the song has jumped to `positionMicroseconds` of its
  // section: the position moves on its own otherwise, and is never sent.
  void seeked(int64_t positionMicroseconds);

  // Method and property handlers of the vtables; sd-bus calls them.
  struct Handlers;

 private:
  MprisService() = default;

  sd_bus* bus_ = nullptr;
  sd_bus_slot* rootSlot_ = nullptr;
  sd_bus_slot* playerSlot_ = nullptr;
  std::string busName_;
  DesktopIdentity identity_;
  std::string artUrl_;
  std::vector<PlayerRequest> calls_;  // gathered within process()
  int64_t positionMicroseconds_ = 0;
  PlayerState state_{};
  bool published_ = false;
};

// Asks the player at busName on the session bus to bring its window forward.
// False without a bus or an answer.
bool raiseRunningPlayer(const std::string& busName);

}  // namespace quorvane
