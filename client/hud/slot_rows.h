// The rows of the ten save slots shown six at a time, with face, caption and colour, as the system menu's
// slot dialogs and the options panel's save and load sub-dialogs show them.
#pragma once

#include <array>
#include <cstdint>

#include "client/world/save_slot_sizes.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cSlotRows {
 public:
  static constexpr int kRows = 6;
  static constexpr uint32_t kFirstRowId = 6780;
  static constexpr uint32_t kUpId = 6770, kDownId = 6771, kThumbId = 6772;
  static constexpr uint32_t kConfirmId = 6773, kCancelId = 6774;

  // Where the rows stand in the dialog and which pictures they take.
  struct sPlace {
    int32_t RowX;
    int32_t FirstRowY;
    int32_t HighlightX;
    int32_t HighlightY;
    uint32_t Entry;
    int32_t RowFrame, RowHoverFrame;
    int32_t UpFrame, DownFrame, ThumbFrame;
  };

  // loadList: only saved and damaged slots have a row to choose (a damaged one is refused at the confirm).
  void Build(engine::cTASK* task, engine::cBANKREAD* bank, const sPlace& place, bool loadList);
  // The slots' summaries read again (after a save).
  void ReadSummaries();
  // The frame step: rows by the slots shown; a scroll hides the highlight and the confirm button.
  void Refresh();
  // A row's click: the slot chosen, the highlight and the confirm button shown. True when one was clicked.
  bool TakeRowClick(engine::cTASK* task);

  int32_t Selected = -1;
  int32_t First = 0;
  engine::cLAYER* Confirm = nullptr;

 private:
  void ShowSelection(bool shown);
  void ShowRows();

  sPlace place_{};
  bool loadList_ = false;
  int32_t firstShown_ = 0;
  int32_t rowsShownFor_ = -1;
  // What a row shows of its slot's summary: a damaged slot shows only its caption.
  struct sShown {
    eSlotSummary State = eSlotSummary::kEmpty;
    char Caption[kSummaryCaptionBytes] = {};
    int32_t Character = 0;
    int32_t Colour = 0;
  };
  std::array<sShown, kClientSaveSlots> slots_{};
  std::array<engine::cLAYER*, kRows> rows_{};
  std::array<engine::cLAYER*, kRows> faces_{};
  std::array<engine::cLAYER*, kRows> colours_{};
  engine::cLAYER* highlight_ = nullptr;
  engine::sScrollRange range_{};
  engine::sTextStyle style_{};
  engine::cBANKREAD* bank_ = nullptr;
  engine::cTASK* task_ = nullptr;
};

}  // namespace client
