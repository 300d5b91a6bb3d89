// A character's event list: the node an order becomes, the pool of nodes a list recycles, and the step
// comparison that keeps the replay in the server's order.
#pragma once

#include <cstdint>

namespace client {

class cGameWorld;

// The kind of the game event the program queues itself for a market change; the game events of other kinds
// carry the transaction codes (localserver/protocol/transaction_codes.h).
constexpr uint8_t kMarketEventKind = 110;

// One node of a character's event list; kind 255 (-1) is a free node.
struct sCharacterEvent {
  static constexpr uint8_t kFree = 255;
  static constexpr uint8_t kLastKind = 115;

  int32_t Ready = 0;   // unsequenced: 1 once the play step reached the arrival stamp
  int32_t Stamp = -1;  // arrival stamp of an unsequenced node, else -1
  int32_t Step = -1;   // play step the node runs at; -1 for unsequenced and free nodes
  uint8_t Kind = kFree;
  int32_t A = 0;
  int32_t B = 0;
  int32_t C = 0;
  int32_t D = 0;
  uint8_t Seat = 0;
  uint8_t Other = 0;
  uint8_t KindCopy = 0;
  uint8_t Extra = 0;
  int32_t E = 0;
  int16_t X = 0;
  int16_t Y = 0;
  uint8_t F1 = 0;
  uint8_t F2 = 0;
  uint8_t F3 = 0;
  uint8_t F4 = 0;
  sCharacterEvent* Previous = nullptr;
  sCharacterEvent* Next = nullptr;

  bool IsFree() const { return Kind == kFree; }
  bool IsSequenced() const { return Step != -1; }
  // The values a to f4 as a recycled node has them.
  void ClearValues();
};

// The halves of a node value that carries two 16-bit values (a level and a cell counter, a cell x and y).
constexpr int32_t HighHalf(int32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) >> 16);
}
constexpr int32_t LowHalf(int32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFFu);
}

// True when the counter has reached the stamp on the wrapping 0..0xFFFE scale.
constexpr bool StepReached(int32_t counter, int32_t stamp) {
  const int32_t difference = counter - stamp;
  if (difference < 0x8000 && difference > -0x8000) return counter >= stamp;
  return counter - stamp <= 0;
}

// Active nodes first, free nodes at the tail; nodes live until the list goes.
class cEventList {
 public:
  cEventList() = default;
  ~cEventList();
  cEventList(const cEventList&) = delete;
  cEventList& operator=(const cEventList&) = delete;

  // Frees every node.
  void Clear();
  // One free node more at the tail (null when out of memory), or a node unlinked and freed.
  sCharacterEvent* AddNode();
  void RemoveNode(sCharacterEvent* node);
  // The first free node, else a new one, with its values cleared, the kind given and no step or stamp. Null
  // when out of memory.
  sCharacterEvent* Take(uint8_t kind);
  // The node goes to the tail as a free node; no counter moves.
  void Release(sCharacterEvent* node);
  // Appends an order: the first free node, else a new one. A sequenced node takes the world's event stamp
  // as its step and the stamp advances; an unsequenced one keeps step -1 and records the stamp. Null when
  // out of memory.
  sCharacterEvent* Append(cGameWorld& world, uint8_t kind, bool sequenced);
  // The node goes to the tail as a free node; a sequenced node's finish advances the play step.
  void Finish(cGameWorld& world, sCharacterEvent* node);
  // The head when it is active, else null.
  sCharacterEvent* ActiveHead() const { return head_ && !head_->IsFree() ? head_ : nullptr; }

  sCharacterEvent* Head() const { return head_; }
  sCharacterEvent* Tail() const { return tail_; }

 private:
  void Unlink(sCharacterEvent* node);
  void LinkAtTail(sCharacterEvent* node);

  sCharacterEvent* head_ = nullptr;
  sCharacterEvent* tail_ = nullptr;
};

}  // namespace client
