// The event executor: a character's list played in the server's order, the urgent head of the first pass,
// the drain of a character out of play and the cut of stale instant nodes.
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/protocol/board_order_codes.h"

namespace client {

namespace {

constexpr int kCutReach = 16;

bool Due(const sCharacterEvent* node) {
  return node && !node->IsFree() && node->Step == gGameWorld->PlayStep;
}

// Whether the node plays in this pass; an unsequenced node's first look only notes whether the nodes before
// it have played.
bool RunsInPass(sCharacterEvent& node, int32_t dialogFree) {
  if (node.Kind > sCharacterEvent::kLastKind) return false;
  if (node.IsSequenced()) {
    if (node.Step != gGameWorld->PlayStep) return false;
  } else if (!node.Ready) {
    node.Ready = StepReached(gGameWorld->PlayStep, node.Stamp) ? 1 : 0;
    return false;
  }
  return !WaitsForDialogs(node.Kind) || dialogFree == 1;
}

}  // namespace

void cPLAYER::FinishEvent(sCharacterEvent* node) {
  Events.Finish(*gGameWorld, node);
}

void cPLAYER::ExecuteEvents() {
  DrainEventsOutOfPlay();
  cGameWorld& world = *gGameWorld;
  for (sCharacterEvent* node = Events.Head(); node && !node->IsFree();) {
    sCharacterEvent* next = node->Next;
    const uint8_t kind = node->Kind;
    if (!RunsInPass(*node, Walk.DialogFree)) {
      node = next;
      continue;
    }
    // Move cards for a seat the game does not have are dropped; the pass ends.
    if (kind == kEventMoveCards && node->Seat >= world.RoomData.SeatCount) {
      FinishEvent(node);
      return;
    }
    if (PlayEventKind(*this, *node)) {
      node = next;
      continue;
    }
    // A finished node goes to the tail: the pass ends with it.
    FinishEvent(node);
    return;
  }
}

int cPLAYER::RunUrgentEvent() {
  if (!Due(Events.ActiveHead())) return 0;
  DrainEventsOutOfPlay();
  sCharacterEvent* head = Events.ActiveHead();
  if (!Due(head) || !IsUrgentKind(head->Kind, Block.ComputerFlag == 1)) return 0;
  const uint8_t kind = head->Kind;
  if (!PlayEventKind(*this, *head)) FinishEvent(head);
  return UrgentKindSkipsWalk(kind) ? 1 : 0;
}

void cPLAYER::DrainEventsOutOfPlay() {
  if (InGame) return;
  sCharacterEvent* head = Events.ActiveHead();
  if (!Due(head)) return;
  PlayDrainedKind(*this, *head);
  FinishEvent(head);
}

void cPLAYER::CutPendingEvents(int32_t step) {
  ResetComputerTurn(*this);
  const cGameWorld& world = *gGameWorld;
  sCharacterEvent* node = Events.Head();
  for (int touched = 0; touched < kCutReach && node && !node->IsFree(); ++touched) {
    sCharacterEvent* next = node->Next;
    if (node->IsSequenced() && StepReached(node->Step, step)) break;
    switch (node->Kind) {
      case localserver::kOrderLevelUp:
        Block.Level = node->X;
        AddLevelUpPoints(*this);
        FinishEvent(node);
        break;
      case localserver::kOrderOffer:
      case 23:
      case localserver::kOrderInsurancePrompt:
      case localserver::kOrderBankPrompt:
      case localserver::kOrderShopPrompt:
      case localserver::kOrderMagicHousePrompt:
      case localserver::kOrderLotteryPrompt:
      case localserver::kOrderJailPrompt:
      case localserver::kOrderHospitalPrompt:
        FinishEvent(node);
        break;
      case localserver::kOrderNoPayWealth:
      case localserver::kOrderBadLuck:
      case localserver::kOrderCannotBuy:
      case localserver::kOrderCannotBuild:
      case localserver::kOrderMismatch:
      case localserver::kOrderDemolitionTooLate:
      case localserver::kOrderOwnerCannotCollect:
      case localserver::kOrderSealedBuilding:
        if (node->Seat == world.LocalSeat) ShowEventNotice(*this, *node);
        FinishEvent(node);
        break;
      case localserver::kOrderStands:
        FinishEvent(node);
        if (!Walk.Walking) {
          Walk.WalkEndFlag = 0;
          Walk.PendingContinue = 0;
        }
        break;
      default:
        break;
    }
    node = next;
  }
}

}  // namespace client
