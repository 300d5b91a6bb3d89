// The network check.
#include "client/front/network_check.h"

#include <arpa/inet.h>

#include <new>

#include "client/core/startup_banks.h"
#include "client/front/front_texts.h"
#include "client/front/multi_player.h"
#include "client/front/title_screen.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "net/host_id.h"

namespace client {
namespace {

constexpr const char* kClassName = "cNetworkCheck";

cNetworkCheck* gNetworkCheck = nullptr;
engine::cTASK* gNetworkCheckTask = nullptr;

void CheckRun(engine::cTASK* task) {
  const bool available = gTcpIpAvailable ? gTcpIpAvailable() : IsTCP_IPAvailable();
  const uint32_t address = gHostAddress ? gHostAddress() : GetHostID();
  if (available && address != htonl(INADDR_LOOPBACK)) {
    cZandorTitle::Delete();
    cMultiPlayer::New(&gLoginBank);
  } else {
    ShowMessageBox(gShareBank, FrontText(eFrontText::kNoNetwork), 0);
  }
  // The check ends in the same call: its task is deleted, the object freed and the pointers cleared.
  task->TaskList->DeleteTask(task);
  delete gNetworkCheck;
}

}  // namespace

bool (*gTcpIpAvailable)() = nullptr;
uint32_t (*gHostAddress)() = nullptr;

cNetworkCheck::~cNetworkCheck() {
  gNetworkCheck = nullptr;
  gNetworkCheckTask = nullptr;
}

cNetworkCheck* cNetworkCheck::New() {
  if (gNetworkCheck) {
    TraceNew(kClassName, true);
    return gNetworkCheck;
  }
  auto* check = engine::gTaskListObj ? new (std::nothrow) cNetworkCheck : nullptr;
  if (check) {
    gNetworkCheck = check;
    gNetworkCheckTask =
        engine::gTaskListObj->NewTask(kPopupTaskFlags, nullptr, &CheckRun, nullptr, nullptr, nullptr);
  }
  TraceNew(kClassName, false);
  return check;
}

cNetworkCheck* cNetworkCheck::Current() {
  return gNetworkCheck;
}

engine::cTASK* cNetworkCheck::Task() {
  return gNetworkCheckTask;
}

void ResetNetworkCheck() {
  delete gNetworkCheck;
  gTcpIpAvailable = nullptr;
  gHostAddress = nullptr;
}

}  // namespace client
