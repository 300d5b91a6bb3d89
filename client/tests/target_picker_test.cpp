// The card panel, the skill dialog and the board target pickers on a running local game: every card, tool
// and skill that needs a target, used from its panel or by its key, sends the target picked; Enter and
// keypad Enter pick; a lost card or an unpaid skill closes the picker; Shift swaps slots; bad input is
// ignored.
#include "client/pickers/target_picker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/dialogs/play_ui_state.h"
#include "client/hud/command_panel.h"
#include "client/hud/hud_keys.h"
#include "client/hud/hud_manager.h"
#include "client/panels/card_panel.h"
#include "client/panels/skill_dialog.h"
#include "client/pickers/board_cell.h"
#include "client/pickers/pick_cursors.h"
#include "client/pickers/stock_picker.h"
#include "client/play/board_frame_hooks.h"
#include "client/play/item_uses.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/popup_note.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/ui_hooks.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "picker_fixture.h"
#include "platform/key_numbers.h"

namespace client::test {
namespace {

using mapdoc::sMapDataCell;
using mapdoc::sMapSymCell;

class TargetPickerTest : public cPickerTest {};

// The digit key of the slot a use starts from: slot 9 is key 3 on the card row, slot 4 key 5 on the tool row.
int SlotKey(bool tool) {
  return static_cast<int>(tool ? platform::kKeyDigit1 + 4 : platform::kKeyDigit1 + 2);
}
// Ctrl with a digit uses a tool, Alt a card.
int HotKeyModifier(bool tool) {
  return static_cast<int>(tool ? platform::kKeyLeftControl : platform::kKeyLeftAlt);
}

// How a row's use starts: from the card panel (click on the slot, or a digit on its row), from the skill
// dialog (a digit), by the play tick's hot keys (Alt or Ctrl and a digit for the card or tool rows the panel
// chose, a digit for a skill), or with the pending use set and the picker opened directly (the uses that
// first need the board around the player).
enum class eFrom { kPanelClick, kPanelKey, kSkillKey, kHotKey, kDirect };

struct sPickRow {
  const char* Name;
  uint8_t ItemClass;
  int32_t Kind;
  eFrom From;
  ePicker Picker;
};

TEST_F(TargetPickerTest, EveryUseWithATargetSendsTheTargetPicked) {
  cPLAYER* other = SeatPlayer(0);
  ASSERT_NE(other, nullptr);
  const auto [roadX, roadY] = FreeRoadInView();
  ASSERT_GE(roadX, 0);
  cNPC* god = nullptr;
  for (cNPC* npc = gGameWorld->Npcs.List.Head(); npc; npc = npc->Next()) {
    if (npc->Holder < 0) god = npc;
  }
  const sPickRow rows[] = {
      {"share card", sPendingUse::kCard, 1, eFrom::kPanelClick, ePicker::kPlayer},
      {"tax card", sPendingUse::kCard, 21, eFrom::kPanelKey, ePicker::kPlayer},
      {"stay card", sPendingUse::kCard, 9, eFrom::kPanelClick, ePicker::kAnyPlayer},
      {"alliance card", sPendingUse::kCard, 24, eFrom::kPanelKey, ePicker::kAlliance},
      {"turn card", sPendingUse::kCard, 8, eFrom::kPanelClick, ePicker::kTurn},
      {"price card", sPendingUse::kCard, 22, eFrom::kPanelClick, ePicker::kLot},
      {"monster card", sPendingUse::kCard, 7, eFrom::kPanelKey, ePicker::kBuilding},
      {"angel card", sPendingUse::kCard, 5, eFrom::kPanelClick, ePicker::kStreetAddFloors},
      {"devil card", sPendingUse::kCard, 6, eFrom::kPanelClick, ePicker::kStreetDestroy},
      {"exchange card", sPendingUse::kCard, 3, eFrom::kDirect, ePicker::kExchange},
      {"builder", sPendingUse::kTool, 3, eFrom::kPanelKey, ePicker::kFloor},
      {"roadblock", sPendingUse::kTool, 7, eFrom::kPanelClick, ePicker::kRoadCell},
      {"teleporter", sPendingUse::kTool, 5, eFrom::kDirect, ePicker::kTeleporter},
      {"missile", sPendingUse::kTool, 11, eFrom::kPanelKey, ePicker::kMissile},
      {"robbing skill", sPendingUse::kSkill, 6, eFrom::kSkillKey, ePicker::kPlayer},
      {"purify skill", sPendingUse::kSkill, 9, eFrom::kSkillKey, ePicker::kAnyPlayer},
      {"seal skill", sPendingUse::kSkill, 12, eFrom::kSkillKey, ePicker::kLot},
      {"gourd skill", sPendingUse::kSkill, 46, eFrom::kSkillKey, ePicker::kGourd},
      {"seal card by Alt", sPendingUse::kCard, 23, eFrom::kHotKey, ePicker::kLot},
      {"bomb by Ctrl", sPendingUse::kTool, 12, eFrom::kHotKey, ePicker::kMissile},
      {"stone skill by key", sPendingUse::kSkill, 13, eFrom::kHotKey, ePicker::kPlayer},
  };
  constexpr int kCardSlot = 9, kToolSlot = 4, kSkillRow = 2;
  for (const sPickRow& row : rows) {
    SCOPED_TRACE(row.Name);
    sent_.clear();
    for (int32_t& slot : local_->Block.CardSlots) slot = -1;
    for (int32_t& slot : local_->Block.ToolSlots) slot = -1;
    const bool tool = row.ItemClass == sPendingUse::kTool;
    const int slot = tool ? kToolSlot : kCardSlot;
    if (row.ItemClass == sPendingUse::kCard) local_->Block.CardSlots[slot] = row.Kind;
    if (tool) local_->Block.ToolSlots[slot] = row.Kind;
    local_->CharacterRow.Word[localserver::kCharacterSkillWord + kSkillRow] = row.Kind;
    if (row.ItemClass == sPendingUse::kSkill) PayableSkill(row.Kind);
    cBUILDIN* lot = SomeLot(row.Picker == ePicker::kStreetAddFloors || row.Picker == ePicker::kLot ? 0 : 3);
    ASSERT_NE(lot, nullptr);

    // The target and the request it should give.
    uint32_t over = 0;
    sUse want{localserver::sGameAction::kKind,
              row.ItemClass == sPendingUse::kSkill ? 60
              : tool                               ? 80
                                                   : 70,
              row.ItemClass == sPendingUse::kSkill ? row.Kind : slot,
              255,
              -1,
              -1};
    switch (row.Picker) {
      case ePicker::kPlayer:
      case ePicker::kAlliance:
      case ePicker::kTurn:
        over = static_cast<uint32_t>(other->Id);
        want.Target = other->Seat;
        if (row.Picker == ePicker::kTurn) {
          gGameWorld->Map->MapData[gGameWorld->Map->Grid.CellIndex(other->CellX, other->CellY)] =
              sMapDataCell::kRoadBit | 0xF << 12;
        }
        if (row.Picker == ePicker::kAlliance) other->Block.Team = 7;
        break;
      case ePicker::kAnyPlayer:
        over = static_cast<uint32_t>(local_->Id);
        want.Target = local_->Seat;
        break;
      case ePicker::kGourd:
        ASSERT_NE(god, nullptr);
        over = god->Id;
        want.Target = 1;
        want.A = static_cast<int32_t>(god->Id);
        break;
      case ePicker::kExchange:
        over = lot->Id;
        gPendingUse.OwnLot = 2;
        want.A = 2;
        want.B = static_cast<int32_t>(lot->ObjectIndex);
        break;
      case ePicker::kRoadCell: {
        const auto [vx, vy] = ViewPointOf(roadX, roadY);
        PointAt(vx, vy);
        want = {localserver::sTransaction::kKind, sPendingUse::kTool, slot, 255, roadX * 65536 + roadY, -1};
        break;
      }
      case ePicker::kTeleporter: {
        const auto [vx, vy] = ViewPointOf(roadX, roadY);
        PointAt(vx, vy);
        gPendingUse.PlacementCell = 5 * 65536 + 7;
        want = {localserver::sTransaction::kKind,
                sPendingUse::kTool,
                slot,
                255,
                5 * 65536 + 7,
                roadX * 65536 + roadY};
        break;
      }
      case ePicker::kMissile: {
        const auto [vx, vy] = ViewPointOf(roadX, roadY);
        PointAt(vx, vy);
        const int32_t ownX = local_->PixelX / 80 + 1, ownY = local_->PixelY / 41 + 1;
        want.Target = local_->Facing;
        want.A = ownX * 65536 + ownY;
        want.B = roadX * 65536 + roadY;
        break;
      }
      default:
        over = lot->Id;
        want.A = static_cast<int32_t>(lot->ObjectIndex);
        break;
    }
    if (tool && row.Picker != ePicker::kMissile) want.Kind = localserver::sTransaction::kKind;
    if (want.Kind == localserver::sTransaction::kKind) want.Code = sPendingUse::kTool;

    // The use, from where the row says.
    switch (row.From) {
      case eFrom::kPanelClick:
        OpenCardPanel();
        Click((tool ? cCardPanel::kToolSlotIds : cCardPanel::kCardSlotIds) + slot);
        break;
      case eFrom::kPanelKey:
        OpenCardPanel();
        ASSERT_NE(CurrentCardPanel(), nullptr);
        // The cursor's row: card row 2 (slot 9 is key 3) or tool row 1 (slot 4 is key 5).
        CurrentCardPanel()->Row = tool ? 2 : 1;
        Frame({SlotKey(tool)});
        break;
      case eFrom::kSkillKey:
        OpenSkillDialog();
        Frame({platform::kKeyDigit1 + kSkillRow});
        break;
      case eFrom::kHotKey:
        // The card hot keys address the second row (slot 9 is Alt+3), the tool keys the first (Ctrl+5).
        gPlayUiState.CardPages = {1, 0, 0, 1};
        if (row.ItemClass == sPendingUse::kSkill) {
          Frame({platform::kKeyDigit1 + kSkillRow});
        } else {
          Frame({HotKeyModifier(tool), SlotKey(tool)});
        }
        break;
      case eFrom::kDirect:
        gPendingUse.ItemClass = row.ItemClass;
        gPendingUse.Slot = static_cast<uint8_t>(slot);
        gPendingUse.ActionNumber = -1;
        OpenTargetPicker(static_cast<int32_t>(row.Picker), 0);
        break;
    }
    Frame();
    ASSERT_EQ(OpenPickerKind(), static_cast<int32_t>(row.Picker));
    EXPECT_EQ(CurrentCardPanel(), nullptr);
    EXPECT_EQ(CurrentSkillDialog(), nullptr);
    EXPECT_TRUE(Uses().empty());
    // Nothing under the pointer, or Shift held over the target: nothing is picked.
    if (over) {
      Frame({platform::kKeyEnter}, 0);
      EXPECT_TRUE(Uses().empty());
    }
    Frame({platform::kKeyLeftShift, platform::kKeyEnter}, over);
    EXPECT_TRUE(Uses().empty());
    // Over the target, Enter picks.
    Frame({platform::kKeyEnter}, over);
    ASSERT_EQ(Uses().size(), 1u);
    EXPECT_EQ(Uses()[0], want);
    Frame();
    if (row.Picker == ePicker::kMissile) {
      // After the launch the picker waits, empty, for the next key.
      EXPECT_EQ(OpenPickerKind(), static_cast<int32_t>(ePicker::kMissile));
      Frame({platform::kKeyDigit1});
      Frame();
    }
    EXPECT_EQ(OpenPickerKind(), -1);
    EXPECT_EQ(gOpenDialogCount, 0);
    other->Block.Team = 0;
  }
}

TEST_F(TargetPickerTest, KeypadEnterAndAClickPickToo) {
  cPLAYER* other = SeatPlayer(0);
  for (const bool click : {false, true}) {
    sent_.clear();
    local_->Block.CardSlots[0] = 1;
    UseCard(0);
    Frame();
    ASSERT_TRUE(TargetPickerOpen());
    if (click) {
      Click(static_cast<uint32_t>(other->Id));
    } else {
      Frame({platform::kKeyPadEnter}, static_cast<uint32_t>(other->Id));
    }
    ASSERT_EQ(Uses().size(), 1u) << click;
    EXPECT_EQ(Uses()[0].Target, other->Seat);
    Frame();
    EXPECT_FALSE(TargetPickerOpen());
  }
}

// The mouse draws the frame its last refresh took from the cursor shown; a pick that closes the picker and
// frees its cursors leaves it no such frame.
TEST_F(TargetPickerTest, ThePickCursorsGoOnlyAfterTheMouseLetsGoOfThem) {
  cPLAYER* other = SeatPlayer(0);
  local_->Block.CardSlots[0] = 1;
  UseCard(0);
  Frame({}, static_cast<uint32_t>(other->Id));
  ASSERT_EQ(ShownPickCursor(), TargetCursorFrame(4));
  mouse_->cursorFrame = static_cast<engine::cPICDATA*>(const_cast<void*>(TargetCursorFrame(4)));
  Frame({platform::kKeyEnter}, static_cast<uint32_t>(other->Id));
  ASSERT_EQ(Uses().size(), 1u);
  Frame();
  EXPECT_FALSE(TargetPickerOpen());
  EXPECT_FALSE(PickCursorsLoaded());
  EXPECT_EQ(mouse_->cursorFrame, nullptr);
}

TEST_F(TargetPickerTest, ThePlayerPickerRefusesTheLocalPlayerAndTheCursorSaysSo) {
  const void* normal = mouse_->normalCursor;
  local_->Block.CardSlots[0] = 1;
  UseCard(0);
  Frame();
  ASSERT_TRUE(TargetPickerOpen());
  ASSERT_TRUE(PickCursorsLoaded());
  Frame({platform::kKeyEnter}, static_cast<uint32_t>(local_->Id));
  EXPECT_TRUE(Uses().empty());
  EXPECT_NE(ShownPickCursor(), TargetCursorFrame(4));
  Frame({}, static_cast<uint32_t>(SeatPlayer(0)->Id));
  EXPECT_EQ(ShownPickCursor(), TargetCursorFrame(4));
  // The right button or Esc closes it without a request; the normal cursor is back.
  keyboard_->KeyState[platform::kKeyEscape] = 0x80;
  list_->Frame();
  keyboard_->KeyState[platform::kKeyEscape] = 0;
  Frame();
  Frame();
  EXPECT_FALSE(TargetPickerOpen());
  EXPECT_TRUE(Uses().empty());
  EXPECT_EQ(ShownPickCursor(), normal);
  EXPECT_FALSE(PickCursorsLoaded());
  EXPECT_EQ(gOpenDialogCount, 0);
}

TEST_F(TargetPickerTest, TheCardGoneOrTheSkillUnpaidClosesThePicker) {
  struct sCase {
    const char* Name;
    std::function<void(cPLAYER&)> Use;
    std::function<void(cPLAYER&)> Lose;
    int32_t Message;
  };
  const sCase cases[] = {
      {"card taken", [](cPLAYER& p) { p.Block.CardSlots[2] = 1, UseCard(2); },
       [](cPLAYER& p) { p.Block.CardSlots[2] = -1; }, 38},
      {"tool taken", [](cPLAYER& p) { p.Block.ToolSlots[2] = 3, UseTool(2); },
       [](cPLAYER& p) { p.Block.ToolSlots[2] = -1; }, 37},
      {"stamina spent",
       [](cPLAYER& p) {
         p.CharacterRow.Word[localserver::kCharacterSkillWord] = 6;
         UseSkill(0);
       },
       [](cPLAYER& p) { p.Block.Energy = gGameWorld->Skills[6].StaminaCost - 1; }, 39},
      {"points spent",
       [](cPLAYER& p) {
         p.CharacterRow.Word[localserver::kCharacterSkillWord] = 6;
         UseSkill(0);
       },
       [](cPLAYER& p) { p.Block.Points = gGameWorld->Skills[6].PointsCost - 1; }, 40},
  };
  PayableSkill(6);
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.Name);
    local_->Block.Energy = 255;
    local_->Block.Points = 999;
    c.Use(*local_);
    Frame();
    ASSERT_TRUE(TargetPickerOpen());
    c.Lose(*local_);
    Frame({platform::kKeyEnter}, static_cast<uint32_t>(SeatPlayer(0)->Id));
    Frame();
    EXPECT_FALSE(TargetPickerOpen());
    EXPECT_TRUE(Uses().empty());
    const std::vector<std::string> notes = Notes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), PlayMessageText(c.Message));
    for (engine::cTASK* task = list_->BackTask; task; task = task->TowardFront) {
      if (PopupNoteOf(task)) CloseScreenTask(task);
    }
    Frame();
  }
}

