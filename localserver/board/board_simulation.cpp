// The players' tick: walks, pauses, jumps and teleports, the order in which players act, levels, and the
// conditions, team loans and insurance that run out.
#include "localserver/board/board_simulation.h"

#include <algorithm>
#include <iterator>

#include "localserver/cards/tool_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/rule_tables.h"

namespace localserver {

namespace {

// Makes a pause a two-tick latch: the first tick sets the counter to this mark, and the second
// resumes the walk.
constexpr int32_t kPauseMark = 10;
constexpr int32_t kLevelCap = 999;
constexpr int32_t kStepsPerLevel = 40;

// The order that announces the end of each condition (0-11).
constexpr uint8_t kConditionEndOrder[] = {kOrderConstructionEnds, kOrderInvincibleEnds, kOrderFloatingEnds,
                                          kOrderRoadHogEnds,      kOrderMissingEnds,    kOrderHospitalEnds,
                                          kOrderJailEnds,         kOrderFaintEnds,      kOrderSleepwalkEnds,
                                          kOrderFrozenEnds,       kOrderRogueEnds,      kOrderInvisibleEnds};

// A road hog drops a roadblock he owns on his cell, both when a walk starts and when a jump pause
// begins.
void LeaveRoadblock(cPLAYER* player) {
  cGameState* game = gGameState;
  game->SendOrder8(CellPair(player->CellX, player->CellY), 0, static_cast<uint8_t>(player->SeatIndex),
                   kOrderRoadblockLeft);
  auto* roadblock = new cITEM(0, player->CellX, player->CellY, 0, tool_kind::kRoadblock,
                              RuleText(game->ToolTable[tool_kind::kRoadblock].Name));
  roadblock->Place(player->CellX, player->CellY, tool_kind::kRoadblock, player->SeatIndex, 0, 0, false);
}

bool IsRoadHog(const cPLAYER& player) {
  return player.PlayerBlock.Condition == kConditionRoadHog;
}

// A walking player (action state -1) by his walk flags.
void TickWalk(cPLAYER* player) {
  const uint8_t flags = player->WalkFlags;
  // Any flags other than 0 or kWalkBackwards end this tick's walk handling and mark the walk
  // finished.
  if (flags != 0 && flags != kWalkBackwards) {
    if (flags & kWalkStopMask) {
      player->WalkFlags = 0;
      player->Walking = 0;
      player->StepsLeft = 0;
    } else if (flags == kWalkNothing) {
      player->Walking = 0;
    } else if (flags & kWalkJump) {
      // A moved jumper with steps left pauses, and TickPause resumes his steps two ticks later.
      if (player->Moved && player->StepsLeft > 0) {
        player->ActionState = kStatePause;
        player->ActionCounter = 0;
        if (IsRoadHog(*player)) LeaveRoadblock(player);
      } else if (player->Moved) {
        player->Walking = 0;
        SortPlayerByTime(player, 0);
        player->Moved = 0;
      } else {
        player->Walking = 0;
      }
    }
    player->WalkFinished = 1;
    return;
  }
  if (!player->Moved) {
    player->Walking = 0;
    player->WalkFinished = 1;
    return;
  }
  if (player->StepsLeft > 0) {
    if (player->FirstStep == 1) {
      player->ChooseWalkDirection();
      player->FirstStep = 0;
      if (IsRoadHog(*player)) LeaveRoadblock(player);
    }
    player->StepForward();
    return;
  }
  // Kept as the game has it: with no question-card result the walk is not marked finished here.
  if (player->QuestionResult != 99) player->WalkFinished = 1;
  SortPlayerByTime(player, 0);
}

void TickPause(cPLAYER* player, uint32_t now) {
  if (player->ActionCounter != kPauseMark) {
    player->ActionCounter = kPauseMark;
    return;
  }
  player->NextActionTime = now;
  player->WalkSteps();
  SortPlayerByTime(player, 0);
  player->ActionState = -1;
  player->ActionCounter = -1;
}

// With counter 3, the ticks bring it to 2, 1 and 0, and he lands on the third. A counter already
// at 0 or below lands on the first tick.
void TickJump(cPLAYER* player) {
  if (player->ActionCounter > 0) --player->ActionCounter;
  if (player->ActionCounter > 0) return;
  // A target off the board leaves him where he is.
  if (CellSym(player->JumpX, player->JumpY)) {
    player->CellX = player->JumpX;
    player->CellY = player->JumpY;
    player->SetPixelPosition();
  }
  player->StepsLeft = 0;
  player->ActionState = -1;
  player->ActionCounter = -1;
  SortPlayerByTime(player, 0);
}

void TickTeleport(cPLAYER* player) {
  // A counter that was never set ends the teleport too, so that nobody stays in it for ever.
  if (player->ActionCounter-- > 1) return;
  cGameState* game = gGameState;
  cITEM* teleporter = FindItem(player->JumpX);
  if (teleporter) {
    // Destination is x in the high 16 bits and y in the low 16; 0x00050003 gives (5,3). The
    // teleporter is removed even when the target cell is off the board.
    const auto destination = static_cast<uint32_t>(teleporter->Value);
    const auto x = static_cast<int32_t>(destination >> 16);
    const auto y = static_cast<int32_t>(destination & 0xFFFF);
    if (CellSym(x, y)) {
      player->CellX = x;
      player->CellY = y;
      player->SetPixelPosition();
    }
  }
  player->StepsLeft = 0;
  player->ActionState = -1;
  player->ActionCounter = -1;
  game->SendOrder2(static_cast<uint8_t>(player->SeatIndex), kOrderTeleported);
  if (teleporter) {
    UnlinkItem(teleporter);
    delete teleporter;
  }
  SortPlayerByTime(player, 0);
}

// True when `time` lies before `now`, allowing for wraparound: now-1 gives true, now gives false.
bool SignedBefore(int32_t time, uint32_t now) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) - now) < 0;
}

}  // namespace

