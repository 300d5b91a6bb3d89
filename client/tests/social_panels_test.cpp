// The chat panel and its commands, the function menu, the help viewer, the player detail, the gifts and the
// play dialogs' tooltips on a running local game with the sample world's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "client/board/lot.h"
#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/dialogs/gift_dialog.h"
#include "client/dialogs/play_dialogs.h"
#include "client/hud/chat_commands.h"
#include "client/hud/chat_panel.h"
#include "client/hud/function_menu.h"
#include "client/hud/gift_menu.h"
#include "client/hud/help_viewer.h"
#include "client/hud/hud_manager.h"
#include "client/hud/hud_panel_hooks.h"
#include "client/hud/interface_hooks.h"
#include "client/hud/play_dialog_tooltips.h"
#include "client/hud/player_detail.h"
#include "client/net/game_action_hooks.h"
#include "client/net/game_actions.h"
#include "client/panels/card_panel.h"
#include "client/play/item_uses.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/tooltip.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_records.h"
#include "localserver/protocol/player_stat_codes.h"
#include "localserver/protocol/transaction_codes.h"
#include "picker_fixture.h"
#include "platform/key_numbers.h"
#include "platform/text_encoding.h"
#include "sample_files.h"
#include "testing/sample_world.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

// Converts a UTF-8 literal to the Big5 bytes that the panels store and draw, putting "?" for any
// character Big5 lacks, so tests can write their expected texts readably.
std::string Big5(const char* utf8) {
  return platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
}

// Adds the interface picture bank and the HUD panel hooks to the picker fixture, whose list_,
// sent_, local_, mouse_ and Click this file uses, and adds helpers that read the sent records
// back.
class SocialPanelsTest : public cPickerTest {
 protected:
  void SetUp() override {
    cPickerTest::SetUp();
    // The bank is read from the sample world's PicData folder; the panels take their pictures from
    // it through gInterfaceBank.
    interface_ = std::make_unique<engine::cBANKREAD>(
        (testing_support::SampleWorld() / "PicData" / "Interface_PicBank.QRX").string().c_str());
    gInterfaceBank = interface_.get();
    InstallHudPanelHooks();
    // Only this test's sends should be recorded, so StatRequests and ChatSent see nothing from
    // setup.
    sent_.clear();
  }
  // Panels and dialogs are closed, and one frame runs so their tasks go. The global bank pointer
  // is cleared before the base teardown and before the bank is freed, so nothing reaches a freed
  // bank.
  void TearDown() override {
    CloseHudPanels();
    CloseAllPlayDialogs();
    if (list_) list_->Frame();
    gInterfaceBank = nullptr;
    cPickerTest::TearDown();
    interface_.reset();
  }
  // The player-statistic requests sent: (code, value).
  std::vector<std::pair<int, int32_t>> StatRequests() const {
    // Decodes every recorded send of the player-statistic kind by copying its bytes into a record.
    // The copy takes sizeof record bytes, so each such send must hold at least that many. Sends of
    // other kinds are skipped.
    std::vector<std::pair<int, int32_t>> requests;
    for (const sSent& sent : sent_) {
      if (sent.Kind != localserver::sPlayerStat::kKind) continue;
      localserver::sPlayerStat record{};
      std::memcpy(&record, sent.Bytes.data(), sizeof record);
      // Code and Value go into plain locals first and are then placed in the pair.
      const int code = record.Code;
      const int32_t value = record.Value;
      requests.emplace_back(code, value);
    }
    return requests;
  }
  // Does the same for relay (chat) messages. The whole record is kept, so tests can read Mask,
  // Seat and Text.
  std::vector<localserver::sRelayMessage> ChatSent() const {
    std::vector<localserver::sRelayMessage> lines;
    for (const sSent& sent : sent_) {
      if (sent.Kind != localserver::sRelayMessage::kKind) continue;
      localserver::sRelayMessage record{};
      std::memcpy(&record, sent.Bytes.data(), sizeof record);
      lines.push_back(record);
    }
    return lines;
  }
  // The extra frame lets the panel's run callback set its texts, as the chat tests read its layers
  // and selections afterwards.
  void OpenChat() {
    OpenChatPanel();
    ASSERT_NE(gChatPanel, nullptr);
    list_->Frame();
  }
  void Type(const std::string& text) {
    // Each byte is cast to uint8_t so Big5 bytes of 0x80 and above reach the input handler as
    // values, not negative chars.
    for (char c : text) HandleTextInputChar(static_cast<uint8_t>(c));
  }
  static std::string Shown(const engine::cLAYER* layer) {
    // A missing layer, one with no content, or a hidden one all read as "", so an empty row and a
    // hidden row compare alike.
    return layer && layer->Content && !(layer->State & engine::kLayerHidden)
               ? static_cast<const char*>(layer->Content)
               : "";
  }

  // The HUD made its menu before the interface bank was there: a new one at (x, y).
  void ReopenFunctionMenu(int32_t x, int32_t y) {
    // The old menu's task is closed and a frame lets it go before the new menu opens. The frame
    // after opening lets the menu set itself up before it is clicked.
    if (gFunctionMenu && gFunctionMenu->Task) CloseScreenTask(gFunctionMenu->Task);
    list_->Frame();
    OpenFunctionMenu(x, y);
    ASSERT_NE(gFunctionMenu, nullptr);
    list_->Frame();
  }

