// The local waiting room's message list.
#include "client/front/local_join_message.h"

#include "client/core/shell_state.h"
#include "client/core/text_input.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// Keeps the local waiting room's message list in a screen slot: its task's create callback builds
// the list over gLocalRoom, and its run callback runs it each frame. New opens the slot and stores
// the owner the room passed in, a pointer to its picture list. AddLocalRoomLine passes a new room
// line on to the open list. The destructor zeroes the shared input line's Active field.
constexpr const char* kClassName = "cLocalJoinMessage";

cScreenSlot<cLocalJoinMessage> gLocalJoinMessage{kClassName};

void MessageCreate(engine::cTASK* task) {
  gLocalJoinMessage.Current()->List.Build(task, gLocalRoom);
}

void MessageRun(engine::cTASK* task) {
  gLocalJoinMessage.Current()->List.Run(task, gLocalRoom);
}

}  // namespace

cLocalJoinMessage::~cLocalJoinMessage() {
  // The list's end also resets the shared gInputLine, so that state does not outlive the list.
  gInputLine.Active = 0;
}

cLocalJoinMessage* cLocalJoinMessage::New(engine::cPICLINK** owner) {
  return gLocalJoinMessage.Open(kScreenTaskFlags, &MessageCreate, &MessageRun,
                                [owner](cLocalJoinMessage& list) { list.List.Owner = owner; });
}

void cLocalJoinMessage::Delete() {
  gLocalJoinMessage.Delete();
}

cLocalJoinMessage* cLocalJoinMessage::Current() {
  return gLocalJoinMessage.Current();
}

engine::cTASK* cLocalJoinMessage::Task() {
  return gLocalJoinMessage.Task();
}

// The seat and text go unused because the list reads the line from gLocalRoom; nothing happens
// when no list is open or another transport is running.
void AddLocalRoomLine(int, const char*) {
  if (gLocalJoinMessage.Current() && gTransportMode == kTransportLocal)
    gLocalJoinMessage.Current()->List.LineAdded(gLocalRoom);
}

}  // namespace client