TEST_F(TargetPickerTest, TheGameActionsCloseAnOpenPickerThroughTheUiHook) {
  local_->Block.CardSlots[0] = 22;
  UseCard(0);
  Frame();
  ASSERT_TRUE(TargetPickerOpen());
  ASSERT_NE(gUiHooks.CloseTargetPicker, nullptr);
  gUiHooks.CloseTargetPicker();
  Frame();
  EXPECT_FALSE(TargetPickerOpen());
  EXPECT_EQ(gOpenDialogCount, 0);
  // Without a picker it does nothing.
  gUiHooks.CloseTargetPicker();
  Frame();
}

TEST_F(TargetPickerTest, BadInputIsIgnored) {
  // Unknown picker kinds open nothing.
  for (const int32_t kind : {-1, 17, 99}) OpenTargetPicker(kind, 0);
  Frame();
  EXPECT_FALSE(TargetPickerOpen());
  // Empty slots, from the panel by click and by key: the panel stays open and sends nothing.
  OpenCardPanel();
  Click(cCardPanel::kCardSlotIds + 3);
  Frame({platform::kKeyDigit1 + 2});
  EXPECT_NE(CurrentCardPanel(), nullptr);
  EXPECT_FALSE(TargetPickerOpen());
  // A second opener while the panel is open does nothing; Space closes it.
  OpenCardPanel();
  Frame({platform::kKeySpace});
  Frame();
  EXPECT_EQ(CurrentCardPanel(), nullptr);
  EXPECT_EQ(gOpenDialogCount, 0);
  // Targets out of reach: a lot for the player picker, a lot too low for the builder, a cell off the board
  // for the roadblock.
  local_->Block.CardSlots[0] = 1;
  UseCard(0);
  Frame();
  Frame({platform::kKeyEnter}, SomeLot(0)->Id);
  EXPECT_TRUE(Uses().empty());
  CloseTargetPicker();
  Frame();
  local_->Block.ToolSlots[0] = 3;
  UseTool(0);
  Frame();
  Frame({platform::kKeyEnter}, SomeLot(0)->Id);
  Frame({platform::kKeyEnter}, SomeLot(8)->Id);
  EXPECT_TRUE(Uses().empty());
  CloseTargetPicker();
  Frame();
  local_->Block.ToolSlots[0] = 7;
  UseTool(0);
  Frame();
  mouse_->x = mouse_->y = -500;
  Frame({platform::kKeyEnter});
  EXPECT_TRUE(Uses().empty());
  CloseTargetPicker();
  Frame();
  // A second picker does not open over the first.
  local_->Block.CardSlots[0] = 1;
  UseCard(0);
  Frame();
  OpenTargetPicker(static_cast<int32_t>(ePicker::kLot), 0);
  Frame();
  EXPECT_EQ(OpenPickerKind(), static_cast<int32_t>(ePicker::kPlayer));
}