  // Owns the bank for the test; gInterfaceBank only borrows it.
  std::unique_ptr<engine::cBANKREAD> interface_;
};

// ---- chat panel

TEST_F(SocialPanelsTest, TheChatHistoryKeepsTwelveLinesAndFollowsTheNewestOnlyWhileShown) {
  OpenChat();
  cChatPanel& panel = *gChatPanel;
  for (int i = 0; i < 13; ++i) gGameActionHooks.ChatLine(("line " + std::to_string(i)).c_str());
  ASSERT_EQ(ChatHistory().size(), 12u);
  EXPECT_EQ(ChatHistory().front(), "line 1");
  EXPECT_EQ(panel.FirstVisible, 9);
  list_->Frame();
  EXPECT_EQ(Shown(panel.HistoryLayers[2]), "line 12");
  // Scrolled up: a new line leaves the view where it is.
  Click(cChatPanel::kScrollUpId);
  EXPECT_EQ(panel.FirstVisible, 8);
  // While scrolled up to 8 the history still takes the line, but the view stays put. The two
  // scroll-downs then go 8 to 9 and stop at 9, the last start that still fills the three rows.
  gGameActionHooks.ChatLine("line 13");
  EXPECT_EQ(panel.FirstVisible, 8);
  Click(cChatPanel::kScrollDownId);
  Click(cChatPanel::kScrollDownId);
  EXPECT_EQ(panel.FirstVisible, 9);
}

TEST_F(SocialPanelsTest, TheOwnLineAndLinesThatCameWhileClosedAreShownWhenThePanelOpens) {
  OpenChat();
  Type("hello");
  Click(cChatPanel::kSendId);
  list_->Frame();
  // Sending closes the panel, but only after a frame has run.
  ASSERT_EQ(gChatPanel, nullptr);
  // The server sends the line back to its sender (its seat is in the mask), after the panel closed; then two
  // lines of another player.
  const auto lines = ChatSent();
  ASSERT_EQ(lines.size(), 1u);
  // The mask has one bit per seat; the sender's own bit is set, so the line comes back to it.
  ASSERT_EQ(lines[0].Mask >> local_->Seat & 1, 1u);
  // Lines that arrive while the panel is closed are still added to the history, so the reopened
  // panel shows all three, oldest first.
  OnRelayChat(lines[0]);
  gGameActionHooks.ChatLine("Bob:one    ");
  gGameActionHooks.ChatLine("Bob:two    ");
  OpenChat();
  const std::string own = std::string(local_->Name) + ":hello    ";
  EXPECT_EQ(Shown(gChatPanel->HistoryLayers[0]), own);
  EXPECT_EQ(Shown(gChatPanel->HistoryLayers[1]), "Bob:one    ");
  EXPECT_EQ(Shown(gChatPanel->HistoryLayers[2]), "Bob:two    ");
  // A fourth line: the view, which showed the newest, follows it.
  gGameActionHooks.ChatLine("Bob:three    ");
  list_->Frame();
  EXPECT_EQ(Shown(gChatPanel->HistoryLayers[2]), "Bob:three    ");
  // The game's reset empties the history.
  CloseChatPanel();
  list_->Frame();
  ResetChatPanel();
  EXPECT_TRUE(ChatHistory().empty());
}

TEST_F(SocialPanelsTest, AChatLineWithFormatCharactersIsShownAsText) {
  OpenChat();
  // The line must be stored and drawn as given, with no format expansion of %s, %n or %d.
  gGameActionHooks.ChatLine("%s%n%d");
  list_->Frame();
  EXPECT_EQ(Shown(gChatPanel->HistoryLayers[0]), "%s%n%d");
}

