// The notice panel: lines pile up from the bottom within the capacity of the lines option, all go together
// once the display time passes without a new line, the options' changes clear or restart it, it follows
// its owner, and the formatted notices and the game's notice lines reach it.
#include "client/info/notice_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game_options.h"
#include "client/net/game_action_hooks.h"
#include "client/players/player_hooks.h"
#include "client/tests/golden_image_fixture.h"
#include "client_fixture.h"
#include "engine/display/font.h"
#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace client::test {
namespace {

// One visible line of the panel: its layer's Y and text, with a defaulted == so whole vectors can
// be compared in EXPECT_EQ.
struct sShownLine {
  int32_t Y;
  std::string Text;
  bool operator==(const sShownLine&) const = default;
};

// Each test starts with a 640 x 480 offscreen page, a task list with no timer of its own that runs
// only on Frame, an owner task and a panel on that owner; the player profile is saved here and
// restored in the destructor.
class NoticePanelTest : public cClientTest {
 protected:
  NoticePanelTest() {
    page_.reset(engine::cPAGE::CreateOffscreen(640, 480, 0, nullptr));
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get());
    owner_ = list_->NewTask(engine::kTaskNoInput, nullptr, nullptr, nullptr, nullptr, nullptr);
    profile_ = gGameOptions.Profile;
    // SetOptions writes gGameOptions.Profile, so the current profile is pointed at it.
    gCurrentProfile = &gGameOptions.Profile;
    // Both options are set before the panel exists; the tests show lines option 1 holding three
    // lines and time option 1 keeping them 7000 ms.
    SetOptions(1, 1);
    // The fixture keeps no pointer to the panel: the tests reach it through gNoticePanel and
    // gNoticePanelTask, and deleting its task sets gNoticePanel to null.
    new cNoticePanel(&owner_);
  }
  ~NoticePanelTest() override {
    // The list goes first, taking the tasks with it, then the saved profile comes back for the
    // next test.
    list_.reset();
    gGameOptions.Profile = profile_;
  }
  // Word 0 is the lines option and word 2 the time option; the panel acts on a change at the next
  // Frame.
  static void SetOptions(int32_t lines, int32_t time) {
    gGameOptions.Profile.Word[0] = lines;
    gGameOptions.Profile.Word[2] = time;
  }
  // Advances the virtual clock by ms, then runs one pass of the list; Frame() with no argument
  // applies option changes and lays out new lines without moving time.
  void Frame(uint32_t ms = 0) {
    clock_.Advance(ms);
    list_->Frame();
  }
  // Skips empty slots and hidden layers, keeping the order of Layers.
  static std::vector<sShownLine> Shown() {
    std::vector<sShownLine> shown;
    for (engine::cLAYER* layer : gNoticePanel->Layers) {
      if (layer && !(layer->State & engine::kLayerHidden))
        shown.push_back({layer->Y, static_cast<const char*>(layer->Content)});
    }
    return shown;
  }

  // The clock starts at 1000 ms and moves only through Frame.
  platform::VirtualClock clock_{1000};
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
  engine::cTASK* owner_ = nullptr;
  sPlayerProfile profile_{};
};

// Lines stand 20 apart with the newest at 460; option 0 keeps 1 line, 1 keeps 3, 4 keeps 9, so
// five lines under option 1 leave n2 to n4 at 420, 440 and 460.
TEST_F(NoticePanelTest, LinesPileUpFromTheBottomWithinTheCapacity) {
  ASSERT_NE(gNoticePanelTask, nullptr);
  struct Case {
    int32_t linesOption;
    int added;
    std::vector<sShownLine> want;
  };
  const std::vector<Case> cases = {
      {0, 3, {{460, "n2"}}},
      {1, 2, {{440, "n0"}, {460, "n1"}}},
      {1, 5, {{420, "n2"}, {440, "n3"}, {460, "n4"}}},
      {4,
       11,
       {{300, "n2"},
        {320, "n3"},
        {340, "n4"},
        {360, "n5"},
        {380, "n6"},
        {400, "n7"},
        {420, "n8"},
        {440, "n9"},
        {460, "n10"}}},
  };
  for (const Case& c : cases) {
    SetOptions(c.linesOption, 1);
    Frame();  // a new capacity clears the panel
    for (int i = 0; i < c.added; ++i) gNoticePanel->AddLine(("n" + std::to_string(i)).c_str());
    Frame();
    EXPECT_EQ(Shown(), c.want) << "lines option " << c.linesOption;
  }
}

