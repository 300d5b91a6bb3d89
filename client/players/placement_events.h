// The server putting a character on a cell: stopped by a roadblock (78 on its cell, 101 where it stands), or
// thrown by a mine (86), a mine's blast (87), its own time bomb (88) or another's blast (89), in a coma or
// on the way to the hospital.
#pragma once

#include <cstdint>

namespace client {

class cPLAYER;
struct sCharacterEvent;

bool PlayPlacement(cPLAYER& character, sCharacterEvent& node);

// The hospital cell for a seed: from index seed mod count of the world's hospital spots on (seed 0: the
// game clock), wrapping once, the first main hospital (spot kind 14). False, leaving *x and *y, when the
// board has none.
bool FindHospitalCell(uint32_t seed, int32_t* x, int32_t* y);

}  // namespace client
