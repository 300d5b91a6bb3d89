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
#include "localserver/protocol/board_order_codes.h"

namespace client {

namespace {

using tKindPlayer = bool (*)(cPLAYER&, sCharacterEvent&);

// The local character opens its event dialog (which sets the dialog-free flag back when it closes); a
// computer player hosted here answers at once; any other character opens nothing. The node finishes.
bool PlayDialogPrompt(cPLAYER& character, sCharacterEvent& node) {
  // Clearing DialogFree before the dialog opens makes RunsInPass hold every WaitsForDialogs kind,
  // later prompts and the walk's end alike, until the dialog sets the flag back; a local character
  // flagged as a computer player skips this branch and falls to the computer branch.
  if (&character == gGameWorld->LocalPlayer && character.Block.ComputerFlag != 1) {
    character.Walk.DialogFree = 0;
    // A dialog that could not open would hold the executor for good.
    if (!gPlayerHooks.OpenEventDialog || !gPlayerHooks.OpenEventDialog(node)) character.Walk.DialogFree = 1;
  } else if (character.Block.ComputerFlag == 1 && character.HostedHere()) {
    // DecidePrompt is optional: without the hook a hosted computer player gives no answer, yet the
    // node still finishes through the false return.
    if (gPlayerHooks.DecidePrompt) gPlayerHooks.DecidePrompt(character, node);
  }
  return false;
}

// Kinds that do nothing on a character's list.
bool PlayNothing(cPLAYER&, sCharacterEvent&) {
  return false;
}

// ApplyToolUse runs once and the node finishes on the same play, so a tool-use node never repeats
// across frames.
bool PlayToolUse(cPLAYER& character, sCharacterEvent& node) {
  character.ApplyToolUse(node);
  return false;
}

// Mapped to the refused move: for the local character, an automatic walk in kAutoWalkSent goes
// back to kAutoWalkDue and PoseRefresh is set to 2; any other character only gets its
// computer-turn MayMove flag raised.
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
  // An out-of-range seat index or an empty seat deals nothing and returns false.
  cPLAYER* seat = node.Seat < kSeatCount ? gGameWorld->SeatPlayers[node.Seat] : nullptr;
  if (!seat) return false;
  // Slot 0 takes the low byte of D, and slots 1 and 2 take F3 and F4, each narrowed to a signed
  // byte; a negative result skips its slot, e.g. D = 0x1FF gives 0xFF, that is -1, so slot 0 keeps
  // its old value.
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
  // The deal targets the node's seat, while MoveSent is cleared on the character whose list holds
  // the node; the two can differ.
  const bool dealt = DealMoveCards(node);
  character.AiTurn.MoveSent = 0;
  cPLAYER* local = gGameWorld->LocalPlayer;
  // Only a deal to the local seat redraws the card bar and may end the automatic walk; deals to
  // other seats stop here after their slots were updated.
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
  // Each counted-move node spends one automatic walk, but only while the character is in the
  // automatic-walk condition.
  if (character.Block.Condition == sCharacterWalk::kAutoWalkCondition) --character.Walk.AutoWalksLeft;
  return false;
}

// One entry for each kind from 0 through kLastKind, so any kind that passes PlayEventKind's range
// check indexes inside the table.
constexpr size_t kKinds = sCharacterEvent::kLastKind + 1;

// Evaluated at compile time: every entry first gets PlayNothing, then each set call overwrites its
// listed kinds, so an unlisted kind finishes with no effect and a kind listed twice keeps the
// later player.
constexpr std::array<tKindPlayer, kKinds> MakeTable() {
  using namespace localserver;
  std::array<tKindPlayer, kKinds> table{};
  const auto set = [&table](std::initializer_list<int> kinds, tKindPlayer player) {
    for (int kind : kinds) table[static_cast<size_t>(kind)] = player;
  };
  for (auto& player : table) player = PlayNothing;
  set({kOrderKnock, kOrderDeathRobbery, kOrderKnockDevil}, PlayCollision);
  // The condition-end kinds are taken as one contiguous run from kOrderFaintEnds through
  // kOrderInvisibleEnds inclusive.
  for (int kind = kOrderFaintEnds; kind <= kOrderInvisibleEnds; ++kind) set({kind}, PlayConditionEnd);
  set({kOrderGodMeets, kOrderGodPassed, kOrderGodLeavesPlayer}, PlayGodEvent);
  set({kOrderOffer, 28, kOrderInsurancePrompt, kOrderBankPrompt, kOrderShopPrompt, kOrderMagicHousePrompt, 34,
       kOrderLotteryPrompt, kOrderJailPrompt, kOrderHospitalPrompt},
      PlayDialogPrompt);
  set({kOrderHeldLot}, PlayHeldLot);
  set({kOrderHouseFines, kOrderLevel9Fines, kOrderLevel10Fines}, PlayFines);
  set({kOrderBank}, PlayTrapBonus);
  set({kOrderPoints10, kOrderPoints30, kOrderPoints50}, PlayPointsGift);
  set({kOrderLevelUp}, PlayLevelUp);
  set({kOrderNoPayWealth, kOrderBadLuck}, PlayNotice);
  set({kOrderAngel}, PlayAngel);
  set({kOrderDevil}, PlayDemon);
  set({kOrderEarthGod, kOrderEarthGod + 1, kOrderEarthGod + 2}, PlayLandGodSeizure);
  set({kOrderMoveRefused}, PlayPoseRefresh);
  set({kOrderCannotBuy, kOrderCannotBuild, kOrderMismatch, kOrderDemolitionTooLate, kOrderOwnerCannotCollect,
       kOrderSealedBuilding},
      PlayNotice);
  set({kEventWalkWithCards}, PlayWalkWithCards);
  set({kEventWalkSteps}, PlayWalkSteps);
  set({kEventBuild, kEventChainStore, kEventAmusementPark, kEventHouse}, PlayBuilding);
  set({kEventMoveCards}, PlayMoveCards);
  set({kEventToolUse}, PlayToolUse);
  set({kOrderConstruction}, PlayTruckDemolition);
  set({kOrderStoredPointsCollected}, PlayPointsClaim);
  set({kOrderRoadblockStop, kOrderMine, kOrderMineHit, kOrderBomb, kOrderBombHit, kOrderRoadblockEnd},
      PlayPlacement);
  set({kOrderTeleport, kOrderTeleported, kOrderBite, kOrderDogDone, kOrderBombPickedUp, kOrderBombRestarted,
       kOrderRoadblockLeft, kOrderFollowerGone, kOrderDisarmed, kOrderBlownUp, kOrderBombRemoved},
      PlayItemEvent);
  set({kOrderRogue, kOrderRogue + 1, kOrderRogue + 2}, PlayTakings);
  set({kOrderLoanEnds}, PlayAllianceEnd);
  set({kOrderFinishFlag}, PlayFlagCount);
  set({kOrderInsuranceEnds}, PlayInsuranceEnd);
  set({kOrderScores}, PlayFramingScores);
  set({kOrderDisconnected}, PlayDisconnected);
  set({kOrderConditionRefuses}, PlayCannotBuy);
  set({kOrderConditionWalks}, PlayCountOver);
  set({kOrderTreasure}, PlayTreasureChest);
  set({kOrderStands}, PlayWalkFinished);
  set({kOrderPlayerOut, kOrderTeamTarget, kEventTeamLoss, kOrderTimeLimit, kOrderLastTeam, kOrderTeamFallen},
      PlayEndOfGame);
  set({kOrderCountedMove}, PlayAutoWalkUsed);
  return table;
}

// Built once at compile time; PlayEventKind only indexes it.
constexpr std::array<tKindPlayer, kKinds> kPlayers = MakeTable();

}  // namespace

