// The LAN waiting room and its panels.
#include "client/front/lan_join_game.h"

#include <new>
#include <string>

#include "client/core/cd_player.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/text_input.h"
#include "client/front/game_settings_panels.h"
#include "client/front/lan_lobby_screens.h"
#include "client/front/seat_choice_panels.h"
#include "client/net/lan_client_listener.h"
#include "client/net/lan_lobby.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// One instance and its task of each LAN room screen.
template <class Screen>
struct sSlot {
  // Instance and Task are set together when the screen opens, and each screen's destructor clears
  // both together. ClassName is the name used for tracing and deleting.
  const char* ClassName;
  Screen* Instance = nullptr;
  engine::cTASK* Task = nullptr;
};

// One slot per screen, so each screen has at most one instance at a time.
sSlot<cLanJoinGame> gRoom{"cLanJoinGame"};
sSlot<cLanJoinMessage> gMessages{"cLanJoinMessage"};
sSlot<cLanMapProperty> gProperty{"cLanMapProperty"};
sSlot<cLanMapInfo> gInfo{"cLanMapInfo"};

// If the screen is open, this returns it and traces a reuse. Otherwise, when a task list exists,
// it allocates the screen without throwing and runs prepare before NewTask. So prepare's fields
// are set when the create callback runs inside the registration. If the allocation fails or there
// is no task list, it returns null and records nothing.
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
    slot.Instance = screen;
    slot.Task = engine::gTaskListObj->NewTask(kScreenTaskFlags, create, run, close, nullptr, nullptr);
  }
  TraceNew(slot.ClassName, false);
  return screen;
}

// The game has started from the room: the room goes, and so does the lobby for the game's length.
void LeaveForTheGame() {
  cLanJoinGame::Leave();
  cLanLobby::Delete();
}

// The checks run in order. A room the player left returns to the lobby. A missing link ends the
// room and the lobby. A closed or hidden room means the game has begun. Only an open, visible room
// with a link goes on to the kick notice, the buttons and the clicks.
void RoomRun(engine::cTASK* task) {
  cRoomScreen& screen = gRoom.Instance->Screen;
  if (gLanRoom.Left) {
    ReturnToLanLobby();
    return;
  }
  // The link went with a lost connection: the end screen tells it and opens the title.
  if (!g_pYarvo) {
    cLanJoinGame::Leave();
    gLanRoom.Close();
    cLanLobby::Delete();
    return;
  }
  if (!gLanRoom.IsOpen || gLanRoom.Hidden) {
    LeaveForTheGame();
    return;
  }
  screen.StepKickNotice(&gLanRoom);
  // When the property panel is not open, the buttons are passed default-constructed.
  sRoomCommandButtons buttons;
  if (gProperty.Instance)
    buttons = {gProperty.Instance->Panel.StartButton, gProperty.Instance->Panel.LeaveButton};
  screen.ShowRunButtons(gLanRoom, buttons);
  // The click sound plays only when the room handled the click.
  if ((task->Events & engine::kTaskClick) && screen.Click(gLanRoom, task->ClickId)) PlaySound(kClickSound);
}

// Typed input is taken back every frame before clicks are looked at. The ids kMapTabId and
// kMapTabId+1 choose tab 0 or 1 and always sound. Any other id sounds only if the panel handled
// it.
void PropertyRun(engine::cTASK* task) {
  cMapPropertyPanel& panel = gProperty.Instance->Panel;
  panel.TakeInputBack(task, gLanRoom);
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  if (id == kMapTabId || id == kMapTabId + 1) {
    gProperty.Instance->SelectTab(static_cast<int32_t>(id - kMapTabId));
  } else if (!panel.Click(task, &gLanRoom, id)) {
    return;
  }
  PlaySound(kClickSound);
}

// Slots that are not open have a null task and are skipped.
void Hide(engine::cTASK* task) {
  if (task) task->Flags |= engine::kTaskHidden;
}

}  // namespace