TEST_F(SocialPanelsTest, TheSentLineReachesOnlyTheSelectedSeats) {
  OpenChat();
  cChatPanel& panel = *gChatPanel;
  const int32_t local = local_->Seat;
  std::vector<int> candidates;
  // A seat with a toggle button (ToggleBase 0 or more) is a candidate; the test needs two of them.
  for (int seat = 0; seat < cChatPanel::kSeats; ++seat) {
    if (panel.ToggleBase[static_cast<size_t>(seat)] >= 0) candidates.push_back(seat);
  }
  ASSERT_GE(candidates.size(), 2u);
  // Clicking a candidate's toggle deselects it, so its mask bit must be clear while the other
  // candidate's bit stays set.
  Click(cChatPanel::kToggleIds + static_cast<uint32_t>(candidates[0]));
  EXPECT_EQ(panel.Selected[static_cast<size_t>(candidates[0])], 0);
  Type(Big5("你好 hello"));
  Click(cChatPanel::kSendId);
  const auto lines = ChatSent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Mask >> candidates[0] & 1, 0u);
  EXPECT_EQ(lines[0].Mask >> candidates[1] & 1, 1u);
  EXPECT_EQ(std::string(lines[0].Text), Big5("你好 hello"));
  list_->Frame();
  EXPECT_EQ(gChatPanel, nullptr);
  // Delivered by the records' seat fields: only a seat in the mask shows it.
  std::vector<std::string> shown;
  // The replacement hook's lambda captures nothing, so it reaches the vector through this static
  // pointer.
  static std::vector<std::string>* sink = nullptr;
  sink = &shown;
  gGameActionHooks.ChatLine = [](const char* text) { sink->push_back(text); };
  localserver::sRelayMessage record = lines[0];
  // The delivery check sends the record from the second candidate's seat. A mask that leaves out
  // the local seat shows nothing; one that holds the local seat shows the line once.
  record.Seat = static_cast<uint8_t>(candidates[1]);
  record.Mask = 1u << candidates[0];
  OnRelayChat(record);
  EXPECT_TRUE(shown.empty());
  record.Mask = 1u << local;
  OnRelayChat(record);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(SocialPanelsTest, EnterSendsButNotWithAModifierAndAnEmptyLineIsNeverSent) {
  OpenChat();
  // Enter only acts when the chat panel has the focus. On an empty line it neither sends nor
  // closes.
  gFocusKind = kFocusChatPanel;
  Frame({platform::kKeyEnter});
  EXPECT_NE(gChatPanel, nullptr) << "an empty line";
  Type("abc");
  for (int modifier : {platform::kKeyLeftControl, platform::kKeyLeftShift, platform::kKeyLeftAlt}) {
    // Enter held with Control, Shift or Alt is ignored. Only the plain Enter below sends, and the
    // panel closes a frame later.
    Frame({platform::kKeyEnter, modifier});
    EXPECT_NE(gChatPanel, nullptr) << "modifier " << modifier;
  }
  EXPECT_TRUE(ChatSent().empty());
  Frame({platform::kKeyEnter});
  list_->Frame();
  EXPECT_EQ(gChatPanel, nullptr);
  EXPECT_EQ(ChatSent().size(), 1u);
}

TEST_F(SocialPanelsTest, TheTeamButtonWithNoTeammateDeselectsEveryCandidate) {
  // With every player's team set to its own seat no one has a teammate, so the Team button clears
  // every selection.
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) p->Block.Team = p->Seat;
  OpenChat();
  Click(cChatPanel::kTeamId);
  for (int seat = 0; seat < cChatPanel::kSeats; ++seat)
    EXPECT_EQ(gChatPanel->Selected[static_cast<size_t>(seat)], 0);
  // Opponents then selects exactly the seats that have a toggle.
  Click(cChatPanel::kOpponentsId);
  for (int seat = 0; seat < cChatPanel::kSeats; ++seat)
    EXPECT_EQ(gChatPanel->Selected[static_cast<size_t>(seat)],
              gChatPanel->ToggleBase[static_cast<size_t>(seat)] >= 0);
}

// ---- chat commands

struct sCommandCase {
  const char* Line;
  // The value RunChatCommand must return: 1 handled, 0 refused.
  int Handled;
  int Code;  // the statistic code sent, -1 none
  int32_t Value;
};

TEST_F(SocialPanelsTest, TheChatCommandsClampAndRefuseAsTheTableSays) {
  // Cheats are on and there is no time limit, so "!time 60" is refused here.
  gGameWorld->Scenario.CheatsAllowed = 1;
  gGameWorld->TimeLimitEnd = 0;
  // Values are clamped: money to plus or minus 2000000000, mp to 999, hp to 255, priceindex to 0.
  // "!level   12abc" skips the spaces and reads 12. A missing or non-numeric value, or an unknown
  // word such as "!moneys", is refused. "!mode 6" is handled but sends no statistic.
  const sCommandCase cases[] = {
      {"!money 3000000000", 1, localserver::kStatCash, 2000000000},
      {"!money -3000000000", 1, localserver::kStatCash, -2000000000},
      {"!bankmoney 77", 1, localserver::kStatDeposit, 77},
      {"!mp 5000", 1, localserver::kStatPoints, 999},
      {"!level   12abc", 1, localserver::kStatLevel, 12},
      {"!hp 300", 1, localserver::kStatEnergy, 255},
      {"!priceindex -4", 1, localserver::kStatPriceIndex, 0},
      {"!unlessened 9", 1, localserver::kStatFreeItems, 9},
      {"!getcard 17", 0, -1, 0},
      {"!getcard 18", 0, -1, 0},
      {"!getcard 25", 0, -1, 0},
      {"!gettool 15", 0, -1, 0},
      {"!money", 0, -1, 0},
      {"!money abc", 0, -1, 0},
      {"!time 60", 0, -1, 0},
      {"!change 1", 0, -1, 0},
      {"!role 1", 0, -1, 0},
      {"!moneys 5", 0, -1, 0},
      {"!mode 13", 0, -1, 0},
      {"!mode 6", 1, -1, 0},
  };
  for (const sCommandCase& c : cases) {
    // Each line starts from an empty record of sends, so a case sees only its own requests.
    sent_.clear();
    EXPECT_EQ(RunChatCommand(c.Line), c.Handled) << c.Line;
    const auto requests = StatRequests();
    if (c.Code < 0) {
      EXPECT_TRUE(requests.empty()) << c.Line;
    } else {
      ASSERT_EQ(requests.size(), 1u) << c.Line;
      EXPECT_EQ(requests[0], std::make_pair(c.Code, c.Value)) << c.Line;
    }
  }
}

