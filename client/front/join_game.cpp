// The waiting room of a networked game and its panels.
#include "client/front/join_game.h"

#include <string>

#include "client/core/cd_player.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/game_settings_panels.h"
#include "client/front/map_property_panels.h"
#include "client/front/room_message_list.h"
#include "client/front/seat_choice_panels.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/room/seat_states.h"

namespace client {
namespace {

// Ping button frames are 85 and 86. Seat ping pictures are 81 for no ping, then 84, 83 and 82 from
// fast to slow.
constexpr uint32_t kPingButtonFrame = 85;
constexpr int32_t kNoPingFrame = 81, kFastFrame = 84, kMediumFrame = 83, kSlowFrame = 82;

struct sJoinMessage {
  cRoomMessageList List;
  ~sJoinMessage();
};

struct sJoinMapProperty {
  void SelectTab(int32_t tab);
  cMapPropertyPanel Panel;
  ~sJoinMapProperty() { FreePictureList(&Panel.Pictures); }
};

struct sJoinMapInfo {
  cMapInfoPanel Panel;
  ~sJoinMapInfo() { Panel.Free(); }
};

// The source of the room last opened, and the room's screens.
struct sJoin {
  // Only one room screen exists at a time. Its source supplies the room, the link state and the
  // behaviours chosen below.
  cJoinSource* Source = nullptr;
  // Default class names, replaced by NameScreens from the source's set name when a room opens.
  cScreenSlot<cJoinGame> Room{"cLanJoinGame"};
  cScreenSlot<sJoinMessage> Messages{"cLanJoinMessage"};
  cScreenSlot<sJoinMapProperty> Property{"cLanMapProperty"};
  cScreenSlot<sJoinMapInfo> Info{"cLanMapInfo"};
};
sJoin gJoin;

// Needs gJoin.Source to be set, which New does before any of the room's screens open.
cWaitingRoom& Room() {
  return gJoin.Source->Room();
}

// A set name of Lan gives cLanJoinGame, cLanJoinMessage, cLanMapProperty and cLanMapInfo.
void NameScreens(const cJoinSource& source) {
  const std::string c = std::string("c") + source.SetName();
  gJoin.Room.SetClassName(c + "JoinGame");
  gJoin.Messages.SetClassName(c + "JoinMessage");
  gJoin.Property.SetClassName(c + "MapProperty");
  gJoin.Info.SetClassName(c + "MapInfo");
}

sJoinMessage::~sJoinMessage() {
  // The input line is turned off when the message list goes, unless the source keeps the typed
  // line. With no source, it is turned off every time.
  if (!gJoin.Source || !gJoin.Source->KeepsTypedLine()) gInputLine.Active = 0;
}

bool PlayerSeat(const sRoomSeat& seat) {
  return localserver::IsPersonSeat(seat.Kind);
}

// Builds the shared room screen. Then, only for sources that show pings, it adds the ping button
// and one hidden ping picture per seat, up to the smaller of SeatCount and kRoomSeats; ShowPings
// shows each picture once its seat has a ping.
void RoomCreate(engine::cTASK* task) {
  cJoinGame& screen = *gJoin.Room.Current();
  cWaitingRoom& room = Room();
  screen.Screen.Build(task, room);
  if (!gJoin.Source->ShowsPings()) return;
  engine::cPICLINK* pictures = screen.Screen.Pictures;
  if ((screen.PingButton = task->NewLayer())) {
    screen.PingButton->SetButton(kRoomPingId, ListFrame(pictures, kPingButtonFrame),
                                 ListFrame(pictures, kPingButtonFrame),
                                 ListFrame(pictures, kPingButtonFrame + 1));
  }
  for (int r = 0; r < room.SeatCount && r < kRoomSeats; ++r) {
    engine::cLAYER* layer = task->NewLayer();
    if (!layer) continue;
    layer->SetPicture(ListFrame(pictures, kNoPingFrame));
    layer->Y = kRoomRowSpacing * r;
    layer->Show(false);
    screen.PingLayers[static_cast<size_t>(r)] = layer;
  }
}

void RoomRun(engine::cTASK* task) {
  cJoinGame& screen = *gJoin.Room.Current();
  cJoinSource& source = *gJoin.Source;
  cWaitingRoom& room = source.Room();
  // The player's LEAVE that the server leaves unanswered (a server that stopped answering) leaves all the
  // same.
  if (!room.Left && room.LeaveWait.Overdue()) {
    ShellLog("room left without the server's answer");
    room.Left = true;
  }
  if (room.Left) {
    // The message is read before the room closes and shown after BackToLobby, so it appears over
    // the lobby.
    const char* told = room.LeftMessage;
    cJoinGame::Leave();
    room.Close();
    source.BackToLobby();
    if (told) ShowMessageBox(gShareBank, told, 0);
    return;
  }
  // The link went with a lost connection: the end screen tells it and opens the title.
  if (!source.LinkUp()) {
    cJoinGame::Leave();
    room.Close();
    source.RoomEnded();
    return;
  }
  // The game has started from the room: the room goes.
  if (!room.IsOpen || room.Hidden) {
    // Here the room is left but not closed, unlike the two cases above.
    cJoinGame::Leave();
    source.RoomEnded();
    return;
  }
  screen.Screen.StepKickNotice(&room);
  sRoomCommandButtons buttons;
  // Without the property panel, the buttons stay default-constructed.
  if (sJoinMapProperty* property = gJoin.Property.Current())
    buttons = {property->Panel.StartButton, property->Panel.LeaveButton};
  screen.Screen.ShowRunButtons(room, buttons);
  if (source.ShowsPings()) screen.ShowPings(room);
  // The click sound plays only when the room screen handled the click.
  if ((task->Events & engine::kTaskClick) && screen.Screen.Click(room, task->ClickId)) PlaySound(kClickSound);
}

void MessagesCreate(engine::cTASK* task) {
  gJoin.Messages.Current()->List.Build(task, Room());
}

void MessagesRun(engine::cTASK* task) {
  gJoin.Messages.Current()->List.Run(task, Room());
}

void PropertyCreate(engine::cTASK* task) {
  sJoinMapProperty& property = *gJoin.Property.Current();
  property.Panel.Build(task, Room());
  property.SelectTab(0);
}

void PropertyRun(engine::cTASK* task) {
  sJoinMapProperty& property = *gJoin.Property.Current();
  cMapPropertyPanel& panel = property.Panel;
  // Runs every frame before the click test, so typed input reaches the panel even when nothing is
  // clicked.
  panel.TakeInputBack(task, Room());
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  // The two tab buttons switch tabs. Any other click goes to the panel, and only a handled click
  // sounds.
  if (id == kMapTabId || id == kMapTabId + 1) {
    property.SelectTab(static_cast<int32_t>(id - kMapTabId));
  } else if (!panel.Click(task, &Room(), id)) {
    return;
  }
  PlaySound(kClickSound);
}

void InfoCreate(engine::cTASK* task) {
  gJoin.Info.Current()->Panel.Build(task, Room());
}

void InfoRun(engine::cTASK*) {
  gJoin.Info.Current()->Panel.Run();
}

void OpenMessages(engine::cPICLINK** owner) {
  gJoin.Messages.Open(kScreenTaskFlags, &MessagesCreate, &MessagesRun,
                      [owner](sJoinMessage& messages) { messages.List.Owner = owner; });
}

void OpenProperty(engine::cBANKREAD** owner) {
  gJoin.Property.Open(kScreenTaskFlags, &PropertyCreate, &PropertyRun,
                      [owner](sJoinMapProperty& property) { property.Panel.Owner = owner; });
}

void OpenInfo(engine::cPICLINK** owner) {
  gJoin.Info.Open(kScreenTaskFlags, &InfoCreate, &InfoRun,
                  [owner](sJoinMapInfo& info) { info.Panel.Owner = owner; });
}

void sJoinMapProperty::SelectTab(int32_t tab) {
  // Re-selecting the current tab, or asking for a tab other than 0 or 1, does nothing.
  if (tab == Panel.Tab || tab < 0 || tab > 1) return;
  Panel.Tab = tab;
  // Tab 0 opens the map info panel and closes the game info panel; tab 1 does the reverse.
  if (tab == 0) {
    OpenInfo(&Panel.Pictures);
    CloseGameInfoPanel();
  } else {
    cGameInfo::New();
    if (gJoin.Info.Current()) gJoin.Info.Delete();
  }
  engine::cLAYER* chosen = Panel.TabLayers[tab];
  engine::cLAYER* other = Panel.TabLayers[1 - tab];
  if (chosen && other) chosen->PlaceBeside(other, 1);
}

void Hide(engine::cTASK* task) {
  if (task) task->Flags |= engine::kTaskHidden;
}

// The open room's source while its transport is the one in use, else null.
cJoinSource* SourceInUse() {
  // While another transport is in use, notifications leave this room's screens alone.
  return gJoin.Source && gTransportMode == gJoin.Source->TransportMode() ? gJoin.Source : nullptr;
}

}  // namespace

// -1 gives 81, 250 gives 84, 450 gives 83, and 600 or more gives 82.
int32_t PingFrameOnRedraw(int32_t ping) {
  return ping < 0 ? kNoPingFrame : ping < 300 ? kFastFrame : ping < 600 ? kMediumFrame : kSlowFrame;
}

void cJoinGame::Enter(cJoinSource& source, engine::cBANKREAD** owner, const char* mapName,
                      const char* playerName, const sSeatGrant& grant) {
  // Track 20 with the expansion, otherwise 15.
  PlayCdTrack(gGameWorld && gGameWorld->Expansion ? 20 : 15);
  cJoinGame* room = New(source, owner, mapName, playerName, grant);
  // The message list uses the room's picture pointer, which is null when no room opened.
  OpenMessages(room ? &room->Screen.Pictures : nullptr);
  OpenProperty(owner);
}

cJoinGame* cJoinGame::New(cJoinSource& source, engine::cBANKREAD** owner, const char* mapName,
                          const char* playerName, const sSeatGrant& grant) {
  // A second New while a room is open logs the class name and returns the open room unchanged,
  // without touching the source.
  if (cJoinGame* open = gJoin.Room.Current()) {
    TraceNew(gJoin.Room.ClassName(), true);
    return open;
  }
  gJoin.Source = &source;
  // Names are set before any slot opens, so each screen registers under the source's names.
  NameScreens(source);
  source.Opening();
  cWaitingRoom& room = source.Room();
  // The room is opened from the grant's seat count, own seat and host before the screen opens,
  // because RoomCreate reads it.
  OpenNetworkRoom(&room, mapName, grant.SeatCount, grant.OwnSeat, grant.Host);
  cJoinGame* screen = gJoin.Room.Open(kScreenTaskFlags, &RoomCreate, &RoomRun,
                                      [owner](cJoinGame& opened) { opened.Screen.Owner = owner; });
  // The rows stand (the create callback ran inside the registration) before the setup is sent.
  SendNetworkRoomSetup(room, playerName, grant.Kind, grant.Team, grant.Character, grant.Colour);
  source.SetupSent();
  return screen;
}

cJoinGame::~cJoinGame() {
  Screen.Free();
}

void cJoinGame::Delete() {
  gJoin.Room.Delete();
}

void cJoinGame::Leave() {
  // All four tasks are hidden first. Then the panels are closed and each screen that is still open
  // is deleted, the room last.
  for (engine::cTASK* task :
       {gJoin.Room.Task(), gJoin.Messages.Task(), gJoin.Property.Task(), gJoin.Info.Task()})
    Hide(task);
  CloseChoicePanel();
  CloseGameSettingsPanels();
  CloseGameInfoPanel();
  if (gJoin.Messages.Current()) gJoin.Messages.Delete();
  if (gJoin.Info.Current()) gJoin.Info.Delete();
  if (gJoin.Property.Current()) gJoin.Property.Delete();
  if (gJoin.Room.Current()) Delete();
}

cJoinGame* cJoinGame::Current() {
  return gJoin.Room.Current();
}

void cJoinGame::RedrawPing(cWaitingRoom* room, int r) {
  // Seats out of range are ignored. A person's seat gets the frame for its ping and is marked
  // shown; any other seat has its ping reset to -1 and is hidden. The layer itself changes in
  // ShowPings on the next run.
  if (r < 0 || r >= kRoomSeats) return;
  sRoomSeat& seat = room->Seats[static_cast<size_t>(r)];
  if (PlayerSeat(seat)) {
    seat.PingFrame = PingFrameOnRedraw(seat.Ping);
    seat.PingShown = true;
  } else {
    seat.Ping = -1;
    seat.PingShown = false;
  }
}

void cJoinGame::ShowPings(const cWaitingRoom& room) {
  // Every frame re-places each ping picture on its seat's row and shows it only while PingShown.
  // The picture is changed only while it is shown.
  for (size_t r = 0; r < PingLayers.size(); ++r) {
    engine::cLAYER* layer = PingLayers[r];
    if (!layer) continue;
    const sRoomSeat& seat = room.Seats[r];
    if (seat.PingShown) layer->SetPicture(ListFrame(Screen.Pictures, static_cast<uint32_t>(seat.PingFrame)));
    layer->Y = kRoomRowSpacing * static_cast<int32_t>(r);
    layer->Show(seat.PingShown);
  }
}

void UpdateJoinSeatRow(int seat) {
  // Ignored unless the room screen is open and its source's transport is in use. The ping is
  // redrawn only for sources that show pings.
  cJoinGame* screen = gJoin.Room.Current();
  cJoinSource* source = SourceInUse();
  if (!screen || !source) return;
  screen->Screen.UpdateSeatRow(source->Room(), seat);
  if (source->ShowsPings()) screen->RedrawPing(&source->Room(), seat);
}

void AddJoinRoomLine(int, const char*) {
  // The seat and the text are not used; the list reads the room's lines itself.
  sJoinMessage* messages = gJoin.Messages.Current();
  if (messages && SourceInUse()) messages->List.LineAdded(Room());
}

void ResetJoinGame() {
  // Forgets the source and resets every slot. Room must not be called again until New sets a
  // source.
  gJoin.Source = nullptr;
  gJoin.Room.Reset();
  gJoin.Messages.Reset();
  gJoin.Property.Reset();
  gJoin.Info.Reset();
}

}  // namespace client
