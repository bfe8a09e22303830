#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "audio/play_state.h"
#include "song/composer.h"
#include "song/edition_rules.h"
#include "song/host.h"
#include "song/mixer.h"
#include "song/position_store.h"
#include "song/section_material.h"
#include "song/seed_channel.h"
#include "song/song_status.h"
#include "song/transport.h"

namespace quorvane {

// The whole song, made of parts that each own their state and are its only
// writers: the transport (the song position and the pause), the seed channel
// (the digits), the section material (the samples), the composer (the
// generator and the arranger) and the mixer (the slots and the play buffer's
// bytes). The engine wires them together and keeps the stored positions. The
// SDL programs hold one; the offline renderer and the tests make as many as
// they like.
// Main thread; the audio thread reaches only the transport's feed (and, in
// the first edition, the mixer's loop mix through it).
class Engine {
 public:
  // Songs given the same shelf hold one copy of each file they read at once.
  Engine(Host& host, const EditionRules& rules, PositionStore& positions, std::string dataDirectory,
         std::shared_ptr<SampleShelf> shelf = std::make_shared<SampleShelf>());
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Main thread.
  Host& host() { return host_; }
  const EditionRules& rules() const { return rules_; }
  Transport& transport() { return transport_; }
  const Transport& transport() const { return transport_; }
  SeedChannel& seeds() { return seeds_; }
  const SeedChannel& seeds() const { return seeds_; }
  SectionMaterial& material() { return material_; }
  const SectionMaterial& material() const { return material_; }
  Composer& composer() { return composer_; }
  const Composer& composer() const { return composer_; }
  Mixer& mixer() { return mixer_; }
  const Mixer& mixer() const { return mixer_; }

  // Path of a data file: the bare name in the working directory, or inside
  // the data directory given to the tool.
  // Any thread.
  std::string dataPath(const char* name) const { return material_.dataPath(name); }

  // Reads both stored positions and starts at the larger.
  // Main thread.
  void readStartPosition();
  // Saves `measure` as the position and notes whether that worked.
  // Main thread.
  void savePosition(uint32_t measure) { stored_.positionSaveFailed = !positions_.save(measure); }

  // What the edition shows once `measure` is prepared.
  // Main thread.
  SongStatus status(uint32_t measure) const;

 private:
  Host& host_;
  const EditionRules& rules_;
  PositionStore& positions_;
  StoredPosition stored_;
  PlayState play_;  // shared by the transport (indices) and the mixer (bytes)
  Mixer mixer_;
  Transport transport_;
  SeedChannel seeds_;
  SectionMaterial material_;
  Composer composer_;
};

}  // namespace quorvane
