#pragma once
#include <functional>
#include <map>

#include "drums/drum_sounds.h"

namespace quorvane::data {

// What one cell of the kit holds, and how loud (peak dBFS in the kit).
struct CellRecipe {
  std::function<drums::Hit()> make;
  double peakDb = -6;
};

// Every listed cell of the kit. A cell in two lists holds a sound that
// serves both kinds; cells no list names stay silent.
const std::map<int, CellRecipe>& kitCells();

// Peak of the textures region.
inline constexpr double kTexturePeakDb = -17;

}  // namespace quorvane::data
