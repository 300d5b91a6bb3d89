// The jail and hospital dialogs: another player's stay lengthened or ended, for points.
#include <array>
#include <cstdio>
#include <new>

#include "client/core/big5_texts.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

constexpr int32_t kPlayerEntry = 8;
// Length in ms added to a stay when it is lengthened.
constexpr int32_t kStayMs = 12000;
// The buttons show only when the points are strictly above these costs. The actions in StayRun
// need the points to be at least the cost.
constexpr int32_t kLengthenPoints = 40, kFreePoints = 20;
constexpr int32_t kPlaceX = 145, kPlaceY = 90;
constexpr int kRows = kSeatCount;

// What tells the two dialogs apart.
struct sStayKind {
  const char* ClassName;
  uint32_t Entry;
  int32_t Condition;
  uint32_t TitleId, RowIds, LengthenId, FreeId, CloseId;
  uint32_t NameColour, NumberColour;
  // The name's caption row, and the rows' offset from y 70.
  int32_t NameCaptionY, RowOffsetY;
  size_t NoticeText;
  void (*Lengthen)(int32_t target, int32_t ms, int32_t seat);
  void (*Free)(int32_t target, int32_t seat);
};

constexpr const char* kUtf8Notices[] = {"目前沒有人在坐牢喲～", "大家都很健康，\n沒人要住院啦～"};

// The fields follow sStayKind in order. The jail lists players whose Condition is 6, and the
// hospital those whose Condition is 5.
constexpr sStayKind kJail{"cJailDialog", 18,       6,        7690, 7650, 7670, 7671,
                          7672,          0xFFFFFF, 0xFFFF00, 3,    0,    0,    &SendExtendJail,
                          &SendBailOut};
constexpr sStayKind kHospital{
    "cHospitalDialog", 19, 5, 7740, 7700, 7720, 7721, 7722, 0x0000FF, 0xFF0000, 4, -3, 1, &SendExtendHospital,
    &SendDischarge};

struct sRow {
  engine::cLAYER* Button = nullptr;
  engine::cLAYER* Badge = nullptr;
  engine::cLAYER* Picture = nullptr;
  engine::cLAYER* Number = nullptr;
  int32_t Seconds = 0;
};

struct sStayDialog {
  const sStayKind* Kind = nullptr;
  engine::cTASK* Task = nullptr;
  engine::sTextStyle NameStyle{}, NumberStyle{}, NoticeStyle{};
  sBlink Blink;
  int32_t Selected = -1;
  engine::cLAYER* Marker = nullptr;
  engine::cLAYER* LengthenButton = nullptr;
  engine::cLAYER* FreeButton = nullptr;
  engine::cLAYER* Notice = nullptr;
  std::array<sRow, kRows> Rows{};
};

sStayDialog* gJail = nullptr;
sStayDialog* gHospital = nullptr;

// Returns a reference to the pointer itself, so StayClose can reset it and OpenDialogOnce can fill
// it. Any kind other than kJail maps to the hospital.
sStayDialog*& Global(const sStayKind& kind) {
  return &kind == &kJail ? gJail : gHospital;
}

const char* Notice(size_t index) {
  static const cBig5Texts<2> texts(kUtf8Notices);
  return texts[index];
}

// Rows run in columns of six: row 7 gives x 100 and y 25.
int32_t RowX(int i) {
  return (i / 6) * 100;
}
int32_t RowY(int i) {
  return (i % 6) * 25;
}

cPLAYER* SeatPlayer(int i) {
  return gGameWorld ? gGameWorld->SeatPlayers[static_cast<size_t>(i)] : nullptr;
}

int32_t LocalPoints() {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  return local ? local->Block.Points : 0;
}

void ClearSelection(sStayDialog& dialog) {
  dialog.Selected = -1;
  for (engine::cLAYER* layer : {dialog.Marker, dialog.LengthenButton, dialog.FreeButton}) {
    if (layer) layer->Show(false);
  }
}