TEST_F(TargetPickerTest, ThePanelsAreRefusedWhileThePlayerMoves) {
  local_->Lifted = 1;
  OpenCardPanel();
  OpenSkillDialog();
  Frame();
  EXPECT_EQ(CurrentCardPanel(), nullptr);
  EXPECT_EQ(CurrentSkillDialog(), nullptr);
  EXPECT_EQ(Notes(), (std::vector<std::string>{PlayMessageText(9), PlayMessageText(10)}));
  local_->Lifted = 0;
}

TEST_F(TargetPickerTest, TheTurnPickerRefusesAOneWayRoadAndShowsItsHint) {
  cPLAYER* other = SeatPlayer(0);
  gGameWorld->Map->MapData[gGameWorld->Map->Grid.CellIndex(other->CellX, other->CellY)] =
      mapdoc::sMapDataCell::kRoadBit | 0x2 << 12;
  local_->Block.CardSlots[0] = 8;
  UseCard(0);
  Frame();
  ASSERT_EQ(OpenPickerKind(), static_cast<int32_t>(ePicker::kTurn));
  PointAt(200, 100);
  Frame({platform::kKeyEnter}, static_cast<uint32_t>(other->Id));
  EXPECT_TRUE(Uses().empty());
  const engine::cTASK* picker = gPlayDialogTasks[23];
  ASSERT_NE(picker, nullptr);
  ASSERT_NE(picker->FirstLayer, nullptr);
  EXPECT_FALSE(picker->FirstLayer->State & engine::kLayerHidden);
  EXPECT_EQ(picker->FirstLayer->X, mouse_->x - *picker->XPointer + 20);
  EXPECT_EQ(picker->FirstLayer->Y, mouse_->y - *picker->YPointer - 10);
  EXPECT_EQ(ShownPickCursor(), NoTargetCursorFrame(4));
  // Away from the player the hint goes.
  Frame({}, 0);
  EXPECT_TRUE(picker->FirstLayer->State & engine::kLayerHidden);
}

