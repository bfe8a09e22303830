#pragma once
#include <cstdint>
#include <vector>

#include "score/audio_format.h"

// The synthesised drum sounds. Each fills one half-second cell of the kit,
// starts on its first frame and fades out before the cell ends.
namespace quorvane::data::drums {

inline constexpr int kCellFrames = kDrumCellBytes / kBytesPerFrame;

struct Hit {
  std::vector<double> left = std::vector<double>(kCellFrames, 0.0);
  std::vector<double> right = std::vector<double>(kCellFrames, 0.0);
};

// A sine that falls from `startHz` to `endHz`, with a click on top.
struct KickShape {
  double startHz = 150, endHz = 50;
  double sweep = 0.03;  // seconds for the pitch to fall most of the way
  double decay = 0.22;
  double click = 0.3;
  double drive = 0.5;
};
Hit kick(const KickShape& shape);

// Two falling tones and a band of noise.
struct SnareShape {
  double toneHz = 185;
  double toneDecay = 0.06;
  double noiseDecay = 0.14;
  double noiseLowCut = 1200, noiseHighCut = 9000;
  double toneMix = 0.45;
  double drive = 0.3;
  uint32_t seed = 1;
};
Hit snare(const SnareShape& shape);

// Several quick bursts of band-passed noise and a tail: hands clapping.
struct ClapShape {
  double centreHz = 1200;
  int bursts = 4;
  double spacing = 0.011;
  double tail = 0.12;
  double width = 0.3;  // how different the two channels' noise is
  uint32_t seed = 2;
};
Hit clap(const ClapShape& shape);

// Six square waves at inharmonic ratios and noise, high-passed: hi-hats,
// rides and the jingles of a tambourine.
struct MetalShape {
  double baseHz = 40;  // the squares sit at 8.2 to 20 times this
  double noise = 0.3;
  double lowCut = 7000;
  double decay = 0.25;
  double choke = 0.0;  // a faster first decay (s), 0 for none
  double bell = 0.0;   // amount of ringing bell partials (rides)
  double pan = 0.0;    // -1 left to 1 right
  uint32_t seed = 3;
};
Hit metal(const MetalShape& shape);

// High-passed noise with one or two shakes.
struct ShakerShape {
  double lowCut = 5000;
  double decay = 0.06;
  double secondShake = 0.0;  // seconds after the first, 0 for none
  double jingle = 0.0;       // tambourine-like ringing bands
  double pan = 0.0;
  uint32_t seed = 4;
};
Hit shaker(const ShakerShape& shape);

// A skin: a sine with a small pitch bend, an overtone and a slap of noise.
// Congas, bongos, toms, timbales.
struct SkinShape {
  double hz = 220;
  double bend = 0.2;  // starts this much higher
  double decay = 0.18;
  double overtone = 0.3;
  double slap = 0.2;
  double pan = 0.0;
  uint32_t seed = 5;
};
Hit skin(const SkinShape& shape);

// Two tones through a band: cowbell, agogo, clave, wood block, rim shot.
struct BellShape {
  double hz1 = 587, hz2 = 845;
  bool square = true;
  double decay = 0.09;
  double bandHz = 2600;
  double click = 0.1;
  double pan = 0.0;
  uint32_t seed = 6;
};
Hit bell(const BellShape& shape);

// Effects: a falling sine, a whispered vowel, a scraped gourd.
Hit zap(double fromHz, double toHz, double time, double pan);
Hit vowel(double f1, double f2, double f3, double decay, double pan, uint32_t seed);
Hit guiro(double ridges, double length, double pan, uint32_t seed);

// The textures between cell 82 and the end of cell 101, read at any even
// byte: sweeps, vowel chops, crackle and a reversed cymbal. Returns the left
// and right channels of `frames` frames.
void textures(std::vector<double>& left, std::vector<double>& right);

}  // namespace quorvane::data::drums
