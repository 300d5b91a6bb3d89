// The slot rows of the save and load dialogs.
#include "client/hud/slot_rows.h"

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_messages.h"
#include "client/hud/interface_hooks.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// Row pitch: row r stands at FirstRowY + 20 * r (row 3 at FirstRowY + 60); it is also the
// highlight's step and the clip height of the row's text.
constexpr int32_t kRowHeight = 20;
constexpr int32_t kTextWidth = 150;
// A saved slot's face picture is frame 12 + 2 * Character, so character 3 takes frame 18.
constexpr int32_t kFaceFrameBase = 12;
constexpr int32_t kColourX = 130;
constexpr int32_t kCaptionX = 28, kCaptionY = 2;
// Track length handed to the scroll range that the thumb moves along.
constexpr int32_t kScrollTrack = 55;

// A layer over a row's button, shown with the row's id (a click on it is the row's) or hidden without one.
void ShowOnRow(engine::cLAYER* layer, uint32_t rowId, bool shown) {
  if (!layer) return;
  // Clearing the id to 0 keeps a hidden layer from answering for the row it covers.
  layer->ControlId = shown ? rowId : 0;
  layer->Show(shown);
}

}  // namespace

// Reads every slot's summary, then builds six row buttons (ids 6780-6785), a face and a colour
// layer per row clipped to the row's 150 x 20 text area, a hidden highlight, and up, down and
// thumb controls that share one range. Nothing is painted here: ReadSummaries leaves rowsShownFor_
// at -1, so the owner's first Refresh paints the rows.
void cSlotRows::Build(engine::cTASK* task, engine::cBANKREAD* bank, const sPlace& place, bool loadList) {
  task_ = task;
  bank_ = bank;
  place_ = place;
  loadList_ = loadList;
  InitPlainTextStyle(&style_, 16, 16, 0x080808);
  ReadSummaries();
  for (int row = 0; row < kRows; ++row) {
    const int32_t y = place.FirstRowY + kRowHeight * row;
    engine::cLAYER* button = AddButton(task, bank, place.Entry, kFirstRowId + static_cast<uint32_t>(row),
                                       place.RowFrame, place.RowHoverFrame, place.RowHoverFrame);
    if (button) {
      button->X = place.RowX;
      button->Y = y;
    }
    rows_[static_cast<size_t>(row)] = button;
    for (engine::cLAYER** layer : {&faces_[static_cast<size_t>(row)], &colours_[static_cast<size_t>(row)]}) {
      *layer = task->NewLayer();
      if (!*layer) continue;
      (*layer)->NormalStyle = (*layer)->HoverStyle = (*layer)->PressedStyle = &style_;
      (*layer)->State |= engine::kLayerClipped;
      (*layer)->ClipX = place.RowX;
      (*layer)->ClipY = y;
      (*layer)->ClipWidth = kTextWidth;
      (*layer)->ClipHeight = kRowHeight;
      (*layer)->Show(false);
    }
  }
  highlight_ = task->NewLayer();
  if (highlight_) {
    highlight_->SetBox(0, 0, 151, 20, 0x20, 0xF5F9);
    highlight_->Show(false);
  }
  // The range points at First, so the step buttons and the thumb write the top slot straight into
  // First; its upper bound kClientSaveSlots - kRows keeps the last page full (ten slots give tops
  // 0 to 4).
  range_ = {0, kClientSaveSlots - kRows, 1, kRows, 0, 0, 0, kScrollTrack, &First};
  const auto picture = [&](int32_t frame) { return DialogPicture(task, bank, place.Entry, frame); };
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kUpId, &range_, 0, picture(place.UpFrame), picture(place.UpFrame),
                      picture(place.UpFrame));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kDownId, &range_, 1, picture(place.DownFrame), picture(place.DownFrame),
                        picture(place.DownFrame));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(kThumbId, &range_, picture(place.ThumbFrame), picture(place.ThumbFrame),
                          picture(place.ThumbFrame));
  // Recorded so the first Refresh does not take the starting position for a scroll and drop a
  // selection.
  firstShown_ = First;
}

