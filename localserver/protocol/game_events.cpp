// Game events sent from the one action buffer, statistics, and the cell collection around a point.
#include "localserver/protocol/game_events.h"

#include <algorithm>
#include <array>
#include <climits>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/cell_rings.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

// The result of a card or tool used from a slot.
void SendSlotResult(uint8_t code, uint8_t slot, uint8_t kind, uint8_t user, uint8_t target,
                    const std::array<int32_t, 3>& values, int32_t showTime) {
  // Every event is built in the one gGameState->ActionBuffer, and only the fields written here
  // change, so the union's other bytes (Small, for one) go out as the last event left them.
  sGameAction& action = gGameState->ActionBuffer;
  action.Code = code;
  action.A.Slot = slot;
  action.A.Kind = kind;
  action.A.UserSeat = user;
  action.A.TargetSeat = target;
  // Values[0..2] are filled in order; for a tool they are the cell, the victims and the recovery
  // time.
  for (size_t i = 0; i < values.size(); ++i) action.A.Values[i] = values[i];
  action.A.Time = showTime;
  SendToAll(action);
}

}  // namespace

// The value names follow their byte offsets in the record: Values starts at offset 11, and each
// int32 adds 4, giving 15 and 19.
void SendSkillResult(uint8_t kind, uint8_t user, int32_t value11, int32_t value15, int32_t value19,
                     int32_t showTime) {
  sGameAction& action = gGameState->ActionBuffer;
  action.Code = kUseSkill;
  action.Skill.Skill = kind;
  action.Skill.CasterSeat = user;
  action.Skill.Values[0] = value11;
  action.Skill.Values[1] = value15;
  action.Skill.Values[2] = value19;
  action.Skill.Time = showTime;
  SendToAll(action);
}

void SendSkillFailed(uint8_t skill, uint8_t user, int32_t reason) {
  sGameAction& action = gGameState->ActionBuffer;
  // Only the code, skill, caster and Values[0] are written; Time, Target and the last two values
  // keep the previous event's contents.
  action.Code = kSkillRefused;
  action.Skill.Skill = skill;
  action.Skill.CasterSeat = user;
  action.Skill.Values[0] = reason;
  SendToAll(action);
}

void SendCardResult(uint8_t slot, uint8_t kind, uint8_t user, uint8_t target, int32_t value11,
                    int32_t value15, int32_t value19, int32_t showTime) {
  SendSlotResult(kUseCard, slot, kind, user, target, {value11, value15, value19}, showTime);
}

void SendCardFailed(uint8_t kind, uint8_t user, int32_t reason) {
  sGameAction& action = gGameState->ActionBuffer;
  // Slot, TargetSeat, Time and Values[1..2] are not written and carry over from the previous
  // event.
  action.Code = kCardRefused;
  action.A.Kind = kind;
  action.A.UserSeat = user;
  action.A.Values[0] = reason;
  SendToAll(action);
}

void SendToolResult(uint8_t slot, uint8_t toolKind, uint8_t user, uint8_t target, int32_t cell,
                    int32_t victims, int32_t recoverTime, int32_t showTime) {
  SendSlotResult(kUseTool, slot, toolKind, user, target, {cell, victims, recoverTime}, showTime);
}

void SendMarkExpired(int32_t lot, int32_t kind, int32_t endTime) {
  sGameAction& action = gGameState->ActionBuffer;
  action.Code = kLotStateEnds;
  action.LotState.Lot = lot;
  // The kind argument goes into the State field.
  action.LotState.State = kind;
  action.LotState.StateEnd = endTime;
  SendToAll(action);
}

void SendPlayerState(int seat) {
  cGameState* game = gGameState;
  // An out-of-range seat or an empty seat sends nothing and changes nothing.
  if (seat < 0 || seat >= kMaxSeats || !game->Players[static_cast<size_t>(seat)]) return;
  cPLAYER& player = *game->Players[static_cast<size_t>(seat)];
  if (player.IsMoving()) {
    // A moving player is counted on his cell once more; when that leaves more than one player on
    // the cell (another already there makes 2), his CollisionFlag is set.
    CountOnCell(player.CellX, player.CellY, mapdoc::sMapSymCell::kPlayerUnit, +1);
    if (CellPlayers(player.CellX, player.CellY) > 1) player.CollisionFlag = 1;
  }
  sGameAction& action = game->ActionBuffer;
  action.Code = kPlacePlayer;
  sGameActionPlacement& placement = action.Placement;
  placement.Seat = static_cast<uint8_t>(seat);
  // Cell coordinates and facings are cut to one byte each, and ClockMark carries the player's
  // RandomSeed.
  placement.CellX = static_cast<uint8_t>(player.CellX);
  placement.CellY = static_cast<uint8_t>(player.CellY);
  placement.Facing = static_cast<uint8_t>(player.Direction);
  placement.SavedFacing = static_cast<uint8_t>(player.WalkDirection);
  placement.ClockMark = static_cast<int32_t>(player.RandomSeed);
  placement.LevelSteps = static_cast<uint16_t>(player.PlayerBlock.LevelSteps);
  placement.Level = static_cast<uint16_t>(player.PlayerBlock.Level);
  SendToAll(action);
  // After the send the walk state is cleared (no steps left, ActionState -1, no walking, hold or
  // flags) and the pixel position is set again, so the server's player matches the idle state just
  // announced.
  player.StepsLeft = 0;
  player.ActionState = -1;
  player.Walking = 0;
  player.WalkHold = 0;
  player.WalkFlags = 0;
  player.SetPixelPosition();
}

void SendPlayerStat(uint8_t code, uint8_t seat, int32_t value) {
  SendToAll(sPlayerStat{code, seat, value});
}

void AddFraming(cPLAYER* player, int32_t amount) {
  // A null player is ignored. Both sums are done in 64 bits and capped at INT32_MAX: 2147483000 +
  // 1000 gives 2147483647, not a wrapped negative.
  if (!player) return;
  sPlayerBlock& block = player->PlayerBlock;
  block.FramingPoints =
      static_cast<int32_t>(std::min<int64_t>(int64_t{block.FramingPoints} + amount, INT32_MAX));
  block.FramingScore =
      static_cast<int32_t>(std::min<int64_t>(int64_t{block.FramingScore} + amount, INT32_MAX));
}

void SendFramingStats(int seat) {
  cGameState* game = gGameState;
  if (seat < 0 || seat >= kMaxSeats || !game->Players[static_cast<size_t>(seat)]) return;
  const sPlayerBlock& block = game->Players[static_cast<size_t>(seat)]->PlayerBlock;
  // Two kind-6 records are sent, points first, then score.
  SendPlayerStat(kStatFramingPoints, static_cast<uint8_t>(seat), block.FramingPoints);
  SendPlayerStat(kStatFramingScore, static_cast<uint8_t>(seat), block.FramingScore);
}

// Ring r holds 8r cells (four sides of 2r), so rings = 3 visits 1 + 8 + 16 = 25 cells; rings of 1
// or less visits only the centre. A cell is kept only where CellSym returns non-null, so the
// result can be shorter or empty.
std::vector<sCellPoint> CollectCellsAround(int32_t x, int32_t y, int32_t rings) {
  std::vector<sCellPoint> cells;
  localserver::WalkCellsAround(x, y, rings, [&cells](int32_t cx, int32_t cy) {
    if (CellSym(cx, cy)) cells.push_back({cx, cy});
  });
  return cells;
}

}  // namespace localserver