TEST_F(TargetPickerTest, TheMissilePickerScrollsTheViewAtItsEdgesAndBackWhenItCloses) {
  local_->Block.ToolSlots[0] = 11;
  UseTool(0);
  Frame();
  ASSERT_EQ(OpenPickerKind(), static_cast<int32_t>(ePicker::kMissile));
  const int32_t viewX = gGameWorld->ViewX;
  PointAt(630, 240);
  Frame();
  EXPECT_EQ(gPickScrollX, 15);
  Frame();
  EXPECT_EQ(gPickScrollX, 30);
  EXPECT_EQ(gGameWorld->ViewLeft(), viewX + 30);
  // Up to the map's right edge, not past it.
  const int32_t limit = gGameWorld->Map->Grid.width * mapdoc::kCellStepX - viewX - 720;
  for (int frame = 0; frame < 400; ++frame) Frame();
  EXPECT_EQ(gPickScrollX, limit);
  EXPECT_EQ(gPickScrollY, 0);
  // Away from the edges it stays; Esc closes the picker and the offsets go back to 0.
  PointAt(320, 240);
  Frame();
  EXPECT_EQ(gPickScrollX, limit);
  keyboard_->KeyState[platform::kKeyEscape] = 0x80;
  list_->Frame();
  keyboard_->KeyState[platform::kKeyEscape] = 0;
  Frame();
  Frame();
  EXPECT_FALSE(TargetPickerOpen());
  EXPECT_EQ(gPickScrollX, 0);
  EXPECT_EQ(gGameWorld->FreeScrollX, 0);
}

