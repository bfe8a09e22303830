/*
 * Puts the program on the session bus as a media player and turns what callers ask into requests
 * for the main loop. Two sd-bus vtables route methods and properties to handlers that find their
 * service through the userdata pointer. Method handlers only queue into calls_, which process()
 * hands over; property getters read the state last given to publish() and the position last given
 * to process(). publish() compares the new state with the one before and names just the properties
 * that moved, and sd-bus then runs their getters. A lost connection leaves bus_ null, after which
 * process(), publish() and seeked() do nothing.
 */
#include "app/mpris_service.h"

#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <utility>

#include "app/section_track.h"
#include "score/audio_format.h"
#include "score/clock_text.h"

namespace quorvane {

namespace {

constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
// The final dot matters: open() appends the player's name directly, and raiseRunningPlayer()
// accepts only names that continue after it.
constexpr const char* kNamePrefix = "org.mpris.MediaPlayer2.";
constexpr const char* kArtist = "quorvane";
// A bus that does not answer within this time is no bus: the song must not
// wait on it at start-up.
constexpr uint64_t kCallTimeoutMicroseconds = 2'000'000;

// The pointer is the one open() registers with each vtable. Every property entry has offset 0, so
// sd-bus passes it on unshifted; another offset would make this cast wrong.
MprisService& serviceOf(void* userdata) {
  return *static_cast<MprisService*>(userdata);
}

// One path for a whole section: two measures of the same section give the same track, which
// setPosition() relies on when it compares paths. Section 3 gives "/org/quorvane/section/3". Only
// characters allowed in an object path may be added, since metadata() sends it as type "o".
std::string trackPath(uint32_t measure) {
  return "/org/quorvane/section/" + std::to_string(trackOf(measure));
}

// The section and the clock as the window shows it at the section's start,
// and the sleep timer, which sound menus show only in the title.
std::string titleOf(uint32_t measure, const std::string& sleepsAt) {
  const uint32_t section = trackOf(measure);
  // Counted from the section's first measure, not from the measure given, so the title stays the
  // same through the section. publish() does not announce Metadata for a move within a section.
  std::string clock = clockText(section * kMeasuresPerSection, 0);
  // Cuts trailing blanks: in "1:05  " the last other character is at 3, so everything from 4 goes.
  // For a text of blanks alone the search gives npos, which plus one is 0, and the whole text
  // goes.
  clock.erase(clock.find_last_not_of(' ') + 1);
  std::string title = "Section " + std::to_string(section) + ", " + clock;
  if (!sleepsAt.empty()) title += ", sleeps at " + sleepsAt;
  return title;
}

// The program and the sound it plays, on the line under the title that
// sound menus show.
std::string albumOf(const std::string& identity, bool clean) {
  return identity + (clean ? ", clean sound" : ", exact sound");
}

}  // namespace

// The vtables' handlers reach the service's private state through here.
struct MprisService::Handlers {
  // One instance for each method without arguments. The reply goes out as soon as the call is
  // queued, so it tells the caller that the call was taken, not that it has been carried out.
  template <PlayerCall call>
  static int take(sd_bus_message* message, void* userdata, sd_bus_error*) {
    serviceOf(userdata).calls_.push_back({.call = call});
    return sd_bus_reply_method_return(message, "");
  }

  static int seek(sd_bus_message* message, void* userdata, sd_bus_error*) {
    int64_t offset = 0;
    // "x" is a signed 64-bit number, so an offset may be negative. When the read fails, the
    // negative result makes sd-bus answer with an error, and nothing is queued.
    const int r = sd_bus_message_read(message, "x", &offset);
    if (r < 0) return r;
    serviceOf(userdata).calls_.push_back({.call = PlayerCall::seek, .microseconds = offset});
    return sd_bus_reply_method_return(message, "");
  }

  // A position for a track that is no longer playing is ignored, as the
  // protocol asks.
  static int setPosition(sd_bus_message* message, void* userdata, sd_bus_error*) {
    // sd-bus points this into the message itself: it must not be freed, nor kept after the handler
    // returns.
    const char* track = nullptr;
    int64_t place = 0;
    const int r = sd_bus_message_read(message, "ox", &track, &place);
    if (r < 0) return r;
    MprisService& service = serviceOf(userdata);
    // Compares the text of the paths, with the section taken from the last published state. A
    // caller that names another track still gets a normal reply.
    if (trackPath(service.state_.measure) == track) {
      service.calls_.push_back({.call = PlayerCall::setPosition, .microseconds = place});
    }
    return sd_bus_reply_method_return(message, "");
  }

  static int openUri(sd_bus_message*, void*, sd_bus_error* error) {
    // sd_bus_error_set() returns a negative number, and returning that makes sd-bus send this
    // error as the answer.
    return sd_bus_error_set(error, SD_BUS_ERROR_NOT_SUPPORTED, "the song plays no other files");
  }

