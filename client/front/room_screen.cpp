// The waiting rooms' shared rows, buttons and run steps.
#include "client/front/room_screen.h"

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/front/room_texts.h"
#include "client/front/seat_choice_panels.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/room/seat_states.h"

namespace client {
namespace {

// Frame numbers in the room's picture list. Each button's pressed picture is the next frame. Team
// pictures start at 26 and colour pictures at 69, offset by the seat's value.
constexpr uint32_t kBackground = 0, kReadyFrame = 10, kTeamButton = 11, kSeatOptionButton = 13,
                   kCharacterButton = 15, kColourButton = 17, kReadyButton = 19, kHostMark = 22,
                   kLeaderMark = 23, kTeamBase = 26, kColourBase = 69, kOwnMarker = 91;
// The name's position in row 0. Later rows are 25 pixels lower each.
constexpr int32_t kNameX = 92, kNameY = 43;
constexpr int32_t kCaptionDx = 26, kCaptionDy = 2;
// NoticeStep's value while the kick message is open. 0 means no notice is being shown.
constexpr uint32_t kNoticeShown = 5;
// Values of the room's State that StepKickNotice acts on; any other value is left alone.
constexpr int32_t kKickedOutOfTeam = 1, kKickedOutOfGame = 2;

// Buttons are created hidden. UpdateButtons and ShowRunButtons decide which ones appear.
engine::cLAYER* NewButton(engine::cTASK* task, engine::cPICLINK* pictures, uint32_t id, uint32_t frame) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  engine::cPICDATA* normal = ListFrame(pictures, frame);
  layer->SetButton(id, normal, normal, ListFrame(pictures, frame + 1));
  layer->Show(false);
  return layer;
}

engine::cLAYER* NewEmpty(engine::cTASK* task) {
  engine::cLAYER* layer = task->NewLayer();
  if (layer) layer->Show(false);
  return layer;
}

void Show(engine::cLAYER* layer, bool show) {
  if (layer) layer->Show(show);
}

// Shows the picture on the layer, or hides it without one.
void ShowPicture(engine::cLAYER* layer, engine::cPICDATA* picture, bool show) {
  if (!layer) return;
  if (show) layer->SetPicture(picture);
  // A missing picture keeps the layer hidden even when it is asked to show.
  layer->Show(show && picture);
}

// A row must be inside both the room's seat count and the row array.
bool IsRow(const cWaitingRoom& room, int row) {
  return row >= 0 && row < room.SeatCount && row < kRoomSeats;
}

void SetRowButtons(sRoomRow& row, bool team, bool seatOption, bool character, bool colour) {
  Show(row.TeamButton, team);
  Show(row.SeatOptionButton, seatOption);
  Show(row.CharacterButton, character);
  Show(row.ColourButton, colour);
}

}  // namespace

void cRoomScreen::Build(engine::cTASK* task, const cWaitingRoom& room) {
  InitTextStyle(&Style, 13, 13, 0x080808, 0x080808, 0, 0, 0, 0);
  Pictures = FetchPictureList(Owner ? *Owner : nullptr, kRoomEntry);
  Characters = FetchPictureList(gExternBank, kCharacterPortraitEntry);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(Pictures, kBackground));
  // Only rows below the seat count get layers. The others keep null layers, which every Show and
  // ShowPicture call skips.
  for (int r = 0; r < room.SeatCount && r < kRoomSeats; ++r) {
    sRoomRow& row = Rows[static_cast<size_t>(r)];
    const auto id = static_cast<uint32_t>(r);
    if ((row.ReadyFrame = NewEmpty(task))) row.ReadyFrame->SetPicture(ListFrame(Pictures, kReadyFrame));
    row.KindMark = NewEmpty(task);
    row.TeamPicture = NewEmpty(task);
    row.TeamButton = NewButton(task, Pictures, kRoomTeamId + id, kTeamButton);
    if ((row.Name = task->NewLayer())) {
      row.Name->SetText(kNameX, kNameY, "");
      row.Name->FixedStyle = &Style;
      row.Name->State |= engine::kLayerFixedStyle;
    }
    row.SeatOptionButton = NewButton(task, Pictures, kRoomSeatOptionId + id, kSeatOptionButton);
    if ((row.Character = NewEmpty(task))) {
      row.Character->FixedStyle = &Style;
      row.Character->State |= engine::kLayerFixedStyle;
    }
    row.CharacterButton = NewButton(task, Pictures, kRoomCharacterId + id, kCharacterButton);
    row.ColourPicture = NewEmpty(task);
    row.ColourButton = NewButton(task, Pictures, kRoomColourId + id, kColourButton);
    row.ReadyButton = NewButton(task, Pictures, kRoomReadyId + id, kReadyButton);
    // Each layer is created at row 0's position and then moved down 25 pixels per row, so row 3's
    // layers move 75.
    for (engine::cLAYER* layer :
         {row.ReadyFrame, row.KindMark, row.TeamPicture, row.TeamButton, row.Name, row.SeatOptionButton,
          row.Character, row.CharacterButton, row.ColourPicture, row.ColourButton, row.ReadyButton}) {
      if (layer) layer->Y += kRoomRowSpacing * r;
    }
  }
  if ((OwnMarker = task->NewLayer())) {
    OwnMarker->SetPicture(ListFrame(Pictures, kOwnMarker));
    // The own-seat marker sits on the own seat's row, 25 pixels per seat.
    OwnMarker->Y = kRoomRowSpacing * room.OwnSeat;
  }
}

