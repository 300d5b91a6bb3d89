// The local waiting room's screen.
#include "client/front/local_join_game.h"

#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/front/game_settings_panels.h"
#include "client/front/local_join_message.h"
#include "client/front/local_map_property.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

constexpr const char* kClassName = "cLocalJoinGame";

cScreenSlot<cLocalJoinGame> gLocalJoinGame{kClassName};

void RoomCreate(engine::cTASK* task) {
  gLocalJoinGame.Current()->Screen.Build(task, gLocalRoom);
}

// The local room has no leave flag or kick notices: the server's close reaches it directly.
void RoomRun(engine::cTASK* task) {
  cRoomScreen& screen = gLocalJoinGame.Current()->Screen;
  sRoomCommandButtons buttons;
  if (cLocalMapProperty* panel = cLocalMapProperty::Current())
    buttons = {panel->Panel.StartButton, panel->Panel.LeaveButton};
  screen.ShowRunButtons(gLocalRoom, buttons);
  if ((task->Events & engine::kTaskClick) && screen.Click(gLocalRoom, task->ClickId)) PlaySound(kClickSound);
}

void Hide(engine::cTASK* task) {
  if (task) task->Flags |= engine::kTaskHidden;
}

}  // namespace

cLocalJoinGame::~cLocalJoinGame() {
  Screen.Free();
}

cLocalJoinGame* cLocalJoinGame::New(engine::cBANKREAD** owner) {
  // The create callback runs inside the registration: the rows stand before the room's setup is sent.
  return gLocalJoinGame.Open(kScreenTaskFlags, &RoomCreate, &RoomRun,
                             [owner](cLocalJoinGame& room) { room.Screen.Owner = owner; });
}

void cLocalJoinGame::Delete() {
  gLocalJoinGame.Delete();
}

void cLocalJoinGame::Leave() {
  // Nothing of the room shows in the frame its tasks still live (the game's start follows at once).
  for (engine::cTASK* task :
       {gLocalJoinGame.Task(), cLocalJoinMessage::Task(), cLocalMapProperty::Task(), cLocalMapInfo::Task()}) {
    Hide(task);
  }
  CloseGameSettingsPanels();
  CloseGameInfoPanel();
  cLocalMapInfo::Delete();
  cLocalMapProperty::Delete();
  cLocalJoinMessage::Delete();
  Delete();
}

cLocalJoinGame* cLocalJoinGame::Current() {
  return gLocalJoinGame.Current();
}

engine::cTASK* cLocalJoinGame::Task() {
  return gLocalJoinGame.Task();
}

void OpenLocalRoomScreens(void* owner, bool hidden) {
  auto** bank = static_cast<engine::cBANKREAD**>(owner);
  cLocalJoinGame* room = cLocalJoinGame::New(bank);
  cLocalJoinMessage::New(room ? &room->Screen.Pictures : nullptr);
  cLocalMapProperty::New(bank);
  if (!hidden) return;
  // A mission's room is never drawn.
  for (engine::cTASK* task : {cLocalJoinGame::Task(), cLocalJoinMessage::Task(), cLocalMapProperty::Task(),
                              cLocalMapInfo::Task()}) {
    Hide(task);
  }
}

void UpdateLocalSeatRow(int seat) {
  if (gLocalJoinGame.Current() && gTransportMode == kTransportLocal)
    gLocalJoinGame.Current()->Screen.UpdateSeatRow(gLocalRoom, seat);
}

}  // namespace client