  // The string is copied into the reply, so it need only live until this call returns.
  static int text(sd_bus_message* reply, const char* value) {
    return sd_bus_message_append(reply, "s", value);
  }

  static int identity(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                      void* userdata, sd_bus_error*) {
    return text(reply, serviceOf(userdata).identity_.identity.c_str());
  }

  static int desktopEntry(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                          void* userdata, sd_bus_error*) {
    return text(reply, serviceOf(userdata).identity_.desktopEntry.c_str());
  }

  static int emptyList(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                       sd_bus_error*) {
    // The 0 is the array's element count, which "as" expects before the elements; none follow.
    return sd_bus_message_append(reply, "as", 0);
  }

  static int yes(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 1);
  }

  static int no(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                sd_bus_error*) {
    return sd_bus_message_append(reply, "b", 0);
  }

  static int one(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*) {
    // Must be written 1.0: "d" takes a double from the variable arguments, and a plain 1 would be
    // passed as an int.
    return sd_bus_message_append(reply, "d", 1.0);
  }

  static int volume(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                    void* userdata, sd_bus_error*) {
    // Answers from the published state, so a volume just asked for through setVolume() does not
    // read back until publish() brings it.
    return sd_bus_message_append(reply, "d", serviceOf(userdata).state_.volume);
  }

  // The volume asked for is the main loop's to set, as the keys set it; the
  // property changes once it has.
  static int setVolume(sd_bus*, const char*, const char*, const char*, sd_bus_message* value,
                       void* userdata, sd_bus_error*) {
    double asked = 0;
    const int r = sd_bus_message_read(value, "d", &asked);
    if (r < 0) return r;
    serviceOf(userdata).calls_.push_back({.call = PlayerCall::volume, .volume = asked});
    // Unlike the methods, a setter sends no reply of its own; sd-bus answers the property write
    // from this result.
    return 0;
  }

  static int playbackStatus(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                            void* userdata, sd_bus_error*) {
    return text(reply, serviceOf(userdata).state_.paused ? "Paused" : "Playing");
  }

  static int position(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                      void* userdata, sd_bus_error*) {
    // Every question answered within one process() call gets the same position, the one that call
    // was given.
    return sd_bus_message_append(reply, "x", serviceOf(userdata).positionMicroseconds_);
  }

  // Builds one dictionary of text keys and variant values. Each step runs only while r is not
  // negative, so the first failure skips the rest and reaches sd-bus as the result. The container
  // opened here has to be closed before the reply is complete.
  static int metadata(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                      void* userdata, sd_bus_error*) {
    const MprisService& service = serviceOf(userdata);
    const uint32_t measure = service.state_.measure;
    const std::string track = trackPath(measure);
    const std::string title = titleOf(measure, service.state_.sleepsAt);
    int r = sd_bus_message_open_container(reply, 'a', "{sv}");
    if (r >= 0) r = sd_bus_message_append(reply, "{sv}", "mpris:trackid", "o", track.c_str());
    // "x" reads 64 bits from the variable arguments, so the constant has to keep a 64-bit integer
    // type.
    if (r >= 0) r = sd_bus_message_append(reply, "{sv}", "mpris:length", "x", kTrackMicroseconds);
    if (r >= 0) r = sd_bus_message_append(reply, "{sv}", "xesam:title", "s", title.c_str());
    // The artist is a list in this protocol: the 1 is the element count, followed by that one
    // string.
    if (r >= 0) r = sd_bus_message_append(reply, "{sv}", "xesam:artist", "as", 1, kArtist);
    if (r >= 0) {
      const std::string album = albumOf(service.identity_.identity, service.state_.clean);
      r = sd_bus_message_append(reply, "{sv}", "xesam:album", "s", album.c_str());
    }
    // With the timer off the key is left out altogether, not sent with an empty text.
    if (r >= 0 && !service.state_.sleepsAt.empty()) {
      const std::string comment = "Sleeps at " + service.state_.sleepsAt;
      r = sd_bus_message_append(reply, "{sv}", "xesam:comment", "as", 1, comment.c_str());
    }
    // publish() does not compare artUrl_, so a URL set after the first publish() is announced only
    // along with the next Metadata change.
    if (r >= 0 && !service.artUrl_.empty()) {
      r = sd_bus_message_append(reply, "{sv}", "mpris:artUrl", "s", service.artUrl_.c_str());
    }
    if (r >= 0) r = sd_bus_message_close_container(reply);
    return r;
  }
};

