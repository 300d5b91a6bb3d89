// The system menu, its slot dialogs and the options panel, driven by clicks on their tasks: the entries by
// transport, the slot rows (an empty slot can be chosen to save but not to load, a scroll drops the choice),
// a damaged slot shown as such and its load refused with a message, the music tracks' rule, the option words'
// ranges, the volumes reaching the mixer and the options file; the HUD's hide of the social panels takes the
// system menu, the options panel and the event dialogs along.
#include "client/hud/system_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_hooks.h"
#include "client/dialogs/event_dialogs.h"
#include "client/hud/hud_panel_hooks.h"
#include "client/hud/jukebox.h"
#include "client/hud/options_panel.h"
#include "client/hud/slot_rows.h"
#include "client/hud/system_texts.h"
#include "client/players/player.h"
#include "client/saves/save_slot.h"
#include "client/saves/save_summary.h"
#include "client/saves/save_texts.h"
#include "client/tests/effect_bank_fixture.h"
#include "client/tests/player_rules_fixture.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "engine/banks/bank_read.h"
#include "engine/display/font.h"
#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/path_map.h"
#include "platform/text_encoding.h"

namespace client::test {
namespace {

std::string Big5(const char* utf8) {
  return platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
}

class SystemMenuTest : public PlayerRulesTest {
 protected:
  SystemMenuTest() {
    board_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    gBoardTask = board_;
    local_ = Seated(0);
    world_.LocalPlayer = local_;
    gCurrentProfile = &profile_;
    profile_.Word.fill(1);
  }
  ~SystemMenuTest() override {
    CloseSystemPanels();
    list_->Frame();
    ResetSystemMenu();
    gCurrentProfile = nullptr;
    gBoardTask = nullptr;
  }

  // A click on the control of the task as its frame reports it.
  static void Click(engine::cTASK* task, uint32_t id) {
    ASSERT_NE(task, nullptr);
    task->Events = engine::kTaskClick;
    task->ClickId = id;
    task->Run(task);
    task->Events = 0;
  }
  static bool IsButton(engine::cTASK* task, uint32_t id) { return task->FindLayer(id) != nullptr; }

  engine::cTASK* board_ = nullptr;
  cPLAYER* local_ = nullptr;
  sPlayerProfile profile_{};
};

TEST_F(SystemMenuTest, TheTrackButtonsGoRoundTheGamesTracks) {
  struct sCase {
    int Current, Last, Previous, Next;
  };
  const sCase cases[] = {
      {2, 13, 13, 3}, {2, 19, 19, 3},  {13, 13, 12, 2},  {19, 19, 18, 2},
      {7, 13, 6, 8},  {1, 13, -1, -1}, {14, 13, -1, -1}, {-1, 19, -1, -1},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Current) + " of " + std::to_string(c.Last));
    EXPECT_EQ(PreviousTrack(c.Current, c.Last), c.Previous);
    EXPECT_EQ(NextTrack(c.Current, c.Last), c.Next);
  }
  EXPECT_EQ(TrackTitle(2, 13), Big5("阿豪的主題曲"));
  EXPECT_EQ(TrackTitle(19, 19), Big5("鐵探長的主題曲"));
  EXPECT_EQ(TrackTitle(19, 13), Big5("沒有播放"));
  EXPECT_EQ(TrackTitle(-1, 19), Big5("沒有播放"));
}

TEST_F(SystemMenuTest, InANetworkGameSaveLoadAndPauseCannotBeClicked) {
  for (int transport : {kTransportLocal, kTransportLan}) {
    SCOPED_TRACE(transport);
    gTransportMode = transport;
    OpenSystemMenu();
    engine::cTASK* menu = SystemMenuTask();
    ASSERT_NE(menu, nullptr);
    SetSystemMenuEnabled(1);
    const bool local = transport == kTransportLocal;
    for (uint32_t id = kMenuSaveId; id <= kMenuHideId; ++id) {
      const bool localOnly = id <= kMenuPauseId;
      EXPECT_EQ(IsButton(menu, id), local || !localOnly) << id;
    }
    SetSystemMenuEnabled(0);
    for (uint32_t id = kMenuSaveId; id <= kMenuHideId; ++id) EXPECT_FALSE(IsButton(menu, id)) << id;
    CloseSystemPanels();
    list_->Frame();
    EXPECT_EQ(SystemMenuTask(), nullptr);
  }
  gTransportMode = kTransportLocal;
}

