// The local waiting room's message list.
#include "client/front/local_join_message.h"

#include <new>

#include "client/core/shell_state.h"
#include "client/core/text_input.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

constexpr const char* kClassName = "cLocalJoinMessage";

cLocalJoinMessage* gLocalJoinMessage = nullptr;
engine::cTASK* gLocalJoinMessageTask = nullptr;

void MessageCreate(engine::cTASK* task) {
  gLocalJoinMessage->List.Build(task, gLocalRoom);
}

void MessageRun(engine::cTASK* task) {
  gLocalJoinMessage->List.Run(task, gLocalRoom);
}

void MessageClose(engine::cTASK*) {
  delete gLocalJoinMessage;
}

}  // namespace

cLocalJoinMessage::~cLocalJoinMessage() {
  gInputLine.Active = 0;
  gLocalJoinMessage = nullptr;
  gLocalJoinMessageTask = nullptr;
}

cLocalJoinMessage* cLocalJoinMessage::New(engine::cPICLINK** owner) {
  if (gLocalJoinMessage) {
    TraceNew(kClassName, true);
    return gLocalJoinMessage;
  }
  auto* list = engine::gTaskListObj ? new (std::nothrow) cLocalJoinMessage : nullptr;
  if (list) {
    list->List.Owner = owner;
    gLocalJoinMessage = list;
    gLocalJoinMessageTask = engine::gTaskListObj->NewTask(kScreenTaskFlags, &MessageCreate, &MessageRun,
                                                          &MessageClose, nullptr, nullptr);
  }
  TraceNew(kClassName, false);
  return list;
}

void cLocalJoinMessage::Delete() {
  DeleteScreen(kClassName, gLocalJoinMessageTask);
}

cLocalJoinMessage* cLocalJoinMessage::Current() {
  return gLocalJoinMessage;
}

engine::cTASK* cLocalJoinMessage::Task() {
  return gLocalJoinMessageTask;
}

void AddLocalRoomLine(int, const char*) {
  if (gLocalJoinMessage && gTransportMode == kTransportLocal) gLocalJoinMessage->List.LineAdded(gLocalRoom);
}

}  // namespace client