namespace {

using H = MprisService::Handlers;
// Promises clients that the value stays the same while the object exists, so they may cache it.
// Identity and DesktopEntry keep to this because open() fills them before it registers the
// vtables.
constexpr uint64_t kConst = SD_BUS_VTABLE_PROPERTY_CONST;
// Marks the properties that publish() may name; sd-bus refuses to announce one that carries no
// such flag.
constexpr uint64_t kChanges = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;

// sd-bus keeps a pointer to the table and does not copy it, so it must outlive every service, as a
// static array does.
const sd_bus_vtable kRootVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", H::take<PlayerCall::raise>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "", "", H::take<PlayerCall::quit>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_PROPERTY("CanQuit", "b", H::yes, 0, kConst),
    SD_BUS_PROPERTY("CanRaise", "b", H::yes, 0, kConst),
    SD_BUS_PROPERTY("HasTrackList", "b", H::no, 0, kConst),
    SD_BUS_PROPERTY("Identity", "s", H::identity, 0, kConst),
    SD_BUS_PROPERTY("DesktopEntry", "s", H::desktopEntry, 0, kConst),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", H::emptyList, 0, kConst),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", H::emptyList, 0, kConst),
    SD_BUS_VTABLE_END,
};

// The names here are repeated as text in publish() and seeked(); renaming PlaybackStatus,
// Metadata, Volume or Seeked means changing them there too.
const sd_bus_vtable kPlayerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("PlayPause", "", "", H::take<PlayerCall::playPause>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Play", "", "", H::take<PlayerCall::play>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Pause", "", "", H::take<PlayerCall::pause>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stop", "", "", H::take<PlayerCall::stop>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Next", "", "", H::take<PlayerCall::next>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Previous", "", "", H::take<PlayerCall::previous>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Seek", "x", "", H::seek, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("SetPosition", "ox", "", H::setPosition, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("OpenUri", "s", "", H::openUri, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", H::playbackStatus, 0, kChanges),
    SD_BUS_PROPERTY("Metadata", "a{sv}", H::metadata, 0, kChanges),
    // The position moves all the time; by the protocol it is read, never sent.
    SD_BUS_PROPERTY("Position", "x", H::position, 0, 0),
    SD_BUS_PROPERTY("Rate", "d", H::one, 0, kConst),
    SD_BUS_PROPERTY("MinimumRate", "d", H::one, 0, kConst),
    SD_BUS_PROPERTY("MaximumRate", "d", H::one, 0, kConst),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", H::volume, H::setVolume, 0, kChanges),
    SD_BUS_PROPERTY("CanGoNext", "b", H::yes, 0, kConst),
    SD_BUS_PROPERTY("CanGoPrevious", "b", H::yes, 0, kConst),
    SD_BUS_PROPERTY("CanPlay", "b", H::yes, 0, kConst),
    SD_BUS_PROPERTY("CanPause", "b", H::yes, 0, kConst),
    SD_BUS_PROPERTY("CanSeek", "b", H::yes, 0, kConst),
    SD_BUS_PROPERTY("CanControl", "b", H::yes, 0, kConst),
    SD_BUS_VTABLE_END,
};

// The session bus, or null. sd-bus finds it as any client does (the address
// in the environment, or the user's runtime directory) and never starts one.
sd_bus* connectSessionBus() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return nullptr;
  // Becomes the default for waiting calls on this connection, so the name request in open() and
  // the Raise call in raiseRunningPlayer() each give up after two seconds.
  sd_bus_set_method_call_timeout(bus, kCallTimeoutMicroseconds);
  return bus;
}

}  // namespace

DesktopIdentity desktopIdentityOf(const char* programName) {
  // The bus name keeps the program's hyphen (bus names allow it), so that
  // `playerctl -p` takes the same word as the shell and the .desktop file.
  const std::string name = programName;
  // Only the label depends on a known name: "quorvane-classic" gets its own, and any other name is
  // labelled "Quorvane". The bus name and the desktop entry take the program name unchanged, so it
  // should come without a directory. It must not be null.
  return {.player = name,
          .identity = name == "quorvane-classic" ? "Quorvane Classic" : "Quorvane",
          .desktopEntry = name};
}

std::unique_ptr<MprisService> MprisService::open(const DesktopIdentity& identity) {
  sd_bus* bus = connectSessionBus();
  if (bus == nullptr) return nullptr;
  // The constructor is private, which rules out std::make_unique. Once bus_ is set, each early
  // return below closes the connection through the destructor. The object must also stay at one
  // address, because the vtables hold its raw pointer.
  std::unique_ptr<MprisService> service(new MprisService());
  service->bus_ = bus;
  service->identity_ = identity;
  // The handlers are registered before a name is requested, so a client that sees the name appear
  // finds the object already there.
  if (sd_bus_add_object_vtable(bus, &service->rootSlot_, kObjectPath, kRootInterface, kRootVtable,
                               service.get()) < 0 ||
      sd_bus_add_object_vtable(bus, &service->playerSlot_, kObjectPath, kPlayerInterface,
                               kPlayerVtable, service.get()) < 0) {
    return nullptr;
  }
  // Another program in another working directory may hold the plain name;
  // the protocol's instance suffix tells the two apart.
  const std::string plain = kNamePrefix + identity.player;
  // For process 4242 and the player "quorvane" this is
  // "org.mpris.MediaPlayer2.quorvane.instance4242".
  const std::string instance = plain + ".instance" + std::to_string(getpid());
  for (const std::string& name : {plain, instance}) {
    // With flags 0 the request neither waits in a queue for a taken name nor replaces its owner;
    // it fails at once and the loop tries the next name.
    if (sd_bus_request_name(bus, name.c_str(), 0) >= 0) {
      service->busName_ = name;
      return service;
    }
  }
  return nullptr;
}

