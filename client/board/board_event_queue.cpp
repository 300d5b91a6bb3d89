// The board-event queue.
#include "client/board/board_event_queue.h"

#include "client/world/game_world.h"
#include "localserver/protocol/game_records.h"

namespace client {

sCharacterEvent* cBoardEventQueue::QueueMove(const localserver::sBoardOrder8& move) {
  // On a null node the move is dropped. Otherwise the op goes into KindCopy, the target into Seat,
  // the value into A and the cell word into X.
  sCharacterEvent* node = events_.Append(*gGameWorld, move.Code, true);
  if (!node) return nullptr;
  node->KindCopy = move.Code;
  node->Seat = move.Target;
  node->A = move.Value;
  node->X = move.Cell;
  return node;
}

void cBoardEventQueue::Clear() {
  events_.Clear();
}

}  // namespace client
