// The pending events of an NPC: nodes like a player's character events, stamped in arrival order.
#include <new>

#include "client/board/board_npc.h"
#include "client/core/game_world.h"
#include "client/players/player.h"

namespace client {

sCharacterEvent* cNPC::TakeNode(uint8_t kind) {
  sCharacterEvent* node = EventsHead;
  while (node && node->Kind != sCharacterEvent::kFree) node = node->Next;
  if (!node) {
    node = new (std::nothrow) sCharacterEvent;
    if (!node) return nullptr;
    node->Previous = EventsTail;
    (EventsTail ? EventsTail->Next : EventsHead) = node;
    EventsTail = node;
  }
  node->Kind = kind;
  node->Values = {};
  node->Stamp = gGameWorld->EventStamp;
  gGameWorld->AdvanceEventStamp();
  return node;
}

sCharacterEvent* cNPC::QueueEvent(uint8_t kind, int32_t argument1, int32_t argument2, int32_t argument3,
                                  int8_t seat, int8_t otherSeat) {
  sCharacterEvent* node = TakeNode(kind);
  if (node) node->Values = {argument1, argument2, argument3, seat, otherSeat, 0, 0, 0};
  return node;
}

sCharacterEvent* cNPC::QueueMove(uint8_t op, int8_t seat, int32_t argument, int16_t shortArgument) {
  sCharacterEvent* node = TakeNode(op);
  if (node) node->Values = {op, seat, argument, shortArgument, 0, 0, 0, 0};
  return node;
}

sCharacterEvent* cNPC::QueueSignal(int8_t seat, uint8_t kind) {
  sCharacterEvent* node = TakeNode(kind);
  if (node) node->Values[0] = seat;
  return node;
}

sCharacterEvent* cNPC::QueueKind77(int32_t argument1, int32_t argument2, int8_t seat) {
  sCharacterEvent* node = TakeNode(77);
  if (node) node->Values = {argument1, argument2, seat, 0, 0, 0, 0, 0};
  return node;
}

void cNPC::FinishEvent(sCharacterEvent* node) {
  if (!node) return;
  if (node != EventsTail) {
    (node->Previous ? node->Previous->Next : EventsHead) = node->Next;
    node->Next->Previous = node->Previous;
    node->Previous = EventsTail;
    node->Next = nullptr;
    EventsTail->Next = node;
    EventsTail = node;
  }
  const bool sequenced = node->Stamp != -1;
  node->Kind = sCharacterEvent::kFree;
  node->Values = {};
  node->Step = -1;
  node->Stamp = -1;
  if (sequenced) gGameWorld->AdvancePlayStep();
}

}  // namespace client
