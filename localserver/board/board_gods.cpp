// The gods, the dog and the treasure chest: appearing on the board, walking, meeting players, staying with
// them and leaving.
#include <algorithm>
#include <cstdint>

#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/server_map.h"
#include "mapdoc/spot_lists.h"

namespace localserver {

namespace {

using mapdoc::sMapSymCell;

// Countdown given to the poverty and bad-luck gods right after they are placed, so they stand that
// many wandering ticks before their first step; it is set even when the road fallback could not
// place them.
constexpr int32_t kSpotCountdown = 8;
// Countdown set when a wandering god starts a step. The tick after the start takes it from 10 to
// 9, the next completes the step at 9 and leaves it at 8, and eight more ticks bring it to 0, so a
// new step starts every 11 ticks.
constexpr int32_t kStepTicks = 10;
constexpr int32_t kStepCompletes = 9;
constexpr int32_t kPrizePoolCap = 1000000000;

// Linear congruential step over the shared seed, which is seeded once from the game clock. The
// result is always in 0..0x7FFF, and the returned value itself becomes the next seed.
uint32_t GodRandom() {
  cGameState* game = gGameState;
  if (!game->GodSeeded) {
    game->GodSeed = game->Now();
    game->GodSeeded = true;
  }
  game->GodSeed = ((game->GodSeed * 214013u + 2531011u) >> 16) & 0x7FFF;
  return game->GodSeed;
}

sGodInfo& GodRow(const cNPC& god) {
  return gGameState->GodTable[static_cast<size_t>(god.KindRow)];
}

bool IsGod(const cNPC& npc) {
  return npc.KindRow >= 0 && npc.KindRow < kGodSlots;
}

// Standing still on the god's cell, on the board and idle.
bool CanMeet(const cPLAYER& player, const cNPC& god) {
  // Pixel positions are compared, not cells, so a player only passing through the cell mid-step
  // does not meet the god.
  return player.PixelX == god.PixelX && player.PixelY == god.PixelY && !player.IsMoving() &&
         !player.IsAway() && player.Active == 1 && player.ActionState == -1;
}

bool IsInvisible(const cPLAYER& player) {
  return player.PlayerBlock.Condition == kConditionInvisible;
}

// The god he carries leaves him (without an order) before another comes.
void ReleaseCarriedGod(cPLAYER* player) {
  if (cNPC* carried = CarriedGod(*player)) SendGodAway(carried);
}

// The player's previous god is released first, so he carries at most one. GodEnd gets the row's
// Word[6] as a nonzero mark that keeps the god attached. Only a meeting takes the god off its
// cell's count, because a passed god was already carried. The effect runs last so it can overwrite
// GodEnd, as the death god does.
void Attach(cNPC* god, cPLAYER* player, uint8_t code) {
  ReleaseCarriedGod(player);
  god->AttachedSeat = player->SeatIndex;
  player->PlayerBlock.God = god->KindRow;
  player->PlayerBlock.GodEnd = GodRow(*god).Word[6];
  god->Facing = player->Direction;
  if (code == kOrderGodMeets) CountOnCell(god->X, god->Y, sMapSymCell::kNpcUnit, -1);
  ApplyGodEffect(god, player, code);
}

// The god leaves the board from its cell.
void LeaveCell(cNPC* god) {
  CountOnCell(god->X, god->Y, sMapSymCell::kNpcUnit, -1);
  SendGodAway(god);
}

// The effect is applied before the chest is detached and the player's god fields are cleared, so
// the chest never stays with the player; opening it also sends away any god he carried.
void OpenChest(cNPC* chest, cPLAYER* player) {
  ReleaseCarriedGod(player);
  ApplyGodEffect(chest, player, kOrderGodMeets);
  chest->AttachedSeat = -1;
  player->PlayerBlock.God = -1;
  player->PlayerBlock.GodEnd = 0;
  LeaveCell(chest);
}

// An invincible player, or one carrying the angel, is not hurt: the dog is only announced as
// leaving and hidden. Otherwise the player loses any god he carries and the dog's effect sends him
// to hospital.
void DogMeets(cNPC* dog, cPLAYER* player) {
  cGameState* game = gGameState;
  if (player->PlayerBlock.Condition == kConditionInvincible || player->PlayerBlock.God == kGodAngel) {
    game->SendOrder2(static_cast<uint8_t>(dog->KindRow), kOrderGodLeaves);
    CountOnCell(dog->X, dog->Y, sMapSymCell::kNpcUnit, -1);
    // Appear with a first argument of 0 takes the dog off the board, so the first pass of
    // MoveGodsAndChest sees it as hidden and places it again.
    dog->Appear(0, 0, 0, 0);
    // It comes back on the next tick somewhere else.
    GodRow(*dog).Word[4] = 1;
    return;
  }
  ReleaseCarriedGod(player);
  player->PlayerBlock.God = -1;
  player->PlayerBlock.GodEnd = 0;
  const int32_t x = dog->X;
  const int32_t y = dog->Y;
  ApplyGodEffect(dog, player, kOrderGodMeets);
  CountOnCell(x, y, sMapSymCell::kNpcUnit, -1);
  SendGodAway(dog);
}

// The meeting rules of one free god on the board; `only` limits gods 0-7 to that player. True when the god
// met somebody.
bool MeetGod(cNPC* god, cPLAYER* only, bool earthAttaches) {
  cGameState* game = gGameState;
  const int32_t row = god->KindRow;
  if (row == kGodChest || row == kGodDog) {
    for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
      if (!CanMeet(*player, *god)) continue;
      if (row == kGodDog && IsInvisible(*player)) continue;
      if (row == kGodChest) {
        OpenChest(god, player);
      } else {
        DogMeets(god, player);
      }
      return true;
    }
    return false;
  }
  if (row == kGodEarth && !earthAttaches) return false;
  if (god->StepInProgress) return false;
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    if (only && player != only) continue;
    if (!CanMeet(*player, *god) || IsInvisible(*player)) continue;
    Attach(god, player, kOrderGodMeets);
    return true;
  }
  return false;
}

