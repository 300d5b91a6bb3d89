// The chat panel, the function menu, the help viewer and the player detail drawn on the running sample board
// with the sample world's pictures and the game's font, against their golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/dialogs/play_dialogs.h"
#include "client/hud/chat_panel.h"
#include "client/hud/function_menu.h"
#include "client/hud/help_viewer.h"
#include "client/hud/hud_panel_hooks.h"
#include "client/hud/player_detail.h"
#include "client/net/game_action_hooks.h"
#include "client/players/player.h"
#include "client/tests/golden_image_fixture.h"
#include "client/ui/screen_pattern.h"
#include "engine/banks/bank_read.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "picker_fixture.h"
#include "platform/text_encoding.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

std::string Big5(const char* utf8) {
  return platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
}

class SocialGoldenTest : public cPickerTest {
 protected:
  void SetUp() override {
    cPickerTest::SetUp();
    interface_ = std::make_unique<engine::cBANKREAD>(
        (testing_support::SampleWorld() / "PicData" / "Interface_PicBank.QRX").string().c_str());
    gInterfaceBank = interface_.get();
    InstallHudPanelHooks();
  }
  void TearDown() override {
    CloseHudPanels();
    CloseAllPlayDialogs();
    if (list_) list_->Frame();
    gInterfaceBank = nullptr;
    cPickerTest::TearDown();
    interface_.reset();
  }
  // Two frames: the panels' run callbacks set their texts after the first one's drawing.
  void Capture(const std::string& name) {
    list_->Frame();
    list_->Frame();
    list_->DrawPass();
    ExpectGolden(*page_, 0, 0, 640, 480, "social_" + name);
  }
  // The HUD made its menu before the interface bank was there: a new one at (x, y).
  void ReopenFunctionMenu(int32_t x, int32_t y) {
    if (gFunctionMenu && gFunctionMenu->Task) CloseScreenTask(gFunctionMenu->Task);
    list_->Frame();
    OpenFunctionMenu(x, y);
    ASSERT_NE(gFunctionMenu, nullptr);
    list_->Frame();
  }

  std::unique_ptr<engine::cBANKREAD> interface_;
};

TEST_F(SocialGoldenTest, TheChatPanelShowsItsRecipientsHistoryAndTypedLine) {
  OpenChatPanel();
  *gChatPanelTask->XPointer = 100;
  *gChatPanelTask->YPointer = 300;
  for (const char* line : {"Ann:hello    ", "Bob:good luck    ", "Cid:%s%n    "})
    gGameActionHooks.ChatLine(line);
  gGameActionHooks.ChatLine(Big5("玩家:你好嗎").c_str());
  for (char c : Big5("大家好 hi")) HandleTextInputChar(static_cast<uint8_t>(c));
  Capture("chat_panel");
}

TEST_F(SocialGoldenTest, TheFunctionMenuShowsItsFiveButtons) {
  ReopenFunctionMenu(420, 150);
  Capture("function_menu");
}

TEST_F(SocialGoldenTest, TheHelpViewerShowsItsIndexAndATopicsText) {
  OpenHelpDialog();
  Capture("help_index");
  std::filesystem::create_directories("Help");
  std::ofstream out("Help/05_Card.txt", std::ios::binary);
  for (int i = 0; i < 16; ++i) out << Big5("卡片說明第") << i << "\r\n";
  out.close();
  Click(cHelpViewer::kTopicIds + 4);
  Click(cHelpViewer::kScrollDownId);
  Capture("help_text");
  // The pointer resting on the page, whose id the lines share, leaves the lines as they were drawn.
  const auto lines = [this] {
    std::vector<uint8_t> pixels;
    for (int32_t y = 100; y < 450; ++y) {
      const uint8_t* row = page_->Memory + static_cast<size_t>(y) * page_->Pitch + 105 * page_->PixelByte;
      pixels.insert(pixels.end(), row, row + 400 * page_->PixelByte);
    }
    return pixels;
  };
  const std::vector<uint8_t> unhovered = lines();
  mouse_->idUnderPointer = cHelpViewer::kBackgroundId;
  list_->Frame();
  list_->Frame();
  list_->DrawPass();
  EXPECT_TRUE(lines() == unhovered);
}

TEST_F(SocialGoldenTest, ThePlayerDetailShowsThePlayerAndTheRankings) {
  const int32_t cards[] = {1, 7, 19, 22};
  for (size_t k = 0; k < std::size(cards); ++k) local_->Block.CardSlots[k] = cards[k];
  local_->Block.ToolSlots[2] = 5;
  OpenPlayerDetail(68, 80, 0);
  Capture("player_detail");
  Click(cPlayerDetailPanel::kRankingId);
  Capture("player_ranking");
}

}  // namespace
}  // namespace client::test
