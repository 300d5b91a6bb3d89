// Board commands of a player (kind 19): a move with step cards, buying and building on the lot beside him,
// and resuming a held walk.
#include "localserver/cards/board_command.h"

#include <algorithm>

#include "localserver/actions/action_steps.h"
#include "localserver/board/board_simulation.h"
#include "localserver/board/lot_passing.h"
#include "localserver/cards/move_cards.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_command_codes.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

using mapdoc::sMapSymCell;

bool ConditionStopsMove(int32_t condition) {
  return (condition >= kConditionMissing && condition <= kConditionFaint) || condition == kConditionFrozen;
}

bool AtPixel(const cPLAYER& player, const sCheckedRequest19& request) {
  return player.PixelX == request.PixelX && player.PixelY == request.PixelY;
}

void Refuse(const cPLAYER& player, uint8_t code) {
  gGameState->SendOrder2(static_cast<uint8_t>(player.SeatIndex), code);
}

int Move(cPLAYER& player, sCheckedRequest19& request) {
  cGameState* game = gGameState;
  sPlayerBlock& block = player.PlayerBlock;
  if (ConditionStopsMove(block.Condition) || player.Walking || !AtPixel(player, request) ||
      player.ActionState != -1 || block.God == kGodDeath) {
    Refuse(player, kOrderMoveRefused);
    return 0;
  }
  int32_t played = 0;
  for (int slot = 0; slot < kPlayerStepSlots; ++slot) {
    if (request.Slots[slot] < 0) continue;
    const int32_t kind = block.StepSlots[slot];
    // A slot that holds no card of the table cannot be played.
    if (kind < 0 || kind >= kStepCardKinds) {
      Refuse(player, kOrderMoveRefused);
      return 0;
    }
    request.Slots[slot] = static_cast<int8_t>(kind);
    ++played;
  }
  const int32_t allowed = block.Vehicle == kVehicleCar ? 3 : block.Vehicle == kVehicleMotorbike ? 2 : 1;
  if (played > allowed) {
    Refuse(player, kOrderMoveRefused);
    return 0;
  }

  const auto clock = static_cast<uint32_t>(request.Time);
  const sMoveCardResult cards =
      EvaluateMoveCards({request.Slots[0], request.Slots[1], request.Slots[2]}, clock);
  for (int8_t kind : request.Slots) {
    if (kind >= 0) CountMoveCardPlayed(game->StepCardTable[static_cast<size_t>(kind)], game->FunRules != 0);
  }
  uint8_t flags = cards.Flags;
  const int32_t steps = cards.Steps;
  player.QuestionResult = static_cast<uint8_t>(cards.LastDrawn);
  if (cards.FateOutcome >= 0) player.FateOutcome = cards.FateOutcome;
  player.Moved = cards.Moved;
  if (flags == kWalkBackwards && steps == 0 && player.Moved) flags = kWalkNothing;
  player.WalkFlags = flags;

  const uint32_t now = game->Now();
  uint32_t arrival = now;
  if (steps > 0)
    arrival = (flags & kWalkJump) ? now + 1000u : now + static_cast<uint32_t>(steps) * kStepMilliseconds;
  player.Walking = 1;
  player.WalkHold = 0;
  player.WalkFinished = 0;
  player.FirstStep = 1;
  player.StepsLeft = steps;
  player.RandomSeed = clock;
  player.NextActionTime = arrival;
  request.ArrivalTime = static_cast<int32_t>(arrival);

  if (block.Condition == kConditionSleepwalk) {
    --block.ConditionEnd;
    Refuse(player, kOrderCountedMove);
  }
  // He leaves his cell only for a walk that ends on a cell again; a walk that stops at once, or has nothing
  // to walk, keeps him counted where he stands.
  const bool reEnters = player.Moved && !(flags & kWalkStopMask) && flags != kWalkNothing;
  if (player.IsMoving() && reEnters) CountOnCell(player.CellX, player.CellY, sMapSymCell::kPlayerUnit, -1);
  return 1;
}

// The tests that the buying and building commands share; the lot beside him, or null when refused.
cBUILDIN* LotForBuilding(const cPLAYER& player, const sCheckedRequest19& request) {
  if ((player.IsMoving() && player.ActionState == -1) || !AtPixel(player, request)) {
    Refuse(player, kOrderMismatch);
    return nullptr;
  }
  const int32_t condition = player.PlayerBlock.Condition;
  if (condition >= kConditionMissing && condition <= kConditionFrozen) {
    Refuse(player, kOrderConditionRefuses);
    return nullptr;
  }
  cBUILDIN* lot = LotBeside(player.CellX, player.CellY);
  if (!lot) return nullptr;
  // Building on another player's lot would give the builder counts for a lot he does not own.
  if (lot->Owner != -1 && lot->Owner != player.SeatIndex) return nullptr;
  return lot;
}

