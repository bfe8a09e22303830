#pragma once
#include <string>

namespace quorvane::data {

// A JSON account of what the builder writes, for the measuring scripts and
// the end-to-end tests, which would otherwise read the score's C++ tables:
//   format     rate, channels, bytes per frame, frames per measure
//   sections   the song's sections in order: primary sample and key (1 to 8)
//   samples    every sample file: file, kind (primary, secondary), number, key
//   drum_kit   file, cell_bytes, cells, the cells each kind of drum voice
//              reads ({cell, offset} with offset in bytes), and the cells the
//              textures fill
//   picture    file
std::string dataManifest();

// Writes dataManifest() to `path`. False, after a message on stderr, when
// the file cannot be written.
bool writeDataManifest(const std::string& path);

}  // namespace quorvane::data