TEST_F(TargetPickerTest, ShiftSwapsTwoSlotsOfOneKind) {
  local_->Block.CardSlots[3] = 1;
  local_->Block.CardSlots[5] = 2;
  local_->Block.ToolSlots[1] = 3;
  OpenCardPanel();
  keyboard_->KeyState[platform::kKeyLeftShift] = 0x80;
  Click(cCardPanel::kCardSlotIds + 3);
  Click(cCardPanel::kCardSlotIds + 5);
  // Slot 3 with itself too.
  Click(cCardPanel::kCardSlotIds + 3);
  Click(cCardPanel::kCardSlotIds + 3);
  // A tool first and a card second: nothing; the tool stays chosen until Shift is released.
  Click(cCardPanel::kToolSlotIds + 1);
  Click(cCardPanel::kCardSlotIds + 5);
  Click(cCardPanel::kToolSlotIds + 8);
  keyboard_->KeyState[platform::kKeyLeftShift] = 0;
  const std::vector<sUse> uses = Uses();
  ASSERT_EQ(uses.size(), 3u);
  EXPECT_EQ(uses[0], (sUse{17, 7, 37, 3, 5, -1}));
  EXPECT_EQ(uses[1], (sUse{17, 7, 37, 3, 3, -1}));
  EXPECT_EQ(uses[2], (sUse{17, 7, 38, 1, 8, -1}));
  EXPECT_NE(CurrentCardPanel(), nullptr);
  EXPECT_FALSE(TargetPickerOpen());
}

