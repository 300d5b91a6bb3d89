// The LAN game link.
#include "client/net/lan_client_listener.h"

#include <arpa/inet.h>

#include <new>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/wait_settings.h"
#include "client/net/lan_lobby.h"
#include "client/net/lan_texts.h"
#include "client/net/receive_entries.h"
#include "client/net/transports.h"
#include "client/players/player_hooks.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/world/end_screen_modes.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

cLanClientListener* gLanListener = nullptr;

// The link's per-frame task. It does nothing while Processing is 0 or without a listener or
// network object. Otherwise it delivers pending events with the listener's wait time, then asks
// the server watch whether to probe a quiet server or give it up.
void LinkRun(engine::cTASK*) {
  cLanClientListener* listener = gLanListener;
  if (!g_pYarvo || !listener || !listener->Processing) return;
  g_pYarvo->ProcessEvents(&listener->WaitTime);
  // The events may have ended the link.
  if (listener != gLanListener) return;
  switch (listener->Watch.Step()) {
    case cServerWatch::eStep::kProbe:
      ShellLog("LAN server probed");
      SendServerProbe();
      break;
    case cServerWatch::eStep::kGone:
      ShellLog("LAN server silent for %u ms: taken for gone", ServerWaitMs());
      // Whatever it says later is not heard.
      listener->Processing = 0;
      // A server taken for gone opens the same disconnected end screen as a broken connection.
      listener->OnDisconnected(0);
      break;
    case cServerWatch::eStep::kNothing:
      break;
  }
}

// The listener is made before the network object, since Connect needs it. If either cannot be
// made, both are freed and 0 comes back. A Connect call that fails at once only clears
// ConnectionGood and still returns 1; the single ProcessEvents pass then delivers the first events
// right away.
int Connect(const sockaddr_in& address) {
  gLanListener = new (std::nothrow) cLanClientListener;
  g_pYarvo = gLanListener ? CreateTraxel() : nullptr;
  if (!g_pYarvo) {
    delete gLanListener;
    gLanListener = nullptr;
    return 0;
  }
  if (g_pYarvo->Connect(&address, gLanListener) != 0) gLanListener->ConnectionGood = 0;
  g_pYarvo->ProcessEvents(nullptr);
  DebugTrace("Call CreateZandorLanClient() !");
  return 1;
}

}  // namespace

// The task has only a run callback. Without a task list no task is made, and LinkRun never pumps
// this link.
cLanClientListener::cLanClientListener() {
  if (engine::gTaskListObj) {
    Task = engine::gTaskListObj->NewTask(0, nullptr, &LinkRun, nullptr, nullptr, nullptr);
    if (Task) Task->NewLayer();
  }
}

cLanClientListener::~cLanClientListener() {
  CloseScreenTask(Task);
  Task = nullptr;
}

// Every packet counts as hearing from the server, even one without a usable record. Only records
// of a positive kind go to ReceiveRecord, tagged as LAN. The result is always true.
bool cLanClientListener::OnPacket(uint32_t, uint32_t buffer) {
  int kind = 0;
  void* record = nullptr;
  Watch.Heard();
  if (TraxelGetBuffer(buffer, &kind, &record) && kind > 0)
    ReceiveRecord(kTransportLan, static_cast<uint32_t>(kind), record);
  return true;
}

void cLanClientListener::OnConnectFailed(int32_t) {
  ShowMessageBox(gShareBank, LanText(eLanText::kConnectFailed), 0);
  // ConnectionGood at 0 is how callers see that the connection failed.
  ConnectionGood = 0;
}

void cLanClientListener::OnDisconnected(uint32_t) {
  if (gPlayerHooks.OpenEndScreen) gPlayerHooks.OpenEndScreen(kEndScreenDisconnected, -1);
}

cLanClientListener* LanListener() {
  return gLanListener;
}

int CreateZandorLanClient(const char* address, int port) {
  if (g_pYarvo) {
    DebugTrace("Call CreateZandorLanClient() but g_pYarvo isn't exist!");
    return 0;
  }
  sockaddr_in record{};
  record.sin_family = AF_INET;
  if (!address || inet_pton(AF_INET, address, &record.sin_addr) != 1) record.sin_addr.s_addr = INADDR_NONE;
  record.sin_port = htons(static_cast<uint16_t>(port));
  return Connect(record);
}

int CreateZandorLanClient(const sockaddr_in& address) {
  if (g_pYarvo) {
    DebugTrace("Call CreateZandorLanClient() !");
    return 0;
  }
  return Connect(address);
}

void DestroyZandorLanClient() {
  if (!g_pYarvo) {
    DebugTrace("Call DestroyZandorLanClient() but g_pYarvo already exist!");
    return;
  }
  DestroyTraxel(g_pYarvo);
  g_pYarvo = nullptr;
  delete gLanListener;
  gLanListener = nullptr;
  DebugTrace("Call DestroyZandorLanClient() !");
}

// It acts on the current LAN lobby's client. Without a lobby there is only a trace, and a lobby
// without a client changes nothing.
void ShowZandorLanClient(bool show) {
  cLanLobby* lobby = cLanLobby::Current();
  if (!lobby) {
    DebugTrace("Call ShowZandorLanClient() but cLanLobby isn't exist!");
    return;
  }
  if (lobby->Client) {
    if (show) {
      lobby->Client->Start();
      lobby->Client->RefreshGames();
      lobby->Client->RefreshPlayers();
    } else {
      lobby->Client->Stop();
    }
  }
  DebugTrace("Call ShowZandorLanClient() !");
}

void ResetLanLink() {
  // Clearing Task first means the listener's destructor hands CloseScreenTask a null task, so the
  // task itself stays with the task list.
  if (gLanListener) gLanListener->Task = nullptr;  // left to the task list
  if (g_pYarvo) DestroyZandorLanClient();
  // After DestroyZandorLanClient this is already null. It only frees a listener that outlived its
  // network object.
  delete gLanListener;
  gLanListener = nullptr;
}

}  // namespace client
