// What a lot does to a player whose walk ends beside it or who is put beside it, and the special spots he
// passes or stops on.
#pragma once

#include <cstdint>

namespace localserver {

class cPLAYER;
class cBUILDIN;
class cSPECIAL;

// The lot of a board object index, or null.
cBUILDIN* LotAt(int32_t index);
// The lot beside a road cell, or null.
cBUILDIN* LotBeside(int32_t x, int32_t y);
// The walk ended beside the lot of the player's cell.
void StopAtLot(cPLAYER* player);
// He was put there by force.
void ArriveAtLot(cPLAYER* player);
// Passing (landing 0) or stopping on (landing 1) a spot; 1 when his walk is held there.
int SpecialSpot(int landing, cSPECIAL* spot, cPLAYER* player);

}  // namespace localserver