// A spot is usable when no god stands on it and it has an exit in at least one of the four
// directions.
bool UsableSpot(const mapdoc::sSpotNode& spot) {
  if (CellGods(spot.X, spot.Y) > 0) return false;
  for (int32_t d = 0; d < 4; ++d) {
    if (CanLeaveCell(spot.X, spot.Y, d)) return true;
  }
  return false;
}

// Tries the spots in list order and returns 1 at the first one where placement succeeds, 0 when
// none does.
int PlaceOnSpots(const std::vector<mapdoc::sSpotNode>& spots, int32_t slot) {
  for (const mapdoc::sSpotNode& spot : spots) {
    if (UsableSpot(spot) && PlaceGodOnCell(spot.X, spot.Y, slot)) return 1;
  }
  return 0;
}

bool HasSpecialItem(int32_t x, int32_t y) {
  for (const cSPEITEM* item = gGameState->SpeItemList.Head(); item; item = item->Next()) {
    if (item->X == x && item->Y == y) return true;
  }
  return false;
}

// Moves one cell in StepDirection only when that cell exists, and otherwise stays put. It then
// counts the god on its cell again, after the step start took it off. Every other shown, free god
// not in a step that stands on the same cell is announced as leaving and taken off the board.
void CompleteGodStep(cNPC* god) {
  cGameState* game = gGameState;
  const int32_t d = god->StepDirection & 3;
  const int32_t x = god->X + mapdoc::kDirectionDx[d];
  const int32_t y = god->Y + mapdoc::kDirectionDy[d];
  if (CellSym(x, y)) god->Appear(1, x, y, d);
  // Appearing clears the step; the countdown goes on.
  god->StepCountdown = kStepCompletes;
  god->StepInProgress = 0;
  CountOnCell(god->X, god->Y, sMapSymCell::kNpcUnit, +1);
  for (cNPC* other : game->Gods) {
    if (!other || other == god || !other->Shown || other->AttachedSeat != -1 || other->StepInProgress)
      continue;
    if (other->X != god->X || other->Y != god->Y) continue;
    game->SendOrder2(static_cast<uint8_t>(other->KindRow), kOrderGodLeaves);
    LeaveCell(other);
  }
}

}  // namespace

