// The game-start task and what its close builds.
#include "client/play/game_start_task.h"

#include <algorithm>
#include <memory>

#include "client/board/board_event_queue.h"
#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/net/game_action_sends.h"
#include "client/net/internet_client_listener.h"
#include "client/net/lan_client_listener.h"
#include "client/net/local_client_listener.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/play/board_task.h"
#include "client/play/play_ui_hooks.h"
#include "client/world/game_world.h"
#include "engine/display/display.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/world/news_database.h"

namespace client {

namespace {

// The task's state: 0 at first; on the local server -2 then -1; on a network 1 while the echo is awaited;
// -1 once it ended normally.
int32_t gStartState = 0;

struct sResolution {
  uint32_t Width, Height;
};
constexpr sResolution kResolutions[] = {{640, 480}, {800, 600}, {1024, 768}};

// Ending through here is the only way gStartState becomes -1, so only a normal end lets StartClose
// build the board. Clearing Run stops further runs, and the flag has the task list delete the
// task.
void EndTask(engine::cTASK* task) {
  gStartState = -1;
  task->Run = nullptr;
  task->Flags |= engine::kTaskDeleteWhenDone;
}

// The resolution option is clamped to 0-2 and picks both the screen size and the start picture's
// entry, so option 5 gives 1024x768. Without the base picture bank the layer is still made, with a
// null picture.
void StartCreate(engine::cTASK* task) {
  gStartState = 0;
  const int resolution = std::clamp(gGameOptions.Resolution, 0, 2);
  engine::SetScreenSize(kResolutions[resolution].Width, kResolutions[resolution].Height);
  void* picture = gBasePicBank ? task->GetPicture(gBasePicBank, kStartPictureEntry, resolution) : nullptr;
  if (engine::cLAYER* layer = task->NewLayer()) layer->SetPicture(picture);
  TakeStartHold();
}

// On a network, the first run sends the clock-sync block and moves the state from 0 to 1. Later
// runs only wait until the echoed Clock is non-zero; OpenGameStartTask cleared it so an old value
// cannot end the wait. On the local server the first run sets -2 and the second run ends the task,
// so no sync is sent.
void StartRun(engine::cTASK* task) {
  cGameWorld& world = *gGameWorld;
  if (gStartState >= 1) {
    if (world.Messages.ClockSync.Clock != 0) EndTask(task);
    return;
  }
  if (gTransportMode == kTransportLocal) {
    if (gStartState == 0) {
      gStartState = -2;
    } else {
      EndTask(task);
    }
    return;
  }
  localserver::sClockSync& sync = world.Messages.ClockSync;
  // The world clock is cut to 32 bits and the local seat to 8 bits to fit the block's fields.
  sync.SenderValue = static_cast<int32_t>(world.Now());
  sync.SyncCode = static_cast<uint8_t>(world.LocalSeat);
  SendWorldBlock(localserver::sClockSync::kKind);
  ++gStartState;
}

// The task that delivers the transport's records.
engine::cTASK* ConnectionTask() {
  // A null return (listener not made, or an unknown transport mode) just leaves the task order
  // unchanged in StartClose.
  switch (gTransportMode) {
    case kTransportLocal:
      return gLocalClientListener ? gLocalClientListener->HeartBeatTask : nullptr;
    case kTransportLan:
      return LanListener() ? LanListener()->Task : nullptr;
    case kTransportLobby:
      return gInternetListener ? gInternetListener->PumpTask : nullptr;
    default:
      return nullptr;
  }
}

// The global is cleared before the state test, so it never points at a closing task, even when the
// task closed without ending normally. The build below then runs only after EndTask.
void StartClose(engine::cTASK*) {
  gGameStartTask = nullptr;
  if (gStartState != -1) return;
  cGameWorld& world = *gGameWorld;
  LoadNewsDatabase();
  // Each game start gets a fresh board-event queue, replacing any queue left from an earlier game.
  world.BoardEvents = std::make_unique<cBoardEventQueue>();
  RegisterBoardTask();
  engine::cTASK* hud = gPlayUiHooks.OpenHud ? gPlayUiHooks.OpenHud() : nullptr;
  engine::cTASKLIST& list = *engine::gTaskListObj;
  // Each frame the connection's records come in before any screen runs.
  if (engine::cTASK* connection = ConnectionTask()) connection->PlaceBeside(list.FrontTask, 1);
  // Directly behind the board: each frame the board's run comes before the message queue's.
  if (hud && gBoardTask) hud->PlaceBeside(gBoardTask, 0);
  // The price index and the level 9 and level 10 prices and fines start at these values every
  // game. AuctionStartPrice uses Level9Price and Level10Price as the building value of those lots.
  world.PriceIndex = 1;
  world.Level9Price = world.Level9Fine = 500;
  world.Level10Price = 1000;
  world.Level10Fine = 10;
}

}  // namespace

// Zeroing ClockSync also zeroes Clock, which StartRun's network wait depends on.
void OpenGameStartTask() {
  if (!gGameWorld || !engine::gTaskListObj) return;
  gGameWorld->Messages.ClockSync = {};
  gGameStartTask = engine::gTaskListObj->NewTask(0, &StartCreate, &StartRun, &StartClose, nullptr, nullptr);
}

void EnterGameStart() {
  OpenGameStartTask();
}

// Both tables are emptied before the read, so companies and news from an earlier scenario never
// remain alongside the new ones.
bool LoadNewsDatabase() {
  cGameWorld& world = *gGameWorld;
  world.Companies.clear();
  world.News.clear();
  return localserver::ReadNewsFile(world.Scenario.NewsDatabase, &world.Companies, &world.News);
}

}  // namespace client
