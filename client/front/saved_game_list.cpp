// The saved-game list.
#include "client/front/saved_game_list.h"

#include <string>

#include "client/core/portrait_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/single_player_menu.h"
#include "client/results/game_end_screen.h"
#include "client/saves/save_slot.h"
#include "client/saves/save_summary.h"
#include "client/saves/save_texts.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// The name given to this screen's task slot.
constexpr const char* kClassName = "cSavedGameList";
constexpr uint32_t kBackgroundFrame = 9, kRowFrame = 19, kBarFrame = 20, kThumbFrame = 18;
// Row k's chip and portrait are at y 282 + 20·k, and the text at 287 + 20·k. Everything moves 9
// lower in the expansion.
constexpr int32_t kRowX = 265, kRowY = 282, kTextX = 295, kTextY = 287, kRowStep = 20, kExpansionLower = 9;
// The thumb's track is 70 pixels long, and a page scrolls 3 rows.
constexpr int32_t kThumbTrack = 70, kPageStep = 3;
constexpr int32_t kTextSize = 13;
constexpr uint32_t kTextColour = 0xFFFFFF, kSelectedColour = 0xFFFF;
// Small portraits start at frame 12, two frames per character, so character 4 uses frame 20. Chips
// use the colour's frame.
constexpr uint32_t kSmallPortraitBase = 12;

// The one slot holding the open list with its task.
cScreenSlot<cSavedGameList> gList{kClassName};

int32_t Lower() {
  return gGameWorld && gGameWorld->Expansion ? kExpansionLower : 0;
}

void AddButton(engine::cTASK* task, engine::cPICLINK* pictures, uint32_t id, uint32_t normal,
               uint32_t pressed, engine::cLAYER** out = nullptr) {
  engine::cLAYER* layer = task->NewLayer();
  if (out) *out = layer;
  if (layer)
    layer->SetButton(id, ListFrame(pictures, normal), ListFrame(pictures, normal),
                     ListFrame(pictures, pressed));
}

// The existing slots' summaries, in slot order; a damaged slot is listed by the damaged row's text.
void ReadSlots(cSavedGameList* list) {
  // Existing counts both damaged and readable slots, so damaged ones take a row too.
  list->Existing = 0;
  for (int slot = 0; slot < kSavedGameSlots; ++slot) {
    cSavedGameList::sSlot& entry = list->Slots[static_cast<size_t>(slot)];
    // An empty slot keeps these reset values. SlotOfRow must read them as empty, because it skips
    // entries with a negative character that are not damaged.
    entry = {};
    const eSlotSummary state = ReadSaveSlotState(slot);
    if (state == eSlotSummary::kEmpty) continue;
    ++list->Existing;
    if (state == eSlotSummary::kDamaged) {
      entry.Damaged = true;
      CopyCutText(entry.Summary, sizeof entry.Summary, SaveText(eSaveText::kDamagedRow));
      continue;
    }
    // The caption comes from the summary that ReadSaveSlotState just filled, so it has to be
    // copied before the next slot is read.
    CopyCutText(entry.Summary, sizeof entry.Summary, gSaveSummary.Caption);
    entry.Character = gSaveSummary.Character;
    entry.Colour = gSaveSummary.Colour;
  }
}

// The slot of the k-th existing slot, or -1.
int SlotOfRow(const cSavedGameList& list, int32_t row) {
  // Counts the non-empty slots up to the row. With slot 0 empty, slot 1 saved and slot 2 damaged,
  // row 1 gives slot 2.
  for (int slot = 0; slot < kSavedGameSlots; ++slot) {
    const cSavedGameList::sSlot& entry = list.Slots[static_cast<size_t>(slot)];
    if (entry.Character < 0 && !entry.Damaged) continue;
    if (row-- == 0) return slot;
  }
  return -1;
}