// The first pass places each hidden god whose due time, GameStartTime plus the row's Word[4], has
// come. The second pass sends attached gods away once their time is up and lets free gods meet
// players.
void MoveGodsAndChest() {
  cGameState* game = gGameState;
  const uint32_t t = game->Now();
  for (int32_t slot = 0; slot < kGodSlots; ++slot) {
    cNPC* god = game->Gods[static_cast<size_t>(slot)];
    if (!god || god->Shown) continue;
    const uint32_t due = static_cast<uint32_t>(game->GameStartTime) +
                         static_cast<uint32_t>(game->GodTable[static_cast<size_t>(slot)].Word[4]);
    if (t < due) continue;
    // Poverty and bad luck prefer jail or hospital. On an odd clock value the jail spots are tried
    // first, on an even one the hospital spots, and the road is the fallback; PlaceGodOnRoad sends
    // the god away if it also fails.
    if (slot == kGodPoverty || slot == kGodBadLuck) {
      const bool placed = (t & 1) ? PlaceGodOnJail(slot) || PlaceGodOnHospital(slot)
                                  : PlaceGodOnHospital(slot) || PlaceGodOnJail(slot);
      if (!placed) PlaceGodOnRoad(slot);
      god->StepCountdown = kSpotCountdown;
    } else {
      PlaceGodOnRoad(slot);
    }
  }
  // `next` is read before the body runs, so the walk goes on even if the body takes `npc` out of
  // the list.
  for (cNPC* npc = game->NpcList.Head(); npc;) {
    cNPC* next = npc->Next();
    if (npc->Shown && IsGod(*npc)) {
      if (npc->AttachedSeat != -1) {
        cPLAYER* player = SeatPlayer(npc->AttachedSeat);
        const int32_t end = player ? player->PlayerBlock.GodEnd : 0;
        // The death god stays while GodEnd is still ahead of now, using a signed difference so
        // clock wraparound works. For example, GodEnd equal to t+5 gives 5, so it stays, while
        // GodEnd equal to t gives 0, so it leaves. Other gods stay while GodEnd is nonzero.
        const bool stays =
            npc->KindRow == kGodDeath ? static_cast<int32_t>(static_cast<uint32_t>(end) - t) > 0 : end != 0;
        if (!stays) {
          // The detach goes through the player only while he still records this god; otherwise,
          // including when the seat is empty, the god is sent away directly.
          if (player && player->PlayerBlock.God == npc->KindRow) {
            DetachGod(player);
          } else {
            SendGodAway(npc);
          }
        }
      } else {
        MeetGod(npc, nullptr, true);
      }
    }
    npc = next;
  }
}

// Walks the free gods in slots kGodPoverty through kGodDeath one step at a time, using the
// countdown worked out at kStepTicks. It then moves every attached god onto its carrier's cell and
// pixel position.
void MoveWanderingGods() {
  cGameState* game = gGameState;
  for (int32_t slot = kGodPoverty; slot <= kGodDeath; ++slot) {
    cNPC* god = game->Gods[static_cast<size_t>(slot)];
    if (!god || !god->Shown || god->AttachedSeat != -1) continue;
    if (god->StepCountdown != 0 || god->StepInProgress) {
      if (god->StepInProgress && god->StepCountdown == kStepCompletes) CompleteGodStep(god);
      if (god->StepCountdown > 0) --god->StepCountdown;
      continue;
    }
    const int32_t d = ChooseGodDirection(god);
    god->StepDirection = d;
    god->StepInProgress = 1;
    const uint32_t now = game->Now();
    // The step's time is at least one second ahead of now, or NextPoll when that is later.
    game->SendOrder9(static_cast<int32_t>(std::max(now + 1000, static_cast<uint32_t>(game->NextPoll))),
                     PositionWord(god->X, god->Y, d), static_cast<uint8_t>(slot));
    god->StepCountdown = kStepTicks;
    // A god is off its cell's count while it steps; CompleteGodStep counts it on the new cell.
    // MeetGod refuses gods in a step, so nobody meets a god in transit.
    CountOnCell(god->X, god->Y, sMapSymCell::kNpcUnit, -1);
  }
  for (cNPC* npc = game->NpcList.Head(); npc; npc = npc->Next()) {
    if (!npc->Shown || npc->AttachedSeat == -1) continue;
    if (const cPLAYER* player = SeatPlayer(npc->AttachedSeat)) {
      npc->X = player->CellX;
      npc->Y = player->CellY;
      npc->PixelX = player->PixelX;
      npc->PixelY = player->PixelY;
    }
  }
}