// Track 20 plays for an expansion world, otherwise 15. The message list gets the room's picture
// list, or null if the room failed to open; the property panel opens either way.
void cLanJoinGame::Enter(engine::cBANKREAD** owner, const char* mapName, const char* playerName,
                         const sLanSeatGrant& grant) {
  PlayCdTrack(gGameWorld && gGameWorld->Expansion ? 20 : 15);
  cLanJoinGame* room = New(owner, mapName, playerName, grant);
  cLanJoinMessage::New(room ? &room->Screen.Pictures : nullptr);
  cLanMapProperty::New(owner);
}

cLanJoinGame* cLanJoinGame::New(engine::cBANKREAD** owner, const char* mapName, const char* playerName,
                                const sLanSeatGrant& grant) {
  if (gRoom.Instance) {
    TraceNew(gRoom.ClassName, true);
    return gRoom.Instance;
  }
  // gLanRoom opens before the screen because the create callback builds over it.
  OpenNetworkRoom(&gLanRoom, mapName, grant.SeatCount, grant.OwnSeat, grant.Host);
  // The prepare lambda becomes a plain function pointer, so it cannot capture; this static carries
  // owner to it and is rewritten on every call. Each panel's New below uses the same pattern.
  static engine::cBANKREAD** pending = nullptr;
  pending = owner;
  cLanJoinGame* room = OpenSlot<cLanJoinGame>(
      gRoom, [](engine::cTASK* task) { gRoom.Instance->Screen.Build(task, gLanRoom); }, &RoomRun,
      [](engine::cTASK*) { delete gRoom.Instance; }, [](cLanJoinGame* r) { r->Screen.Owner = pending; });
  // The rows stand (the create callback ran inside the registration) before the setup is sent.
  SendNetworkRoomSetup(gLanRoom, playerName, grant.Kind, grant.Team, grant.Character, grant.Colour);
  return room;
}

// Runs from the close callback's delete. Clearing the slot lets a later New open a fresh room.
cLanJoinGame::~cLanJoinGame() {
  Screen.Free();
  gRoom.Instance = nullptr;
  gRoom.Task = nullptr;
}

// The instance itself is deleted by the close callback registered in New.
void cLanJoinGame::Delete() {
  DeleteScreen(gRoom.ClassName, gRoom.Task);
}

void cLanJoinGame::Leave() {
  // All four tasks are hidden before any is deleted; Hide skips the null ones. The shared panels
  // close next, then the screens go: messages, map information, property, and the room last.
  for (engine::cTASK* task : {gRoom.Task, gMessages.Task, gProperty.Task, gInfo.Task}) Hide(task);
  CloseChoicePanel();
  CloseGameSettingsPanels();
  CloseGameInfoPanel();
  if (gMessages.Instance) cLanJoinMessage::Delete();
  if (gInfo.Instance) cLanMapInfo::Delete();
  if (gProperty.Instance) cLanMapProperty::Delete();
  if (gRoom.Instance) Delete();
}

cLanJoinGame* cLanJoinGame::Current() {
  return gRoom.Instance;
}

engine::cTASK* cLanJoinGame::Task() {
  return gRoom.Task;
}

cLanJoinMessage* cLanJoinMessage::New(engine::cPICLINK** owner) {
  static engine::cPICLINK** pending = nullptr;
  pending = owner;
  return OpenSlot<cLanJoinMessage>(
      gMessages, [](engine::cTASK* task) { gMessages.Instance->List.Build(task, gLanRoom); },
      [](engine::cTASK* task) { gMessages.Instance->List.Run(task, gLanRoom); },
      [](engine::cTASK*) { delete gMessages.Instance; }, [](cLanJoinMessage* m) { m->List.Owner = pending; });
}

cLanJoinMessage::~cLanJoinMessage() {
  // Closing the message list always turns the typed line off.
  gInputLine.Active = 0;
  gMessages.Instance = nullptr;
  gMessages.Task = nullptr;
}

void cLanJoinMessage::Delete() {
  DeleteScreen(gMessages.ClassName, gMessages.Task);
}