// The lengthen and free buttons appear only if the local player has points above their costs.
void SelectRow(sStayDialog& dialog, int i) {
  dialog.Selected = i;
  if (dialog.Marker) {
    dialog.Marker->X = RowX(i);
    dialog.Marker->Y = RowY(i);
    dialog.Marker->Show(true);
  }
  if (dialog.FreeButton) dialog.FreeButton->Show(LocalPoints() > kFreePoints);
  if (dialog.LengthenButton) dialog.LengthenButton->Show(LocalPoints() > kLengthenPoints);
}

// Runs every frame. Seats beyond the room's SeatCount are treated as empty.
void Refresh(sStayDialog& dialog) {
  const sStayKind& kind = *dialog.Kind;
  const int32_t players = gGameWorld ? gGameWorld->RoomData.SeatCount : 0;
  const uint32_t now = gGameWorld ? gGameWorld->Now() : 0;
  bool any = false;
  for (int i = 0; i < kRows; ++i) {
    sRow& row = dialog.Rows[static_cast<size_t>(i)];
    const cPLAYER* player = i < players ? SeatPlayer(i) : nullptr;
    const bool listed = player && player->InGame && player->Block.Condition == kind.Condition;
    for (engine::cLAYER* layer : {row.Button, row.Badge, row.Picture, row.Number}) {
      if (layer) layer->Show(listed);
    }
    // Unlisted rows get ControlId 0, so a click on them cannot select a player.
    if (row.Button) row.Button->ControlId = listed ? kind.RowIds + static_cast<uint32_t>(i) : 0;
    if (!listed) {
      // If the selected player is no longer listed, the selection and its buttons go.
      if (dialog.Selected == i) ClearSelection(dialog);
      continue;
    }
    any = true;
    // The end time minus now is taken as a signed value, so an end already past shows 0. Example:
    // 4500 ms left shows 4.
    const auto left = static_cast<int32_t>(static_cast<uint32_t>(player->Block.ConditionEnd) - now);
    row.Seconds = left > 0 ? left / 1000 : 0;
    if (row.Badge) {
      void* badge = DialogPicture(dialog.Task, gInterfaceBank, kPlayerEntry, player->Block.Colour);
      row.Badge->SetPicture(badge);
      row.Badge->NormalStyle = &dialog.NameStyle;
      row.Badge->SetCaption(kind.TitleId, 27, kind.NameCaptionY, player->Block.Name);
    }
    if (row.Picture) {
      row.Picture->SetPicture(
          DialogPicture(dialog.Task, gInterfaceBank, kPlayerEntry, player->Block.CharacterIndex * 2 + 13));
    }
    if (row.Number) {
      char text[32];
      std::snprintf(text, sizeof text, "%3d      ", row.Seconds);
      row.Number->SetText(RowX(i) + 195, RowY(i) + 72, text);
    }
  }
  if (dialog.Notice) dialog.Notice->Show(!any);
}

void StayCreate(engine::cTASK* task, sStayDialog& dialog) {
  const sStayKind& kind = *dialog.Kind;
  dialog.Task = task;
  PlaceDialogTask(kPlaceX, kPlaceY, task);
  InitPlainTextStyle(&dialog.NameStyle, 13, 13, kind.NameColour);
  InitTwoColourTextStyle(&dialog.NumberStyle, 15, 15, kind.NumberColour, 0x808000, 0);
  InitPlainTextStyle(&dialog.NoticeStyle, 15, 15, 0x080808);
  AddDragBar(task, gInterfaceBank, kind.Entry, kind.TitleId, 0);
  dialog.Blink.Lamp = AddButton(task, gInterfaceBank, kind.Entry, kind.TitleId, 1, 1, 1);
  dialog.Blink.Start(DialogClock());
  for (int i = 0; i < kRows; ++i) {
    sRow& row = dialog.Rows[static_cast<size_t>(i)];
    // The badge sits at x, and the character picture 22 to its left. Number layers take their
    // place from SetText in Refresh.
    const int32_t x = (i / 6) * 100 + 125, y = (i % 6) * 25 + 70 + kind.RowOffsetY;
    row.Button = AddButton(task, gInterfaceBank, kind.Entry, kind.RowIds + i, i + 2, i + 2, i + 2);
    row.Badge = task->NewLayer();
    row.Picture = task->NewLayer();
    // The character's picture stands left of the badge.
    for (engine::cLAYER* layer : {row.Badge, row.Picture}) {
      if (!layer) continue;
      layer->X = layer == row.Badge ? x : x - 22;
      layer->Y = y;
    }
    row.Number = task->NewLayer();
    if (row.Number) row.Number->NormalStyle = &dialog.NumberStyle;
  }
  dialog.Marker = AddButton(task, gInterfaceBank, kind.Entry, kind.TitleId, 14, 14, 14);
  dialog.LengthenButton = AddButton(task, gInterfaceBank, kind.Entry, kind.LengthenId, 15, 15, 16);
  dialog.FreeButton = AddButton(task, gInterfaceBank, kind.Entry, kind.FreeId, 17, 17, 18);
  AddButton(task, gInterfaceBank, kind.Entry, kind.CloseId, 19, 19, 20);
  dialog.Notice = AddButton(task, gInterfaceBank, kind.Entry, kind.TitleId, 21, 21, 21);
  if (dialog.Notice) {
    dialog.Notice->NormalStyle = &dialog.NoticeStyle;
    dialog.Notice->SetCaption(kind.TitleId, 27, 7, Notice(kind.NoticeText));
  }
  // Hides the marker and the buttons before the first refresh.
  ClearSelection(dialog);
  Refresh(dialog);
}