void ListCreate(engine::cTASK* task) {
  cSavedGameList* list = gList.Current();
  list->Pictures = FetchSinglePlayerPictures();
  list->Portraits = FetchPictureList(gRezadoZarivoBank, portrait_pictures::kEntry);
  InitTextStyle(&list->Style, kTextSize, kTextSize, kTextColour, kTextColour, 0, 0, 0, 0);
  InitTextStyle(&list->SelectedStyle, kTextSize, kTextSize, kSelectedColour, kSelectedColour, 0, 0, 0, 0);
  ReadSlots(list);
  // The highest first row is Existing − kSavedGameRows, or 0 when all rows fit.
  const int32_t maximum = list->Existing > kSavedGameRows ? list->Existing - kSavedGameRows : 0;
  // The range is bound to FirstRow, so the arrows and thumb change FirstRow directly and ListRun
  // redraws.
  InitScrollRange(&list->Range, 0, maximum, 1, kPageStep, 0, 0, 0, kThumbTrack, &list->FirstRow);
  if (engine::cLAYER* background = task->NewLayer())
    background->SetPicture(ListFrame(list->Pictures, kBackgroundFrame));
  if ((list->SelectionBar = task->NewLayer())) {
    list->SelectionBar->SetPicture(ListFrame(list->Pictures, kBarFrame));
    list->SelectionBar->Show(false);
  }
  const int32_t lower = Lower();
  for (int32_t k = 0; k < kSavedGameRows; ++k) {
    if (engine::cLAYER* row = task->NewLayer()) {
      engine::cPICDATA* frame = ListFrame(list->Pictures, kRowFrame);
      // Row buttons react at press time. Only their y is offset, since the row frame carries its
      // own position.
      row->SetButton(kSavedGamesRowId + static_cast<uint32_t>(k), frame, frame, frame);
      row->ClickMode = engine::kClickAtPress;
      row->Y = kRowStep * k + lower;
    }
    cSavedGameList::sRow& row = list->Rows[static_cast<size_t>(k)];
    if ((row.Chip = task->NewLayer())) {
      row.Chip->X = kRowX;
      row.Chip->Y = kRowY + kRowStep * k + lower;
    }
    if ((row.Portrait = task->NewLayer())) {
      row.Portrait->X = kRowX;
      row.Portrait->Y = kRowY + kRowStep * k + lower;
    }
    // The summary is part of its row: it answers the pointer too.
    if ((row.Text = task->NewLayer())) {
      row.Text->SetText(kTextX, kTextY + kRowStep * k + lower, "");
      // The text shares its row's control id, so a click on it selects the same row.
      row.Text->ControlId = kSavedGamesRowId + static_cast<uint32_t>(k);
      row.Text->NormalStyle = row.Text->HoverStyle = row.Text->PressedStyle = &list->Style;
    }
  }
  // Start stays hidden until a row is selected.
  AddButton(task, list->Pictures, kSavedGamesStartId, 10, 11, &list->StartButton);
  if (list->StartButton) list->StartButton->Show(false);
  AddButton(task, list->Pictures, kSavedGamesBackId, 12, 13);
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kSavedGamesUpId, &list->Range, 0, ListFrame(list->Pictures, 14),
                      ListFrame(list->Pictures, 14), ListFrame(list->Pictures, 15));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kSavedGamesDownId, &list->Range, 1, ListFrame(list->Pictures, 16),
                        ListFrame(list->Pictures, 16), ListFrame(list->Pictures, 17));
  if (engine::cLAYER* thumb = task->NewLayer()) {
    engine::cPICDATA* frame = ListFrame(list->Pictures, kThumbFrame);
    thumb->SetScrollThumb(kSavedGamesThumbId, &list->Range, frame, frame, frame);
  }
  list->ShowRows();
  ShellLog("saved-game list: %d slots", list->Existing);
}

void ListRun(engine::cTASK* task) {
  cSavedGameList* list = gList.Current();
  if (!list) return;
  // A scroll since the last draw shows up as a difference from the drawn first row.
  if (list->FirstRow != list->DrawnFirstRow) list->ShowRows();
  // The double-click is read and then cleared every frame, so a stale one cannot load a slot on a
  // later click.
  const bool doubleClick = engine::gMouseObj && engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick];
  if (engine::gMouseObj) engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick] = 0;
  if (task->Events & engine::kTaskCancel) {
    cSavedGameList::Delete();
    return;
  }
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  if (id == kSavedGamesStartId && list->Selected >= 0) {
    PlaySound(kClickSound);
    list->LoadSelected();
  } else if (id == kSavedGamesBackId) {
    PlaySound(kClickSound);
    cSavedGameList::Delete();
  } else if (id >= kSavedGamesRowId && id < kSavedGamesRowId + kSavedGameRows) {
    // The clicked row's index is the first visible row plus the button's offset. Clicks past the
    // existing slots are ignored.
    const int32_t row = list->FirstRow + static_cast<int32_t>(id - kSavedGamesRowId);
    if (row >= list->Existing) return;
    list->Selected = row;
    list->ShowRows();
    // A double-click on a row selects it and loads it at once.
    if (doubleClick) list->LoadSelected();
  }
}

}  // namespace