TEST_F(TargetPickerTest, TheCardPanelsRowsAndHotKeyRows) {
  local_->Block.ToolSlots[11] = 0;
  OpenCardPanel();
  cCardPanel* panel = CurrentCardPanel();
  ASSERT_NE(panel, nullptr);
  // Down three times from card row 1: tool row 2, whose key 5 uses tool slot 11.
  for (int i = 0; i < 3; ++i) Frame({platform::kKeyArrowDown});
  EXPECT_EQ(panel->Row, 3);
  // One key a frame: Up before Left.
  Frame({platform::kKeyArrowUp, platform::kKeyArrowLeft});
  EXPECT_EQ(panel->Row, 2);
  EXPECT_EQ(panel->Column, 1);
  Frame({platform::kKeyArrowRight});
  EXPECT_EQ(panel->Column, 2);
  Frame({platform::kKeyArrowLeft});
  EXPECT_EQ(panel->Column, 1);
  Frame({platform::kKeyArrowDown});
  Frame({platform::kKeyDigit1 + 4});
  ASSERT_EQ(Uses().size(), 1u);
  EXPECT_EQ(Uses()[0], (sUse{17, 2, 11, 255, -1, -1}));
  Frame();
  EXPECT_EQ(CurrentCardPanel(), nullptr);
  // The selectors choose the rows the hot keys address.
  EXPECT_EQ(CardPage(), 0);
  EXPECT_EQ(ToolPage(), 0);
  OpenCardPanel();
  Click(cCardPanel::kRowSelectorIds + 1);
  Click(cCardPanel::kRowSelectorIds + 3);
  EXPECT_EQ(CardPage(), 1);
  EXPECT_EQ(ToolPage(), 1);
  EXPECT_EQ(gBoardFrameHooks.CardPage(), 1);
  Click(cCardPanel::kRowSelectorIds + 0);
  EXPECT_EQ(CardPage(), 0);
  Click(cCardPanel::kCloseId);
  Frame();
  EXPECT_EQ(CurrentCardPanel(), nullptr);
  EXPECT_EQ(ToolPage(), 1);
}