TEST_F(SystemMenuTest, TheHideEntryHidesTheMenuAndTheOptionsPanelBringsItBack) {
  gTransportMode = kTransportLocal;
  OpenSystemMenu();
  SetSystemMenuEnabled(1);
  Click(SystemMenuTask(), kMenuHideId);
  EXPECT_EQ(profile_.Word[5], 0);
  EXPECT_TRUE(SystemMenuTask()->Flags & engine::kTaskHidden);
  OpenOptionsPanel(0, 0);
  Click(OptionsPanelTask(), kOptMenuId);
  EXPECT_EQ(profile_.Word[5], 1);
  EXPECT_FALSE(SystemMenuTask()->Flags & engine::kTaskHidden);
}

TEST_F(SystemMenuTest, HidingThePanelsTakesTheMenuTheOptionsPanelAndTheEventDialogsAlong) {
  gTransportMode = kTransportLocal;
  OpenSystemMenu();
  OpenOptionsPanel(0, 0);
  OpenJailDialog();
  const auto hidden = [] {
    std::vector<bool> flags;
    for (engine::cTASK* task : {SystemMenuTask(), OptionsPanelTask(), JailDialogTask()}) {
      EXPECT_NE(task, nullptr);
      flags.push_back(task && (task->Flags & engine::kTaskHidden));
    }
    return flags;
  };
  HideHudPanels(1);
  EXPECT_EQ(hidden(), (std::vector<bool>{true, true, true}));
  HideHudPanels(0);
  EXPECT_EQ(hidden(), (std::vector<bool>{false, false, false}));
  // With its switch off the menu stays hidden when the others come back.
  profile_.Word[5] = 0;
  HideHudPanels(1);
  HideHudPanels(0);
  EXPECT_EQ(hidden(), (std::vector<bool>{true, false, false}));
  CloseLocalEventDialogs();
  list_->Frame();
}

TEST_F(SystemMenuTest, AnEmptySlotCanBeChosenToSaveButNotToLoadAndAScrollDropsTheChoice) {
  gTransportMode = kTransportLocal;
  world_.RoomData.SeatCount = 1;
  ASSERT_TRUE(WriteSaveSlot(1));
  OpenSystemMenu();
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "load" : "save");
    OpenSlotDialog(load);
    engine::cTASK* dialog = SlotDialogTask(load);
    cSlotRows* rows = SlotDialogRows(load);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(gOpenDialogCount, 1);
    // Row 0 shows the empty slot 0, row 1 the saved slot 1.
    engine::cLAYER* empty = dialog->FindLayer(cSlotRows::kFirstRowId);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ((empty->State & engine::kLayerHidden) == 0, !load);
    Click(dialog, cSlotRows::kFirstRowId);
    EXPECT_EQ(rows->Selected, load ? -1 : 0);
    Click(dialog, cSlotRows::kFirstRowId + 1);
    EXPECT_EQ(rows->Selected, 1);
    ASSERT_NE(rows->Confirm, nullptr);
    EXPECT_FALSE(rows->Confirm->State & engine::kLayerHidden);
    rows->First = 2;  // the scroll bar moved
    dialog->Run(dialog);
    EXPECT_EQ(rows->Selected, -1);
    EXPECT_TRUE(rows->Confirm->State & engine::kLayerHidden);
    Click(dialog, cSlotRows::kCancelId);
    list_->Frame();
    EXPECT_EQ(SlotDialogTask(load), nullptr);
    EXPECT_EQ(gOpenDialogCount, 0);
  }
}

