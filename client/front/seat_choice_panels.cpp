// The waiting room's seat choice panels.
#include "client/front/seat_choice_panels.h"

#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/front/room_panel_texts.h"
#include "client/front/room_texts.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/room/seat_states.h"

namespace client {
namespace {

// Frame indices into the room's picture list, read through ListFrame; each step arrow uses its own
// frame for normal and hover and the next frame up for pressed.
constexpr uint32_t kTeamBackground = 24, kTeamBase = 26, kHostOptions = 38, kLeaderOptions = 39,
                   kOptionButton = 40, kOptionPressed = 88, kRoleBackground = 41, kRoleUp = 42,
                   kRoleDown = 44, kRoleThumb = 46, kRoleButton = 47, kRolePressed = 89,
                   kColourBackground = 67, kColourBase = 69;
// Rows stack downward by this many units from each layer's starting Y: row n is moved 25 * n
// lower.
constexpr int32_t kSpacing = 25;
// Offsets handed to SetButtonCaption to place a caption inside its button, one pair for the seat
// option buttons and one for the character buttons.
constexpr int32_t kOptionCaptionDx = 6, kOptionCaptionDy = 3, kRoleCaptionDx = 4, kRoleCaptionDy = 3;
// Twelve character buttons are shown at once; the page and track values go only to InitScrollRange
// with the character panel's range.
constexpr int32_t kRolesShown = 12, kRolePage = 12, kRoleTrack = 242;
// Direction codes given to SetStepButton for the up and down arrows of the character panel.
constexpr uint32_t kScrollUp = 0, kScrollDown = 1;

// The one slot that holds the open choice panel of any kind; New and Delete rename it first, so
// each trace carries the right kind and transport.
cScreenSlot<cChoicePanel> gChoicePanel{"cLocalChoiceTeam"};

struct sOptionCaption {
  ePanelText Text;
  // An id of 0 gives the button the inert style, and since Act matches no action to 0, clicking it
  // sends nothing and leaves the panel open.
  uint32_t Id;  // 0: inert
};
struct sOptionRow {
  sOptionCaption Buttons[3];
};
// The host's actions by seat kind; kinds without a row get three blank buttons.
constexpr sOptionRow kGuestRow = {{{ePanelText::kKickFromGame, kKickSeatId},
                                   {ePanelText::kComputerPlayer, 0},
                                   {ePanelText::kCloseSeat, 0}}};
// On a computer seat, kick is inert, and clear seat sends an open-seat request, because Act
// handles kClearSeatId like kOpenSeatId.
constexpr sOptionRow kComputerRow = {{{ePanelText::kKickFromGame, 0},
                                      {ePanelText::kClearSeat, kClearSeatId},
                                      {ePanelText::kCloseSeat, kCloseSeatId}}};
// On a closed seat the third button reopens it instead of closing it.
constexpr sOptionRow kClosedRow = {{{ePanelText::kKickFromGame, 0},
                                    {ePanelText::kComputerPlayer, kAddComputerId},
                                    {ePanelText::kOpenSeat, kOpenSeatId}}};
// On an open seat only kick is inert.
constexpr sOptionRow kOpenRow = {{{ePanelText::kKickFromGame, 0},
                                  {ePanelText::kComputerPlayer, kAddComputerId},
                                  {ePanelText::kCloseSeat, kCloseSeatId}}};

// Team members and team leaders share the guest row; any other kind gets null, which
// BuildSeatOptions turns into three uncaptioned buttons with id 0.
const sOptionRow* HostRow(int kind) {
  switch (kind) {
    case localserver::kSeatTeamMember:
    case localserver::kSeatTeamLeader:
      return &kGuestRow;
    case localserver::kSeatRoomComputer:
      return &kComputerRow;
    case localserver::kSeatRoomClosed:
      return &kClosedRow;
    case localserver::kSeatOpen:
      return &kOpenRow;
    default:
      return nullptr;
  }
}

// Owner holds the address of the room's list pointer, so the list is read when the panel is built,
// not when it is opened; a null owner yields a null list.
engine::cPICLINK* OwnerList(engine::cPICLINK** owner) {
  return owner ? *owner : nullptr;
}

// Returns null when the task makes no layer, and every caller checks for that before moving or
// storing the layer.
engine::cLAYER* NewPicture(engine::cTASK* task, engine::cPICLINK* list, uint32_t frame) {
  engine::cLAYER* layer = task->NewLayer();
  if (layer) layer->SetPicture(ListFrame(list, frame));
  return layer;
}

engine::cLAYER* NewButton(engine::cTASK* task, uint32_t id, engine::cPICDATA* normal, engine::cPICDATA* hover,
                          engine::cPICDATA* pressed) {
  engine::cLAYER* layer = task->NewLayer();
  if (layer) layer->SetButton(id, normal, hover, pressed);
  return layer;
}

// Clamps the room's seat count to kRoomSeats so the team loops never read Seats or TeamSizes past
// that bound, even when the room reports more seats.
int32_t RoomSeats(const cWaitingRoom& room) {
  return room.SeatCount < kRoomSeats ? room.SeatCount : kRoomSeats;
}

// A seat outside 0..kRoomSeats-1, such as a guest's missing own seat, reads as an open seat.
int SeatKind(const cWaitingRoom& room, int seat) {
  return seat >= 0 && seat < kRoomSeats ? room.Seats[static_cast<size_t>(seat)].Kind : localserver::kSeatOpen;
}

// With no current room, Build gets a default-constructed room, so every seat read and the host
// check come from its defaults.
void ChoiceCreate(engine::cTASK* task) {
  static const cWaitingRoom kNoRoom{};
  const cWaitingRoom* room = CurrentRoom();
  gChoicePanel.Current()->Build(task, room ? *room : kNoRoom);
}

// The character captions are rewritten every frame from FirstShown, which the scroll range updates
// through its pointer, so scrolling relabels the same twelve buttons; the click sound plays only
// when Act closed the panel.
void ChoiceRun(engine::cTASK* task) {
  cChoicePanel* panel = gChoicePanel.Current();
  if (panel->Kind == eChoicePanel::kCharacter) panel->SetRoleCaptions(panel->FirstShown);
  if (panel->Act(task->Events, task->ClickId)) PlaySound(kClickSound);
}

}  // namespace

const char* ChoicePanelClassName(eChoicePanel kind) {
  static constexpr const char* kNames[3][4] = {
      {"cLocalChoiceTeam", "cLocalIDOption", "cLocalChoiceRole", "cLocalChoiceColor"},
      {"cLanChoiceTeam", "cLanIDOption", "cLanChoiceRole", "cLanChoiceColor"},
      {"cInternetChoiceTeam", "cInternetIDOption", "cInternetChoiceRole", "cInternetChoiceColor"}};
  // A transport mode outside the known range falls back to row 0, the local names.
  const int transport =
      gTransportMode >= kTransportLocal && gTransportMode <= kTransportLobby ? gTransportMode : 0;
  return kNames[transport][static_cast<int>(kind)];
}

// When any panel is already open, it is returned whatever its kind, and the requested kind, owner
// and seat are dropped; only a trace records the attempt.
cChoicePanel* cChoicePanel::New(eChoicePanel kind, void* owner, int seat) {
  if (cChoicePanel* open = gChoicePanel.Current()) {
    TraceNew(ChoicePanelClassName(kind), true);
    return open;
  }
  gChoicePanel.SetClassName(ChoicePanelClassName(kind));
  // The local server answers the table request inside the create callback: the panel is found by now.
  return gChoicePanel.Open(kModalTaskFlags, &ChoiceCreate, &ChoiceRun,
                           [kind, owner, seat](cChoicePanel& panel) {
                             // Build reads Kind, Owner and Seat, so they must be set by the time
                             // the create callback runs.
                             panel.Kind = kind;
                             panel.Owner = static_cast<engine::cPICLINK**>(owner);
                             panel.Seat = seat;
                           });
}

void cChoicePanel::Delete() {
  // The traces name the open panel's kind (the team panel's when none is open) on the transport in use.
  const cChoicePanel* open = gChoicePanel.Current();
  gChoicePanel.SetClassName(ChoicePanelClassName(open ? open->Kind : eChoicePanel::kTeam));
  gChoicePanel.Delete();
}

// Does nothing when no choice panel is open.
void CloseChoicePanel() {
  if (gChoicePanel.Current()) cChoicePanel::Delete();
}

cChoicePanel* cChoicePanel::Current() {
  return gChoicePanel.Current();
}

engine::cTASK* cChoicePanel::Task() {
  return gChoicePanel.Task();
}

// Every team starts at -1 and every colour at taken, so nothing counts as joinable or free until
// the room's table arrives.
void cChoicePanel::Build(engine::cTASK* task, const cWaitingRoom& room) {
  Members.fill(-1);
  Taken.fill(1);
  switch (Kind) {
    case eChoicePanel::kTeam:
      BuildTeams(task, room);
      break;
    case eChoicePanel::kSeatOption:
      BuildSeatOptions(task, room);
      break;
    case eChoicePanel::kCharacter:
      BuildRoles(task);
      break;
    case eChoicePanel::kColour:
      BuildColours(task);
      break;
  }
}

// Team t gets a hidden button with id kChoiceTeamId + t and frame kTeamBase + t for all three
// states; team 2, for example, uses frame 28 and sits 50 lower.
void cChoicePanel::BuildTeams(engine::cTASK* task, const cWaitingRoom& room) {
  engine::cPICLINK* list = OwnerList(Owner);
  NewPicture(task, list, kTeamBackground);
  for (int32_t t = 0; t < RoomSeats(room); ++t) {
    engine::cPICDATA* picture = ListFrame(list, kTeamBase + static_cast<uint32_t>(t));
    engine::cLAYER* button =
        NewButton(task, kChoiceTeamId + static_cast<uint32_t>(t), picture, picture, picture);
    if (!button) continue;
    button->Y += kSpacing * t;
    button->Show(false);
    Buttons[static_cast<size_t>(t)] = button;
  }
  // Sent only after the buttons exist, because the local server may answer inside this call and
  // UpdateSeatButtons then shows them.
  RequestTeamTable();
}

void cChoicePanel::BuildSeatOptions(engine::cTASK* task, const cWaitingRoom& room) {
  // Both styles use size 13; the inert style differs only in its first colour, which marks the
  // buttons that do nothing.
  InitTextStyle(&ActiveStyle, 13, 13, 0x080808, 0x080808, 0, 0, 0, 0);
  InitTextStyle(&InertStyle, 13, 13, 0x808080, 0x080808, 0, 0, 0, 0);
  engine::cPICLINK* list = OwnerList(Owner);
  engine::cPICDATA* normal = ListFrame(list, kOptionButton);
  engine::cPICDATA* pressed = ListFrame(list, kOptionPressed);
  if (room.Host) {
    // The host's background sits on the chosen seat's row, and its three buttons stack below it.
    if (engine::cLAYER* background = NewPicture(task, list, kHostOptions)) background->Y += kSpacing * Seat;
    const sOptionRow* row = HostRow(SeatKind(room, Seat));
    for (int32_t i = 0; i < 3; ++i) {
      const sOptionCaption* caption = row ? &row->Buttons[i] : nullptr;
      const uint32_t id = caption ? caption->Id : 0;
      // The normal frame serves as normal and the pressed frame as both hover and pressed; the id
      // is 0 for inert or unknown kinds.
      engine::cLAYER* button = NewButton(task, id, normal, pressed, pressed);
      if (!button) continue;
      // Button i of seat s sits at row s + i; for seat 3 the buttons are 75, 100 and 125 lower.
      button->Y += kSpacing * (Seat + i);
      // The id is recorded even when it is 0, so Actions always mirrors the three buttons as
      // built.
      Actions[static_cast<size_t>(i)] = id;
      if (caption) {
        SetButtonCaption(button, kOptionCaptionDx, kOptionCaptionDy, PanelText(caption->Text),
                         id ? &ActiveStyle : &InertStyle);
      }
    }
    return;
  }
  // A team leader may send a member off to a team of its own; any other guest gets an empty panel.
  if (SeatKind(room, room.OwnSeat) != localserver::kSeatTeamLeader) return;
  // A leader gets a single button, on the seat's row, that sends the member off to a new team.
  if (engine::cLAYER* background = NewPicture(task, list, kLeaderOptions)) background->Y += kSpacing * Seat;
  if (engine::cLAYER* button = NewButton(task, kSeatNewTeamId, normal, pressed, pressed)) {
    button->Y += kSpacing * Seat;
    Actions[0] = kSeatNewTeamId;
    SetButtonCaption(button, kOptionCaptionDx, kOptionCaptionDy, PanelText(ePanelText::kKickFromTeam),
                     &ActiveStyle);
  }
}

void cChoicePanel::BuildRoles(engine::cTASK* task) {
  InitTextStyle(&ActiveStyle, 13, 13, 0x080808, 0x080808, 0, 0, 0, 0);
  engine::cPICLINK* list = OwnerList(Owner);
  NewPicture(task, list, kRoleBackground);
  FirstShown = 0;
  // The expansion's six more characters scroll into the twelve buttons.
  const int32_t last =
      gGameWorld && gGameWorld->Expansion ? static_cast<int32_t>(kCharacterNames) - kRolesShown : 0;
  // FirstShown is passed by address, so the arrows and thumb move it directly; ChoiceRun and Act
  // both read it from there.
  InitScrollRange(&Range, 0, last, 1, kRolePage, 0, 0, 0, kRoleTrack, &FirstShown);
  if (engine::cLAYER* up = task->NewLayer()) {
    up->SetStepButton(kRoleUpId, &Range, kScrollUp, ListFrame(list, kRoleUp), ListFrame(list, kRoleUp),
                      ListFrame(list, kRoleUp + 1));
  }
  if (engine::cLAYER* down = task->NewLayer()) {
    down->SetStepButton(kRoleDownId, &Range, kScrollDown, ListFrame(list, kRoleDown),
                        ListFrame(list, kRoleDown), ListFrame(list, kRoleDown + 1));
  }
  if (engine::cLAYER* thumb = task->NewLayer()) {
    engine::cPICDATA* frame = ListFrame(list, kRoleThumb);
    thumb->SetScrollThumb(kRoleThumbId, &Range, frame, frame, frame);
  }
  engine::cPICDATA* normal = ListFrame(list, kRoleButton);
  engine::cPICDATA* pressed = ListFrame(list, kRolePressed);
  // Button i has id kChoiceRoleId + i; Act adds FirstShown to turn it into a character index.
  for (int32_t i = 0; i < kRolesShown; ++i) {
    engine::cLAYER* button =
        NewButton(task, kChoiceRoleId + static_cast<uint32_t>(i), normal, pressed, pressed);
    if (!button) continue;
    button->Y += kSpacing * i;
    Buttons[static_cast<size_t>(i)] = button;
  }
  // The first captions are set here so the buttons are labelled before the first run frame.
  SetRoleCaptions(0);
}

void cChoicePanel::BuildColours(engine::cTASK* task) {
  engine::cPICLINK* list = OwnerList(Owner);
  NewPicture(task, list, kColourBackground);
  // Unlike the team panel, this creates one hidden button for every one of the kRoomSeats colours,
  // whatever the room's seat count.
  for (int32_t c = 0; c < kRoomSeats; ++c) {
    engine::cPICDATA* picture = ListFrame(list, kColourBase + static_cast<uint32_t>(c));
    engine::cLAYER* button =
        NewButton(task, kChoiceColourId + static_cast<uint32_t>(c), picture, picture, picture);
    if (!button) continue;
    button->Y += kSpacing * c;
    button->Show(false);
    Buttons[static_cast<size_t>(c)] = button;
  }
  // Requested after the buttons exist, for the same reason as the team table.
  RequestColourTable();
}

void cChoicePanel::SetRoleCaptions(int32_t first) {
  for (int32_t i = 0; i < kRolesShown; ++i) {
    SetButtonCaption(Buttons[static_cast<size_t>(i)], kRoleCaptionDx, kRoleCaptionDy,
                     CharacterName(first + i), &ActiveStyle);
  }
}

void cChoicePanel::UpdateSeatButtons() {
  cChoicePanel* panel = gChoicePanel.Current();
  const cWaitingRoom* room = CurrentRoom();
  if (!panel || panel->Kind != eChoicePanel::kTeam || !room) return;
  // A seat out of range gives -1, so no team is excluded as the seat's own.
  const int32_t ownTeam =
      panel->Seat >= 0 && panel->Seat < kRoomSeats ? room->Seats[static_cast<size_t>(panel->Seat)].Team : -1;
  for (int32_t t = 0; t < RoomSeats(*room); ++t) {
    const auto index = static_cast<size_t>(t);
    // The table's bytes are signed.
    panel->Members[index] = static_cast<int8_t>(room->TeamSizes[index]);
    // A team is offered only with 0 to 2 members, and never when it is the seat's own team; for
    // example, a full team of 3 or a size byte read as -1 stays hidden.
    const bool shown = panel->Members[index] >= 0 && panel->Members[index] < kTeamCapacity && t != ownTeam;
    if (panel->Buttons[index]) panel->Buttons[index]->Show(shown);
  }
}

void cChoicePanel::UpdateColorButtons() {
  cChoicePanel* panel = gChoicePanel.Current();
  const cWaitingRoom* room = CurrentRoom();
  if (!panel || panel->Kind != eChoicePanel::kColour || !room) return;
  // Copies all twelve Taken entries from the room's table and shows a colour's button only when
  // its entry is 0.
  for (size_t c = 0; c < panel->Taken.size(); ++c) {
    panel->Taken[c] = room->ColoursInUse[c];
    if (panel->Buttons[c]) panel->Buttons[c]->Show(panel->Taken[c] == 0);
  }
}

// Each id is accepted only for the panel kind that made it, so any other click leaves the panel
// open; for example, character button 3 with FirstShown 4 sends character 7.
bool cChoicePanel::Act(uint32_t events, uint32_t clickId) {
  if (events & engine::kTaskClick) {
    const uint32_t id = clickId;
    bool sent = true;
    if (Kind == eChoicePanel::kTeam && id >= kChoiceTeamId && id < kChoiceTeamId + kRoomSeats) {
      SendChooseTeam(static_cast<int>(id - kChoiceTeamId), Seat);
    } else if (Kind == eChoicePanel::kColour && id >= kChoiceColourId && id < kChoiceColourId + kRoomSeats) {
      SendChooseColour(static_cast<int>(id - kChoiceColourId), Seat);
    } else if (Kind == eChoicePanel::kCharacter && id >= kChoiceRoleId && id < kChoiceRoleId + kRolesShown) {
      SendChooseCharacter(FirstShown + static_cast<int>(id - kChoiceRoleId), Seat);
    } else if (Kind == eChoicePanel::kSeatOption && id == kKickSeatId) {
      SendKickSeat(Seat);
    } else if (Kind == eChoicePanel::kSeatOption && id == kSeatNewTeamId) {
      SendSeatNewTeam(Seat);
    } else if (Kind == eChoicePanel::kSeatOption && id == kAddComputerId) {
      SendAddComputerPlayer(Seat);
    } else if (Kind == eChoicePanel::kSeatOption && id == kCloseSeatId) {
      SendCloseSeat(Seat);
    } else if (Kind == eChoicePanel::kSeatOption && (id == kOpenSeatId || id == kClearSeatId)) {
      SendOpenSeat(Seat);
    } else {
      sent = false;
    }
    if (sent) {
      // The panel closes right after its one request, and the function returns at once without
      // touching the panel again.
      Delete();
      return true;
    }
  }
  // Cancel closes the panel without sending anything.
  if (events & engine::kTaskCancel) {
    Delete();
    return true;
  }
  return false;
}

}  // namespace client
