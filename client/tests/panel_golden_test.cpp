// The card panel, the skill dialog and a target picker's cursor over a lot, drawn on the running sample
// board with the sample world's pictures and the game's font, against their golden pictures.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/panels/card_panel.h"
#include "client/panels/skill_dialog.h"
#include "client/pickers/pick_cursors.h"
#include "client/pickers/target_picker.h"
#include "client/play/item_uses.h"
#include "client/players/player.h"
#include "client/tests/golden_image_fixture.h"
#include "client/world/game_world.h"
#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/task_list.h"
#include "localserver/world/rule_tables.h"
#include "picker_fixture.h"
#include "platform/key_numbers.h"

namespace client::test {
namespace {

class PanelGoldenTest : public cPickerTest {
 protected:
  void Capture(const std::string& name) {
    list_->Frame();
    list_->DrawPass();
    ExpectGolden(*page_, 0, 0, 640, 480, "panel_" + name);
  }
};

TEST_F(PanelGoldenTest, TheCardPanelShowsTheSlotsAndTheHotKeyRows) {
  const int32_t cards[] = {1, 2, 7, 19, 22, 24, 0, 5, 9};
  for (size_t k = 0; k < std::size(cards); ++k) local_->Block.CardSlots[k] = cards[k];
  const int32_t tools[] = {0, 3, 7, 11};
  for (size_t k = 0; k < std::size(tools); ++k) local_->Block.ToolSlots[k] = tools[k];
  OpenCardPanel();
  Click(cCardPanel::kRowSelectorIds + 3);
  Frame({platform::kKeyArrowDown});
  Capture("card_panel");
}

TEST_F(PanelGoldenTest, TheSkillDialogShowsPaidUnpaidAndHiddenRows) {
  const int32_t skills[] = {6, 13, 10, 29, 46};
  for (int row = 0; row < 5; ++row) {
    local_->CharacterRow.Word[localserver::kCharacterSkillWord + row] = skills[row];
    PayableSkill(skills[row]);
  }
  // Row 2 is not paid for, row 4 not learnt yet.
  gGameWorld->Skills[10].PointsCost = 2000;
  gGameWorld->Skills[46].Level = 120;
  OpenSkillDialog();
  Frame({platform::kKeyArrowDown});
  Frame({}, cSkillDialog::kRowIds + 1);
  Capture("skill_dialog");
}

TEST_F(PanelGoldenTest, ThePickersTargetCursorStandsOverALot) {
  // A lot in the middle of the view, with two floors.
  cBUILDIN* lot = nullptr;
  for (cBUILDIN* each = gGameWorld->Lots.List.Head(); each && !lot; each = each->Next()) {
    const int32_t x = each->PixelX - gGameWorld->ViewLeft(), y = each->PixelY - gGameWorld->ViewTop();
    if (x > 100 && x < 500 && y > 100 && y < 360) lot = each;
  }
  ASSERT_NE(lot, nullptr);
  lot->SetLevel(2);
  local_->Block.CardSlots[0] = 22;
  UseCard(0);
  PointAt(lot->PixelX - gGameWorld->ViewLeft() + 40, lot->PixelY - gGameWorld->ViewTop() + 30);
  Frame({}, lot->Id);
  ASSERT_TRUE(TargetPickerOpen());
  ASSERT_EQ(ShownPickCursor(), TargetCursorFrame(0));
  list_->Frame();
  list_->DrawPass();
  // The cursor the mouse shows, drawn over the frame as the engine draws its cursor.
  ASSERT_GE(mouse_->x, 0);
  ASSERT_LT(mouse_->x, 640);
  ASSERT_GE(mouse_->y, 0);
  ASSERT_LT(mouse_->y, 480);
  auto* cursor = static_cast<engine::cPICDATA*>(const_cast<void*>(ShownPickCursor()));
  page_->DrawPicture(cursor, mouse_->x, mouse_->y, engine::kDrawKeyZero, 0, nullptr);
  page_->RenderSpans(true, false);
  ExpectGolden(*page_, 0, 0, 640, 480, "panel_picker_over_lot");
}

}  // namespace
}  // namespace client::test
