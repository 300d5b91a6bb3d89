// The client message queue.
#include "client/net/message_queue.h"

#include <cstring>

#include "client/net/game_actions.h"
#include "client/world/game_world.h"

namespace client {
namespace {

using namespace localserver;

template <typename T>
T RecordOf(const sQueuedMessage& entry) {
  T record;
  std::memcpy(&record, entry.Record, sizeof record);
  return record;
}

void RunEntry(const sQueuedMessage& entry) {
  // The kind is the record's length, so each record type is picked by its size.
  switch (entry.Length) {
    case sPlayerStat::kKind:
      OnPlayerStat(RecordOf<sPlayerStat>(entry));
      break;
    case sGameAction::kKind:
      OnGameAction(RecordOf<sGameAction>(entry));
      break;
    case sRelayMessage::kKind:
      OnRelayChat(RecordOf<sRelayMessage>(entry));
      break;
    default:
      break;  // other lengths are dropped unrun
  }
}

}  // namespace

std::deque<sQueuedMessage> gMessageQueue;

bool QueueServerMessage(int32_t stamp, int32_t length, const void* record, int keepStamp) {
  // The record is copied, so the caller's buffer may go once this returns.
  if (length <= 0 || length > kQueuedRecordMax || !record) return false;
  sQueuedMessage entry{};
  entry.Stamp = stamp;
  entry.Length = length;
  std::memcpy(entry.Record, record, static_cast<size_t>(length));
  gMessageQueue.push_back(entry);
  // The stamp moves only after the entry is stored; without a world it does not move.
  if (!keepStamp && gGameWorld) gGameWorld->AdvanceEventStamp();
  return true;
}

void RunMessageQueue() {
  if (gMessageQueue.empty() || !gGameWorld) return;
  // Only the head is looked at: a head whose stamp is not the play step holds back every entry
  // behind it.
  if (gMessageQueue.front().Stamp != gGameWorld->PlayStep) return;
  // The handler may queue more or clear the queue: run a copy, taken off first.
  const sQueuedMessage head = gMessageQueue.front();
  gMessageQueue.pop_front();
  RunEntry(head);
  // The world is checked again after the handler has run.
  if (gGameWorld) gGameWorld->AdvancePlayStep();
}

void ClearMessageQueue() {
  gMessageQueue.clear();
}

}  // namespace client
