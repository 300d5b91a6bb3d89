// The system menu, its save and load dialogs with a saved slot, the options panel and both quit questions,
// drawn on the running sample board with the sample world's pictures and the game's font, against their
// golden pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/hud/options_panel.h"
#include "client/hud/slot_rows.h"
#include "client/hud/system_menu.h"
#include "client/info/notice_panel.h"
#include "client/players/player.h"
#include "client/saves/save_slot.h"
#include "client/saves/save_summary.h"
#include "client/tests/golden_image_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/files/save_stream.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "picker_fixture.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

constexpr int kSavedSlot = 1;

class SystemMenuGoldenTest : public cPickerTest {
 protected:
  void SetUp() override {
    cPickerTest::SetUp();
    const auto picData = testing_support::SampleWorld() / "PicData";
    extern_ = std::make_unique<engine::cBANKREAD>((picData / "Extern_PicBank.QRX").string().c_str());
    interface_ = std::make_unique<engine::cBANKREAD>((picData / "Interface_PicBank.QRX").string().c_str());
    gExternBank = extern_.get();
    gInterfaceBank = interface_.get();
  }
  void TearDown() override {
    CloseSystemPanels();
    if (list_) list_->Frame();
    ResetSystemMenu();
    gExternBank = nullptr;
    gInterfaceBank = nullptr;
    cPickerTest::TearDown();
    extern_.reset();
    interface_.reset();
  }
  // Two frames: the dialogs lay out their rows and texts in their run callbacks.
  void Capture(const std::string& name) {
    list_->Frame();
    list_->Frame();
    list_->DrawPass();
    ExpectGolden(*page_, 0, 0, 640, 480, "system_" + name);
  }
  // The HUD made its menu before the extern bank was there: a new one.
  void ReopenSystemMenu() {
    CloseSystemPanels();
    list_->Frame();
    ResetSystemMenu();
    OpenSystemMenu();
    ASSERT_NE(SystemMenuTask(), nullptr);
    SetSystemMenuEnabled(1);
  }
  // A slot of the running game whose caption is a fixed name and date (the written one holds today's).
  static void SaveWithCaption(int slot, const char* caption) {
    ASSERT_TRUE(WriteSaveSlot(slot));
    const std::string path = SaveSlotFileName(slot);
    ASSERT_TRUE(engine::SaveLoadOpen(path.c_str(), 0));
    std::vector<uint8_t> stream(engine::SaveLoadLeft());
    engine::SaveLoadReadBytes(stream.data(), static_cast<uint32_t>(stream.size()));
    engine::SaveLoadClose();
    ASSERT_GE(stream.size(), sizeof(sSaveSummary));
    std::memset(stream.data(), 0, kSummaryCaptionBytes);
    std::memcpy(stream.data(), caption, std::strlen(caption));
    ASSERT_TRUE(engine::SaveLoadOpen(path.c_str(), 1));
    engine::SaveLoadWriteBytes(stream.data(), static_cast<uint32_t>(stream.size()));
    ASSERT_EQ(engine::SaveLoadClose(), 1);
  }

  // The pixels of dark ink (the pictures' labels) in the page's region.
  int InkIn(int32_t left, int32_t top, int32_t width, int32_t height) const {
    int ink = 0;
    for (int32_t y = top; y < top + height; ++y) {
      const auto* row =
          reinterpret_cast<const uint16_t*>(page_->Memory + static_cast<size_t>(y) * page_->Pitch);
      for (int32_t x = left; x < left + width; ++x) {
        const uint32_t colour = engine::PixelToColor(engine::PT_RGB_565, row[x], nullptr);
        if ((colour & 0xFF) < 0x40 && (colour >> 8 & 0xFF) < 0x40 && (colour >> 16 & 0xFF) < 0x40) ++ink;
      }
    }
    return ink;
  }

  std::unique_ptr<engine::cBANKREAD> extern_, interface_;
};

TEST_F(SystemMenuGoldenTest, TheSystemMenuShowsItsEntriesAlongTheBoardsFoot) {
  ReopenSystemMenu();
  Capture("menu");
}

// Notice and chat lines pile up from just above the system menu lying on the 640 x 480 board's foot, and
// from the foot itself once the menu is hidden: no line is drawn over the menu's buttons.
TEST_F(SystemMenuGoldenTest, NoticeLinesStandAboveTheSystemMenu) {
  ReopenSystemMenu();
  ASSERT_EQ(*SystemMenuTask()->YPointer, 448);
  const sPlayerProfile profile = gGameOptions.Profile;
  gCurrentProfile = &gGameOptions.Profile;
  gGameOptions.Profile.Word[0] = 1;  // three lines
  OpenNoticePanel();
  for (const char* line : {"Bob: the bank is mine", "Ann bought Harbour Street", "Bob: well played"})
    AddNoticeLine(line);
  struct sCase {
    bool menuShown;
    int32_t newestLineY;
  };
  for (const sCase& c : {sCase{true, 428}, sCase{false, 460}}) {
    SCOPED_TRACE(c.menuShown);
    ShowSystemMenu(c.menuShown);
    list_->Frame();
    ASSERT_NE(gNoticePanel, nullptr);
    EXPECT_EQ(gNoticePanel->Layers[2]->Y, c.newestLineY);
    EXPECT_EQ(gNoticePanel->Layers[0]->Y, c.newestLineY - 40);
  }
  ShowSystemMenu(true);
  Capture("menu_notices");
  gGameOptions.Profile = profile;
}

TEST_F(SystemMenuGoldenTest, TheSlotDialogsShowTheSavedSlotsFaceCaptionAndColour) {
  std::snprintf(local_->Name, sizeof local_->Name, "abc");
  SaveWithCaption(kSavedSlot, "abc 03/05/02");
  ReopenSystemMenu();
  // The save dialog: every row can be chosen; the saved slot is chosen, so its confirm button shows.
  OpenSlotDialog(false);
  list_->Frame();
  ASSERT_NE(SlotDialogTask(false), nullptr);
  Click(cSlotRows::kFirstRowId + kSavedSlot);
  Capture("save_dialog");
  // The load dialog lists only the saved slot.
  ReopenSystemMenu();
  OpenSlotDialog(true);
  Capture("load_dialog");
}

TEST_F(SystemMenuGoldenTest, TheOptionsPanelShowsItsSwitchesAndVolumes) {
  ReopenSystemMenu();
  OpenOptionsPanel(120, 60);
  ASSERT_NE(OptionsPanelTask(), nullptr);
  Capture("options_panel");
}

// Each quit box asks its question between its title and its buttons.
TEST_F(SystemMenuGoldenTest, TheQuitBoxesAskTheirQuestion) {
  struct sBox {
    const char* name;
    std::function<void()> open;
    int32_t left, top, width, height;  // where the question stands on the page
  };
  const sBox kBoxes[] = {
      // The menu's quit confirmation, 184 px right of and 74 px above the menu at (0, 448).
      {"quit_dialog", [] { OpenQuitDialog(); }, 188, 396, 192, 36},
      // The options panel's quit sub-dialog over the panel at (120, 60).
      {"options_quit",
       [this] {
         OpenOptionsPanel(120, 60);
         list_->Frame();
         Click(kOptQuitId);
       },
       124, 84, 312, 116},
  };
  for (const sBox& box : kBoxes) {
    SCOPED_TRACE(box.name);
    ReopenSystemMenu();
    box.open();
    Capture(box.name);
    EXPECT_GT(InkIn(box.left, box.top, box.width, box.height), 0);
  }
}

}  // namespace
}  // namespace client::test
