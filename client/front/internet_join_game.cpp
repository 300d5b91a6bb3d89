// The Internet waiting room and its panels.
#include "client/front/internet_join_game.h"

#include <new>
#include <string>

#include "client/core/cd_player.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/text_input.h"
#include "client/front/game_settings_panels.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/lobby_screens.h"
#include "client/front/seat_choice_panels.h"
#include "client/net/room_sends.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "net/lobby_client.h"

namespace client {
namespace {

// The ping button's normal and hover picture; the frame after it is its pressed picture.
constexpr uint32_t kPingButtonFrame = 85;
// The row pictures that PingFrameOnRedraw chooses between; every row layer starts on the no-ping
// picture.
constexpr int32_t kNoPingFrame = 81, kFastFrame = 84, kMediumFrame = 83, kSlowFrame = 82;

// One instance and its task of each Internet room screen.
template <class Screen>
struct sSlot {
  const char* ClassName;
  Screen* Instance = nullptr;
  engine::cTASK* Task = nullptr;
};

sSlot<cInternetJoinGame> gRoom{"cInternetJoinGame"};
sSlot<cInternetJoinMessage> gMessages{"cInternetJoinMessage"};
sSlot<cInternetMapProperty> gProperty{"cInternetMapProperty"};
sSlot<cInternetMapInfo> gInfo{"cInternetMapInfo"};

// A second open returns the open screen, traced as a repeat, and runs neither prepare nor a new
// task. Without a task list nothing is allocated and nullptr is returned.
template <class Screen>
Screen* OpenSlot(sSlot<Screen>& slot, engine::TaskCallback create, engine::TaskCallback run,
                 engine::TaskCallback close, void (*prepare)(Screen*)) {
  if (slot.Instance) {
    TraceNew(slot.ClassName, true);
    return slot.Instance;
  }
  auto* screen = engine::gTaskListObj ? new (std::nothrow) Screen : nullptr;
  if (screen) {
    prepare(screen);
    // Instance is stored before NewTask because the create callback reads the screen through the
    // slot, and prepare has already set its owner by then.
    slot.Instance = screen;
    slot.Task = engine::gTaskListObj->NewTask(kScreenTaskFlags, create, run, close, nullptr, nullptr);
  }
  TraceNew(slot.ClassName, false);
  return screen;
}

// Only seat kinds 0 through 2 count as players and get a ping picture; any other kind has its ping
// forgotten in RedrawPing.
bool PlayerSeat(const sRoomSeat& seat) {
  return seat.Kind >= 0 && seat.Kind <= 2;
}

// Builds the shared room screen, then the ping button, then one hidden ping layer per seat row. A
// layer that fails to build leaves a null entry that ShowPings skips.
void Build(engine::cTASK* task) {
  cInternetJoinGame& room = *gRoom.Instance;
  room.Screen.Build(task, gInternetRoom);
  engine::cPICLINK* pictures = room.Screen.Pictures;
  if ((room.PingButton = task->NewLayer())) {
    room.PingButton->SetButton(kRoomPingId, ListFrame(pictures, kPingButtonFrame),
                               ListFrame(pictures, kPingButtonFrame),
                               ListFrame(pictures, kPingButtonFrame + 1));
  }
  // Rows stop at the room's seat count and at kRoomSeats, so a larger seat count from the server
  // cannot index past the row layers.
  for (int r = 0; r < gInternetRoom.SeatCount && r < kRoomSeats; ++r) {
    engine::cLAYER* layer = task->NewLayer();
    if (!layer) continue;
    layer->SetPicture(ListFrame(pictures, kNoPingFrame));
    layer->Y = kRoomRowSpacing * r;
    layer->Show(false);
    room.PingLayers[static_cast<size_t>(r)] = layer;
  }
}

void RoomRun(engine::cTASK* task) {
  cInternetJoinGame& room = *gRoom.Instance;
  // The server's order to leave is checked first, so it is obeyed even when the link or the room's
  // visibility changed in the same frame; ReturnToInternetLobby also closes the room state and
  // enters the chat room.
  if (gInternetRoom.Left) {
    ReturnToInternetLobby();
    return;
  }
  // The link went with a lost connection: the end screen tells it and opens the title.
  if (!g_pIClient) {
    cInternetJoinGame::Leave();
    gInternetRoom.Close();
    return;
  }
  // The game has started from the room: the room goes, the lobby link stays for the game.
  if (!gInternetRoom.IsOpen || gInternetRoom.Hidden) {
    cInternetJoinGame::Leave();
    return;
  }
  room.Screen.StepKickNotice(&gInternetRoom);
  sRoomCommandButtons buttons;
  // Without the map property panel the command buttons stay empty.
  if (gProperty.Instance)
    buttons = {gProperty.Instance->Panel.StartButton, gProperty.Instance->Panel.LeaveButton};
  room.Screen.ShowRunButtons(gInternetRoom, buttons);
  room.ShowPings(gInternetRoom);
  // The click sound plays only when the room screen handled the click.
  if ((task->Events & engine::kTaskClick) && room.Screen.Click(gInternetRoom, task->ClickId))
    PlaySound(kClickSound);
}

void PropertyRun(engine::cTASK* task) {
  cMapPropertyPanel& panel = gProperty.Instance->Panel;
  // Input is handed back every frame, before any click is looked at.
  panel.TakeInputBack(task, gInternetRoom);
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  // The two tab ids choose tab 0 or 1 and always sound, even when that tab is already shown and
  // SelectTab does nothing.
  if (id == kMapTabId || id == kMapTabId + 1) {
    gProperty.Instance->SelectTab(static_cast<int32_t>(id - kMapTabId));
  } else if (!panel.Click(task, &gInternetRoom, id)) {
    return;
  }
  PlaySound(kClickSound);
}

void Hide(engine::cTASK* task) {
  // A screen that never opened has a null task and is skipped.
  if (task) task->Flags |= engine::kTaskHidden;
}

}  // namespace

// For example, a ping of 250 gives 84 (fast), 450 gives 83 (medium), 600 gives 82 (slow, since the
// bound is strict), and -1 gives 81 (none).
int32_t PingFrameOnRedraw(int32_t ping) {
  return ping < 0 ? kNoPingFrame : ping < 300 ? kFastFrame : ping < 600 ? kMediumFrame : kSlowFrame;
}

void cInternetJoinGame::Enter(engine::cBANKREAD** owner, const char* mapName, const char* playerName,
                              const sInternetSeatGrant& grant) {
  // Track 20 with the expansion world, else 15.
  PlayCdTrack(gGameWorld && gGameWorld->Expansion ? 20 : 15);
  cInternetJoinGame* room = New(owner, mapName, playerName, grant);
  // The message list takes the room's picture list as its owner, or null when the room did not
  // open.
  cInternetJoinMessage::New(room ? &room->Screen.Pictures : nullptr);
  cInternetMapProperty::New(owner);
}

cInternetJoinGame* cInternetJoinGame::New(engine::cBANKREAD** owner, const char* mapName,
                                          const char* playerName, const sInternetSeatGrant& grant) {
  if (gRoom.Instance) {
    TraceNew(gRoom.ClassName, true);
    return gRoom.Instance;
  }
  // An open room returns before anything here, so its setup and link requests are not sent twice.
  gTransportMode = kTransportLobby;
  // The room state opens before the screen because Build reads gInternetRoom.SeatCount to lay out
  // the rows.
  OpenNetworkRoom(&gInternetRoom, mapName, grant.SeatCount, grant.OwnSeat, grant.Host);
  // prepare is a plain function pointer, so the captureless lambda reads the owner through this
  // static; it is overwritten on each call.
  static engine::cBANKREAD** pending = nullptr;
  pending = owner;
  cInternetJoinGame* room = OpenSlot<cInternetJoinGame>(
      gRoom, &Build, &RoomRun, [](engine::cTASK*) { delete gRoom.Instance; },
      [](cInternetJoinGame* r) { r->Screen.Owner = pending; });
  // The rows stand (the create callback ran inside the registration) before the setup is sent.
  SendNetworkRoomSetup(gInternetRoom, playerName, grant.Kind, grant.Team, grant.Character, grant.Colour);
  RequestSeatLinkInfo();
  return room;
}

cInternetJoinGame::~cInternetJoinGame() {
  Screen.Free();
  // Clearing the slot lets a later New open the room again.
  gRoom.Instance = nullptr;
  gRoom.Task = nullptr;
}

void cInternetJoinGame::Delete() {
  DeleteScreen(gRoom.ClassName, gRoom.Task);
}

void cInternetJoinGame::Leave() {
  // All four tasks are hidden before anything is deleted.
  for (engine::cTASK* task : {gRoom.Task, gMessages.Task, gProperty.Task, gInfo.Task}) Hide(task);
  CloseChoicePanel();
  CloseGameSettingsPanels();
  CloseGameInfoPanel();
  if (gMessages.Instance) cInternetJoinMessage::Delete();
  // The map information panel was given the property panel's picture list as its owner, so it is
  // deleted before the property panel.
  if (gInfo.Instance) cInternetMapInfo::Delete();
  if (gProperty.Instance) cInternetMapProperty::Delete();
  // The room goes last, after the panels that took its pictures. Each delete checks its slot, so
  // Leave may run when some screens are already gone.
  if (gRoom.Instance) Delete();
}

cInternetJoinGame* cInternetJoinGame::Current() {
  return gRoom.Instance;
}

void cInternetJoinGame::RedrawPing(cWaitingRoom* room, int r) {
  // Rows outside 0 to kRoomSeats-1 are ignored.
  if (r < 0 || r >= kRoomSeats) return;
  sRoomSeat& seat = room->Seats[static_cast<size_t>(r)];
  if (PlayerSeat(seat)) {
    // For example, a player seat with a ping of 450 gets frame 83 and is shown.
    seat.PingFrame = PingFrameOnRedraw(seat.Ping);
    seat.PingShown = true;
  } else {
    seat.Ping = -1;
    seat.PingShown = false;
  }
}

void cInternetJoinGame::ShowPings(const cWaitingRoom& room) {
  for (size_t r = 0; r < PingLayers.size(); ++r) {
    engine::cLAYER* layer = PingLayers[r];
    if (!layer) continue;
    const sRoomSeat& seat = room.Seats[r];
    // The seat's stored frame is used rather than recomputed, so a frame set when a measure
    // arrived stays as it was left.
    if (seat.PingShown) layer->SetPicture(ListFrame(Screen.Pictures, static_cast<uint32_t>(seat.PingFrame)));
    layer->Y = kRoomRowSpacing * static_cast<int32_t>(r);
    layer->Show(seat.PingShown);
  }
}

cInternetJoinMessage* cInternetJoinMessage::New(engine::cPICLINK** owner) {
  static engine::cPICLINK** pending = nullptr;
  pending = owner;
  return OpenSlot<cInternetJoinMessage>(
      gMessages, [](engine::cTASK* task) { gMessages.Instance->List.Build(task, gInternetRoom); },
      [](engine::cTASK* task) { gMessages.Instance->List.Run(task, gInternetRoom); },
      [](engine::cTASK*) { delete gMessages.Instance; },
      [](cInternetJoinMessage* m) { m->List.Owner = pending; });
}

cInternetJoinMessage::~cInternetJoinMessage() {
  // The list goes a pass after the room was left: a chat room entered since keeps its typed line.
  if (!CurrentLobbySource()) gInputLine.Active = 0;
  gMessages.Instance = nullptr;
  gMessages.Task = nullptr;
}

void cInternetJoinMessage::Delete() {
  DeleteScreen(gMessages.ClassName, gMessages.Task);
}

cInternetMapProperty* cInternetMapProperty::New(engine::cBANKREAD** owner) {
  static engine::cBANKREAD** pending = nullptr;
  pending = owner;
  return OpenSlot<cInternetMapProperty>(
      gProperty,
      [](engine::cTASK* task) {
        gProperty.Instance->Panel.Build(task, gInternetRoom);
        // The panel starts on tab 0; SelectTab opens the map information panel when the panel's
        // tab was not already 0.
        gProperty.Instance->SelectTab(0);
      },
      &PropertyRun, [](engine::cTASK*) { delete gProperty.Instance; },
      [](cInternetMapProperty* p) { p->Panel.Owner = pending; });
}

cInternetMapProperty::~cInternetMapProperty() {
  // The map information panel may still hold this list's address as its owner.
  FreePictureList(&Panel.Pictures);
  gProperty.Instance = nullptr;
  gProperty.Task = nullptr;
}

void cInternetMapProperty::Delete() {
  DeleteScreen(gProperty.ClassName, gProperty.Task);
}

void cInternetMapProperty::SelectTab(int32_t tab) {
  // The same tab again or any tab outside 0 and 1 changes nothing.
  if (tab == Panel.Tab || tab < 0 || tab > 1) return;
  Panel.Tab = tab;
  if (tab == 0) {
    cInternetMapInfo::New(&Panel.Pictures);
    CloseGameInfoPanel();
  } else {
    cGameInfo::New();
    if (gInfo.Instance) cInternetMapInfo::Delete();
  }
  engine::cLAYER* chosen = Panel.TabLayers[tab];
  engine::cLAYER* other = Panel.TabLayers[1 - tab];
  // The chosen tab's layer is placed beside the other only when both layers exist.
  if (chosen && other) chosen->PlaceBeside(other, 1);
}

cInternetMapInfo* cInternetMapInfo::New(engine::cPICLINK** owner) {
  static engine::cPICLINK** pending = nullptr;
  pending = owner;
  return OpenSlot<cInternetMapInfo>(
      gInfo, [](engine::cTASK* task) { gInfo.Instance->Panel.Build(task, gInternetRoom); },
      [](engine::cTASK*) { gInfo.Instance->Panel.Run(); }, [](engine::cTASK*) { delete gInfo.Instance; },
      [](cInternetMapInfo* i) { i->Panel.Owner = pending; });
}

cInternetMapInfo::~cInternetMapInfo() {
  Panel.Free();
  gInfo.Instance = nullptr;
  gInfo.Task = nullptr;
}

void cInternetMapInfo::Delete() {
  DeleteScreen(gInfo.ClassName, gInfo.Task);
}

void UpdateInternetSeatRow(int seat) {
  // Updates are ignored unless the Internet room is open and the lobby transport is current, so
  // another room's seat changes do not reach this screen.
  if (!gRoom.Instance || gTransportMode != kTransportLobby) return;
  gRoom.Instance->Screen.UpdateSeatRow(gInternetRoom, seat);
  gRoom.Instance->RedrawPing(&gInternetRoom, seat);
}

void AddInternetRoomLine(int, const char*) {
  // The seat and text are not used: the list reads its new line from gInternetRoom.
  if (gMessages.Instance && gTransportMode == kTransportLobby)
    gMessages.Instance->List.LineAdded(gInternetRoom);
}

void ReturnToInternetLobby() {
  cInternetJoinGame::Leave();
  gInternetRoom.Close();
  cInternetChatRoom::Enter();
  // The lobby client leaves the game only after the local screens and room are closed; with no
  // link the chat room is still entered.
  if (g_pIClient) g_pIClient->LeaveGame();
}

void ResetInternetJoinGame() {
  // Only the pointers are cleared; no screen or task is deleted.
  gRoom.Instance = nullptr;
  gRoom.Task = nullptr;
  gMessages.Instance = nullptr;
  gMessages.Task = nullptr;
  gProperty.Instance = nullptr;
  gProperty.Task = nullptr;
  gInfo.Instance = nullptr;
  gInfo.Task = nullptr;
}

}  // namespace client