void StayRun(engine::cTASK* task, sStayDialog& dialog) {
  const sStayKind& kind = *dialog.Kind;
  dialog.Blink.Step(DialogClock());
  // Refreshing before the clicks are read keeps the row ControlIds current. A row click returns,
  // so each frame handles at most one action.
  Refresh(dialog);
  for (int i = 0; i < kRows; ++i) {
    if (!Clicked(task, kind.RowIds + static_cast<uint32_t>(i))) continue;
    SelectRow(dialog, i);
    return PlayClick();
  }
  const int32_t seat = gGameWorld ? gGameWorld->LocalSeat : 0;
  if (Clicked(task, kind.LengthenId) && dialog.Selected >= 0 && LocalPoints() >= kLengthenPoints) {
    // Selected is a seat index, and it is sent as the target.
    kind.Lengthen(dialog.Selected, kStayMs, seat);
    return CloseDialog(task);
  }
  if (Clicked(task, kind.FreeId) && dialog.Selected >= 0 && LocalPoints() >= kFreePoints) {
    kind.Free(dialog.Selected, seat);
    return CloseDialog(task);
  }
  if (Clicked(task, kind.CloseId) || Cancelled(task) || TakeKey(kScanSpace)) CloseDialog(task);
}

void StayClose(const sStayKind& kind) {
  TraceDelete(kind.ClassName, true);
  delete Global(kind);
  Global(kind) = nullptr;
  --gOpenDialogCount;
  EndEventDialog(true);
}

// Templating on the kind gives each dialog its own static callbacks, which sDialogClass can hold
// as plain function pointers.
template <const sStayKind& Kind>
struct sStayCallbacks {
  static void Create(engine::cTASK* task) { StayCreate(task, *Global(Kind)); }
  static void Run(engine::cTASK* task) { StayRun(task, *Global(Kind)); }
  static void Close(engine::cTASK*) { StayClose(Kind); }
};

template <const sStayKind& Kind>
void OpenStayDialog() {
  using tCallbacks = sStayCallbacks<Kind>;
  static constexpr sDialogClass kClass{Kind.ClassName, &tCallbacks::Create, &tCallbacks::Run,
                                       &tCallbacks::Close};
  // The lambda sets Kind on the new instance, and every callback reads it.
  OpenDialogOnce(Global(Kind), kClass, [](sStayDialog& dialog) { dialog.Kind = &Kind; });
}

}  // namespace

void OpenJailDialog() {
  OpenStayDialog<kJail>();
}

void OpenHospitalDialog() {
  OpenStayDialog<kHospital>();
}

// Null while the jail dialog is closed.
engine::cTASK* JailDialogTask() {
  return gJail ? gJail->Task : nullptr;
}

engine::cTASK* HospitalDialogTask() {
  return gHospital ? gHospital->Task : nullptr;
}

}  // namespace client