TEST_F(NoticePanelTest, AllLinesGoTogetherOnceTheDisplayTimePasses) {
  struct Case {
    int32_t timeOption;
    uint32_t displayTime;
  };
  // Time options 0 to 4 give 5, 7, 9, 12 and 15 s; the lines still show at exactly the display
  // time and all go 1 ms later.
  for (const Case& c : std::vector<Case>{{0, 5000}, {1, 7000}, {2, 9000}, {3, 12000}, {4, 15000}}) {
    SetOptions(1, c.timeOption);
    Frame();
    gNoticePanel->AddLine("a");
    gNoticePanel->AddLine("b");
    Frame(c.displayTime);
    EXPECT_EQ(Shown().size(), 2u) << "at the display time " << c.displayTime;
    Frame(1);
    EXPECT_TRUE(Shown().empty()) << "past the display time " << c.displayTime;
  }
}

// Lines come 6000 ms apart, under option 1's 7000 ms, so each new line restarts the timer and
// nothing goes until 7001 ms pass with no line.
TEST_F(NoticePanelTest, ASteadyStreamKeepsTheRecentLines) {
  for (int i = 0; i < 6; ++i) {
    gNoticePanel->AddLine(("s" + std::to_string(i)).c_str());
    Frame(6000);
  }
  EXPECT_EQ(Shown(), (std::vector<sShownLine>{{420, "s3"}, {440, "s4"}, {460, "s5"}}));
  Frame(7001);
  EXPECT_TRUE(Shown().empty());
}

// At 6000 of 7000 ms, a new time option starts 9000 ms from that frame: 1 + 8999 ms later the line
// still shows, which the old timer would have ended.
TEST_F(NoticePanelTest, TheLinesOptionClearsTheTimeOptionRestartsTheTimer) {
  gNoticePanel->AddLine("kept");
  Frame(6000);
  SetOptions(1, 2);  // 9 s from now
  Frame(1);
  ASSERT_EQ(Shown().size(), 1u);
  Frame(8999);
  EXPECT_EQ(Shown().size(), 1u) << "the timer restarted without clearing";
  SetOptions(2, 2);
  Frame();
  EXPECT_TRUE(Shown().empty()) << "a new lines option clears the panel";
}

TEST_F(NoticePanelTest, LinesBeforeTheFirstFrameAreKept) {
  gNoticePanel->AddLine("early");
  Frame();
  EXPECT_EQ(Shown(), (std::vector<sShownLine>{{460, "early"}}));
}

TEST_F(NoticePanelTest, ThePanelFollowsItsOwner) {
  *owner_->XPointer = 12;
  *owner_->YPointer = 34;
  Frame();
  EXPECT_EQ(*gNoticePanelTask->XPointer, 12);
  EXPECT_EQ(*gNoticePanelTask->YPointer, 34);
}

TEST_F(NoticePanelTest, NoticesAndNoticeLinesReachThePanel) {
  PostNotice("%s %d", "Seat1", 250);
  ASSERT_NE(gGameActionHooks.NoticeLine, nullptr);
  gGameActionHooks.NoticeLine("line");
  Frame();
  EXPECT_EQ(Shown(), (std::vector<sShownLine>{{440, "Seat1 250"}, {460, "line"}}));
  // A closed panel takes nothing.
  list_->DeleteTask(gNoticePanelTask);
  // With no panel, PostNotice and AddNoticeLine, even with null, must return without effect.
  EXPECT_EQ(gNoticePanel, nullptr);
  PostNotice("%s", "lost");
  AddNoticeLine(nullptr);
}

// ---- The lines over a light board ----

// White lines over a white board read all the same: each stands on a dark, half-clear backing as wide as its
// text, drawn with the game's font, against its golden picture.
TEST_F(NoticePanelTest, EachLineStandsOnABackingOverALightBoard) {
  std::unique_ptr<engine::cPAGE> page(engine::cPAGE::CreateOffscreen(640, 480, engine::PT_RGB_565, nullptr));
  ASSERT_NE(page, nullptr);
  engine::cFONT font(nullptr, nullptr);
  engine::gDefaultFont = &font;
  // The fixture's list and panel are dropped so the new list draws on the light page.
  list_.reset();
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page.get());
  owner_ = list_->NewTask(engine::kTaskNoInput, nullptr, nullptr, nullptr, nullptr, nullptr);
  // A white box over the whole page on the owner's layer is the light board under the lines.
  if (engine::cLAYER* board = owner_->NewLayer()) board->SetBox(0, 0, 640, 480, 0x10, 0xFFFFFF);
  new cNoticePanel(&owner_);
  AddNoticeLine("A light sign: 12345");
  AddNoticeLine("Chat");
  Frame();
  Frame();
  ExpectGolden(*page, 0, 400, 320, 80, "notice_lines_on_a_light_board");
  list_.reset();
  // The font is local, so the global is cleared before it goes out of scope.
  engine::gDefaultFont = nullptr;
}

}  // namespace
}  // namespace client::test
