// The pending events of an NPC: nodes of a character event list, sequenced in arrival order.
#include "client/board/board_npc.h"
#include "client/world/game_world.h"

namespace client {

// Appends a node of the given kind to the NPC's event list and fills its three arguments and both
// seats; returns null when the list gives no node, so every caller has to check before using the
// result.
sCharacterEvent* cNPC::QueueEvent(uint8_t kind, int32_t argument1, int32_t argument2, int32_t argument3,
                                  int8_t seat, int8_t otherSeat) {
  sCharacterEvent* node = Events.Append(*gGameWorld, kind, true);
  if (!node) return nullptr;
  node->A = argument1;
  node->B = argument2;
  node->C = argument3;
  node->Seat = static_cast<uint8_t>(seat);
  node->Other = static_cast<uint8_t>(otherSeat);
  return node;
}

// Unlike QueueEvent, the op is also kept in KindCopy and the short argument goes to X rather than
// B or C.
sCharacterEvent* cNPC::QueueMove(uint8_t op, int8_t seat, int32_t argument, int16_t shortArgument) {
  sCharacterEvent* node = Events.Append(*gGameWorld, op, true);
  if (!node) return nullptr;
  node->KindCopy = op;
  node->Seat = static_cast<uint8_t>(seat);
  node->A = argument;
  node->X = shortArgument;
  return node;
}

sCharacterEvent* cNPC::QueueSignal(int8_t seat, uint8_t kind) {
  sCharacterEvent* node = Events.Append(*gGameWorld, kind, true);
  if (node) node->Seat = static_cast<uint8_t>(seat);
  return node;
}

// Kind 77 is the one-cell walk order that PlayGodActorEvent plays: C carries the end time to
// convert and D the packed position word.
sCharacterEvent* cNPC::QueueKind77(int32_t argument1, int32_t argument2, int8_t seat) {
  sCharacterEvent* node = Events.Append(*gGameWorld, 77, true);
  if (!node) return nullptr;
  node->C = argument1;
  node->D = argument2;
  node->Seat = static_cast<uint8_t>(seat);
  return node;
}

// A null node is ignored; a real one goes back to the list through the world.
void cNPC::FinishEvent(sCharacterEvent* node) {
  if (node) Events.Finish(*gGameWorld, node);
}

}  // namespace client