// A slot whose file holds no summary that reads is shown as damaged in both dialogs, without a face or
// colour; chosen to load, it is refused with the message of a damaged slot and the game goes on.
TEST_F(SystemMenuTest, ADamagedSlotIsShownAsDamagedAndItsLoadIsRefusedWithAMessage) {
  gTransportMode = kTransportLocal;
  world_.RoomData.SeatCount = 1;
  std::filesystem::create_directories("Save");
  std::ofstream(platform::MapPath(SaveSlotFileName(2)), std::ios::binary) << std::string(300, 'x');
  // A bank without pictures: the message box opens, its text all there is of it.
  engine::cBANKREAD share("no_pictures.qrx");
  gShareBank = &share;
  const auto damagedRow = [](engine::cTASK* dialog) {
    const std::string damaged = SaveText(eSaveText::kDamagedRow);
    for (engine::cLAYER* layer = dialog->FirstLayer; layer; layer = layer->Next) {
      if (layer->Kind == engine::kLayerText && !(layer->State & engine::kLayerHidden) && layer->Content &&
          static_cast<const char*>(layer->Content) == damaged)
        return layer;
    }
    return static_cast<engine::cLAYER*>(nullptr);
  };
  OpenSystemMenu();
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "load" : "save");
    OpenSlotDialog(load);
    engine::cTASK* dialog = SlotDialogTask(load);
    cSlotRows* rows = SlotDialogRows(load);
    ASSERT_NE(rows, nullptr);
    const engine::cLAYER* row = damagedRow(dialog);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Y, 20 + 20 * 2 + 2);
    engine::cLAYER* button = dialog->FindLayer(cSlotRows::kFirstRowId + 2);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->State & engine::kLayerHidden);
    Click(dialog, cSlotRows::kFirstRowId + 2);
    EXPECT_EQ(rows->Selected, 2);
    if (!load) {
      Click(dialog, cSlotRows::kCancelId);
      list_->Frame();
      continue;
    }
    Click(dialog, cSlotRows::kConfirmId);
    ASSERT_NE(CurrentMessageBox(), nullptr);
    EXPECT_EQ(CurrentMessageBox()->Text, SaveText(eSaveText::kSlotDamaged));
    EXPECT_EQ(LastSlotError(), "");
    EXPECT_EQ(world_.LocalPlayer, local_);
  }
  CloseMessageBox();
  list_->Frame();
  gShareBank = nullptr;
}

TEST_F(SystemMenuTest, AShortDescriptionCannotBeScrolled) {
  EXPECT_EQ(DescriptionScrollMaximum(0), 0);
  EXPECT_EQ(DescriptionScrollMaximum(121), 0);
  EXPECT_EQ(DescriptionScrollMaximum(122), 1);
  EXPECT_EQ(DescriptionScrollMaximum(257), 7);
}

TEST_F(SystemMenuTest, TheOptionWordsKeepTheirRanges) {
  EXPECT_EQ(StepMessageWord(4, 1), 4);
  EXPECT_EQ(StepMessageWord(0, -1), 0);
  EXPECT_EQ(StepMessageWord(2, 1), 3);
  EXPECT_EQ(StepVolume(125, 1), 127);
  EXPECT_EQ(StepVolume(3, -1), 0);
  EXPECT_EQ(StepVolume(64, -1), 60);
  EXPECT_EQ(VolumeBarWidth(127), 124);
  EXPECT_EQ(VolumeBarWidth(0), 0);
}

// The switches and volumes reach the mixer at once; the options file is written when the panel closes.
TEST_F(SystemMenuTest, TheOptionsPanelSetsTheMixerAndWritesTheOptionsFile) {
  cRecordedEffects effects(2);
  gTransportMode = kTransportLocal;
  gGameOptions.EffectsOn = 1;
  gGameOptions.EffectsVolume = 64;
  OpenOptionsPanel(0, 0);
  engine::cTASK* panel = OptionsPanelTask();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(IsButton(panel, kOptSaveId));
  std::vector<std::string>& calls = effects.Audio().Output()->Calls;
  Click(panel, kOptEffectsDownId);
  EXPECT_EQ(gGameOptions.EffectsVolume, 60);
  EXPECT_EQ(calls.back(), "master 60");
  Click(panel, kOptEffectsId);
  EXPECT_EQ(gGameOptions.EffectsOn, 0);
  EXPECT_EQ(calls.back(), "master 0");
  EXPECT_TRUE(panel->FindLayer(kOptEffectsUpId)->State & engine::kLayerHidden);
  Click(panel, kOptEffectsId);
  EXPECT_EQ(calls.back(), "master 60");
  profile_.Word[0] = 4;
  Click(panel, kOptLinesUpId);
  EXPECT_EQ(profile_.Word[0], 4);
  Click(panel, kOptCloseId);
  list_->Frame();
  EXPECT_EQ(OptionsPanelTask(), nullptr);
  EXPECT_EQ(gOpenDialogCount, 0);
  cGameOptions read;
  read.Load();
  EXPECT_EQ(read.EffectsVolume, 60);
  EXPECT_EQ(read.EffectsOn, 1);
}

