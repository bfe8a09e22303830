#pragma once
#include <cstdint>
#include <memory>
#include <string>

typedef struct sd_bus sd_bus;
typedef struct sd_bus_slot sd_bus_slot;

namespace quorvane {

// What a media player control asks for; the main loop answers each with the
// key that does the same.
class PlayerControls {
 public:
  virtual ~PlayerControls() = default;
  virtual void playPause() = 0;  // space
  virtual void play() = 0;       // space, when paused
  virtual void pause() = 0;      // space, when playing
  virtual void next() = 0;       // n
  virtual void previous() = 0;   // b
  virtual void raise() = 0;
  virtual void quit() = 0;  // Escape
  // How far into the measure playing the sound is.
  virtual int64_t positionMicroseconds() const = 0;
};

// What the sound menu shows of the song.
struct PlayerState {
  uint32_t measure = 0;
  bool paused = false;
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
// on the thread that calls process(), the main thread: a call from the bus is
// handled between two passes of the main loop, as a key would be.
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

  // Handles whatever has arrived, without waiting, with the controls given.
  // A lost bus ends the service quietly; the music plays on.
  void process(PlayerControls& controls);
  // Tells the bus when the measure or the pause has changed.
  void publish(const PlayerState& state);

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
  PlayerControls* controls_ = nullptr;  // set only within process()
  PlayerState state_{};
  bool published_ = false;
};

// Asks the player at busName on the session bus to bring its window forward.
// False without a bus or an answer.
bool raiseRunningPlayer(const std::string& busName);

}  // namespace quorvane