TEST_F(SocialPanelsTest, CheatsOnlyWhereTheMapAllowsThemAndAnUnhandledLineGoesAsChat) {
  gGameWorld->Scenario.CheatsAllowed = 0;
  // With cheats off, even a valid command is refused.
  EXPECT_EQ(RunChatCommand("!money 5"), 0);
  OpenChat();
  Type("!getcard 17");
  gGameWorld->Scenario.CheatsAllowed = 1;
  // Cheats are on when the line is sent, yet "!getcard 17" is refused, so the panel sends it as
  // ordinary chat text and sends no statistic.
  Click(cChatPanel::kSendId);
  const auto lines = ChatSent();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_STREQ(lines[0].Text, "!getcard 17");
  EXPECT_TRUE(StatRequests().empty());
}

TEST_F(SocialPanelsTest, TheCardAndToolCommandsFillTheFirstEmptySlotAndTheTimeOneNeedsALimit) {
  gGameWorld->Scenario.CheatsAllowed = 1;
  local_->Block.CardSlots[0] = 3;
  // Slot 0 holds a card, so card 5 goes to slot 1. The statistic code is kStatFirstCard plus the
  // slot index, giving kStatFirstCard + 1.
  EXPECT_EQ(RunChatCommand("!getcard 5"), 1);
  EXPECT_EQ(local_->Block.CardSlots[1], 5);
  EXPECT_EQ(RunChatCommand("!gettool 14"), 1);
  EXPECT_EQ(local_->Block.ToolSlots[0], 14);
  const std::vector<std::pair<int, int32_t>> expected = {{localserver::kStatFirstCard + 1, 5},
                                                         {localserver::kStatFirstTool, 14}};
  EXPECT_EQ(StatRequests(), expected);
  // With all 14 tool slots filled, "!gettool" finds no free slot and is refused.
  for (int slot = 0; slot < 14; ++slot) local_->Block.ToolSlots[slot] = 1;
  EXPECT_EQ(RunChatCommand("!gettool 2"), 0) << "no free slot";
  gGameWorld->TimeLimitEnd = 123456;
  sent_.clear();
  // With a time limit set, "!time" is handled, and 20000 is sent clamped to 10800000.
  EXPECT_EQ(RunChatCommand("!time 20000"), 1);
  EXPECT_EQ(StatRequests(),
            (std::vector<std::pair<int, int32_t>>{{localserver::kStatTimeLimitEnd, 10800000}}));
  const int32_t points = local_->Block.Points;
  // "!mode 12" raises the local player's points by 50 on the client itself.
  EXPECT_EQ(RunChatCommand("!mode 12"), 1);
  EXPECT_EQ(local_->Block.Points, points + 50);
}

// ---- function menu

TEST_F(SocialPanelsTest, TheFunctionMenuOpensItsPanelsAndTheArrowsMoveThePointerOnlyWithTheFocus) {
  ReopenFunctionMenu(300, 200);
  // The Help button opens the help viewer; the Player Detail button opens the detail in player
  // view (Ranking 0).
  Click(cFunctionMenu::kHelpId);
  EXPECT_NE(CurrentHelpViewer(), nullptr);
  CloseHelpViewer();
  list_->Frame();
  Click(cFunctionMenu::kPlayerDetailId);
  ASSERT_NE(gPlayerDetail, nullptr);
  EXPECT_EQ(gPlayerDetail->Ranking, 0);
  ClosePlayerDetail();
  list_->Frame();
  // Once both are closed and a frame has run, no dialog is counted open.
  EXPECT_EQ(gOpenDialogCount, 0);
  gFocusKind = kFocusCommandPanel;
  // With the command panel focused, the arrows leave the menu's HotSpot at 0. With the sub-menu
  // focused, left wraps from 0 to 4, the last of the five buttons.
  Frame({platform::kKeyArrowRight});
  EXPECT_EQ(gFunctionMenu->HotSpot, 0);
  gFocusKind = kFocusSubMenu;
  Frame({platform::kKeyArrowLeft});
  EXPECT_EQ(gFunctionMenu->HotSpot, 4);
  // A folded menu ignores the arrows, so HotSpot stays 4.
  SetFunctionMenuShown(0);
  Frame({platform::kKeyArrowLeft});
  EXPECT_EQ(gFunctionMenu->HotSpot, 4) << "folded";
}

// ---- help viewer

