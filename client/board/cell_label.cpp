// Cell labels.
#include "client/board/cell_label.h"

#include "client/board/board_view.h"
#include "client/core/shell_state.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_common.h"

namespace client {

// PixelX and PixelY are fixed here from the cell, so changing X or Y later does not move the
// layer.
cCellLabel::cCellLabel(int32_t x, int32_t y, engine::cLAYER* follow, int32_t number, const char* text)
    : mapdoc::cListMember<cCellLabel>(gGameWorld->CellLabels.List),
      Id(gGameWorld->CellLabels.AdvanceId()),
      X(x),
      Y(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      Number(number) {
  if (text) mapdoc::CopyName(Text, sizeof Text, text);
  // Without the board task the label still joins the list, only without a layer; PlaceLayer and
  // the destructor accept that.
  if (!gBoardTask) return;
  Layer = gBoardTask->NewLayer();
  if (!Layer) return;
  Layer->ControlId = Id;
  Layer->Show(false);
  ClipToBoardView(Layer);
  if (text) {
    Layer->SetText(0, 0, Text);
  } else {
    // Number is passed by address, so the layer refers to this label's own field.
    Layer->SetNumber(0, 0, &Number, "%d");
  }
  Layer->NormalStyle = &gGameWorld->LabelStyle;
  if (follow) Layer->PlaceBeside(follow, 1);
  PlaceLayer();
}

cCellLabel::~cCellLabel() {
  if (Layer) Layer->Task->DeleteLayer(Layer);
}

void cCellLabel::PlaceLayer() {
  if (!Layer) return;
  Layer->X = PixelX + mapdoc::kCellStepX - gGameWorld->ShakeX - gGameWorld->ViewLeft();
  Layer->Y = PixelY + mapdoc::kCellStepY - gGameWorld->ShakeY - gGameWorld->ViewTop();
}

// A linear search of the label list, giving null without a world or when no id matches.
cCellLabel* FindCellLabel(uint32_t id) {
  if (!gGameWorld) return nullptr;
  for (cCellLabel* label = gGameWorld->CellLabels.List.Head(); label; label = label->Next()) {
    if (label->Id == id) return label;
  }
  return nullptr;
}

}  // namespace client
