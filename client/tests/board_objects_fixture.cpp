// Helpers of the board object tests.
#include "board_objects_fixture.h"

#include <algorithm>
#include <filesystem>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/ui/popup_note.h"
#include "engine/banks/bank_read.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "mapdoc/map_cells.h"

namespace client::test {

// Sets up a board for object tests. It opens the sample theme and publishes the base picture bank
// through gBasePicBank. It then makes a task list without a timer, holding one task published as
// gBoardTask, and sets a plain map of the given size as the world's map.
cBoardObjects::cBoardObjects(const std::string& name, int32_t width, int32_t height) : cBoardFolder(name) {
  OpenSampleTheme();
  const std::filesystem::path base =
      std::filesystem::path(ZANDOR_BINARY_DIR) / "data" / "PicData" / "BasePic.qrx";
  basePictures_ = std::make_unique<engine::cBANKREAD>(base.string().c_str());
  gBasePicBank = basePictures_.get();
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
  task_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  gBoardTask = task_;
  world().Map = PlainMap(width, height);
}

cBoardObjects::~cBoardObjects() {
  // The objects delete their layers before the task goes.
  world().Reset();
  // The task global is cleared before the task list is destroyed, so it never points at a freed
  // task. The bank global is cleared while the bank still exists.
  gBoardTask = nullptr;
  list_.reset();
  gBasePicBank = nullptr;
}

// Places a lot by hand, as a loaded map would hold it: the next free object slot, its kind, and
// the cell's symbol word, which is the kind shifted by 11 ORed with the slot index. The lot then
// gets its facing, a new layer of the board task, its level and its placement, in that order.
cBUILDIN* cBoardObjects::PlaceLot(int32_t x, int32_t y, uint32_t level, uint32_t facing, int32_t owner,
                                  const char* name) {
  cZANDMAP& map = *world().Map;
  const uint32_t index = map.ObjectCount++;
  auto lot = std::make_unique<cBUILDIN>(index, x, y, 0, 0, 1000, 100, 500, owner, name, "Tip");
  cBUILDIN* placed = lot.get();
  map.Objects[index] = std::move(lot);
  map.Kinds[index] = mapdoc::kKindBuildin;
  map.MapSym[map.Grid.CellIndex(x, y)] = mapdoc::kKindBuildin << 11 | index;
  placed->Facing = facing;
  placed->SetLayer(task_->NewLayer());
  placed->SetLevel(level);
  placed->PlaceLayer();
  return placed;
}

std::vector<engine::cLAYER*> cBoardObjects::Layers() const {
  std::vector<engine::cLAYER*> layers;
  // Collects the board task's layers in chain order, starting from FirstLayer.
  for (engine::cLAYER* layer = task_->FirstLayer; layer; layer = layer->Next) layers.push_back(layer);
  return layers;
}

int cBoardObjects::Position(const engine::cLAYER* layer) const {
  const std::vector<engine::cLAYER*> layers = Layers();
  const auto found = std::find(layers.begin(), layers.end(), layer);
  // Returns the layer's index in that chain order, or -1 when it is absent.
  return found == layers.end() ? -1 : static_cast<int>(found - layers.begin());
}

std::vector<std::string> cBoardObjects::Notes() const {
  std::vector<std::string> texts;
  // Walks from BackTask toward the front and keeps only tasks that are popup notes, so the texts
  // come back to front.
  for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
    if (cPopupNote* note = PopupNoteOf(task)) texts.push_back(note->Text);
  }
  return texts;
}

}  // namespace client::test