// Stops at the first god met. The earth god is left to AttachGodOnCell. Because the chest and the
// dog ignore `only`, a call for one player can make another player on that cell meet them.
void MeetGodsOnCell(cPLAYER* player) {
  for (cNPC* npc = gGameState->NpcList.Head(); npc; npc = npc->Next()) {
    if (!IsGod(*npc) || !npc->Shown || npc->AttachedSeat != -1 || npc->KindRow == kGodEarth) continue;
    if (MeetGod(npc, player, false)) return;
  }
}

// The god is taken off its old cell's count only when it was shown, since hidden gods are not
// counted. It is then counted on the player's cell and tries at once to meet that player, the
// earth god included.
void PlaceItemAtPlayer(cNPC* god, cPLAYER* player) {
  if (god->Shown) CountOnCell(god->X, god->Y, sMapSymCell::kNpcUnit, -1);
  god->X = player->CellX;
  god->Y = player->CellY;
  god->PixelX = player->PixelX;
  god->PixelY = player->PixelY;
  CountOnCell(god->X, god->Y, sMapSymCell::kNpcUnit, +1);
  god->Shown = 1;
  god->StepInProgress = 0;
  MeetGod(god, player, true);
}

// Only the earth god, and only while it is shown, free, on the player's cell and meetable by a
// visible player.
void AttachGodOnCell(cPLAYER* player) {
  cNPC* god = gGameState->Gods[kGodEarth];
  if (!god || !god->Shown || god->AttachedSeat != -1) return;
  if (god->X != player->CellX || god->Y != player->CellY) return;
  if (!CanMeet(*player, *god) || IsInvisible(*player)) return;
  Attach(god, player, kOrderGodMeets);
}

// `from` is cleared before Attach, whose release step acts on `to` alone. The kOrderGodPassed code
// leaves the cell counts unchanged.
void AttachGodFromPlayer(cPLAYER* from, cPLAYER* to) {
  cNPC* god = CarriedGod(*from);
  if (!god) return;
  from->PlayerBlock.God = -1;
  from->PlayerBlock.GodEnd = 0;
  Attach(god, to, kOrderGodPassed);
}

