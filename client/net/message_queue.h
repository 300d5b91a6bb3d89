// The client message queue: server events (statistics, game actions, relayed chat) wait here until the play
// step reaches the event stamp they were given.
#pragma once

#include <cstdint>
#include <deque>

namespace client {

constexpr int kQueuedRecordMax = 200;

struct sQueuedMessage {
  int32_t Stamp;
  int32_t Length;  // the record's kind
  uint8_t Record[kQueuedRecordMax];
};

extern std::deque<sQueuedMessage> gMessageQueue;

// Appends a record of length bytes (false, nothing kept, for a length outside 1..200); unless keepStamp is
// set, the world's event stamp then moves on.
bool QueueServerMessage(int32_t stamp, int32_t length, const void* record, int keepStamp);
// Once per frame: runs the head when its stamp equals the play step (at most one entry), then moves the
// play step on. An entry of a kind the queue does not run is dropped, and the step still moves.
void RunMessageQueue();
void ClearMessageQueue();

}  // namespace client