// DrawOrder starts as PlayerCount empty entries. Each player regains energy and, unless held,
// ticks by action state; finished states sort him in by NextActionTime. The sorted players then
// Walk in that order, and every player's conditions are checked last.
void UpdatePlayers() {
  cGameState* game = gGameState;
  const uint32_t now = game->Now();
  game->DrawOrder.assign(static_cast<size_t>(std::max(game->PlayerCount, 0)), nullptr);
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) {
    game->CurrentPlayer = player;
    player->RegainEnergy(now);
    if (player->WalkHold == 1) continue;
    switch (player->ActionState) {
      case -1:
        if (player->Walking) TickWalk(player);
        break;
      case kStatePause:
        TickPause(player, now);
        break;
      case kStateJump:
        TickJump(player);
        break;
      case kStateTeleport:
        TickTeleport(player);
        break;
      default:
        break;
    }
  }
  for (size_t i = 0; i < game->DrawOrder.size(); ++i) {
    if (cPLAYER* player = game->DrawOrder[i]) player->Walk();
  }
  for (cPLAYER* player = game->PlayerList.Head(); player; player = player->Next()) RunConditionStep(player);
}

// A step counts down LevelSteps and levels up when it was 1. The player fills the first empty
// entry, or goes before the first entry with a strictly later time, shifting the rest right and
// dropping the last. For example, [A(5), B(9), empty] with P(7) gives [A, P, B]; ties keep arrival
// order.
void SortPlayerByTime(cPLAYER* player, int stepped) {
  if (stepped == 1 && player->PlayerBlock.LevelSteps-- == 1) LevelUp(player);
  std::vector<cPLAYER*>& order = gGameState->DrawOrder;
  for (size_t i = 0; i < order.size(); ++i) {
    if (!order[i]) {
      order[i] = player;
      return;
    }
    if (order[i]->NextActionTime > player->NextActionTime) {
      for (size_t j = order.size() - 1; j > i; --j) order[j] = order[j - 1];
      order[i] = player;
      return;
    }
  }
}