engine::cTASK* cLanJoinMessage::Task() {
  return gMessages.Task;
}

cLanMapProperty* cLanMapProperty::New(engine::cBANKREAD** owner) {
  static engine::cBANKREAD** pending = nullptr;
  pending = owner;
  return OpenSlot<cLanMapProperty>(
      gProperty,
      [](engine::cTASK* task) {
        gProperty.Instance->Panel.Build(task, gLanRoom);
        gProperty.Instance->SelectTab(0);
      },
      &PropertyRun, [](engine::cTASK*) { delete gProperty.Instance; },
      [](cLanMapProperty* p) { p->Panel.Owner = pending; });
}

cLanMapProperty::~cLanMapProperty() {
  // The map information panel was opened over this picture list. Leave deletes it before this
  // panel.
  FreePictureList(&Panel.Pictures);
  gProperty.Instance = nullptr;
  gProperty.Task = nullptr;
}

void cLanMapProperty::Delete() {
  DeleteScreen(gProperty.ClassName, gProperty.Task);
}

engine::cTASK* cLanMapProperty::Task() {
  return gProperty.Task;
}

// Ignores the tab already shown and any value outside 0-1. A click on kMapTabId+1 gives tab 1: the
// game information panel opens and an open map information panel is deleted. Tab 0 does the
// reverse. The create callback calls SelectTab(0).
void cLanMapProperty::SelectTab(int32_t tab) {
  if (tab == Panel.Tab || tab < 0 || tab > 1) return;
  Panel.Tab = tab;
  if (tab == 0) {
    cLanMapInfo::New(&Panel.Pictures);
    CloseGameInfoPanel();
  } else {
    cGameInfo::New();
    if (gInfo.Instance) cLanMapInfo::Delete();
  }
  engine::cLAYER* chosen = Panel.TabLayers[tab];
  engine::cLAYER* other = Panel.TabLayers[1 - tab];
  // The chosen tab's layer is placed beside the other only when both exist.
  if (chosen && other) chosen->PlaceBeside(other, 1);
}

cLanMapInfo* cLanMapInfo::New(engine::cPICLINK** owner) {
  static engine::cPICLINK** pending = nullptr;
  pending = owner;
  return OpenSlot<cLanMapInfo>(
      gInfo, [](engine::cTASK* task) { gInfo.Instance->Panel.Build(task, gLanRoom); },
      [](engine::cTASK*) { gInfo.Instance->Panel.Run(); }, [](engine::cTASK*) { delete gInfo.Instance; },
      [](cLanMapInfo* i) { i->Panel.Owner = pending; });
}

cLanMapInfo::~cLanMapInfo() {
  Panel.Free();
  gInfo.Instance = nullptr;
  gInfo.Task = nullptr;
}

void cLanMapInfo::Delete() {
  DeleteScreen(gInfo.ClassName, gInfo.Task);
}

engine::cTASK* cLanMapInfo::Task() {
  return gInfo.Task;
}

// Does nothing unless the room is open and LAN is the transport in use.
void UpdateLanSeatRow(int seat) {
  if (gRoom.Instance && gTransportMode == kTransportLan) gRoom.Instance->Screen.UpdateSeatRow(gLanRoom, seat);
}

// The seat and text are not used; the list is given only the room's state.
void AddLanRoomLine(int, const char*) {
  if (gMessages.Instance && gTransportMode == kTransportLan) gMessages.Instance->List.LineAdded(gLanRoom);
}

// RoomRun calls this once the room's Left flag is set. The game is withdrawn only when the lobby
// and its client exist.
void ReturnToLanLobby() {
  cLanJoinGame::Leave();
  gLanRoom.Close();
  DestroyZandorLanClient();
  ShowZandorLanClient(true);
  if (cLanLobby* lobby = cLanLobby::Current(); lobby && lobby->Client) lobby->Client->WithdrawGame();
  cLanChatRoom::Enter();
}

}  // namespace client
