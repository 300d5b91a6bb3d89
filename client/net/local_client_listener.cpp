// The link to the local game server library.
#include "client/net/local_client_listener.h"

#include <new>

#include "client/core/record_trace.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/net/local_server_exports.h"
#include "client/net/receive_entries.h"
#include "client/world/game_world.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

cLocalClientListener* gLocalClientListener = nullptr;

// Makes one link at most; a second call only logs. The global is set before the server is created
// and before its heartbeat task exists.
void cLocalClientListener::New() {
  if (gLocalClientListener) {
    ShellLog("new cLocalClientListener but this class already exist!");
    return;
  }
  ShellLog("new cLocalClientListener class !");
  auto* link = new (std::nothrow) cLocalClientListener();
  // On a failed allocation nothing changes, not even the transport mode.
  if (!link) return;
  gTransportMode = kTransportLocal;
  gLocalClientListener = link;
  TraceServerCall("create");
  Create_Local_Server(&OnLocalServerMessage);
  // Without a task list no heartbeat task is made, and HeartBeatTimer is never called.
  if (engine::gTaskListObj) {
    link->HeartBeatTask =
        engine::gTaskListObj->NewTask(0, nullptr, &HeartBeatTimer, nullptr, nullptr, nullptr);
  }
}

// The task is not freed here: clearing Run stops its callbacks, and the flag lets the task list
// remove it. Clearing the global lets a later New make a fresh link.
cLocalClientListener::~cLocalClientListener() {
  if (HeartBeatTask) {
    HeartBeatTask->Run = nullptr;
    HeartBeatTask->Flags |= engine::kTaskDeleteWhenDone;
  }
  gLocalClientListener = nullptr;
}

void cLocalClientListener::Delete() {
  if (!gLocalClientListener) {
    ShellLog("delete cLocalClientListener but this class isn't exist!");
    return;
  }
  delete gLocalClientListener;
  ShellLog("delete cLocalClientListener class !");
}

void cLocalClientListener::SetHeartBeat(int enable, int32_t interval) {
  cLocalClientListener* link = gLocalClientListener;
  if (!link) return;
  if (!enable) {
    link->Enabled = 0;
    return;
  }
  link->Interval = interval;
  // With Count 0, the first beat is due as soon as the clock passes this moment.
  link->ScheduleStart = gGameWorld ? gGameWorld->Now() : 0;
  link->Count = 0;
  link->Enabled = 1;
}

void cLocalClientListener::HeartBeatTimer(engine::cTASK*) {
  cLocalClientListener* link = gLocalClientListener;
  if (!link || !link->Enabled || !gGameWorld) return;
  const uint32_t now = gGameWorld->Now();
  // For example, a start of 1000, an interval of 500 and a count of 2 give 2000. A beat fires only
  // once now exceeds it, and the count then moves the next beat to 2500; a lagging schedule
  // catches up one beat per frame.
  const uint32_t due =
      link->ScheduleStart + static_cast<uint32_t>(link->Interval) * static_cast<uint32_t>(link->Count);
  if (now > due) {
    TraceServerCall("beat");
    link->LastBeat = now;
    Call_HeartBeat();
    // The heartbeat's records may have ended the link.
    if (gLocalClientListener == link) ++link->Count;
  }
}

// Each record is traced as received, then routed as a local-transport record.
void OnLocalServerMessage(uint32_t kind, const void* record) {
  TraceRecord(false, kind, record);
  ReceiveRecord(kTransportLocal, kind, record);
}

}  // namespace client
