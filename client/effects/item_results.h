// The server's answers to skill, card and tool uses (game-action codes 60, 61, 70, 71 and 80) in the client
// world: the change at once, the timed board effect that shows it, and the helpers they share. Seats, slots,
// kinds and lots outside their ranges change nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "localserver/protocol/game_records.h"

namespace client {

class cBUILDIN;
class cPLAYER;

// Any of the five codes; other codes do nothing.
void OnItemResult(const localserver::sGameAction& record);
void OnSkillResult(const localserver::sGameAction& record);
void OnSkillRefused(const localserver::sGameAction& record);
void OnCardResult(const localserver::sGameAction& record);
void OnCardRefused(const localserver::sGameAction& record);
void OnToolResult(const localserver::sGameAction& record);

// Whether the effect of a skill or card counts a targeted effect on its target seat (the previous owner of a
// seized or bought lot, the other owner of an exchange, the owner of an auctioned lot are only named).
bool SkillCountsTarget(int32_t skill);
bool CardCountsTarget(int32_t kind);

// One of the character's four attack lines (sound at the player; the local player's as a popup too), or one
// of its three hurt lines.
void PlayAttackLine(const cPLAYER& player);
void PlayHurtLine(const cPLAYER& player);

// The owner's house floors (level kind 1-8), level-9 or level-10 count; the lots owned. Seat -1 or a seat
// without a player: nothing.
void SetOwnerBuildingCount(int32_t seat, int32_t levelKind, int32_t value);
void SetOwnerLotCount(int32_t seat, int32_t value);

struct sBoardCell {
  int32_t X;
  int32_t Y;
};
// The cell and rings 1 .. rings - 1 around it (8r cells each), those on the board, in the server's order.
std::vector<sBoardCell> CollectCellsAround(int32_t x, int32_t y, int32_t rings);
// The lot loses n levels (n 0, or a level-9 or level-10 building: all), its owner's counters following;
// an emptied lot is cleared. The owner's seat, or -1 for an empty or unowned lot.
int32_t LowerLotLevel(cBUILDIN& lot, int32_t n);

}  // namespace client