bool PlayEventKind(cPLAYER& character, sCharacterEvent& node) {
  // This check must come before the index: kind kLastKind + 1 would read one past the table's end.
  if (node.Kind > sCharacterEvent::kLastKind) return true;
  return kPlayers[node.Kind](character, node);
}

// The prompt kinds here are the ones MakeTable maps to PlayDialogPrompt, plus kOrderStands; a
// prompt added to one list needs adding to the other.
bool WaitsForDialogs(uint8_t kind) {
  switch (kind) {
    case localserver::kOrderOffer:
    case 28:
    case localserver::kOrderInsurancePrompt:
    case localserver::kOrderBankPrompt:
    case localserver::kOrderShopPrompt:
    case localserver::kOrderMagicHousePrompt:
    case 34:
    case localserver::kOrderLotteryPrompt:
    case localserver::kOrderJailPrompt:
    case localserver::kOrderHospitalPrompt:
    case localserver::kOrderStands:
      return true;
    default:
      return false;
  }
}

// RunUrgentEvent plays a due head of these kinds ahead of the rest of the list; the default branch
// makes every walk-skipping kind urgent too.
bool IsUrgentKind(uint8_t kind, bool computer) {
  switch (kind) {
    case localserver::kOrderLevelUp:
    case localserver::kOrderMoveRefused:
    case localserver::kOrderRoadblockLeft:
    case localserver::kOrderConditionWalks:
      return true;
    case kEventMoveCards:
      return computer;
    default:
      return UrgentKindSkipsWalk(kind);
  }
}

// RunUrgentEvent returns 1 after playing one of these kinds and 0 after any other urgent kind.
bool UrgentKindSkipsWalk(uint8_t kind) {
  switch (kind) {
    case localserver::kOrderRoadblockStop:
    case localserver::kOrderBite:
    case localserver::kOrderMine:
    case localserver::kOrderMineHit:
    case localserver::kOrderBomb:
    case localserver::kOrderBombHit:
      return true;
    default:
      return false;
  }
}

// DrainEventsOutOfPlay finishes the head whatever happens here, so PlayEventKind's result is
// dropped; move cards only fill the slots, without PlayMoveCards' card bar or walk changes, and
// every other kind passes with no effect.
void PlayDrainedKind(cPLAYER& character, sCharacterEvent& node) {
  if (node.Kind == kEventMoveCards) {
    DealMoveCards(node);
  } else if (node.Kind == localserver::kOrderMoveRefused || node.Kind == localserver::kOrderDogDone ||
             node.Kind == localserver::kOrderLoanEnds || node.Kind == localserver::kOrderInsuranceEnds ||
             node.Kind == localserver::kOrderBombRemoved) {
    PlayEventKind(character, node);
  }
}

// CutPendingEvents calls this before it cuts, so the computer turn restarts from the current
// clock.
void ResetComputerTurn(cPLAYER& character) {
  character.AiTurn.Reset(gGameWorld->Now());
}

}  // namespace client
