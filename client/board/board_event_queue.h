// The board-event queue: moves ordered for the board itself, each a node stamped in the server's order,
// kept by the world from the game's start to its reset.
#pragma once

#include "client/world/character_events.h"

namespace localserver {
struct sBoardOrder8;
}

namespace client {

class cBoardEventQueue {
 public:
  // The move into the first free node, or a node appended: its op as kind and kind copy, its seat, value and
  // cell word; stamped with the world's event stamp, which advances. Null when no node could be made (the
  // stamp then stays).
  sCharacterEvent* QueueMove(const localserver::sBoardOrder8& move);
  // Every node unlinked and freed.
  void Clear();

  sCharacterEvent* Head() const { return events_.Head(); }
  sCharacterEvent* Tail() const { return events_.Tail(); }

 private:
  cEventList events_;
};

}  // namespace client