MprisService::~MprisService() {
  // The slots go before the connection, so no handler can be called with this object any more. The
  // flush then sends what is still queued. After a lost bus all three pointers are null, which
  // these functions accept.
  sd_bus_slot_unref(playerSlot_);
  sd_bus_slot_unref(rootSlot_);
  sd_bus_flush_close_unref(bus_);
}

std::vector<PlayerRequest> MprisService::process(int64_t positionMicroseconds) {
  if (bus_ == nullptr) return {};
  // Stored before the loop, because position() reads it while sd_bus_process() runs.
  positionMicroseconds_ = positionMicroseconds;
  int result = 0;
  // One sd_bus_process() call handles at most one step. A positive result means there may be more,
  // zero that nothing is left, and a negative one that the connection failed.
  do {
    result = sd_bus_process(bus_, nullptr);
  } while (result > 0);
  // Clears all three pointers, so later calls return early and the destructor releases nothing
  // twice; sd_bus_close_unref() returns null.
  if (result < 0) {
    sd_bus_slot_unref(playerSlot_);
    sd_bus_slot_unref(rootSlot_);
    playerSlot_ = rootSlot_ = nullptr;
    bus_ = sd_bus_close_unref(bus_);
  }
  // Requests queued before a failure are still returned. Leaving calls_ empty ensures that none is
  // handed over twice.
  return std::exchange(calls_, {});
}

void MprisService::publish(const PlayerState& state) {
  if (bus_ == nullptr) return;
  // The first call counts everything as moved, so clients get a full set of values. Sections are
  // compared instead of measures, and the sleep time and the sound belong here because the title
  // and the album line contain them.
  const bool trackMoved = !published_ || trackOf(state.measure) != trackOf(state_.measure) ||
                          state.sleepsAt != state_.sleepsAt || state.clean != state_.clean;
  const bool pauseMoved = !published_ || state.paused != state_.paused;
  const bool volumeMoved = !published_ || state.volume != state_.volume;
  // Must come before the signal: sd-bus calls the getters while it builds it, and they read
  // state_. It also comes before the early return, so that the measure stays current when nothing
  // is announced.
  state_ = state;
  if (published_ && !trackMoved && !pauseMoved && !volumeMoved) return;
  published_ = true;
  // Three names at most, and the fourth place keeps the null that ends the list. If only the pause
  // and the volume moved, it holds "PlaybackStatus", "Volume", null, null.
  const char* changed[4] = {};
  size_t count = 0;
  if (pauseMoved) changed[count++] = "PlaybackStatus";
  if (trackMoved) changed[count++] = "Metadata";
  if (volumeMoved) changed[count++] = "Volume";
  sd_bus_emit_properties_changed_strv(bus_, kObjectPath, kPlayerInterface,
                                      const_cast<char**>(changed));
}

// Only sends the signal; a client that reads Position gets the value of the latest process() call.
void MprisService::seeked(int64_t positionMicroseconds) {
  if (bus_ == nullptr) return;
  sd_bus_emit_signal(bus_, kObjectPath, kPlayerInterface, "Seeked", "x", positionMicroseconds);
}

// Opens a connection of its own for this one call, so it works without an MprisService, and waits
// for the answer.
bool raiseRunningPlayer(const std::string& busName) {
  // The name comes from a file in the working directory: only a media
  // player's name is called.
  if (!std::string_view(busName).starts_with(kNamePrefix)) return false;
  sd_bus* bus = connectSessionBus();
  if (bus == nullptr) return false;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  // No reply object is asked for; the result alone tells whether an answer without an error came.
  // When the other side is this same program, take() answers once the request is queued, so true
  // does not mean the window is already in front.
  const int result = sd_bus_call_method(bus, busName.c_str(), kObjectPath, kRootInterface, "Raise",
                                        &error, nullptr, "");
  // The error may own strings after a failed call; it starts as SD_BUS_ERROR_NULL, so freeing it
  // is also right after success.
  sd_bus_error_free(&error);
  sd_bus_flush_close_unref(bus);
  return result >= 0;
}

}  // namespace quorvane