class HelpViewerTest : public SocialPanelsTest {
 protected:
  // Topics are read from a Help folder under the working directory. The lines are written in
  // binary with CRLF ends, as topic files have them.
  void WriteTopic(const char* file, const std::vector<std::string>& lines) {
    fs::create_directories("Help");
    std::ofstream out(fs::path("Help") / file, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  static std::vector<std::string> Numbered(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
  }
};

TEST_F(HelpViewerTest, FourteenLinesDoNotScrollFifteenScrollByOne) {
  WriteTopic("01_Introduction.txt", Numbered(14));
  WriteTopic("02_HotKey.txt", Numbered(15));
  OpenHelpDialog();
  cHelpViewer& viewer = *CurrentHelpViewer();
  // Opening a topic leaves the index (IndexView 0). Fourteen lines fit the frame, so Range.Maximum
  // is 0 and scrolling down leaves FirstLine at 0.
  Click(cHelpViewer::kTopicIds);
  EXPECT_EQ(viewer.IndexView, 0);
  EXPECT_EQ(viewer.Range.Maximum, 0);
  Click(cHelpViewer::kScrollDownId);
  EXPECT_EQ(viewer.FirstLine, 0);
  EXPECT_EQ(Shown(viewer.LineLayers[13]), "line 13");
  Click(cHelpViewer::kBackId);
  EXPECT_EQ(viewer.IndexView, 1);
  Click(cHelpViewer::kTopicIds + 1);
  EXPECT_EQ(viewer.Range.Maximum, 1);
  Click(cHelpViewer::kScrollDownId);
  Click(cHelpViewer::kScrollDownId);
  EXPECT_EQ(viewer.FirstLine, 1);
  EXPECT_EQ(Shown(viewer.LineLayers[0]), "line 1");
  EXPECT_EQ(Shown(viewer.LineLayers[13]), "line 14");
}

TEST_F(HelpViewerTest, EscGoesBackToTheIndexThenClosesAndAMissingFileShowsEmpty) {
  // With the folder gone, topic 6 has no file, and the viewer shows an empty page rather than
  // failing.
  fs::remove_all("Help");
  OpenHelpDialog();
  cHelpViewer& viewer = *CurrentHelpViewer();
  Click(cHelpViewer::kTopicIds + 6);
  EXPECT_EQ(viewer.IndexView, 0);
  EXPECT_TRUE(viewer.Lines.empty());
  EXPECT_EQ(Shown(viewer.LineLayers[0]), "");
  // A cancel event on the text page goes back to the index. A second one, on the index, closes the
  // viewer once a frame has run.
  viewer.Task->Events = engine::kTaskCancel;
  viewer.Task->Run(viewer.Task);
  EXPECT_EQ(viewer.IndexView, 1);
  ASSERT_NE(CurrentHelpViewer(), nullptr);
  viewer.Task->Events = engine::kTaskCancel;
  viewer.Task->Run(viewer.Task);
  list_->Frame();
  EXPECT_EQ(CurrentHelpViewer(), nullptr);
}

TEST_F(HelpViewerTest, Big5SecondBytesOfBackslashStayIntact) {
  // "功能" and "許多": A5 5C and B3 5C.
  const std::string line = Big5("功能與許多\\說明");
  // Each of these characters has 0x5C, the backslash byte, as its second byte; the reader must
  // keep those bytes as they are.
  ASSERT_NE(line.find("\xA5\x5C"), std::string::npos);
  WriteTopic("03_SpecialPlace.txt", {line, "second"});
  OpenHelpDialog();
  Click(cHelpViewer::kTopicIds + 2);
  const cHelpViewer& viewer = *CurrentHelpViewer();
  ASSERT_EQ(viewer.Lines.size(), 2u);
  EXPECT_EQ(viewer.Lines[0], line);
  EXPECT_EQ(Shown(viewer.LineLayers[0]), line);
}

TEST_F(HelpViewerTest, ATopicWhoseLineEndsWereLostIsShownInLinesOfTheFrameThatScroll) {
  // The sample world's first topic twice with its line ends lost: one line of a thousand bytes.
  CopySampleFiles({".\\Help\\01_Introduction.txt"});
  std::string joined;
  {
    std::ifstream in("Help/01_Introduction.txt", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      joined += line;
    }
  }
  joined += joined;
  ASSERT_GT(joined.size(), 15 * kHelpLineBytes);
  WriteTopic("01_Introduction.txt", {joined});
  OpenHelpDialog();
  cHelpViewer& viewer = *CurrentHelpViewer();
  Click(cHelpViewer::kTopicIds);
  ASSERT_GT(viewer.Lines.size(), 15u);
  std::string rejoined;
  for (const std::string& line : viewer.Lines) {
    // Each piece fits kHelpLineBytes, and rejoining the pieces gives back the exact text, so no
    // byte is lost or added.
    EXPECT_LE(line.size(), kHelpLineBytes);
    rejoined += line;
  }
  EXPECT_EQ(rejoined, joined);
  // Every piece starts on a character: the Big5 text converts piece by piece.
  for (const std::string& line : viewer.Lines)
    EXPECT_EQ(
        platform::ConvertTextLossy(line, platform::Encoding::kBig5, platform::Encoding::kUtf8, "?").find('?'),
        std::string::npos)
        << line;
  // The scroll range is the line count less the kVisibleLines that fit.
  EXPECT_EQ(viewer.Range.Maximum, static_cast<int32_t>(viewer.Lines.size()) - cHelpViewer::kVisibleLines);
  Click(cHelpViewer::kScrollDownId);
  EXPECT_EQ(viewer.FirstLine, 1);
  EXPECT_EQ(Shown(viewer.LineLayers[0]), viewer.Lines[1]);
}

TEST(HelpLinesTest, ALineWiderThanTheFrameGoesOnInTheNextLinesWithoutCuttingACharacter) {
  // The frame is 48 bytes wide. A two-byte character that would take bytes 47 and 48 (47 'a'
  // first) moves whole to the next line. After 46 'a' it ends exactly at 48 and stays.
  const std::string pair = Big5("說");
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } kCases[] = {
      {"as wide as the frame", std::string(48, 'a'), {std::string(48, 'a')}},
      {"one byte wider", std::string(49, 'a'), {std::string(48, 'a'), "a"}},
      {"a character across the edge", std::string(47, 'a') + pair + "b", {std::string(47, 'a'), pair + "b"}},
      {"a character at the edge", std::string(46, 'a') + pair + "b", {std::string(46, 'a') + pair, "b"}},
      {"a lead byte at the very end", std::string(48, 'a') + "\xA5", {std::string(48, 'a'), "\xA5"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SplitHelpLines(c.text.data(), static_cast<uint32_t>(c.text.size())), c.lines) << c.name;
  }
}

TEST(HelpLinesTest, LinesEndAtALineFeedWithTheCarriageReturnDropped) {
  // A LF ends a line and a CR before it is dropped; the empty line between two LFs is kept.
  const std::string text = "a\r\nb\n\nc";
  const std::vector<std::string> expected = {"a", "b", "", "c"};
  EXPECT_EQ(SplitHelpLines(text.data(), static_cast<uint32_t>(text.size())), expected);
  const std::string ended = "a\n";
  // A final LF adds no empty line, and empty input gives no lines.
  EXPECT_EQ(SplitHelpLines(ended.data(), 2), std::vector<std::string>{"a"});
  EXPECT_TRUE(SplitHelpLines("", 0).empty());
}

// ---- player detail

TEST_F(SocialPanelsTest, ThePlayerDetailShowsNoCardsForAnEmptyHandAndKeepsTheSeatAcrossViews) {
  // The detail opens on the local seat and counts as one open dialog. An empty hand gives an empty
  // list, a range of 0 and only hidden card icons.
  OpenPlayerDetail(68, 80, 0);
  ASSERT_NE(gPlayerDetail, nullptr);
  EXPECT_EQ(gOpenDialogCount, 1);
  cPlayerDetailPanel& panel = *gPlayerDetail;
  EXPECT_EQ(panel.ChosenSeat, local_->Seat);
  EXPECT_TRUE(panel.CardList.empty());
  EXPECT_EQ(panel.CardRange.Maximum, 0);
  for (engine::cLAYER* icon : panel.View.Cards) EXPECT_TRUE(icon->State & engine::kLayerHidden);
  cPLAYER* other = nullptr;
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    if (p != local_) other = p;
  }
  ASSERT_NE(other, nullptr);
  // Cards set in every other slot (0, 2, ..., 10) are listed packed as {0,...,5}, with a scroll
  // range of 2.
  for (int k = 0; k < 6; ++k) other->Block.CardSlots[k * 2] = k;
  Click(cPlayerDetailPanel::kSeatIds + static_cast<uint32_t>(other->Seat));
  EXPECT_EQ(panel.ChosenSeat, other->Seat);
  EXPECT_EQ(panel.CardList, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(panel.CardRange.Maximum, 2);
  // Switching to rankings and back keeps the same panel object and the chosen seat. Closing it
  // clears gPlayerDetail and the dialog count.
  Click(cPlayerDetailPanel::kRankingId);
  list_->Frame();
  ASSERT_EQ(gPlayerDetail, &panel);
  EXPECT_EQ(panel.Ranking, 1);
  Click(cPlayerDetailPanel::kPlayerViewId);
  list_->Frame();
  ASSERT_EQ(gPlayerDetail, &panel);
  EXPECT_EQ(panel.ChosenSeat, other->Seat);
  Click(cPlayerDetailPanel::kCloseId);
  list_->Frame();
  EXPECT_EQ(gPlayerDetail, nullptr);
  EXPECT_EQ(gOpenDialogCount, 0);
}

TEST_F(SocialPanelsTest, RankingsPutTheHigherSeatFirstAmongEquals) {
  // With equal cash, RankSeats(1) lists the seats from highest to lowest. One more unit of cash
  // moves the lowest seat to the front.
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) p->Block.Cash = 500;
  std::vector<int32_t> seats;
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) seats.push_back(p->Seat);
  std::sort(seats.rbegin(), seats.rend());
  EXPECT_EQ(RankSeats(1), seats);
  cPLAYER* lowest = PlayerAtSeat(seats.back());
  lowest->Block.Cash = 501;
  EXPECT_EQ(RankSeats(1).front(), lowest->Seat);
}