// What buying or building on the lot beside him costs and what level the lot ends at.
struct sLotDeal {
  int64_t cost = 0;
  int32_t level = 0;
  bool fortune = false;  // the fortune god adds one more level for free
};

// He pays when he can, becomes the owner, and his counts follow the lot from its old level to the new one.
int CloseDeal(cPLAYER& player, cBUILDIN& lot, const sLotDeal& deal) {
  if (int64_t{player.PlayerBlock.Cash} < deal.cost) {
    gGameState->SendOrder2(static_cast<uint8_t>(player.SeatIndex), kOrderCannotBuy, player.SeatIndex);
    return 0;
  }
  if (lot.Owner == player.SeatIndex) player.CountLot(lot, -1);
  lot.Owner = player.SeatIndex;
  if (deal.level != lot.Level) lot.SetLevel(deal.level);
  player.CountLot(lot, +1);
  player.AddCash(-deal.cost);
  if (deal.fortune && player.PlayerBlock.God == kGodFortune && lot.AddLevel()) ++player.HouseLevels;
  return 1;
}

// Bare land is bought with its first house, a built lot without owner for its land price; on his own lot a
// house level is added.
int Buy(cPLAYER& player, const sCheckedRequest19& request) {
  cBUILDIN* lot = LotForBuilding(player, request);
  if (!lot) return 0;
  const int64_t index = gGameState->PriceIndex;
  const int32_t level = lot->Level;
  sLotDeal deal{.level = level + 1, .fortune = true};
  if (level == 0) {
    deal.cost = (int64_t{lot->BuildCost} + lot->BasePrice) * index;
  } else if (level <= cBUILDIN::kMaxHouseLevel && lot->Owner != player.SeatIndex) {
    deal.cost = int64_t{lot->BasePrice} * index;
    deal.level = level;
  } else if (level < cBUILDIN::kMaxHouseLevel) {
    deal.cost = int64_t{lot->BuildCost} * index;
  } else {
    return 0;
  }
  return CloseDeal(player, *lot, deal);
}

// A level-9 or level-10 building, or a first house, on the lot beside him; a lot not yet his is bought
// with it.
int Build(cPLAYER& player, sCheckedRequest19& request, uint8_t command) {
  cBUILDIN* lot = LotForBuilding(player, request);
  if (!lot) return 0;
  request.PixelX = static_cast<int16_t>(player.PixelX);
  request.PixelY = static_cast<int16_t>(player.PixelY);
  const int64_t index = gGameState->PriceIndex;
  const int32_t level = lot->Level;
  const bool house = level >= 1 && level <= cBUILDIN::kMaxHouseLevel;
  sLotDeal deal{.level = level};
  if (command == kCommandChainStore && level != 9) {
    deal = {player.LotPrice(*lot, 5), 9, false};
  } else if (command == kCommandAmusementPark && level != 10) {
    deal = {player.LotPrice(*lot, 6), 10, false};
  } else if (command == kCommandHouse && !house) {
    deal = {int64_t{lot->BuildCost} * index, 1, true};
  }
  if (lot->Owner != player.SeatIndex) deal.cost += int64_t{lot->BasePrice} * index;
  return CloseDeal(player, *lot, deal);
}

int Resume(cPLAYER& player, sCheckedRequest19& request) {
  if (ConditionStopsMove(player.PlayerBlock.Condition) || !player.Walking || !player.WalkHold ||
      !AtPixel(player, request)) {
    Refuse(player, kOrderMoveRefused);
    return 0;
  }
  const uint32_t now = gGameState->Now();
  player.NextActionTime = now + static_cast<uint32_t>(player.StepsLeft) * kStepMilliseconds;
  request.ArrivalTime = static_cast<int32_t>(player.NextActionTime);
  request.Slots[0] = static_cast<int8_t>(player.StepsLeft);
  player.WalkHold = 0;
  // The hold skipped the choice of the next step's direction: the resumed walk's first step makes it, as
  // the clients do.
  player.FirstStep = 1;
  CountOnCell(player.CellX, player.CellY, sMapSymCell::kPlayerUnit, -1);
  return 1;
}

}  // namespace

int BoardCommand() {
  cGameState* game = gGameState;
  sCheckedRequest19& request = game->Request19;
  if (game->Request19Result != 1 || request.MustBeZero != 0) {
    game->Request19Result = 0;
    return 0;
  }
  if (request.Command != kCommandOnlyClears) game->Request19Result = 0;
  cPLAYER* player = ActivePlayer(static_cast<int32_t>(request.SeatPlus10) - 10);
  if (!player) return 0;
  switch (request.Command) {
    case kCommandMove:
      return Move(*player, request);
    case kCommandBuild:
      return Buy(*player, request);
    case kCommandChainStore:
    case kCommandAmusementPark:
    case kCommandHouse:
      return Build(*player, request, request.Command);
    case kCommandContinue:
      return Resume(*player, request);
    default:
      return 0;
  }
}

}  // namespace localserver
