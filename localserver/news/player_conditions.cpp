// Conditions and gods given by effects: cures, counted and timed conditions, hospital and jail, and a god
// joining a player.
#include <cstdint>

#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_engine.h"
#include "localserver/news/player_effects.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/protocol/game_events.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_list_objects.h"

namespace localserver {

namespace {

// Lengthen adds to ConditionEnd as a plain clamped number for these kinds and as a time for the
// other kinds GiveCondition accepts: hospital, jail, faint and frozen.
bool Counted(int32_t k) {
  return (k >= kConditionConstruction && k <= kConditionRoadHog) || k == kConditionSleepwalk ||
         k == kConditionRogue || k == kConditionInvisible;
}

// Missing, hospital and jail keep conditions and gods away.
bool Protected(int32_t condition) {
  return condition == kConditionMissing || condition == kConditionHospital || condition == kConditionJail;
}

void StartCounted(cPLAYER& player, int32_t k, int32_t count) {
  switch (k) {
    case kConditionConstruction:
      player.StartConstructionVehicle(count);
      break;
    case kConditionInvincible:
      player.StartInvincible(count);
      break;
    case kConditionFloating:
      player.StartFloating(count);
      break;
    case kConditionRoadHog:
      player.StartRoadHog(count);
      break;
    case kConditionSleepwalk:
      player.StartSleepwalk(count);
      break;
    case kConditionRogue:
      player.StartRogue(count);
      break;
    default:
      // Only counted kinds reach this switch, so any counted kind not named above, invisible among
      // them, ends up here.
      player.StartInvisible(count);
      break;
  }
}

// The player is in condition k already: its count or end moves on (hospital and jail at most 72 s from
// now).
void Lengthen(cPLAYER& player, int32_t k, int32_t b, int32_t cause) {
  sPlayerBlock& block = player.PlayerBlock;
  const uint32_t now = gGameState->Now();
  if (Counted(k)) {
    // For a counted kind the end grows as a number, clamped to 32 bits rather than wrapping.
    block.ConditionEnd = ClampToInt32(int64_t{block.ConditionEnd} + b);
  } else {
    // Times are added unsigned and may wrap. The cap below compares by signed difference: with now
    // at 1000 and an end of 1000 + kLongestStay + 5, the difference is 5, so the end drops back to
    // now + kLongestStay. Faint and frozen skip the cap.
    uint32_t end = static_cast<uint32_t>(block.ConditionEnd) + static_cast<uint32_t>(b);
    const bool capped = k == kConditionHospital || k == kConditionJail;
    if (capped && static_cast<int32_t>(end - (now + kLongestStay)) > 0) end = now + kLongestStay;
    block.ConditionEnd = static_cast<int32_t>(end);
  }
  // Timed conditions carry no cause here.
  SendEffectTransaction(player.SeatIndex, 'd', static_cast<uint8_t>(k), block.ConditionEnd,
                        Counted(k) ? cause : -1);
}

// Timed conditions start after the player is stopped on his cell.
void StartTimed(cPLAYER& player, int32_t k, int32_t b, int32_t cause) {
  const uint32_t generation = gGameState->Generation;
  SendPlayerState(player.SeatIndex);
  if (!GameIsCurrent(generation)) return;
  const auto until = static_cast<int32_t>(gGameState->Now() + static_cast<uint32_t>(b));
  int32_t x = player.CellX;
  // The cell is passed by address to the hospital and jail calls; nothing here reads it back.
  int32_t y = player.CellY;
  switch (k) {
    case kConditionHospital:
      player.SendToHospital(until, &x, &y, kNoSeed);
      break;
    case kConditionJail:
      player.SendToJail(until, &x, &y, kNoSeed);
      break;
    case kConditionFaint:
      player.StartFaint(until, -1);
      break;
    default:
      player.StartFrozen(until, -1);
      break;
  }
  if (!SendEffectTransaction(player.SeatIndex, '/', static_cast<uint8_t>(k), b, cause)) return;
  // The walk state goes out only after a sent transaction, and only for frozen.
  if (k == kConditionFrozen) SendWalkState(player.SeatIndex);
}

}  // namespace

void GiveCondition(int32_t seat, int32_t k, int32_t b, int32_t cause) {
  cPLAYER* player = SeatPlayer(seat);
  if (!player) return;
  sPlayerBlock& block = player->PlayerBlock;
  const int32_t current = block.Condition;
  if (k == kConditionNone) {
    // A cure ends any condition but missing, which takes a player off the board or out of the game.
    if (current == kConditionNone || current == kConditionMissing) return;
    if (!SendEffectTransaction(seat, 'b', kToAll, -1, cause)) return;
    EndPlayerCondition(player);
    return;
  }
  const bool timed =
      k == kConditionHospital || k == kConditionJail || k == kConditionFaint || k == kConditionFrozen;
  if (!Counted(k) && !timed) return;
  // The same condition is lengthened before the protection test, so a player in hospital or jail
  // can still have that stay extended.
  if (current == k) {
    Lengthen(*player, k, b, cause);
    return;
  }
  if (Protected(current)) return;
  // A counted condition starts before its transaction is sent; timed ones go through StartTimed
  // instead.
  if (Counted(k)) {
    StartCounted(*player, k, b);
    SendEffectTransaction(seat, '/', static_cast<uint8_t>(k), b, cause);
  } else {
    StartTimed(*player, k, b, cause);
  }
}

void AttachGodByEffect(int32_t seat, int32_t god, int32_t value, int32_t cause) {
  cGameState* game = gGameState;
  cPLAYER* player = SeatPlayer(seat);
  if (!player || god < 0 || god >= kGodSlots || !game->Gods[static_cast<size_t>(god)]) return;
  if (Protected(player->PlayerBlock.Condition) || player->PlayerBlock.God == god) return;
  const uint32_t generation = game->Generation;
  // The player's state goes out first; a send that leaves a different game current stops the
  // attachment.
  SendPlayerState(seat);
  if (!GameIsCurrent(generation)) return;
  if (!SendEffectTransaction(seat, 'a', static_cast<uint8_t>(god), value, cause)) return;
  // AttachGod runs only once the 'a' transaction is sent; the '0' transaction and the arrival on
  // the cell follow only while the game is still current.
  AttachGod(god, seat);
  if (!GameIsCurrent(generation)) return;
  if (!SendEffectTransaction(seat, '0', kToAll, -1, cause)) return;
  player->ArriveOnCell(1);
}

void AttachGod(int32_t g, int32_t seat) {
  cGameState* game = gGameState;
  cPLAYER* player = SeatPlayer(seat);
  cNPC* god = g >= 0 && g < kGodSlots ? game->Gods[static_cast<size_t>(g)] : nullptr;
  if (!player || !god) return;
  sPlayerBlock& block = player->PlayerBlock;
  // Taken from its holder, or from its cell.
  if (god->AttachedSeat != -1) {
    cPLAYER* holder = SeatPlayer(god->AttachedSeat);
    // The holder's fields are cleared only if it still records this god; the god is freed either
    // way.
    if (holder && holder->PlayerBlock.God == g) {
      holder->PlayerBlock.God = -1;
      holder->PlayerBlock.GodEnd = 0;
    }
    god->AttachedSeat = -1;
  } else if (god->Shown && !god->StepInProgress) {
    // A god on the board that is not mid-step counts on its cell, and that count drops as it
    // leaves.
    CountOnCell(god->X, god->Y, mapdoc::sMapSymCell::kNpcUnit, -1);
  }
  // The god he held goes back to the board's timetable.
  int32_t previousEnd = 0;
  // Another god the player carries is sent away. Order20.Value1 gets that god's end time, or 0
  // when there was none or it is this same god.
  if (cNPC* held = CarriedGod(*player); held && held != god) {
    previousEnd = block.GodEnd;
    SendGodAway(held);
  }
  god->X = player->CellX;
  god->Y = player->CellY;
  god->PixelX = player->PixelX;
  god->PixelY = player->PixelY;
  god->Facing = player->Direction;
  god->Shown = 1;
  god->StepInProgress = 0;
  game->Order20.Value1 = previousEnd;
  // For chest and dog the player's god fields are cleared before the effect, so the player is left
  // holding no god.
  if (g == kGodChest || g == kGodDog) {
    // These act at once and go.
    block.God = -1;
    block.GodEnd = 0;
    const uint32_t generation = game->Generation;
    ApplyGodEffect(god, player, kOrderGodMeets);
    // The god leaves only if its effect did not move the game on.
    if (GameIsCurrent(generation)) SendGodAway(god);
    return;
  }
  god->AttachedSeat = seat;
  block.God = g;
  // Other gods stay attached, with the end read from the god's table entry, before their effect
  // runs.
  block.GodEnd = game->GodTable[static_cast<size_t>(g)].Word[6];
  ApplyGodEffect(god, player, kOrderGodMeets);
}

void SendWalkState(int32_t seat) {
  const cPLAYER* player = SeatPlayer(seat);
  if (!player) return;
  SendEffectTransaction(seat, 'e', static_cast<uint8_t>(player->Direction), player->Walking,
                        player->StepsLeft);
}

}  // namespace localserver
