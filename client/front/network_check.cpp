// The network check.
#include "client/front/network_check.h"

#include <arpa/inet.h>

#include "client/core/startup_banks.h"
#include "client/front/front_texts.h"
#include "client/front/multi_player.h"
#include "client/front/title_screen.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "net/host_id.h"

namespace client {
namespace {

constexpr const char* kClassName = "cNetworkCheck";

cScreenSlot<cNetworkCheck> gNetworkCheck{kClassName};

// When a test has set the seams, they answer. Otherwise the host-id library does.
void CheckRun(engine::cTASK* task) {
  const bool available = gTcpIpAvailable ? gTcpIpAvailable() : IsTCP_IPAvailable();
  const uint32_t address = gHostAddress ? gHostAddress() : GetHostID();
  if (available && address != htonl(INADDR_LOOPBACK)) {
    cZandorTitle::Delete();
    // The title closes, and the multiplayer menu opens on the login bank.
    cMultiPlayer::New(&gLoginBank);
  } else {
    ShowMessageBox(gShareBank, FrontText(eFrontText::kNoNetwork), 0);
  }
  // The check ends in the same call: its task is deleted, and with it the object freed and the slot emptied.
  task->TaskList->DeleteTask(task);
}

}  // namespace

// Null means the host-id library answers.
bool (*gTcpIpAvailable)() = nullptr;
uint32_t (*gHostAddress)() = nullptr;

cNetworkCheck* cNetworkCheck::New() {
  // There is no create callback. The run callback does all the work in its first frame.
  return gNetworkCheck.Open(kPopupTaskFlags, nullptr, &CheckRun);
}

cNetworkCheck* cNetworkCheck::Current() {
  return gNetworkCheck.Current();
}

engine::cTASK* cNetworkCheck::Task() {
  return gNetworkCheck.Task();
}

// The slot is reset before the seams are emptied, so any later check uses the library.
void ResetNetworkCheck() {
  gNetworkCheck.Reset();
  gTcpIpAvailable = nullptr;
  gHostAddress = nullptr;
}

}  // namespace client
