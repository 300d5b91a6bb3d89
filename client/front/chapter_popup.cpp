// The chapter's mission list.
#include "client/front/chapter_popup.h"

#include "client/core/mission_progress.h"
#include "client/core/sound_bank.h"
#include "client/front/level_select.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// Names the popup's slot and is traced when a chapter is refused.
constexpr const char* kClassName = "cChapterPopup";
// Chapters 0 to 4 are the first set; 5 and up are the expansion, which uses its own frames.
constexpr int32_t kFirstSetChapters = 5;
// The first set has a background per chapter (frame 35 + chapter: 35 to 39); the expansion shares
// frame 28, lifted per chapter.
constexpr uint32_t kBackgroundFrame = 35, kRowFrame = 40, kClearedFrame = 41;
constexpr uint32_t kExpansionBackgroundFrame = 28, kExpansionRowFrame = 31, kExpansionClearedFrame = 32;
// The expansion's background stands 100 pixels up for its first chapter, 50 for its second.
constexpr int32_t kExpansionLift[] = {100, 50};
// Names at x 465 (495 when cleared) and y 178 + 50 x chapter + 30 x row; the row pictures are drawn 178
// pixels down from their layer.
constexpr int32_t kNameX = 465, kClearedNameX = 495, kNameY = 178, kChapterStep = 50, kRowStep = 30;
constexpr int32_t kTextSize = 15;
constexpr uint32_t kNameColour = 0xFFFFFF, kHoverColour = 0xFFFF;

cScreenSlot<cChapterPopup> gPopup{kClassName};

// Missions below kFirstSetMissions are looked up in FirstSet; the rest in SecondSet, offset by
// that count.
bool IsCleared(int32_t mission) {
  if (mission < kFirstSetMissions) return gMissionProgress.FirstSet[static_cast<size_t>(mission)] != 0;
  return gMissionProgress.SecondSet[static_cast<size_t>(mission - kFirstSetMissions)] != 0;
}

// The pictures come from the open level select, or null when there is none.
void PopupCreate(engine::cTASK* task) {
  cChapterPopup* popup = gPopup.Current();
  cLevelSelect* select = cLevelSelect::Current();
  engine::cPICLINK* pictures = select ? select->Pictures : nullptr;
  const bool expansion = popup->Chapter >= kFirstSetChapters;
  // Chapter 5 stands where chapter 0 does, chapter 6 where chapter 1 does.
  const int32_t place = expansion ? popup->Chapter - kFirstSetChapters : popup->Chapter;
  if (engine::cLAYER* background = task->NewLayer()) {
    background->SetPicture(
        ListFrame(pictures, expansion ? kExpansionBackgroundFrame
                                      : kBackgroundFrame + static_cast<uint32_t>(popup->Chapter)));
    // Chapter 6 has place 1, so its background stands at y -50.
    if (expansion) background->Y = -kExpansionLift[place];
  }
  InitTextStyle(&popup->Style, kTextSize, kTextSize, kNameColour, kNameColour, 0, 0, 0, 0);
  InitTextStyle(&popup->HoverStyle, kTextSize, kTextSize, kHoverColour, kHoverColour, 0, 0, 0, 0);
  const sChapter& chapter = kChapters[static_cast<size_t>(popup->Chapter)];
  // Rows are capped at both the chapter's mission count and kChapterRowsMax.
  for (int32_t row = 0; row < chapter.Missions && row < kChapterRowsMax; ++row) {
    const int32_t mission = chapter.FirstMission + row;
    const uint32_t id = kChapterRowId + static_cast<uint32_t>(row);
    // Chapter 2, row 1 gives rowY 100 + 30 = 130, so its name is drawn at y 178 + 130 = 308.
    const int32_t rowY = kChapterStep * place + kRowStep * row;
    if (engine::cLAYER* button = task->NewLayer()) {
      engine::cPICDATA* frame = ListFrame(pictures, expansion ? kExpansionRowFrame : kRowFrame);
      button->SetButton(id, frame, frame, frame);
      button->Y = rowY;
    }
    // A cleared mission gets a mark layer with the same id on the same row, and its name moves
    // right to x 495.
    const bool cleared = IsCleared(mission);
    if (cleared) {
      if (engine::cLAYER* mark = task->NewLayer()) {
        engine::cPICDATA* frame = ListFrame(pictures, expansion ? kExpansionClearedFrame : kClearedFrame);
        mark->SetButton(id, frame, frame, frame);
        mark->Y = rowY;
      }
    }
    // A mission with no record gets an empty name.
    const sMissionRecord* record = MissionRecord(mission);
    if (engine::cLAYER* name = task->NewLayer()) {
      // The name is part of its row: it answers the pointer and turns to the second colour under it.
      name->SetText(cleared ? kClearedNameX : kNameX, kNameY + rowY, record ? record->Name : "");
      name->ControlId = id;
      name->NormalStyle = &popup->Style;
      name->HoverStyle = name->PressedStyle = &popup->HoverStyle;
      popup->Rows[static_cast<size_t>(row)] = name;
    }
  }
  AddSelectorBack(task);
}

// Cancel closes only the list; the selector's BACK closes both; a row click records the pick for
// the level select and closes the list. Any other id is ignored.
void PopupRun(engine::cTASK* task) {
  if (!gPopup.Current()) return;
  if (task->Events & engine::kTaskCancel) {
    PlaySound(kClickSound);
    cChapterPopup::Delete();
    return;
  }
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  if (id == SelectorBackId()) {
    // The selector's BACK, live over the list: the list goes with the selector.
    PlaySound(kClickSound);
    cChapterPopup::Delete();
    LeaveSelector();
    return;
  }
  if (id < kChapterRowId || id >= kChapterRowId + kChapterRowsMax) return;
  PlaySound(kClickSound);
  if (cLevelSelect* select = cLevelSelect::Current()) {
    // Pick is the row within the chapter, not the mission number.
    select->Pick = static_cast<int32_t>(id - kChapterRowId);
    select->Picked = 1;
  }
  cChapterPopup::Delete();
}

}  // namespace

// A chapter outside 0 to kChapterCount - 1 is refused and traced, but only while no popup is open.
cChapterPopup* cChapterPopup::New(int32_t chapter) {
  if (!gPopup.Current() && (chapter < 0 || chapter >= kChapterCount)) {
    TraceNew(kClassName, false);
    return nullptr;
  }
  return gPopup.Open(kPopupTaskFlags, &PopupCreate, &PopupRun,
                     [chapter](cChapterPopup& popup) { popup.Chapter = chapter; });
}

// The static members forward to the single popup slot.
void cChapterPopup::Delete() {
  gPopup.Delete();
}

cChapterPopup* cChapterPopup::Current() {
  return gPopup.Current();
}

engine::cTASK* cChapterPopup::Task() {
  return gPopup.Task();
}

}  // namespace client
