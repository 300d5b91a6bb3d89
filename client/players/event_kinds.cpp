// The players of the character event kinds: one constant table from kind to player; a kind without a player
// of its own finishes without an effect, so that the play step never stalls on it.
#include "client/players/event_kinds.h"

#include <array>

#include "client/players/character_walk_events.h"
#include "client/players/collision_events.h"
#include "client/players/condition_events.h"
#include "client/players/end_of_game_events.h"
#include "client/players/god_events.h"
#include "client/players/item_events.h"
#include "client/players/lot_events.h"
#include "client/players/money_events.h"
#include "client/players/notice_events.h"
#include "client/players/placement_events.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"

namespace client {

namespace {

using tKindPlayer = bool (*)(cPLAYER&, sCharacterEvent&);

// The local character opens its event dialog (which sets the dialog-free flag back when it closes); a
// computer player hosted here answers at once; any other character opens nothing. The node finishes.
bool PlayDialogPrompt(cPLAYER& character, sCharacterEvent& node) {
  if (&character == gGameWorld->LocalPlayer && character.Block.ComputerFlag != 1) {
    character.Walk.DialogFree = 0;
    // A dialog that could not open would hold the executor for good.
    if (!gPlayerHooks.OpenEventDialog || !gPlayerHooks.OpenEventDialog(node)) character.Walk.DialogFree = 1;
  } else if (character.Block.ComputerFlag == 1 && character.HostedHere()) {
    if (gPlayerHooks.DecidePrompt) gPlayerHooks.DecidePrompt(character, node);
  }
  return false;
}

// Kinds that do nothing on a character's list.
bool PlayNothing(cPLAYER&, sCharacterEvent&) {
  return false;
}

bool PlayToolUse(cPLAYER& character, sCharacterEvent& node) {
  character.ApplyToolUse(node);
  return false;
}

bool PlayPoseRefresh(cPLAYER& character, sCharacterEvent&) {
  if (&character == gGameWorld->LocalPlayer) {
    if (character.Block.Condition == sCharacterWalk::kAutoWalkCondition &&
        character.Walk.AutoWalkState == sCharacterWalk::kAutoWalkSent) {
      character.Walk.AutoWalkState = sCharacterWalk::kAutoWalkDue;
    }
    character.Walk.PoseRefresh = 2;
  } else {
    character.AiTurn.MayMove = 1;
  }
  return false;
}

// The seat's move-card slots take the dealt values that are not negative; true when any was dealt.
bool DealMoveCards(const sCharacterEvent& node) {
  cPLAYER* seat = node.Seat < kSeatCount ? gGameWorld->SeatPlayers[node.Seat] : nullptr;
  if (!seat) return false;
  const int8_t dealt[localserver::kPlayerStepSlots] = {
      static_cast<int8_t>(node.D & 0xFF), static_cast<int8_t>(node.F3), static_cast<int8_t>(node.F4)};
  bool any = false;
  for (int slot = 0; slot < localserver::kPlayerStepSlots; ++slot) {
    if (dealt[slot] < 0) continue;
    seat->Block.StepSlots[slot] = dealt[slot];
    any = true;
  }
  return any;
}

// The deal answers the dice block; the local seat's card bar shows it, and an automatic walk whose move
// command went out is over once its cards were dealt again.
bool PlayMoveCards(cPLAYER& character, sCharacterEvent& node) {
  const bool dealt = DealMoveCards(node);
  character.AiTurn.MoveSent = 0;
  cPLAYER* local = gGameWorld->LocalPlayer;
  if (!local || node.Seat >= kSeatCount || gGameWorld->SeatPlayers[node.Seat] != local) return false;
  if (gPlayerHooks.RedrawCardBar) gPlayerHooks.RedrawCardBar();
  sCharacterWalk& walk = local->Walk;
  if (dealt && local->Block.Condition == sCharacterWalk::kAutoWalkCondition &&
      walk.AutoWalkState == sCharacterWalk::kAutoWalkSent) {
    walk.AutoWalkState = sCharacterWalk::kAutoWalkOver;
  }
  return false;
}

bool PlayAutoWalkUsed(cPLAYER& character, sCharacterEvent&) {
  if (character.Block.Condition == sCharacterWalk::kAutoWalkCondition) --character.Walk.AutoWalksLeft;
  return false;
}

constexpr size_t kKinds = sCharacterEvent::kLastKind + 1;

constexpr std::array<tKindPlayer, kKinds> MakeTable() {
  std::array<tKindPlayer, kKinds> table{};
  const auto set = [&table](std::initializer_list<int> kinds, tKindPlayer player) {
    for (int kind : kinds) table[static_cast<size_t>(kind)] = player;
  };
  for (auto& player : table) player = PlayNothing;
  set({0, 1, 2}, PlayCollision);
  set({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, PlayConditionEnd);
  set({16, 17, 18}, PlayGodEvent);
  set({20, 28, 29, 30, 32, 33, 34, 35, 36, 37}, PlayDialogPrompt);
  set({24}, PlayHeldLot);
  set({25, 26, 27}, PlayFines);
  set({31}, PlayTrapBonus);
  set({38, 39, 40}, PlayPointsGift);
  set({41}, PlayLevelUp);
  set({42, 45}, PlayNotice);
  set({48}, PlayAngel);
  set({50}, PlayDemon);
  set({51, 52, 53}, PlayLandGodSeizure);
  set({57}, PlayPoseRefresh);
  set({58, 59, 69, 70, 73, 74}, PlayNotice);
  set({60}, PlayWalkWithCards);
  set({61}, PlayWalkSteps);
  set({62, 64, 65, 66}, PlayBuilding);
  set({67}, PlayMoveCards);
  set({72}, PlayToolUse);
  set({75}, PlayTruckDemolition);
  set({76}, PlayPointsClaim);
  set({78, 86, 87, 88, 89, 101}, PlayPlacement);
  set({79, 80, 81, 82, 90, 91, 92, 94, 97, 98, 104}, PlayItemEvent);
  set({83, 84, 85}, PlayTakings);
  set({93}, PlayAllianceEnd);
  set({95}, PlayFlagCount);
  set({96}, PlayInsuranceEnd);
  set({102}, PlayFramingScores);
  set({111}, PlayDisconnected);
  set({112}, PlayCannotBuy);
  set({113}, PlayCountOver);
  set({115}, PlayTreasureChest);
  set({99}, PlayWalkFinished);
  set({103, 105, 106, 107, 108, 109}, PlayEndOfGame);
  set({110}, PlayAutoWalkUsed);
  return table;
}

constexpr std::array<tKindPlayer, kKinds> kPlayers = MakeTable();

}  // namespace

bool PlayEventKind(cPLAYER& character, sCharacterEvent& node) {
  if (node.Kind > sCharacterEvent::kLastKind) return true;
  return kPlayers[node.Kind](character, node);
}

bool WaitsForDialogs(uint8_t kind) {
  switch (kind) {
    case 20:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case kEventWalkFinished:
      return true;
    default:
      return false;
  }
}

bool IsUrgentKind(uint8_t kind, bool computer) {
  switch (kind) {
    case kEventLevelUp:
    case kEventPoseRefresh:
    case 78:
    case 81:
    case 86:
    case 87:
    case 88:
    case 89:
    case 92:
    case 113:
      return true;
    case kEventMoveCards:
      return computer;
    default:
      return false;
  }
}

bool UrgentKindSkipsWalk(uint8_t kind) {
  return kind == 78 || kind == 81 || (kind >= 86 && kind <= 89);
}

void PlayDrainedKind(cPLAYER& character, sCharacterEvent& node) {
  if (node.Kind == kEventMoveCards) {
    DealMoveCards(node);
  } else if (node.Kind == kEventPoseRefresh || node.Kind == 82 || node.Kind == 93 || node.Kind == 96 ||
             node.Kind == 104) {
    PlayEventKind(character, node);
  }
}

void ResetComputerTurn(cPLAYER& character) {
  character.AiTurn.Reset(gGameWorld->Now());
}

}  // namespace client