void cRoomScreen::UpdateSeatRow(const cWaitingRoom& room, int r) {
  if (!IsRow(room, r)) return;
  const sRoomSeat& seat = room.Seats[static_cast<size_t>(r)];
  sRoomRow& row = Rows[static_cast<size_t>(r)];
  // The mark uses the leader frame for a team leader and the host frame otherwise. It is shown
  // only for those two kinds.
  const bool marked = seat.Kind == localserver::kSeatTeamLeader || seat.Kind == localserver::kSeatHost;
  ShowPicture(row.KindMark,
              ListFrame(Pictures, seat.Kind == localserver::kSeatTeamLeader ? kLeaderMark : kHostMark),
              marked);
  // Team 2 takes frame 28. A negative team hides the picture.
  ShowPicture(row.TeamPicture, ListFrame(Pictures, kTeamBase + static_cast<uint32_t>(seat.Team)),
              seat.Team >= 0);
  if (row.Name) {
    // SetText places the text itself, so the row offset is added here: row 2's name goes to y 93.
    row.Name->SetText(kNameX, kNameY + kRoomRowSpacing * r,
                      seat.Kind == localserver::kSeatOpen ? RoomText(eRoomText::kNoPlayer) : seat.Name);
  }
  if (row.Character) {
    const bool shown = seat.Character >= 0;
    ShowPicture(row.Character, ListFrame(Characters, static_cast<uint32_t>(seat.Character)), shown);
    if (shown) row.Character->SetCaption(0, kCaptionDx, kCaptionDy, CharacterName(seat.Character));
    // A character without a portrait still shows its name.
    row.Character->Show(shown);
  }
  // Colour 3 takes frame 72. A negative colour hides the picture.
  ShowPicture(row.ColourPicture, ListFrame(Pictures, kColourBase + static_cast<uint32_t>(seat.Colour)),
              seat.Colour >= 0);
  Show(row.ReadyFrame, seat.Ready != 0);
  // Buttons depend on several seats, so every row's buttons are set again after one seat changes.
  UpdateButtons(room);
  const sReadySeats count = CountReadySeats(room);
  ShellLog("room seat %d ready %d: %d of %d seats ready", r, seat.Ready, count.Ready, count.Taken);
}

void cRoomScreen::UpdateButtons(const cWaitingRoom& room) {
  const int count = room.SeatCount < kRoomSeats ? room.SeatCount : kRoomSeats;
  // The host's table. Row 0 is the host's own row, a room computer is fully set up by the host,
  // scenario seats get nothing, and any other seat gets only its seat options.
  if (room.Host) {
    for (int r = 0; r < count; ++r) {
      const sRoomSeat& seat = room.Seats[static_cast<size_t>(r)];
      sRoomRow& row = Rows[static_cast<size_t>(r)];
      const bool notReady = seat.Ready == 0;
      if (r == 0) {
        // The host picks character and colour until ready, and always has its ready button.
        SetRowButtons(row, false, false, notReady, notReady);
        Show(row.ReadyButton, true);
      } else if (seat.Kind == localserver::kSeatRoomComputer) {
        // A room computer's team, character and colour can change until it is ready.
        SetRowButtons(row, notReady, true, notReady, notReady);
        Show(row.ReadyButton, true);
      } else if (seat.Kind == localserver::kSeatScenarioComputer ||
                 seat.Kind == localserver::kSeatScenarioClosed) {
        SetRowButtons(row, false, false, false, false);
        Show(row.ReadyButton, false);
      } else {
        SetRowButtons(row, false, true, false, false);
        Show(row.ReadyButton, false);
      }
    }
    return;
  }
  // A guest without a valid own seat leaves every button as it was.
  if (!IsRow(room, room.OwnSeat)) return;
  const sRoomSeat& own = room.Seats[static_cast<size_t>(room.OwnSeat)];
  // A team member, or an open-kind own seat that already has a character other than 0 and a
  // colour, counts as a member.
  const bool member = own.Kind == localserver::kSeatTeamMember ||
                      (own.Kind == localserver::kSeatOpen && own.Character != 0 && own.Colour != -1);
  // Other guests' buttons are left as they were last set.
  if (own.Kind != localserver::kSeatTeamLeader && !member) return;
  for (int r = 0; r < count; ++r) {
    const sRoomSeat& seat = room.Seats[static_cast<size_t>(r)];
    sRoomRow& row = Rows[static_cast<size_t>(r)];
    if (r == room.OwnSeat) {
      const bool notReady = seat.Ready == 0;
      SetRowButtons(row, notReady, false, notReady, notReady);
      // Only a member gets the ready button here; a leader's stays as it was.
      if (member) Show(row.ReadyButton, true);
    } else if (own.Kind == localserver::kSeatTeamLeader) {
      // A leader gets the seat option button on human seats of its own team.
      const bool teamMate = seat.Team == own.Team && seat.Kind != localserver::kSeatRoomComputer &&
                            seat.Kind != localserver::kSeatScenarioComputer &&
                            seat.Kind != localserver::kSeatScenarioClosed &&
                            seat.Kind != localserver::kSeatRoomClosed;
      SetRowButtons(row, false, teamMate, false, false);
      Show(row.ReadyButton, false);
    } else {
      SetRowButtons(row, false, false, false, false);
      Show(row.ReadyButton, false);
    }
  }
}