// Each kind changes the player's block and picks a `result`. One order 20 then goes out for every
// kind, including unknown ones with result 0. It carries Value1 and Value2 from game->Order20 with
// the row, result, seat, code and extra byte.
void ApplyGodEffect(cNPC* god, cPLAYER* player, uint8_t code) {
  cGameState* game = gGameState;
  sPlayerBlock& block = player->PlayerBlock;
  const uint32_t now = game->Now();
  const int32_t row = god->KindRow;
  int32_t result = 0;
  uint8_t extra = game->Order20.Extra;
  switch (row) {
    case kGodWealth:
      // Adds a tenth of the cash, rounded toward zero; for example, 1234 gains 123. The result is
      // read from the block after the change.
      player->AddCash(block.Cash / 10);
      result = block.Cash;
      break;
    case kGodFortune:
      player->AddPoints(100);
      result = block.Points;
      break;
    case kGodPoverty: {
      god->StepInProgress = 0;
      // The amount taken is never negative. 1234 loses 123, 0 loses 0, and -55 gives 5, so the
      // debt grows to -60. The same amount goes into the prize pool, capped at kPrizePoolCap.
      const int64_t tenth = block.Cash >= 1 ? block.Cash / 10 : -(int64_t{block.Cash} / 10);
      player->AddCash(-tenth);
      game->PrizePool = std::min<int64_t>(game->PrizePool + tenth, kPrizePoolCap);
      result = block.Cash;
      break;
    }
    case kGodBadLuck: {
      god->StepInProgress = 0;
      uint32_t k = 0;
      // Loses half of the used slots, rounded down, but one when exactly one is used; for example,
      // 5 used lose 2 and 0 lose none. Each loss starts at (now >> k) modulo the slot count and
      // takes the next used slot forward with wraparound. `k` cycles 0..9 and is shared by the
      // card and tool calls.
      auto loseHalf = [&](int32_t* slots, int count, void (*toShop)(int32_t, int)) {
        int used = 0;
        for (int i = 0; i < count; ++i) used += slots[i] >= 0;
        const int lose = used == 1 ? 1 : used / 2;
        for (int n = 0; n < lose; ++n) {
          const int start = static_cast<int>((now >> k) % static_cast<uint32_t>(count));
          k = (k + 1) % 10;
          for (int i = 0; i < count; ++i) {
            int32_t& slot = slots[(start + i) % count];
            if (slot < 0) continue;
            const int32_t kind = slot;
            slot = -1;
            toShop(kind, 1);
            break;
          }
        }
      };
      loseHalf(block.CardSlots, kPlayerCardSlots, ReturnCardToShop);
      loseHalf(block.ToolSlots, kPlayerToolSlots, ReturnToolToShop);
      result = static_cast<int32_t>(now);
      break;
    }
    case kGodDeath:
      block.Condition = kConditionNone;
      block.GodEnd = static_cast<int32_t>(now + static_cast<uint32_t>(GodRow(*god).Word[6]));
      result = block.GodEnd;
      break;
    case kGodAngel:
      block.Condition = kConditionNone;
      result = block.FramingPoints;
      break;
    case kGodChest: {
      // The item drawn goes in the extra byte, so that the game program puts the same one in the slot:
      // 255 when no slot was free, 254 when a slot was free but the shop had nothing.
      result = -1;
      extra = kChestSlotsFull;
      // On an odd clock value the tool slots are tried first. A pass with no free slot keeps the
      // previous extra byte. Tool results are offset by 0x10000 to tell them from card slot
      // numbers. For example, with no free tool slot and no card drawn, result stays -1 and extra
      // becomes kChestNothing.
      const bool toolFirst = (now & 1) != 0;
      for (int pass = 0; pass < 2 && result == -1; ++pass) {
        if (toolFirst == (pass == 0)) {
          const int slot = player->FreeToolSlot();
          if (slot < 0) continue;
          extra = kChestNothing;
          const int32_t kind = player->DrawRandomTool();
          if (kind < 0) continue;
          block.ToolSlots[slot] = kind;
          result = slot + 0x10000;
          extra = static_cast<uint8_t>(kind);
        } else {
          const int slot = player->FreeCardSlot();
          if (slot < 0) continue;
          extra = kChestNothing;
          const int32_t kind = player->DrawRandomCard();
          if (kind < 0) continue;
          block.CardSlots[slot] = kind;
          result = slot;
          extra = static_cast<uint8_t>(kind);
        }
      }
      break;
    }
    case kGodDog: {
      int32_t x = player->CellX;
      int32_t y = player->CellY;
      // The hospital stay lasts the row's Word[6] from now. SendToHospital may move x and y, and
      // the result packs the cell he ends on with his direction.
      player->SendToHospital(static_cast<int32_t>(now + static_cast<uint32_t>(GodRow(*god).Word[6])), &x, &y,
                             now);
      result = PositionWord(x, y, player->Direction);
      break;
    }
    default:
      break;
  }
  game->SendOrder20(game->Order20.Value1, game->Order20.Value2, row, result, static_cast<uint8_t>(row),
                    static_cast<uint8_t>(player->SeatIndex), code, extra);
}

