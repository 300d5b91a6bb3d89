// The local account lists.
#include "client/front/account_list.h"

#include <algorithm>

#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/account_entry.h"
#include "client/front/account_file.h"
#include "client/front/front_texts.h"
#include "client/front/lan_lobby_screens.h"
#include "client/front/single_player_menu.h"
#include "client/front/title_screen.h"
#include "client/net/local_game_start.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// Rows stand 20 pixels apart, so row k is at y 20k and row 9 at 180.
constexpr int32_t kHeadingX = 120, kHeadingY = 197;
constexpr int32_t kRowSpacing = 20;
constexpr int32_t kCaptionX = 4, kCaptionY = 2;
// The length given to the scroll range for the thumb's track.
constexpr int32_t kThumbTrack = 145;
// Frame 5 is a plain row, 6 the selected row, 7 the scroll thumb.
constexpr uint32_t kRowFrame = 5, kSelectedRowFrame = 6, kThumbFrame = 7;

struct sCommandButton {
  uint32_t Id;
  uint32_t Normal, Pressed;
};
// Each command button takes its normal frame for the first two pictures and its pressed frame for
// the third.
constexpr sCommandButton kCommands[] = {
    {kAccountNewId, 8, 9}, {kAccountDeleteId, 10, 11}, {kAccountLogInId, 12, 13}, {kAccountBackId, 14, 15}};

// One slot per list kind, indexed by the enum's value; the order must follow eAccountListKind.
cScreenSlot<cAccountList> gSlots[] = {cScreenSlot<cAccountList>("cLocalSelectID"),
                                      cScreenSlot<cAccountList>("cSelectConnect")};

cScreenSlot<cAccountList>& SlotOf(eAccountListKind kind) {
  return gSlots[static_cast<int>(kind)];
}

engine::cPICDATA* Frame(const cAccountList& list, uint32_t frame) {
  return ListFrame(list.Pictures, frame);
}

// The Delete and Log In layers are kept so ListRun can show or hide them and ShowRows and
// SelectRow can change their control ids.
void AddCommandButtons(cAccountList* list, engine::cTASK* task) {
  for (const sCommandButton& command : kCommands) {
    engine::cLAYER* layer = task->NewLayer();
    if (!layer) continue;
    layer->SetButton(command.Id, Frame(*list, command.Normal), Frame(*list, command.Normal),
                     Frame(*list, command.Pressed));
    if (command.Id == kAccountDeleteId) list->DeleteButton = layer;
    if (command.Id == kAccountLogInId) list->LogInButton = layer;
  }
}

// A row layer that cannot be made leaves a null in Rows; every later use of Rows checks for it.
// The step buttons and thumb all point at Range, whose current value is FirstRow.
void AddRowsAndScrollBar(cAccountList* list, engine::cTASK* task) {
  for (int32_t k = 0; k < kAccountRows; ++k) {
    engine::cLAYER* row = task->NewLayer();
    list->Rows[k] = row;
    if (!row) continue;
    engine::cPICDATA* frame = Frame(*list, kRowFrame);
    row->SetButton(kAccountFirstRowId + k, frame, frame, frame);
    row->ClickMode = engine::kClickAtPress;
    row->Y = kRowSpacing * k;
  }
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kAccountScrollUpId, &list->Range, 0, Frame(*list, 1), Frame(*list, 1), Frame(*list, 2));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kAccountScrollDownId, &list->Range, 1, Frame(*list, 3), Frame(*list, 3),
                        Frame(*list, 4));
  if (engine::cLAYER* thumb = task->NewLayer()) {
    engine::cPICDATA* frame = Frame(*list, kThumbFrame);
    thumb->SetScrollThumb(kAccountThumbId, &list->Range, frame, frame, frame);
  }
}

// Fetches the pictures, reads the file and builds the range before any layer points at Range. The
// first name is selected when there is one.
template <eAccountListKind Kind>
void ListCreate(engine::cTASK* task) {
  cAccountList* list = SlotOf(Kind).Current();
  InitTextStyle(&list->RowStyle, 16, 16, 0x080808, 0x080808, 0, 0, 0, 0);
  InitTextStyle(&list->HeadingStyle, 16, 16, 0x080808, 0, 2, 0, 0, 0);
  list->Pictures = FetchPictureList(list->Owner ? *list->Owner : nullptr, kAccountListEntry);
  // Only a damaged file holds back the write at close; a missing one gives an empty list and is
  // written then.
  list->KeepDamagedFile = ReadAccountFile(kAccountFile, &list->Names) == eAccountFileRead::kDamaged;
  list->RebuildRange();
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(Frame(*list, 0));
  if (engine::cLAYER* heading = task->NewLayer()) {
    heading->SetText(kHeadingX, kHeadingY, FrontText(eFrontText::kChooseAccount));
    heading->FixedStyle = &list->HeadingStyle;
    heading->State |= engine::kLayerFixedStyle;
  }
  AddCommandButtons(list, task);
  AddRowsAndScrollBar(list, task);
  list->ShowRows();
  if (!list->Names.empty()) list->SelectRow(0);
}

