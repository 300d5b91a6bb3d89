// Skills that move or hit many players or take board objects away: area freeze, gather, blast away and the
// demon-refining pot; and event 60 of every skill.
#include "localserver/cards/skill_moves.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "localserver/actions/action_steps.h"
#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/cards/skill_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_events.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"
#include "localserver/world/step_deck.h"

namespace localserver {

namespace {

// Milliseconds from the use to the result on the clients' screens, per skill.
constexpr int32_t kSkillLeadTime[kSkillCount] = {
    2000, 1400, 900, 900, 1500, 600, 800, 900,  1800, 1800, 1300, 700,  800,  600, 600, 600,
    600,  600,  600, 600, 600,  600, 600, 600,  600,  600,  600,  1000, 1000, 900, 800, 800,
    800,  800,  800, 800, 1100, 300, 700, 2500, 1800, 1800, 1800, 1800, 1100, 900, 1000};

// Players count as near when they are within this many cells of each other on both axes, which
// makes a square 7 cells wide.
constexpr int32_t kReach = 3;
// The number of rings around the user that CollectCellsAround searches for landing cells.
constexpr int32_t kGatherRings = 6;
// The points the user earns for sending away a god.
constexpr int32_t kPotGodPoints = 50;
// The points the user earns for an item serial.
constexpr int32_t kPotItemPoints = 25;

// Uses the largest distance on either axis, not the straight-line distance. Example: 3 cells
// across and 3 cells down is still near.
bool Near(const cPLAYER& a, const cPLAYER& b) {
  return std::abs(a.CellX - b.CellX) <= kReach && std::abs(a.CellY - b.CellY) <= kReach;
}

// The other active players, in seat order, who pass the permission (and the test, when given).
template <class Test>
std::vector<cPLAYER*> OthersPassing(const sSkillUse& use, int permission, Test test) {
  std::vector<cPLAYER*> players;
  // Bounded by both the player count and kMaxSeats, so a larger count cannot run past the seats.
  // The user is always left out.
  for (int seat = 0; seat < std::min(gGameState->PlayerCount, kMaxSeats); ++seat) {
    cPLAYER* player = ActivePlayer(seat);
    if (player && player != use.user && player->MayAct(permission) && test(*player))
      players.push_back(player);
  }
  return players;
}

// A board road cell with nobody on it.
bool FreeRoadCell(int32_t x, int32_t y) {
  const cGameState* game = gGameState;
  // Without a map, or on a cell with no data, the cell counts as not free.
  const uint32_t* data = game->Map ? game->Map->DataAt(x, y) : nullptr;
  return data && mapdoc::sMapDataCell{*data}.IsRoad() && CellPlayers(x, y) == 0;
}

// One event 60 for a player the skill reached.
void SendForPlayer(const sSkillUse& use, const cPLAYER& player, int32_t value11, int32_t value15,
                   int32_t value19) {
  // The reached player's seat goes out as the event's target.
  SendSkillOutcome(use, SkillDone(player.SeatIndex, value11, value15, value19));
}

int32_t Sign(int32_t value) {
  // Gives -1, 0 or 1. Blast away uses it to push players one axis step away from the user.
  return (value > 0) - (value < 0);
}

}  // namespace

int32_t sSkillUse::ShowTime() const {
  // The sum is taken in uint32 and wraps. Example: now 5000 for skill 0 (lead 2000) gives 7000.
  return static_cast<int32_t>(now + static_cast<uint32_t>(kSkillLeadTime[skill]));
}

int32_t sSkillUse::EndTime() const {
  const int32_t duration = gGameState->SkillTable[static_cast<size_t>(skill)].Duration;
  // Example: ShowTime 7000 with a table duration of 3000 gives 10000. The effects start and end on
  // this value.
  return static_cast<int32_t>(static_cast<uint32_t>(ShowTime()) + static_cast<uint32_t>(duration));
}

void SendSkillOutcome(const sSkillUse& use, const sSkillOutcome& outcome) {
  // The user's energy is cut to 8 bits and the points to 16 bits before they are written into the
  // buffer that SendSkillResult sends. Example: 70000 points are sent as 4464.
  sGameActionSkill& result = gGameState->ActionBuffer.Skill;
  const sPlayerBlock& block = use.user->PlayerBlock;
  result.Target = outcome.target;
  result.Extra = static_cast<uint8_t>(block.Energy);
  result.Small = static_cast<uint16_t>(block.Points);
  SendSkillResult(static_cast<uint8_t>(use.skill), static_cast<uint8_t>(use.user->SeatIndex),
                  outcome.values[0], outcome.values[1], outcome.values[2], use.ShowTime());
}

sSkillOutcome AreaFreeze(const sSkillUse& use) {
  // skill + 21 is the same row that PermissionRowOf gives.
  const auto players =
      OthersPassing(use, use.skill + 21, [&use](const cPLAYER& player) { return Near(player, *use.user); });
  // Refused before payment, so nobody in reach costs nothing.
  if (players.empty()) return SkillRefused();
  PaySkillCost(use.user, use.skill);
  const int32_t end = use.EndTime();
  for (cPLAYER* player : players) {
    // Each player's state goes out before he is frozen and before his own event 60.
    SendPlayerState(player->SeatIndex);
    player->StartFrozen(end, use.user->SeatIndex);
    SendForPlayer(use, *player, end, -1, -1);
  }
  // Framing is 20 per player reached. Example: three players give 60.
  return SkillSent(20 * static_cast<int32_t>(players.size()));
}

sSkillOutcome Gather(const sSkillUse& use) {
  // Every other permitted player is gathered, however far away.
  auto players = OthersPassing(use, skill_kind::PermissionRowOf(skill_kind::kGather),
                               [](const cPLAYER&) { return true; });
  if (players.empty()) return SkillRefused(1);
  // The swap shuffle decides which player gets which landing cell, in the order of `free`.
  for (size_t i = 0; i < players.size(); ++i) std::swap(players[i], players[DeckRandom() % players.size()]);
  // The cells around the user that are free once the gathered players have left theirs.
  auto counted = [&players](int32_t x, int32_t y) {
    return std::count_if(players.begin(), players.end(), [x, y](const cPLAYER* player) {
      return !player->IsMoving() && player->CellX == x && player->CellY == y;
    });
  };
  std::vector<sCellPoint> free;
  for (const sCellPoint& cell : CollectCellsAround(use.user->CellX, use.user->CellY, kGatherRings)) {
    const uint32_t* data = gGameState->Map ? gGameState->Map->DataAt(cell.X, cell.Y) : nullptr;
    if (data && mapdoc::sMapDataCell{*data}.IsRoad() &&
        CellPlayers(cell.X, cell.Y) == static_cast<uint32_t>(counted(cell.X, cell.Y)))
      free.push_back(cell);
  }
  // Refused before payment and before any move when the cells run short.
  if (free.size() < players.size()) return SkillRefused(1);
  PaySkillCost(use.user, use.skill);
  // The user's event 60 goes out first, then one per gathered player.
  SendSkillOutcome(use, SkillDone());
  for (size_t i = 0; i < players.size(); ++i) {
    cPLAYER* player = players[i];
    SendPlayerState(player->SeatIndex);
    // The destination goes out packed by CellPair before the server moves the player.
    SendForPlayer(use, *player, CellPair(free[i].X, free[i].Y), 0, 0);
    player->MoveTo(free[i].X, free[i].Y);
  }
  // SkillSent marks the cost as paid and the events as sent; gathering earns no framing.
  return SkillSent(0);
}

sSkillOutcome BlastAway(const sSkillUse& use) {
  // Paid and announced before targets are looked for, so the skill succeeds even when nobody is
  // near.
  PaySkillCost(use.user, use.skill);
  SendSkillOutcome(use, SkillDone());
  const cPLAYER& user = *use.user;
  const auto players = OthersPassing(use, skill_kind::PermissionRowOf(skill_kind::kBlastAway),
                                     [&user](const cPLAYER& player) { return Near(player, user); });
  const int32_t end = use.EndTime();
  for (cPLAYER* player : players) {
    // Players already moving are not pushed, but they still faint.
    const bool mayMove = !player->IsMoving();
    SendPlayerState(player->SeatIndex);
    // Each axis points away from the user. A player on the user's own cell gets 0 on both axes and
    // stays.
    const int32_t sx = Sign(player->CellX - user.CellX);
    const int32_t sy = Sign(player->CellY - user.CellY);
    int32_t x = player->CellX;
    int32_t y = player->CellY;
    // Distances 2, 3 and 4 are tried in turn, and the first free road cell wins. Example: a player
    // at (5,5) with the user at (4,5) tries (7,5), (8,5) and (9,5); if none is free he stays.
    for (int32_t distance = 2; mayMove && (sx || sy) && distance <= 4; ++distance) {
      if (!FreeRoadCell(player->CellX + sx * distance, player->CellY + sy * distance)) continue;
      x = player->CellX + sx * distance;
      y = player->CellY + sy * distance;
      break;
    }
    player->StartFaint(end, user.SeatIndex);
    // The landing cell is sent before the move takes place.
    SendForPlayer(use, *player, CellPair(x, y), 0, 0);
    if (x != player->CellX || y != player->CellY) player->MoveTo(x, y);
  }
  return SkillSent(20 * static_cast<int32_t>(players.size()));
}

sSkillOutcome DemonPot(const sSkillUse& use) {
  cGameState* game = gGameState;
  cPLAYER& user = *use.user;
  // The serial range decides between a god and an item; any other serial is refused.
  const int32_t serial = use.value15;
  sSkillOutcome outcome = SkillDone();
  if (serial >= kNpcSerialBase && serial < kNpcSerialBase + kSerialRange) {
    const int32_t index = serial - kNpcSerialBase;
    cNPC* god = index < kGodSlots ? game->Gods[static_cast<size_t>(index)] : nullptr;
    // A serial past the god slots, or an empty slot, is refused before any payment.
    if (!god) return SkillRefused();
    PaySkillCost(&user, use.skill);
    // Counted while the god is still on its cell.
    const uint32_t items = CellItems(god->X, god->Y);
    if (cPLAYER* carrier = ActivePlayer(god->AttachedSeat)) {
      // A god that holds a player lets him go first, so that he does not carry a hidden god.
      DetachGod(carrier);
    } else {
      // A god that was shown gives up its NPC count on the cell before it is sent away.
      if (god->Shown) CountOnCell(god->X, god->Y, mapdoc::sMapSymCell::kNpcUnit, -1);
      SendGodAway(god);
    }
    user.AddPoints(kPotGodPoints);
    // The item count goes in the high 16 bits and the points in the low 16 bits. Example: 2 items
    // and 300 points give 131372.
    outcome.values[1] = static_cast<int32_t>(items << 16 | static_cast<uint32_t>(user.PlayerBlock.Points));
    // The fifth word of the god kind's table row.
    outcome.values[2] = game->GodTable[static_cast<size_t>(god->KindRow)].Word[4];
  } else if (serial >= kItemSerialBase && serial < kItemSerialBase + kSerialRange) {
    cITEM* item = FindItem(serial);
    // A missing item, or one being carried, stays where it is, but the points are still given.
    if (item && !item->Carried) RemoveFromBoard(item);
    user.AddPoints(kPotItemPoints);
    outcome.values[1] = user.PlayerBlock.Points;
    outcome.values[2] = 0;
  } else {
    return SkillRefused();
  }
  SendSkillOutcome(use, outcome);
  // The stored-points stat follows the event 60.
  SendPlayerStat(kStatStoredPoints, static_cast<uint8_t>(user.SeatIndex), user.PlayerBlock.StoredPoints);
  return SkillSent(0);
}

}  // namespace localserver