TEST_F(SocialPanelsTest, TheDetailRowsUnderThePointer) {
  // With no detail open there is no row, so the result is -1.
  EXPECT_EQ(PlayerDetailRowAtPointer(), -1) << "no view open";
  OpenPlayerDetail(100, 50, 0);
  struct {
    int32_t x, y, row;
  } const cases[] = {{9, 107, 0},  {136, 127, 0},  {137, 110, -1}, {9, 128, -1},
                     {9, 132, 1},  {20, 282, 7},   {20, 303, -1},  {143, 32, 8},
                     {270, 52, 8}, {143, 257, 17}, {143, 278, -1}, {8, 110, -1}};
  for (const auto& c : cases) {
    mouse_->x = 100 + c.x;
    mouse_->y = 50 + c.y;
    EXPECT_EQ(PlayerDetailRowAtPointer(), c.row) << c.x << "," << c.y;
  }
}

// ---- gifts

TEST_F(SocialPanelsTest, TheGiftDialogListsTheOthersAndItsKeysWrapAndTabAsTheTableSays) {
  OpenGiftDialog(5);
  cGiftDialog& dialog = *CurrentGiftDialog();
  // Rows list only the other players still in the game; the local player is left out.
  const int others = [this] {
    int n = 0;
    for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) n += p != local_ && p->InGame;
    return n;
  }();
  ASSERT_EQ(dialog.Rows, others);
  ASSERT_GE(others, 2);
  // Tab with nothing selected: to the first, then close (no selection means no give), then none.
  dialog.Focus = 0;
  dialog.KeyTab();
  EXPECT_EQ(dialog.Focus, cGiftDialog::kCloseFocus);
  dialog.KeyTab();
  EXPECT_EQ(dialog.Focus, cGiftDialog::kNone);
  dialog.KeyTab();
  EXPECT_EQ(dialog.Focus, 0);
  EXPECT_EQ(dialog.Selected, 0);
  // Down wraps from the last row to the first, and Up wraps back.
  for (int step = 1; step < others; ++step) dialog.KeyDown();
  EXPECT_EQ(dialog.Focus, others - 1);
  dialog.KeyDown();
  EXPECT_EQ(dialog.Focus, 0) << "from the last back to the first";
  dialog.KeyUp();
  EXPECT_EQ(dialog.Focus, others - 1);
  // With a row selected, Tab reaches Give; Up from Give goes to Close, and Tab from Close returns
  // to the selected last row.
  dialog.KeyTab();
  EXPECT_EQ(dialog.Focus, cGiftDialog::kGiveFocus);
  dialog.KeyUp();
  EXPECT_EQ(dialog.Focus, cGiftDialog::kCloseFocus);
  dialog.KeyTab();
  EXPECT_EQ(dialog.Focus, others - 1);
}