void CloseList(cAccountList* list) {
  SlotOf(list->Kind).Delete();
}

// Callers call this only with a valid selection. Single play copies the name into gLocalPlayerName
// (cut to fit), loads its options profile and opens the single-player menu; LAN opens the lobby
// under that name.
void LogIn(cAccountList* list) {
  list->Chosen = list->Names[static_cast<size_t>(list->Selected)];
  ShellLog("log in as %s", list->Chosen.c_str());
  CloseList(list);
  if (list->Kind == eAccountListKind::kSinglePlay) {
    CopyCutText(gLocalPlayerName, sizeof gLocalPlayerName, list->Chosen.c_str());
    gGameOptions.LoadProfile(list->Chosen.c_str());
    OpenSinglePlayerMenu(kResumeAfterLogIn);
  } else {
    OpenLanLobby(list->Chosen.c_str());
  }
}

// A click or cancel of the list; true when the click sound follows.
bool ListAct(cAccountList* list, engine::cTASK* task) {
  // With no click the id is 0, so only a cancel can act.
  const uint32_t id = (task->Events & engine::kTaskClick) ? task->ClickId : 0;
  if (id == kAccountNewId) {
    // The entry takes the address of this list's pictures and draws from them.
    OpenAccountEntry(list->Kind, &list->Pictures);
  } else if (id == kAccountDeleteId && list->Selected >= 0) {
    // After the erase, RebuildRange pulls FirstRow back inside the range: 11 names at first row 1
    // become 10 names at first row 0. ShowRows then clears the selection.
    list->Names.erase(list->Names.begin() + list->Selected);
    list->RebuildRange();
    list->ShowRows();
  } else if (id == kAccountLogInId && list->Selected >= 0) {
    LogIn(list);
  } else if (id == kAccountBackId || (task->Events & engine::kTaskCancel)) {
    // The owner is copied out before closing, for the title screen that replaces the list.
    engine::cBANKREAD** owner = list->Owner;
    CloseList(list);
    cZandorTitle::New(owner);
  } else if (id >= kAccountFirstRowId && id < kAccountFirstRowId + kAccountRows) {
    list->SelectRow(static_cast<int32_t>(id - kAccountFirstRowId));
    if (list->Selected >= 0 && engine::gMouseObj &&
        engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick])
      LogIn(list);
  } else if (id >= kAccountScrollUpId && id <= kAccountThumbId) {
    list->ShowRows();  // the range already holds the new first row
    return false;
  } else {
    return false;
  }
  return true;
}

template <eAccountListKind Kind>
void ListRun(engine::cTASK* task) {
  cAccountList* list = SlotOf(Kind).Current();
  // Delete and Log In are shown only while a name is selected.
  const bool chosen = list->Selected >= 0;
  if (list->DeleteButton) list->DeleteButton->Show(chosen);
  if (list->LogInButton) list->LogInButton->Show(chosen);
  if (ListAct(list, task)) PlaySound(kClickSound);
  // A double click counts only in the frame its click arrives in.
  if (engine::gMouseObj) engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick] = 0;
}

// The first lambda fills in the new list; the second runs once it stands.
template <eAccountListKind Kind>
cAccountList* NewList(engine::cBANKREAD** owner) {
  return SlotOf(Kind).Open(
      kScreenTaskFlags, &ListCreate<Kind>, &ListRun<Kind>,
      [owner](cAccountList& list) {
        list.Kind = Kind;
        list.Owner = owner;
      },
      [](cAccountList& list) {
        // A file that could not be read is told once the list stands.
        if (list.KeepDamagedFile) ShowMessageBox(gShareBank, FrontText(eFrontText::kAccountFileDamaged), 0);
      });
}

}  // namespace