void cSlotRows::ReadSummaries() {
  for (int slot = 0; slot < kClientSaveSlots; ++slot) {
    sShown& shown = slots_[static_cast<size_t>(slot)];
    // Without a hook every slot reads as empty.
    shown.State = gInterfaceHooks.ReadSlotSummary
                      ? gInterfaceHooks.ReadSlotSummary(slot, shown.Caption, &shown.Character, &shown.Colour)
                      : eSlotSummary::kEmpty;
  }
  // No position of the scroll range is -1, so the next Refresh repaints every row from the fresh
  // summaries.
  rowsShownFor_ = -1;
}

void cSlotRows::Refresh() {
  // Repainting and clearing the selection are tracked apart, since ReadSummaries forces a repaint
  // without any scroll.
  if (First != rowsShownFor_) ShowRows();
  if (First != firstShown_) {
    firstShown_ = First;
    // After a scroll the chosen slot may have left view, so the choice and the confirm button go
    // with it.
    Selected = -1;
    ShowSelection(false);
  }
}

void cSlotRows::ShowRows() {
  rowsShownFor_ = First;
  for (int row = 0; row < kRows; ++row) {
    const int32_t slot = First + row;
    const eSlotSummary state =
        slot >= 0 && slot < kClientSaveSlots ? slots_[static_cast<size_t>(slot)].State : eSlotSummary::kEmpty;
    engine::cLAYER* face = faces_[static_cast<size_t>(row)];
    engine::cLAYER* colour = colours_[static_cast<size_t>(row)];
    const int32_t y = place_.FirstRowY + kRowHeight * row;
    const uint32_t id = kFirstRowId + static_cast<uint32_t>(row);
    if (state == eSlotSummary::kDamaged) {
      // The caption where a saved slot's stands, without a face or colour.
      if (face) {
        // The caption is written into the face layer as plain text at the caption offset, so the
        // row reads like a saved one but has no picture.
        face->SetText(place_.RowX + kCaptionX, y + kCaptionY, slots_[static_cast<size_t>(slot)].Caption);
        face->SetCaption(id, 0, 0, nullptr);
      }
      ShowOnRow(face, id, true);
      ShowOnRow(colour, id, false);
    } else if (state == eSlotSummary::kSaved) {
      const sShown& shown = slots_[static_cast<size_t>(slot)];
      if (face) {
        face->SetPicture(
            DialogPicture(task_, gInterfaceBank, kTeamMatesEntry, kFaceFrameBase + 2 * shown.Character));
        face->X = place_.RowX;
        face->Y = y;
        face->SetCaption(id, kCaptionX, kCaptionY, shown.Caption);
      }
      if (colour) {
        // The colour picture's frame is the summary's Colour itself, placed 130 px right of the
        // row start.
        colour->SetPicture(DialogPicture(task_, gInterfaceBank, kTeamMatesEntry, shown.Colour));
        colour->X = place_.RowX + kColourX;
        colour->Y = y;
      }
      ShowOnRow(face, id, true);
      ShowOnRow(colour, id, true);
    } else {
      ShowOnRow(face, id, false);
      ShowOnRow(colour, id, false);
    }
    if (engine::cLAYER* button = rows_[static_cast<size_t>(row)])
      button->Show(state != eSlotSummary::kEmpty || !loadList_);
  }
}

bool cSlotRows::TakeRowClick(engine::cTASK* task) {
  for (int row = 0; row < kRows; ++row) {
    if (!Clicked(task, kFirstRowId + static_cast<uint32_t>(row))) continue;
    const int32_t slot = First + row;
    // An empty slot's click in the load list is still reported as taken, so the caller does no
    // more with it this frame.
    if (loadList_ && slots_[static_cast<size_t>(slot)].State == eSlotSummary::kEmpty) return true;
    Selected = slot;
    ShellLog("slot %d chosen", slot);
    if (highlight_) {
      highlight_->X = place_.HighlightX;
      // The highlight follows the clicked row: HighlightY + 20 * row, e.g. row 2 at HighlightY +
      // 40.
      highlight_->Y = place_.HighlightY + kRowHeight * row;
    }
    ShowSelection(true);
    PlayClick();
    return true;
  }
  return false;
}

void cSlotRows::ShowSelection(bool shown) {
  if (highlight_) highlight_->Show(shown);
  // Confirm is set by the dialog after Build; it appears only while a slot is chosen.
  if (Confirm) Confirm->Show(shown);
}

}  // namespace client