// The holes left here are the first empty entries SortPlayerByTime finds, so the next player
// sorted may take them whatever his time.
void RemoveFromDrawOrder(const cPLAYER* player) {
  for (cPLAYER*& entry : gGameState->DrawOrder) {
    if (entry == player) entry = nullptr;
  }
}

// The level is capped at 999. Points are given only under FunRules 0 or to a computer player:
// n²+20 for levels 1-10 (5 gives 45), 5n+75 for 11-24 (11 gives 130), and 200 otherwise.
void LevelUp(cPLAYER* player) {
  cGameState* game = gGameState;
  sPlayerBlock& block = player->PlayerBlock;
  block.Level = std::min(block.Level + 1, kLevelCap);
  if (game->FunRules == 0 || block.ComputerFlag == 1) {
    const int32_t n = block.Level;
    player->AddPoints(n >= 1 && n <= 10 ? n * n + 20 : n >= 11 && n <= 24 ? 5 * n + 75 : 200);
  }
  block.LevelSteps = kStepsPerLevel;
  game->SendOrder8(static_cast<int32_t>((static_cast<uint32_t>(block.Points) << 16) +
                                        static_cast<uint32_t>(block.StoredPoints)),
                   static_cast<int16_t>(block.Level), static_cast<uint8_t>(player->SeatIndex), kOrderLevelUp);
}

// Conditions outside the table's range do nothing. Hospital and jail also call EndCondition after
// the announcement.
void EndPlayerCondition(cPLAYER* player) {
  sPlayerBlock& block = player->PlayerBlock;
  const int32_t condition = block.Condition;
  if (condition < 0 || condition >= static_cast<int32_t>(std::size(kConditionEndOrder))) return;
  block.Condition = kConditionNone;
  player->CauseSeat = -1;
  gGameState->SendOrder8(CellPair(player->PixelX, player->PixelY), CellWord(player->CellX, player->CellY),
                         static_cast<uint8_t>(player->SeatIndex), kConditionEndOrder[condition]);
  if (condition == kConditionHospital || condition == kConditionJail) player->EndCondition();
}

// Only idle players are checked. The first group ends once ConditionEnd is 0. Missing also needs
// the player back on the board. The timed group ends when ConditionEnd is before now.
void RunConditionStep(cPLAYER* player) {
  if (player->ActionState != -1) return;
  cGameState* game = gGameState;
  const uint32_t now = game->Now();
  sPlayerBlock& block = player->PlayerBlock;
  const int32_t condition = block.Condition;
  bool ends = false;
  switch (condition) {
    case kConditionConstruction:
    case kConditionInvincible:
    case kConditionFloating:
    case kConditionRoadHog:
    case kConditionRogue:
    case kConditionInvisible:
    case kConditionSleepwalk:
      ends = block.ConditionEnd == 0;
      break;
    case kConditionMissing:
      ends = player->CellX != kOffBoardCell && SignedBefore(block.ConditionEnd, now);
      break;
    case kConditionHospital:
    case kConditionJail:
    case kConditionFaint:
    case kConditionFrozen:
      ends = SignedBefore(block.ConditionEnd, now);
      break;
    default:
      break;
  }
  if (ends) EndPlayerCondition(player);
  if (block.OwnTeam != -1 && SignedBefore(block.JoinedTeamUntil, now)) {
    game->SendOrder8(CellPair(block.Team, block.OwnTeam), CellWord(player->CellX, player->CellY),
                     static_cast<uint8_t>(player->SeatIndex), kOrderLoanEnds);
    player->RestoreTeam();
  }
  // Compared unsigned, so it ends on the first tick after InsuranceEnd; 0 means no insurance.
  if (block.InsuranceEnd != 0 && static_cast<uint32_t>(block.InsuranceEnd) < now) {
    game->SendOrder2(static_cast<uint8_t>(player->SeatIndex), kOrderInsuranceEnds);
    block.InsuranceEnd = 0;
  }
}

}  // namespace localserver