cSavedGameList::~cSavedGameList() {
  FreePictureList(&Pictures);
  FreePictureList(&Portraits);
}

void cSavedGameList::ShowRows() {
  // Recording the drawn first row stops ListRun from redrawing until the list scrolls again.
  DrawnFirstRow = FirstRow;
  const int32_t lower = Lower();
  // The bar is shown again below only if the selected row is visible and holds a slot.
  if (SelectionBar) SelectionBar->Show(false);
  for (int32_t k = 0; k < kSavedGameRows; ++k) {
    sRow& row = Rows[static_cast<size_t>(k)];
    const int32_t index = FirstRow + k;
    const int slot = SlotOfRow(*this, index);
    const sSlot* entry = slot >= 0 ? &Slots[static_cast<size_t>(slot)] : nullptr;
    // A damaged slot has no portrait or colour to show.
    const sSlot* saved = entry && !entry->Damaged ? entry : nullptr;
    if (row.Chip) {
      // The chip shows the saved colour's frame. Damaged and empty rows hide it.
      row.Chip->SetPicture(saved ? ListFrame(Portraits, static_cast<uint32_t>(saved->Colour)) : nullptr);
      row.Chip->Show(saved != nullptr);
    }
    if (row.Portrait) {
      row.Portrait->SetPicture(
          saved ? ListFrame(Portraits, kSmallPortraitBase + 2 * static_cast<uint32_t>(saved->Character))
                : nullptr);
      row.Portrait->Show(saved != nullptr);
    }
    if (row.Text) {
      row.Text->SetText(kTextX, kTextY + kRowStep * k + lower, entry ? entry->Summary : "");
      // Only the selected row's text uses the selected colour.
      const engine::sTextStyle* style = index == Selected ? &SelectedStyle : &Style;
      row.Text->NormalStyle = row.Text->HoverStyle = row.Text->PressedStyle = style;
    }
    if (entry && index == Selected && SelectionBar) {
      SelectionBar->Y = kRowStep * k + lower;
      SelectionBar->Show(true);
    }
  }
  // Start follows the selection, even when the selected row is scrolled out of view.
  if (StartButton) StartButton->Show(Selected >= 0);
}

void cSavedGameList::LoadSelected() {
  // No slot for the selection means nothing loads.
  const int slot = SlotOfRow(*this, Selected);
  if (slot < 0) return;
  ShellLog("load saved game %d", slot);
  // A slot that would be refused is refused here: the list and the menu stay under the message.
  if (const std::string refusal = CheckSaveSlot(slot); !refusal.empty()) {
    ShellLog("save slot %d refused: %s", slot, refusal.c_str());
    // The damaged-slot message appears only when the share bank is loaded; the refusal is logged
    // either way.
    if (gShareBank) ShowMessageBox(gShareBank, SaveText(eSaveText::kSlotDamaged), 0);
    return;
  }
  // The end screen opens first, so closing the list and the menu leaves the load screen in place.
  cGameEndScreen::New(kEndScreenLoadFromMenu, slot);
  // The loading picture takes the screen; a slot the server refuses opens the menu again.
  Delete();
  cSinglePlayerMenu::Delete();
}

cSavedGameList* cSavedGameList::New() {
  // Opens the list as a popup task with the create and run callbacks above.
  return gList.Open(kPopupTaskFlags, &ListCreate, &ListRun);
}

void cSavedGameList::Delete() {
  gList.Delete();
}

cSavedGameList* cSavedGameList::Current() {
  return gList.Current();
}

engine::cTASK* cSavedGameList::Task() {
  return gList.Task();
}

void OpenSavedGameList() {
  cSavedGameList::New();
}

}  // namespace client
