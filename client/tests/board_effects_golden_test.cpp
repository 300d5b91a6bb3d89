// The timed board effects drawn mid-run by the board task into a page, each against its golden image: a
// card's picture fading in, a tool's looping list and a skill's list played once, from the sample world's
// interface and event animation banks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "client/board/board_map.h"
#include "client/board/board_view.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/effects/board_effects.h"
#include "client/tests/golden_image_fixture.h"
#include "client/tests/world_swap_fixture.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/base/sys_event.h"
#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

const fs::path kPicData = fs::path(ZANDOR_BINARY_DIR) / "data" / "PicData";
constexpr int32_t kX = 260;
constexpr int32_t kY = 200;
constexpr int32_t kRegionLeft = 200;
constexpr int32_t kRegionTop = 140;
constexpr int32_t kRegionSize = 240;

class BoardEffectsGoldenTest : public cClientTest {
 protected:
  BoardEffectsGoldenTest()
      : page_(engine::cPAGE::CreateOffscreen(kBoardViewWidth, kBoardViewHeight, engine::PT_RGB_565, nullptr)),
        list_(std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get())),
        interface_((kPicData / "Interface_PicBank.QRX").c_str()),
        events_((kPicData / "ManData" / "EventAnim.qrx").c_str()) {
    ResetShellState();
    world_.LoadStaticTables();
    world_.ClockBase = 100000;
    world_.Map = PlainMap(40, 40);
    gInterfaceBank = &interface_;
    gEventAnimBank = &events_;
    gBoardTask = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  ~BoardEffectsGoldenTest() override {
    ClearBoardEffects();
    world_.Reset();
    gBoardTask = nullptr;
    gInterfaceBank = gEventAnimBank = nullptr;
    ResetShellState();
  }

  uint32_t Now() const { return world_.Now(); }
  // The clock in 20 ms steps with the effects' timers, then the board's frame step.
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 20) {
      clock_.Advance(20);
      timers_.Tick();
    }
    RunBoardEffects();
  }
  void ExpectDrawn(const char* name) {
    list_->DrawPass();
    page_->RenderSpans(true, false);
    ExpectGolden(*page_, kRegionLeft, kRegionTop, kRegionSize, kRegionSize, name);
  }

  platform::VirtualClock clock_{300000};
  engine::cSYSEVENT timers_;
  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
  engine::cBANKREAD interface_;
  engine::cBANKREAD events_;
};

// The red card's picture a sixth into its 9600 ms: fading in at level 135 of 255.
TEST_F(BoardEffectsGoldenTest, ACardPictureFadingIn) {
  cCardEffect& card = MakeCardEffect(0, 19, kX, kY, Now() + 9600, 255, 255, {});
  ASSERT_NE(card.Picture, nullptr);
  Run(1600);
  EXPECT_EQ(card.Layer->Effect.Level, 16 * 8 + 7);
  ExpectDrawn("effect_fade_golden");
}

// The nuke's flight looping at 500 ms a frame: its third frame after 1200 ms.
TEST_F(BoardEffectsGoldenTest, AToolListLooping) {
  cToolEffect& tool = MakeToolEffect(74, 0, 0, 10, kX, kY, Now() + 10000, 500, 0, 1, {});
  ASSERT_NE(tool.Pictures, nullptr);
  Run(1200);
  EXPECT_EQ(tool.Loop.Frame(), 2);
  ExpectDrawn("effect_loop_golden");
}

// A stun skill's list spread over 2000 ms: its second frame after 700 ms.
TEST_F(BoardEffectsGoldenTest, ASkillListPlayedOnce) {
  cSkillEffect& skill = MakeSkillEffect(24 + 13, kX, kY, Now() + 2000, 13, {});
  ASSERT_NE(skill.Pictures, nullptr);
  Run(700);
  EXPECT_EQ(skill.Animation.Frame(), 1);
  ExpectDrawn("effect_span_golden");
}

}  // namespace
}  // namespace client::test