TEST_F(SocialPanelsTest, ADoubleClickOnARecipientGivesTheHouseAtOnce) {
  OpenGiftDialog(7);
  const int32_t recipient = CurrentGiftDialog()->Seats[1];
  // The press frame carries the double-click on row 1, the release frame follows, and a third
  // frame lets the dialog close. The give transaction names that row's seat and the value the
  // dialog was opened with.
  mouse_->keysPerKind[engine::kMouseLeftDoubleClick] = 1;
  mouse_->idUnderPointer = cGiftDialog::kRowIds + 1;
  mouse_->buttons = engine::kMouseLeftButton;
  list_->Frame();
  mouse_->buttons = 0;
  list_->Frame();
  list_->Frame();
  EXPECT_EQ(CurrentGiftDialog(), nullptr);
  const std::vector<sUse> expected = {{localserver::sTransaction::kKind, localserver::kTransactionGameEvent,
                                       localserver::kGiveLotUp, recipient, 7, -1}};
  EXPECT_EQ(Uses(), expected);
}

TEST_F(SocialPanelsTest, TheGiftMenuOffersTheHouseOnlyBesideALotOfTheLocalPlayer) {
  ReopenFunctionMenu(300, 200);
  OpenGiftMenu();
  ASSERT_NE(CurrentGiftMenu(), nullptr);
  // The house is offered only when a lot lies beside the player and the local seat owns it.
  const int32_t lot = CurrentGiftMenu()->Lot;
  const cBUILDIN* beside = lot >= 0 ? LotAt(lot) : nullptr;
  EXPECT_EQ(CurrentGiftMenu()->HouseOffered, beside && beside->Owner == local_->Seat);
  // The item choice closes the gift menu and opens the card panel in gift mode, with a play dialog
  // in slot 14.
  Click(sGiftMenu::kItemId);
  list_->Frame();
  EXPECT_EQ(CurrentGiftMenu(), nullptr);
  ASSERT_NE(CurrentCardPanel(), nullptr);
  EXPECT_EQ(CurrentCardPanel()->GiftMode, 1);
  EXPECT_NE(gPlayDialogTasks[14], nullptr);
  local_->Block.ToolSlots[3] = 6;
  CurrentCardPanel()->RefreshSlots();
  // Choosing tool slot 3 closes the panel and leaves a pending game-event use, whose Slot is 23.
  Click(cCardPanel::kToolSlotIds + 3);
  list_->Frame();
  EXPECT_EQ(CurrentCardPanel(), nullptr);
  EXPECT_EQ(gPendingUse.Slot, 23);
  EXPECT_EQ(gPendingUse.ItemClass, localserver::kTransactionGameEvent);
  // While the player is lifted, the gift menu does not open.
  local_->Lifted = 1;
  OpenGiftMenu();
  EXPECT_EQ(CurrentGiftMenu(), nullptr) << "refused while lifted";
}