// The range runs from 0 to the count less 10, or 0 when every name fits: 13 names give 0 to 3.
// Handing it FirstRow's address lets the scroll controls move the first row directly.
void cAccountList::RebuildRange() {
  const auto count = static_cast<int32_t>(Names.size());
  const int32_t maximum = count > kAccountRows ? count - kAccountRows : 0;
  FirstRow = std::clamp(FirstRow, 0, maximum);
  InitScrollRange(&Range, 0, maximum, 1, 1, 0, 0, 0, kThumbTrack, &FirstRow);
}

// Shows min(10, count - first row) rows: 13 names from first row 3 fill all 10; 4 names show rows
// 0 to 3 and hide 4 to 9. Each shown row is reset to the plain frame, dropping any highlight.
void cAccountList::ShowRows() {
  const auto count = static_cast<int32_t>(Names.size());
  const int32_t shown = std::min(kAccountRows, count - FirstRow);
  for (int32_t r = 0; r < kAccountRows; ++r) {
    engine::cLAYER* row = Rows[r];
    if (!row) continue;
    if (r < shown) {
      engine::cPICDATA* frame = Frame(*this, kRowFrame);
      row->SetButton(kAccountFirstRowId + r, frame, frame, frame);
      SetButtonCaption(row, kCaptionX, kCaptionY, Names[static_cast<size_t>(FirstRow + r)].c_str(),
                       &RowStyle);
    }
    row->Show(r < shown);
  }
  // The selection is cleared, and Delete and Log In keep control id 0 until a row is selected
  // again.
  Selected = -1;
  if (DeleteButton) DeleteButton->ControlId = 0;
  if (LogInButton) LogInButton->ControlId = 0;
}

// A row past the last name, or outside 0 to 9, leaves the selection as it was.
void cAccountList::SelectRow(int32_t row) {
  if (row < 0 || row >= kAccountRows || FirstRow + row >= static_cast<int32_t>(Names.size())) return;
  for (int32_t r = 0; r < kAccountRows; ++r) {
    if (!Rows[r] || (Rows[r]->State & engine::kLayerHidden)) continue;
    engine::cPICDATA* frame = Frame(*this, r == row ? kSelectedRowFrame : kRowFrame);
    Rows[r]->SetButton(kAccountFirstRowId + r, frame, frame, frame);
  }
  // Selected indexes Names, not the rows: first row 3 and row 2 give Names[5].
  Selected = FirstRow + row;
  if (DeleteButton) DeleteButton->ControlId = kAccountDeleteId;
  if (LogInButton) LogInButton->ControlId = kAccountLogInId;
}

// The range is rebuilt first so it covers the new count. With 12 names the first row becomes 2 and
// row 9 (Names[11]) is selected; with 4 names row 3 is.
void cAccountList::ShowAddedName() {
  RebuildRange();
  const auto count = static_cast<int32_t>(Names.size());
  if (count > kAccountRows) {
    FirstRow = count - kAccountRows;
    ShowRows();
    SelectRow(kAccountRows - 1);
  } else {
    ShowRows();
    SelectRow(count - 1);
  }
}

// The file is written every time the list closes, unless it could not be read and nothing was added.
cAccountList::~cAccountList() {
  if (!KeepDamagedFile) WriteAccountFile(kAccountFile, Names);
  FreePictureList(&Pictures);
}

// The static members of both list classes forward to the slot of their kind.
cAccountList* cLocalSelectID::New(engine::cBANKREAD** owner) {
  return NewList<eAccountListKind::kSinglePlay>(owner);
}

void cLocalSelectID::Delete() {
  SlotOf(eAccountListKind::kSinglePlay).Delete();
}

cAccountList* cLocalSelectID::Current() {
  return SlotOf(eAccountListKind::kSinglePlay).Current();
}

engine::cTASK* cLocalSelectID::Task() {
  return SlotOf(eAccountListKind::kSinglePlay).Task();
}

cAccountList* cSelectConnect::New(engine::cBANKREAD** owner) {
  return NewList<eAccountListKind::kLan>(owner);
}

void cSelectConnect::Delete() {
  SlotOf(eAccountListKind::kLan).Delete();
}

cAccountList* cSelectConnect::Current() {
  return SlotOf(eAccountListKind::kLan).Current();
}

engine::cTASK* cSelectConnect::Task() {
  return SlotOf(eAccountListKind::kLan).Task();
}

// Looked up by the entry dialogs to reach the list that opened them.
cAccountList* CurrentAccountList(eAccountListKind kind) {
  return SlotOf(kind).Current();
}

}  // namespace client