TEST_F(TargetPickerTest, TheSkillDialogIgnoresUnpaidAndHidesUnlearntSkills) {
  auto& skills = gGameWorld->Skills;
  // Row 0: paid; row 1: too little stamina; row 2: above the player's level; rows 3-4: none.
  const int32_t paid = 6, tired = 13, learnt = 14;
  for (const int32_t skill : {paid, tired, learnt}) {
    skills[skill].Enabled = 1;
    skills[skill].Level = 1;
    skills[skill].StaminaCost = 10;
    skills[skill].PointsCost = 5;
  }
  skills[tired].StaminaCost = 200;
  skills[learnt].Level = 60;
  local_->Block.Level = 50;
  auto& words = local_->CharacterRow.Word;
  words[localserver::kCharacterSkillWord + 0] = paid;
  words[localserver::kCharacterSkillWord + 1] = tired;
  words[localserver::kCharacterSkillWord + 2] = learnt;
  words[localserver::kCharacterSkillWord + 3] = -1;
  words[localserver::kCharacterSkillWord + 4] = -1;
  local_->Block.Energy = 100;
  OpenSkillDialog();
  Frame();
  cSkillDialog* dialog = CurrentSkillDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->Usable(0));
  EXPECT_TRUE(dialog->Shown(1));
  EXPECT_FALSE(dialog->Usable(1));
  EXPECT_FALSE(dialog->Shown(2));
  EXPECT_EQ(dialog->Buttons[1]->ControlId, 0u);
  EXPECT_EQ(dialog->Names[1]->NormalStyle, &dialog->Unpaid);
  // Its key and a click on it do nothing.
  Frame({platform::kKeyDigit1 + 1});
  Click(cSkillDialog::kRowIds + 1);
  EXPECT_TRUE(Uses().empty());
  EXPECT_FALSE(TargetPickerOpen());
  ASSERT_EQ(CurrentSkillDialog(), dialog);
  // Down from no highlight: row 0; again: row 0 (the only usable one).
  Frame({platform::kKeyArrowDown});
  EXPECT_EQ(dialog->HighlightIndex, 0);
  Frame({platform::kKeyArrowDown});
  EXPECT_EQ(dialog->HighlightIndex, 0);
  // Stamina earned: the row is usable within a frame.
  local_->Block.Energy = 255;
  Frame();
  EXPECT_TRUE(dialog->Usable(1));
  EXPECT_EQ(dialog->Buttons[1]->ControlId, cSkillDialog::kRowIds + 1);
  EXPECT_EQ(dialog->Names[1]->NormalStyle, &dialog->Paid);
  Frame({platform::kKeyArrowDown});
  EXPECT_EQ(dialog->HighlightIndex, 1);
  Click(cSkillDialog::kRowIds + 1);
  Frame();
  EXPECT_EQ(CurrentSkillDialog(), nullptr);
  EXPECT_EQ(OpenPickerKind(), static_cast<int32_t>(ePicker::kPlayer));
}

TEST_F(TargetPickerTest, WithNoUsableSkillTheArrowsDoNothing) {
  local_->Block.Points = 0;
  local_->Block.Energy = 0;
  OpenSkillDialog();
  Frame({platform::kKeyArrowDown});
  Frame({platform::kKeyArrowUp});
  ASSERT_NE(CurrentSkillDialog(), nullptr);
  EXPECT_EQ(CurrentSkillDialog()->HighlightIndex, cSkillDialog::kNoHighlight);
}

TEST_F(TargetPickerTest, TheStockPickerSendsTheStockOfTheRowClicked) {
  gGameWorld->Scenario.StockMarketEnabled = 1;
  gGameWorld->MarketClosed = 0;
  ASSERT_GT(gGameWorld->StockCount(), 1);
  gGameWorld->Companies[0].SuspendHours = 5;
  local_->Block.CardSlots[4] = 19;
  OpenCardPanel();
  Click(cCardPanel::kCardSlotIds + 4);
  Frame();
  cStockPicker* picker = CurrentStockPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(OpenPickerKind(), static_cast<int32_t>(ePicker::kStock));
  // A suspended stock cannot be chosen; the next row sends its stock.
  EXPECT_EQ(picker->StockOfRow(0), -1);
  Click(cStockPicker::kRowIds + 0);
  EXPECT_TRUE(Uses().empty());
  const int32_t stock = picker->StockOfRow(1);
  ASSERT_GE(stock, 0);
  Click(cStockPicker::kRowIds + 1);
  ASSERT_EQ(Uses().size(), 1u);
  EXPECT_EQ(Uses()[0], (sUse{23, 70, 4, 255, stock, -1}));
  Frame();
  EXPECT_EQ(CurrentStockPicker(), nullptr);
  EXPECT_EQ(gOpenDialogCount, 0);
}

TEST_F(TargetPickerTest, CellUnderPointerFollowsTheView) {
  const auto [x, y] = FreeRoadInView();
  ASSERT_GE(x, 0);
  const auto [vx, vy] = ViewPointOf(x, y);
  PointAt(vx, vy);
  sPointedCell cell = CellUnderPointer();
  EXPECT_EQ(cell.X, x);
  EXPECT_EQ(cell.Y, y);
  EXPECT_EQ(cell.WordIndex, (x + y * gGameWorld->Map->Grid.width) / 2);
  EXPECT_TRUE(cell.InView);
  PointAt(700, 10);
  EXPECT_FALSE(CellUnderPointer().InView);
}