// Whether all of a task's shown pictures and boxes lie on the 640 x 480 screen.
testing::AssertionResult OnScreen(const engine::cTASK* task) {
  // The bounds start inverted, so LayerBounds can only widen them. If maxX is not above minX,
  // nothing is shown and the check fails. The bounds are relative to the task's position.
  if (!task) return testing::AssertionFailure() << "no task";
  int32_t minX = engine::kBoundsStart, minY = engine::kBoundsStart;
  int32_t maxX = -engine::kBoundsStart, maxY = -engine::kBoundsStart;
  task->LayerBounds(&minX, &minY, &maxX, &maxY);
  const int32_t x = *task->XPointer, y = *task->YPointer;
  if (maxX <= minX || x + minX < 0 || y + minY < 0 || x + maxX > 640 || y + maxY > 480)
    return testing::AssertionFailure()
           << "from (" << x + minX << ", " << y + minY << ") to (" << x + maxX << ", " << y + maxY << ")";
  return testing::AssertionSuccess();
}

// A box placed beside a panel near the screen's edge is moved onto the screen, one that fits stays where its
// opener put it: the gift menu beside the function menu (the 640 x 480 layout's at (440, 400)), a tooltip
// above the resting pointer.
TEST_F(SocialPanelsTest, BoxesNearTheScreensEdgesStayOnTheScreen) {
  const struct {
    int32_t x, y;
    bool fits;
  } menus[] = {{300, 200, true}, {440, 400, false}, {560, 0, false}};
  for (const auto& menu : menus) {
    SCOPED_TRACE(std::to_string(menu.x) + ", " + std::to_string(menu.y));
    ReopenFunctionMenu(menu.x, menu.y);
    OpenGiftMenu();
    ASSERT_NE(CurrentGiftMenu(), nullptr);
    const engine::cTASK* task = CurrentGiftMenu()->Task;
    EXPECT_TRUE(OnScreen(task));
    if (menu.fits) {
      EXPECT_EQ(*task->XPointer, menu.x + 50);
      EXPECT_EQ(*task->YPointer, menu.y - 10);
    }
    CloseAllPlayDialogs();
    list_->Frame();
  }
  CreateTooltipWatcher();
  const struct { int32_t x, y; } rests[] = {{320, 240}, {636, 4}, {636, 476}, {1, 1}};
  for (const auto& rest : rests) {
    SCOPED_TRACE(std::to_string(rest.x) + ", " + std::to_string(rest.y));
    mouse_->x = rest.x;
    mouse_->y = rest.y;
    // The pointer must rest for a few frames and then past kTooltipDelay before the tooltip shows;
    // positions near every corner test that it is placed on the screen.
    Frame({}, 10000);
    Frame({}, 10000);
    clock_->Advance(kTooltipDelay + 100);
    Frame({}, 10000);
    ASSERT_NE(TooltipTask(), nullptr);
    EXPECT_TRUE(OnScreen(TooltipTask()));
    // The pointer moves on: the tooltip goes.
    ++mouse_->x;
    Frame({}, 10000);
    Frame({}, 10000);
    EXPECT_EQ(TooltipTask(), nullptr);
  }
}

// ---- tooltips

TEST_F(SocialPanelsTest, ThePlayDialogTooltipsByIdAndPlace) {
  // Texts are looked up by control id; ids with no text give nullptr.
  EXPECT_EQ(std::string(PlayDialogTooltipText(1230)), Big5("買入"));
  EXPECT_EQ(std::string(PlayDialogTooltipText(1240)), Big5("賣出鍵"));
  EXPECT_EQ(std::string(PlayDialogTooltipText(1016)), Big5("微調"));
  EXPECT_EQ(std::string(PlayDialogTooltipText(1563)), Big5("贈與物品"));
  EXPECT_EQ(PlayDialogTooltipText(1252), nullptr);
  EXPECT_EQ(PlayDialogTooltipText(1010), nullptr) << "no number pad";
  // Ids 2352 and 2354 are looked up with the expansion flag off and then on.
  gExpansionMissions = 0;
  EXPECT_EQ(std::string(PlayDialogTooltipText(2352)), Big5("簡單模式"));
  gExpansionMissions = 1;
  EXPECT_EQ(std::string(PlayDialogTooltipText(2354)), Big5("刺激模式"));
  // Id 2360 also depends on the pointer: at y 340 it has a text, at y 331 it has none.
  mouse_->x = 120;
  mouse_->y = 340;
  EXPECT_EQ(std::string(PlayDialogTooltipText(2360)), Big5("遊戲時間"));
  mouse_->y = 331;
  EXPECT_EQ(PlayDialogTooltipText(2360), nullptr);
}

}  // namespace
}  // namespace client::test