// The start column is a random value in 1..width-3. The start row is 1 for an odd column and 2 for
// an even one. X steps by 2 and each new row starts at x = y & 1, so only cells where x+y is even,
// from the start to the bottom, are tried. For example, column 4 tries (4,2), (6,2) and so on,
// then (1,3).
int PlaceGodOnRoad(int32_t slot) {
  cGameState* game = gGameState;
  const int32_t width = game->Map ? game->Map->Grid.width : 0;
  const int32_t height = game->Map ? game->Map->Grid.height : 0;
  cNPC* god = game->Gods[static_cast<size_t>(slot)];
  if (width > 3) {
    const int32_t column = static_cast<int32_t>(GodRandom() % static_cast<uint32_t>(width - 3)) + 1;
    int32_t x = column;
    int32_t y = (column & 1) ? 1 : 2;
    while (y < height) {
      if (PlaceGodOnCell(x, y, slot)) return 1;
      x += 2;
      if (x >= width) {
        ++y;
        x = y & 1;
      }
    }
  }
  if (god) SendGodAway(god);
  return 0;
}

int PlaceGodOnHospital(int32_t slot) {
  return PlaceOnSpots(gGameState->HospitalSpots, slot);
}

int PlaceGodOnJail(int32_t slot) {
  return PlaceOnSpots(gGameState->JailSpots, slot);
}

// Needs an existing cell with no player, god or special item. The direction is now & 3 when that
// exit is allowed, otherwise the lowest allowed one. Setting Word[4] to -1 marks the god as
// placed.
int PlaceGodOnCell(int32_t x, int32_t y, int32_t slot) {
  cGameState* game = gGameState;
  cNPC* god = slot >= 0 && slot < kGodSlots ? game->Gods[static_cast<size_t>(slot)] : nullptr;
  if (!god || !CellSym(x, y)) return 0;
  if (CellPlayers(x, y) > 0 || CellGods(x, y) > 0 || HasSpecialItem(x, y)) return 0;
  const int32_t preferred = static_cast<int32_t>(game->Now() & 3);
  int32_t d = -1;
  if (CanLeaveCell(x, y, preferred)) {
    d = preferred;
  } else {
    for (int32_t k = 0; k < 4 && d < 0; ++k) {
      if (CanLeaveCell(x, y, k)) d = k;
    }
  }
  if (d < 0) return 0;
  CountOnCell(x, y, sMapSymCell::kNpcUnit, +1);
  god->Appear(1, x, y, d);
  god->StepInProgress = 0;
  game->GodTable[static_cast<size_t>(slot)].Word[4] = -1;
  game->SendOrder15(x, y, static_cast<int32_t>(game->Map->Grid.CellIndex(x, y)), static_cast<uint8_t>(slot),
                    static_cast<uint8_t>(d), kOrderGodAppears);
  return 1;
}

// With c = r % 100, 0..19 (20%) starts at facing+1 with step 1, and 80..99 (20%) starts at
// facing+3 with step 3. The middle 60% start straight ahead, with step 1 or 3 chosen by r's low
// bit. For example, facing 1 with c = 10 gives first 2.
int32_t ChooseGodDirection(const cNPC* god) {
  const uint32_t r = GodRandom();
  const uint32_t c = r % 100;
  const int32_t d = god->Facing & 3;
  const int32_t reverse = (d + 2) & 3;
  const int32_t first = c <= 19 ? d + 1 : c >= 80 ? d + 3 : d;
  const int32_t step = c <= 19 ? 1 : c >= 80 ? 3 : (r & 1) ? 3 : 1;
  return TurnUntilAllowed(god->X, god->Y, first, step, reverse);
}

}  // namespace localserver
