/*
 * Passes each command on to the engine: pause, gain and sound choice go to its transport, moves
 * through the song to the seek functions. No playback state is kept here, so each reading asks the
 * transport anew.
 */
#include "app/song_controls.h"

#include "app/volume.h"
#include "song/engine.h"
#include "song/song_position.h"

namespace quorvane {

void SongControls::setPausedByUser(bool paused) {
  PauseState& pause = engine_.transport().pause();
  // The transport offers a toggle, so it is flipped only on a difference: already paused and asked
  // for true, an unconditional toggle would resume the song.
  if (pause.pausedByUser() != paused) pause.toggleByUser();
}

void SongControls::back() {
  seekBack(engine_);
}

void SongControls::forward() {
  seekForward(engine_);
}

void SongControls::restart() {
  seekRestart(engine_);
}

void SongControls::openJumpPrompt() {
  engine_.transport().pause().holdForPrompt();
}

void SongControls::jump(std::string_view typed) {
  seekJump(engine_, typed);
}

void SongControls::setVolume(double volume) {
  engine_.transport().setGain(gainOf(volume));
}

double SongControls::volume() const {
  return volumeOfGain(engine_.transport().gain());
}

void SongControls::chooseSound(Sound sound) {
  engine_.transport().chooseClean(sound == Sound::clean);
}

Sound SongControls::sound() const {
  return engine_.transport().cleanChosen() ? Sound::clean : Sound::exact;
}

void SongControls::jumpTo(uint32_t measure) {
  seekTo(engine_, measure);
}

bool SongControls::pausedByUser() const {
  return engine_.transport().pause().pausedByUser();
}

bool SongControls::replayDue() const {
  return engine_.transport().replayDue();
}

PlayingPosition SongControls::playing() const {
  // One place() call supplies both fields; two calls could pair one measure with the bytes of the
  // next.
  const Transport::Place place = engine_.transport().place();
  return {.measure = place.measure, .loopPos = place.loopPos};
}

}  // namespace quorvane