sReadySeats CountReadySeats(const cWaitingRoom& room) {
  sReadySeats count;
  for (int r = 0; r < room.SeatCount && r < kRoomSeats; ++r) {
    const sRoomSeat& seat = room.Seats[static_cast<size_t>(r)];
    // A seat the map leaves unused is closed too: it never becomes ready.
    if (seat.Kind == localserver::kSeatOpen || seat.Kind == localserver::kSeatScenarioClosed ||
        seat.Kind == localserver::kSeatRoomClosed)
      continue;
    // Taken counts every seat that can become ready.
    ++count.Taken;
    if (seat.Ready != 0) ++count.Ready;
  }
  return count;
}

bool EverySeatReady(const cWaitingRoom& room) {
  const sReadySeats count = CountReadySeats(room);
  // With no taken seats, 0 equals 0, so this returns true.
  return count.Ready == count.Taken;
}

void cRoomScreen::ShowRunButtons(const cWaitingRoom& room, const sRoomCommandButtons& buttons) {
  for (int r = 0; r < room.SeatCount && r < kRoomSeats; ++r) {
    const sRoomSeat& seat = room.Seats[static_cast<size_t>(r)];
    // The host sets up its own seat and the room's computers; a guest sets up only its own seat.
    const bool setsUp =
        room.Host ? seat.Kind == localserver::kSeatHost || seat.Kind == localserver::kSeatRoomComputer
                  : r == room.OwnSeat;
    if (!setsUp) continue;
    // Each run, this overrides UpdateButtons for these seats: the ready button appears only once
    // team, character and colour are all chosen.
    Show(Rows[static_cast<size_t>(r)].ReadyButton,
         seat.Team != -1 && seat.Character != -1 && seat.Colour != -1);
  }
  // Only the host has a start button to change.
  if (room.Host) Show(buttons.Start, EverySeatReady(room));
  const bool ownReady = IsRow(room, room.OwnSeat) && room.Seats[static_cast<size_t>(room.OwnSeat)].Ready != 0;
  // The leave button hides while the own seat is ready.
  Show(buttons.Leave, !ownReady);
}

bool cRoomScreen::Click(const cWaitingRoom& room, uint32_t id) {
  if (id == kRoomPingId) {
    RequestSeatPing();
    return true;
  }
  // Ids run from the team block's first id to the ready block's last seat. The ping id was handled
  // above.
  if (id < kRoomTeamId || id >= kRoomReadyId + kRoomSeats) return false;
  // Ids come in blocks of 20 per control. For example, 10445 gives seat 5 in block 2, which opens
  // the character panel.
  const int seat = static_cast<int>((id - kRoomTeamId) % 20);
  // An id for a row outside the shown seats returns false, as if the id were unknown.
  if (!IsRow(room, seat)) return false;
  // The panels get the address of this screen's picture list as their owner.
  void* owner = &Pictures;
  switch ((id - kRoomTeamId) / 20) {
    case 0:
      cChoicePanel::New(eChoicePanel::kTeam, owner, seat);
      break;
    case 1:
      cChoicePanel::New(eChoicePanel::kSeatOption, owner, seat);
      break;
    case 2:
      cChoicePanel::New(eChoicePanel::kCharacter, owner, seat);
      break;
    case 3:
      cChoicePanel::New(eChoicePanel::kColour, owner, seat);
      break;
    // Block 4 is the ready buttons, which toggle the seat's ready state.
    default:
      SendToggleReady(seat);
      break;
  }
  return true;
}

void cRoomScreen::StepKickNotice(cWaitingRoom* room) {
  const int32_t notice = room->State;
  if (notice != kKickedOutOfTeam && notice != kKickedOutOfGame) return;
  // First step: any open choice panel closes, the message shows, and the step waits for the box to
  // close.
  if (NoticeStep == 0) {
    CloseChoicePanel();
    ShowMessageBox(
        gShareBank,
        RoomText(notice == kKickedOutOfTeam ? eRoomText::kKickedOutOfTeam : eRoomText::kKickedOutOfGame), 0);
    NoticeStep = kNoticeShown;
  } else if (NoticeStep == kNoticeShown && !CurrentMessageBox()) {
    // Once the box is closed, the notice and step reset. A kick from the game also marks the room
    // as left.
    room->State = 0;
    NoticeStep = 0;
    if (notice == kKickedOutOfGame) room->Left = true;
  }
}

void cRoomScreen::Free() {
  // Only the picture lists are freed here; the layers belong to the task.
  FreePictureList(&Pictures);
  FreePictureList(&Characters);
}

}  // namespace client