TEST_F(SystemMenuTest, InANetworkGameTheOptionsPanelHasNoSaveLoadOrPause) {
  gTransportMode = kTransportLan;
  OpenOptionsPanel(0, 0);
  engine::cTASK* panel = OptionsPanelTask();
  ASSERT_NE(panel, nullptr);
  for (uint32_t id : {kOptSaveId, kOptLoadId, kOptPauseId}) EXPECT_FALSE(IsButton(panel, id)) << id;
  EXPECT_TRUE(IsButton(panel, kOptQuitId));
  gTransportMode = kTransportLocal;
}

// ---- Where a slot row takes its clicks ----

// The slot dialogs drawn with the sample world's pictures and the game's font: every pixel of a row's
// caption, a damaged slot's text and a saved slot's face, caption and colour, is the row's to click, as the
// pixels of the row around them are; none belongs to nothing.
TEST_F(SystemMenuTest, EveryPixelOfASlotRowIsTheRowsToClick) {
  const std::filesystem::path picData = std::filesystem::path(ZANDOR_BINARY_DIR) / "data" / "PicData";
  engine::cBANKREAD interfaceBank((picData / "Interface_PicBank.QRX").c_str());
  engine::cBANKREAD externBank((picData / "Extern_PicBank.QRX").c_str());
  engine::cFONT font(nullptr, nullptr);
  gInterfaceBank = &interfaceBank;
  gExternBank = &externBank;
  engine::gDefaultFont = &font;
  std::unique_ptr<engine::cPAGE> page(engine::cPAGE::CreateOffscreen(640, 480, engine::PT_RGB_565, nullptr));
  ASSERT_NE(page, nullptr);
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page.get());
  board_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  gBoardTask = board_;
  gTransportMode = kTransportLocal;
  world_.RoomData.SeatCount = 1;
  local_->Block.Colour = 3;
  local_->Block.CharacterIndex = 2;
  ASSERT_TRUE(WriteSaveSlot(1));
  std::ofstream(platform::MapPath(SaveSlotFileName(2)), std::ios::binary) << std::string(300, 'x');
  OpenSystemMenu();
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "load" : "save");
    OpenSlotDialog(load);
    engine::cTASK* dialog = SlotDialogTask(load);
    ASSERT_NE(dialog, nullptr);
    list_->Frame();
    list_->DrawPass();
    // Rows 1 (saved) and 2 (damaged), 150 by 20 from (4, 20 + 20 row) in the dialog.
    for (int row : {1, 2}) {
      const uint32_t id = cSlotRows::kFirstRowId + static_cast<uint32_t>(row);
      const int32_t left = *dialog->XPointer + 4, top = *dialog->YPointer + 20 + 20 * row;
      int rows = 0, nothing = 0;
      for (int32_t y = top; y < top + 20; ++y) {
        for (int32_t x = left; x < left + 150; ++x) {
          const uint16_t hit = page->HitTest(x, y);
          rows += hit == id;
          nothing += hit != id && hit != 6799;  // the dialog's ground where the row's picture is clear
        }
      }
      EXPECT_GT(rows, 150 * 20 / 2) << "row " << row;
      EXPECT_EQ(nothing, 0) << "row " << row;
    }
    CloseScreenTask(dialog);
    list_->Frame();
  }
  CloseSystemPanels();
  list_->Frame();
  // The fixture's own list (without the page, which goes with this test) for its end.
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
  board_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  gBoardTask = board_;
  gInterfaceBank = gExternBank = nullptr;
  engine::gDefaultFont = nullptr;
}

}  // namespace
}  // namespace client::test
