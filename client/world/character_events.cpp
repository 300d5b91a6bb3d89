// The character event list: appending orders to recycled nodes and finishing them.
#include "client/world/character_events.h"

#include <new>

#include "client/world/game_world.h"

namespace client {

// Zeroes only the payload; the links, kind, step, stamp and Ready are left to the caller.
void sCharacterEvent::ClearValues() {
  A = B = C = D = E = 0;
  Seat = Other = KindCopy = Extra = 0;
  X = Y = 0;
  F1 = F2 = F3 = F4 = 0;
}

cEventList::~cEventList() {
  Clear();
}

// Deletes free and active nodes alike, one head at a time, until head_ is null.
void cEventList::Clear() {
  while (head_) RemoveNode(head_);
}

// A node at an end moves head_ or tail_ instead of a neighbour's link; the nulled links let
// LinkAtTail reuse the node.
void cEventList::Unlink(sCharacterEvent* node) {
  if (node->Previous) {
    node->Previous->Next = node->Next;
  } else {
    head_ = node->Next;
  }
  if (node->Next) {
    node->Next->Previous = node->Previous;
  } else {
    tail_ = node->Previous;
  }
  node->Previous = node->Next = nullptr;
}

void cEventList::LinkAtTail(sCharacterEvent* node) {
  node->Previous = tail_;
  node->Next = nullptr;
  if (tail_) {
    tail_->Next = node;
  } else {
    head_ = node;
  }
  tail_ = node;
}

sCharacterEvent* cEventList::AddNode() {
  auto* node = new (std::nothrow) sCharacterEvent;
  if (node) LinkAtTail(node);
  return node;
}

void cEventList::RemoveNode(sCharacterEvent* node) {
  Unlink(node);
  delete node;
}

// Release keeps free nodes behind active ones, so the first free node found ends the run of active
// nodes.
sCharacterEvent* cEventList::Take(uint8_t kind) {
  sCharacterEvent* node = head_;
  while (node && !node->IsFree()) node = node->Next;
  if (!node) node = AddNode();
  if (!node) return nullptr;
  node->ClearValues();
  node->Kind = kind;
  node->Ready = 0;
  node->Step = -1;
  node->Stamp = -1;
  return node;
}

void cEventList::Release(sCharacterEvent* node) {
  // Unlinking before relinking lets a node already at the tail stay there.
  Unlink(node);
  LinkAtTail(node);
  node->Kind = sCharacterEvent::kFree;
  node->Step = -1;
  node->Stamp = -1;
  node->Ready = 0;
  node->ClearValues();
}

sCharacterEvent* cEventList::Append(cGameWorld& world, uint8_t kind, bool sequenced) {
  sCharacterEvent* node = Take(kind);
  if (!node) return nullptr;
  // With EventStamp 7, a sequenced node runs at step 7 and the stamp becomes 8; an unsequenced one
  // only records 7.
  if (sequenced) {
    node->Step = world.EventStamp;
    world.AdvanceEventStamp();
  } else {
    node->Stamp = world.EventStamp;
  }
  return node;
}

void cEventList::Finish(cGameWorld& world, sCharacterEvent* node) {
  // Read first, because Release resets Step to -1.
  const bool sequenced = node->IsSequenced();
  Release(node);
  if (sequenced) world.AdvancePlayStep();
}

}  // namespace client
