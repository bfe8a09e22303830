#pragma once
#include <span>

namespace quorvane::data {

// Which cells of the drum kit the drum voices read, by kind of sound.
std::span<const int> kickCells();
std::span<const int> snareCells();
std::span<const int> hiHatCells();
std::span<const int> accentCells();
std::span<const int> rideCells();

// The stretch that the accent and hi-hat voices read at free positions
// (every 50 bytes from its start): cell 82 up to inside cell 101.
inline constexpr int kScrapFirstCell = 82;
inline constexpr int kScrapEndCell = 102;  // one past the last cell read from

// Cells in the kit. Reading starts at most at cell 101; a start is used as
// it is only when two measures (16 cells) follow it within half the kit.
inline constexpr int kKitCells = 2 * (kScrapEndCell + 16);

}  // namespace quorvane::data