// Random keys, clicks and hands on the running game with the real panels and pickers: the HUD's keys and
// buttons open them, the panels' controls and the board's objects are clicked, cards go and points run
// out under them. No sanitizer report, the open-dialog count never negative, one picker at most, and all
// closed in the end. ZANDOR_MONKEY_FRAMES runs it longer.
TEST_F(TargetPickerTest, MonkeyOfKeysAndClicksOnThePanelsAndPickers) {
  const char* frames = std::getenv("ZANDOR_MONKEY_FRAMES");
  const int count = frames ? std::atoi(frames) : 1500;
  ASSERT_NE(gHudManager, nullptr);
  using namespace platform;
  const uint32_t hudKeys[] = {kKeyLetterC, kKeyLetterK};
  const uint32_t keys[] = {kKeyDigit1,      kKeyDigit1 + 1, kKeyDigit1 + 2, kKeyDigit1 + 3, kKeyDigit1 + 4,
                           kKeyDigit1 + 5,  kKeyDigit1 + 6, kKeyEnter,      kKeyPadEnter,   kKeyEscape,
                           kKeySpace,       kKeyArrowUp,    kKeyArrowDown,  kKeyArrowLeft,  kKeyArrowRight,
                           kKeyTab,         kKeyPad1,       kKeyPad2,       kKeyLeftShift,  kKeyRightShift,
                           kKeyLeftControl, kKeyLeftAlt};
  std::vector<uint32_t> ids = {cCardPanel::kCloseId, cSkillDialog::kCloseId, cStockPicker::kCloseId,
                               kCardPanelButtonId,   kSkillButtonId,         0};
  for (uint32_t k = 0; k < 4; ++k) ids.push_back(cCardPanel::kRowSelectorIds + k);
  for (uint32_t k = 0; k < 14; ++k) ids.push_back(cCardPanel::kCardSlotIds + k);
  for (uint32_t k = 0; k < 14; ++k) ids.push_back(cCardPanel::kToolSlotIds + k);
  for (uint32_t k = 0; k < 5; ++k) ids.push_back(cSkillDialog::kRowIds + k);
  for (uint32_t k = 0; k < 10; ++k) ids.push_back(cStockPicker::kRowIds + k);
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) ids.push_back(static_cast<uint32_t>(p->Id));
  for (cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) ids.push_back(lot->Id);
  for (int32_t skill = 0; skill < localserver::kSkillCount; ++skill) PayableSkill(skill);
  gGameWorld->Scenario.StockMarketEnabled = 1;
  std::mt19937 random(4242);
  const auto below = [&random](size_t n) { return static_cast<uint32_t>(random() % n); };
  for (int frame = 0; frame < count; ++frame) {
    if (below(8) == 0) {
      keyboard_->KeyState[hudKeys[below(2)]] = 0x80;
      keyboard_->LastKey = 1;
      ReadHudKeys(*gHudManager);
    }
    if (below(3) == 0) keyboard_->KeyState[keys[below(std::size(keys))]] = 0x80;
    mouse_->idUnderPointer = ids[below(ids.size())];
    mouse_->buttons = below(3) == 0    ? engine::kMouseLeftButton
                      : below(20) == 0 ? engine::kMouseRightButton
                                       : 0;
    PointAt(static_cast<int32_t>(below(700)) - 30, static_cast<int32_t>(below(540)) - 30);
    if (below(10) == 0) local_->Block.CardSlots[below(14)] = static_cast<int32_t>(below(26)) - 1;
    if (below(10) == 0) local_->Block.ToolSlots[below(14)] = static_cast<int32_t>(below(16)) - 1;
    if (below(15) == 0)
      local_->CharacterRow.Word[localserver::kCharacterSkillWord + below(5)] =
          static_cast<int32_t>(below(48)) - 1;
    if (below(30) == 0) local_->Block.Points = static_cast<int32_t>(below(40));
    if (below(30) == 0) local_->Block.Energy = static_cast<int32_t>(below(40));
    clock_->Advance(33);
    list_->Frame();
    for (uint8_t& state : keyboard_->KeyState) state = 0;
    ASSERT_GE(gOpenDialogCount, 0) << "frame " << frame;
    ASSERT_TRUE(OpenPickerKind() < 0 || TargetPickerOpen()) << "frame " << frame;
  }
  // Esc released a few times closes whatever is open.
  mouse_->buttons = 0;
  for (int round = 0; round < 6; ++round) {
    keyboard_->KeyState[platform::kKeyEscape] = 0x80;
    list_->Frame();
    keyboard_->KeyState[platform::kKeyEscape] = 0;
    list_->Frame();
    list_->Frame();
  }
  EXPECT_FALSE(TargetPickerOpen());
  EXPECT_EQ(CurrentCardPanel(), nullptr);
  EXPECT_EQ(CurrentSkillDialog(), nullptr);
}

}  // namespace
}  // namespace client::test
