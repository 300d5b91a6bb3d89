// The picture effects on their 20 ms timers (fade, looping and one-pass animations, their saved copies) and
// the timed board effects' lists: the order they finish in, their saved form and the view they follow.
#include "client/effects/board_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/effects/ui_effects.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/tests/player_rules_fixture.h"
#include "client/ui/ui_hooks.h"
#include "engine/base/sys_event.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_cells.h"

namespace client::test {
namespace {

std::vector<std::string> gFinished;

class BoardEffectsTest : public PlayerRulesTest {
 protected:
  BoardEffectsTest() {
    gFinished.clear();
    task_ = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    gBoardTask = task_;
    layer_ = task_->NewLayer();
    gPlayerHooks.PostNotice = [](const char* line) { gFinished.emplace_back(line); };
    gUiHooks.CloseTargetPicker = [] { gFinished.emplace_back("tool"); };
  }
  ~BoardEffectsTest() override {
    ClearBoardEffects();
    gUiHooks.CloseTargetPicker = nullptr;
    for (engine::cPICLINK* list : lists_) engine::FreePicLink(list);
    gBoardTask = nullptr;
  }

  // A list of count one-pixel frames, each frame's pixel its index.
  engine::cPICLINK* List(uint32_t count) {
    std::vector<engine::cPICDATA*> frames;
    for (uint32_t i = 0; i < count; ++i) {
      engine::cPICDATA* frame = engine::NewPicDataImage(engine::kPicHeaderSize, 1, 1, engine::PT_RGB_332);
      frame->GetPixels()[0] = static_cast<uint8_t>(i);
      frames.push_back(frame);
    }
    engine::cPICLINK* list = engine::NewPicLink(engine::kPicLinkHeaderSize, frames.data(), count, nullptr);
    for (engine::cPICDATA* frame : frames) engine::FreePicData(frame);
    lists_.push_back(list);
    return list;
  }
  // The clock runs on in 20 ms steps, the engine's timers with it.
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 20) {
      clock_.Advance(20);
      events_.Tick();
    }
  }
  // The frame index the layer shows (-1 nothing).
  int Shown(const engine::cPICLINK* list) const {
    auto* shown = static_cast<engine::cPICDATA*>(layer_->Content);
    if (!shown) return -1;
    for (uint32_t i = 0; i < list->FrameCount; ++i) {
      if (const_cast<engine::cPICLINK*>(list)->Frame(i) == shown) return static_cast<int>(i);
    }
    return -2;
  }
  uint32_t Now() const { return world_.Now(); }

  engine::cSYSEVENT events_;
  engine::cTASK* task_ = nullptr;
  engine::cLAYER* layer_ = nullptr;
  std::vector<engine::cPICLINK*> lists_;
};

TEST_F(BoardEffectsTest, AFadeOver9600MsRisesHoldsFallsAndHides) {
  engine::cPICLINK* list = List(1);
  cFadeEffect fade;
  fade.Start(layer_, 5, list->Frame(0), Now() + 9600);
  EXPECT_EQ(layer_->Effect.Level, 1);
  EXPECT_EQ(layer_->Kind, engine::kLayerButton);
  EXPECT_EQ(layer_->ControlId, 5u);
  EXPECT_EQ(layer_->ClipWidth, 640);
  EXPECT_TRUE(layer_->State & engine::kLayerClipped);
  struct sAt {
    uint32_t Ms;
    int32_t Level;
  };
  const sAt levels[] = {{20, 7},     {1600, 16 * 8 + 7}, {3180, 31 * 8 + 7}, {3200, 255},
                        {6400, 255}, {6500, 30 * 8 + 7}, {8000, 15 * 8 + 7}, {9600, 7}};
  uint32_t at = 0;
  for (const sAt& want : levels) {
    Run(want.Ms - at);
    at = want.Ms;
    EXPECT_EQ(layer_->Effect.Level, want.Level) << want.Ms << " ms";
    EXPECT_FALSE(layer_->State & engine::kLayerHidden) << want.Ms << " ms";
  }
  Run(20);
  EXPECT_TRUE(layer_->State & engine::kLayerHidden);
  EXPECT_FALSE(fade.Active());
  EXPECT_FALSE(fade.TimerRunning());
}

TEST_F(BoardEffectsTest, ALoopOfFourFramesAt100MsTwiceStopsAfter800Ms) {
  engine::cPICLINK* list = List(4);
  cLoopAnimEffect loop;
  loop.Start(layer_, 0, list, 0, 100, 2);
  EXPECT_EQ(Shown(list), 0);
  const std::pair<uint32_t, int> frames[] = {{100, 1}, {240, 2}, {380, 3}, {400, 0}, {700, 3}, {800, 0}};
  uint32_t at = 0;
  for (const auto& [ms, frame] : frames) {
    Run(ms - at);
    at = ms;
    EXPECT_EQ(Shown(list), frame) << ms << " ms";
  }
  EXPECT_FALSE(loop.Done());
  Run(20);
  EXPECT_TRUE(loop.Done());
  EXPECT_FALSE(loop.TimerRunning());
  // An endless loop starting at a phase of 250 ms shows frame 2 first and goes on.
  cLoopAnimEffect endless;
  endless.Start(layer_, 0, list, 250, 100, -1);
  EXPECT_EQ(endless.Frame(), 2);
  Run(5000);
  EXPECT_FALSE(endless.Done());
  EXPECT_TRUE(endless.TimerRunning());
}

TEST_F(BoardEffectsTest, ASpanOfTenFramesNeedsTenMsAndKeepsItsLastFrame) {
  engine::cPICLINK* list = List(10);
  cSpanAnimEffect tooShort;
  tooShort.Start(layer_, 0, list, Now() + 5);
  EXPECT_FALSE(tooShort.TimerRunning());
  EXPECT_EQ(layer_->Content, nullptr);
  cSpanAnimEffect past;
  past.Start(layer_, 0, list, Now() - 1);
  EXPECT_FALSE(past.TimerRunning());

  cSpanAnimEffect span;
  span.Start(layer_, 0, list, Now() + 1000);
  EXPECT_EQ(Shown(list), 0);
  for (uint32_t step = 1; step <= 10; ++step) {
    Run(100);
    EXPECT_EQ(Shown(list), std::min<int>(static_cast<int>(step), 9)) << step * 100 << " ms";
  }
  EXPECT_FALSE(span.Done());
  Run(20);
  EXPECT_TRUE(span.Done());
  EXPECT_EQ(Shown(list), 9);
  Run(1000);
  EXPECT_EQ(Shown(list), 9);
}

// Saved 2 s after the start with 3 s left, restored later: each runs 3 s more.
TEST_F(BoardEffectsTest, SavedCopiesResumeWithTheirTimeLeft) {
  engine::cPICLINK* list = List(5);
  cFadeEffect fade;
  cSpanAnimEffect span;
  cLoopAnimEffect loop;
  fade.Start(layer_, 0, list->Frame(0), Now() + 5000);
  span.Start(layer_, 0, list, Now() + 5000);
  loop.Start(layer_, 0, list, 0, 200, 5);  // 5 x 200 x 5 = 5000 ms
  Run(2000);
  const sFadeCopy fadeCopy = fade.SaveCopy(Now());
  const sSpanAnimCopy spanCopy = span.SaveCopy(Now());
  const sLoopAnimCopy loopCopy = loop.SaveCopy(Now());
  EXPECT_EQ(fadeCopy.Elapsed, 2000);
  EXPECT_EQ(fadeCopy.Left, 3000);
  EXPECT_EQ(spanCopy.Elapsed, 2000);
  EXPECT_EQ(spanCopy.Left, 3000);
  EXPECT_EQ(spanCopy.Frame, 2);
  EXPECT_EQ(loopCopy.Elapsed, 2000);

  Run(7000);  // the game is loaded later
  cFadeEffect fade2;
  cSpanAnimEffect span2;
  cLoopAnimEffect loop2;
  const uint32_t restored = Now();
  fade2.RestoreCopy(fadeCopy, restored, layer_, list->Frame(0));
  span2.RestoreCopy(spanCopy, restored, layer_, list);
  loop2.RestoreCopy(loopCopy, restored, layer_, list);
  EXPECT_EQ(fade2.EndTime(), restored + 3000);
  EXPECT_EQ(span2.EndTime(), restored + 3000);
  EXPECT_EQ(span2.Frame(), 2);
  Run(3000);
  EXPECT_TRUE(fade2.Active());
  EXPECT_FALSE(span2.Done());
  EXPECT_FALSE(loop2.Done());
  Run(20);
  EXPECT_FALSE(fade2.Active());
  EXPECT_TRUE(span2.Done());
  EXPECT_TRUE(loop2.Done());
}

// A copy of a span too short to have started has no frame time: restored, it waits without a timer.
TEST_F(BoardEffectsTest, ACopyOfASpanThatNeverStartedRestoresWithoutATimer) {
  engine::cPICLINK* list = List(10);
  cSpanAnimEffect span;
  span.Start(layer_, 0, list, Now() + 3);
  const sSpanAnimCopy copy = span.SaveCopy(Now());
  cSpanAnimEffect restored;
  restored.RestoreCopy(copy, Now(), layer_, list);
  EXPECT_FALSE(restored.TimerRunning());
  Run(100);
  EXPECT_FALSE(restored.Done());
}

class BoardEffectListsTest : public BoardEffectsTest {
 protected:
  BoardEffectListsTest() {
    user_ = Seated(0, 6, 6);
    target_ = Seated(1, 8, 8);
    user_->PixelX = 400;
    user_->PixelY = 205;
  }
  sEffectValues Values(int32_t user, int32_t target) {
    sEffectValues values;
    values.User = user;
    values.Target = target;
    return values;
  }
  cPLAYER* user_ = nullptr;
  cPLAYER* target_ = nullptr;
};

// Ending in the same frame: the skill's finish step before the card's, the card's before the tool's; each
// list in creation order; an effect ends only once the game clock is past its end.
TEST_F(BoardEffectListsTest, EffectsEndingTogetherFinishSkillsCardsThenTools) {
  const uint32_t end = Now() + 1000;
  world_.Companies.resize(1);
  MakeToolEffect(7, 1, 0, 11, 0, 0, end, 0, 0, 0, Values(0, -1));
  MakeCardEffect(0, 19, 0, 0, end, 255, 255, Values(0, -1));
  MakeSkillEffect(60, 0, 0, end, 36, Values(0, 0));
  MakeSkillEffect(60, 0, 0, end, 36, Values(1, 1));
  user_->RunningEffects = 3;
  user_->TargetedEffects = 1;
  target_->RunningEffects = 1;
  target_->TargetedEffects = 1;
  Run(1000);
  RunBoardEffects();
  EXPECT_TRUE(gFinished.empty());
  EXPECT_EQ(gBoardEffects.Skills.size(), 2u);
  Run(20);
  RunBoardEffects();
  ASSERT_EQ(gFinished.size(), 4u);
  EXPECT_EQ(gFinished[0], Big5("Seat使用特技請神。"));
  EXPECT_EQ(gFinished[1], Big5("Seat使用特技請神。"));
  EXPECT_EQ(gFinished[2], Big5("Seat使用紅卡，股票大漲！"));
  EXPECT_EQ(gFinished[3], "tool");
  EXPECT_TRUE(gBoardEffects.Skills.empty() && gBoardEffects.Cards.empty() && gBoardEffects.Tools.empty());
  for (const cPLAYER* player : {user_, target_}) {
    EXPECT_EQ(player->RunningEffects, 0);
    EXPECT_EQ(player->TargetedEffects, 0);
  }
}

// Saved 500 ms before its end, an effect is rebuilt to end 500 ms after the load, and finishes then.
TEST_F(BoardEffectListsTest, AnEffectSaved500MsBeforeItsEndEnds500MsAfterTheLoad) {
  MakeSkillEffect(60, 0, 0, Now() + 2000, 36, Values(0, 0));
  user_->RunningEffects = 1;
  user_->TargetedEffects = 1;
  Run(1500);
  const cSkillEffect::Saved saved = gBoardEffects.Skills.front()->SaveCopy(Now());
  EXPECT_EQ(saved.Effect.EndTime, 500);
  EXPECT_EQ(saved.Effect.Layer, 0);
  EXPECT_EQ(saved.Effect.Caster, 0);
  ClearBoardEffects();
  Run(60000);
  const uint32_t loaded = Now();
  gBoardEffects.Skills.push_back(cSkillEffect::RestoreCopy(saved, loaded));
  EXPECT_EQ(gBoardEffects.Skills.front()->EndTime, loaded + 500);
  EXPECT_NE(gBoardEffects.Skills.front()->Layer, nullptr);
  Run(500);
  RunBoardEffects();
  EXPECT_EQ(gBoardEffects.Skills.size(), 1u);
  Run(20);
  RunBoardEffects();
  EXPECT_TRUE(gBoardEffects.Skills.empty());
  EXPECT_EQ(user_->RunningEffects, 0);
  EXPECT_EQ(user_->TargetedEffects, 0);
  EXPECT_EQ(gFinished.size(), 1u);
}

// A road-hog skill keeps the server's condition value as it is; a long stun's end moves with the clock. A
// card and a tool keep their lot by its cell and their hit players by seat.
TEST_F(BoardEffectListsTest, SavedConditionEndsMoveWithTheClockOnlyWhereTheyAreTimes) {
  target_->Block.Condition = 3;
  target_->Block.ConditionEnd = 4;  // a count of turns
  MakeSkillEffect(32, 0, 0, Now() + 1000, 8, Values(0, 1));
  Run(200);
  const cSkillEffect::Saved roadHog = gBoardEffects.Skills.back()->SaveCopy(Now());
  EXPECT_EQ(roadHog.Effect.TargetConditionEnd, 4);
  target_->Block.Condition = 7;
  target_->Block.ConditionEnd = static_cast<int32_t>(Now() + 3000);
  MakeSkillEffect(47, 0, 0, Now() + 1000, 23, Values(0, 1));
  const cSkillEffect::Saved stun = gBoardEffects.Skills.back()->SaveCopy(Now());
  EXPECT_EQ(stun.Effect.TargetConditionEnd, 3000);
  ClearBoardEffects();
  Run(10000);
  auto restoredHog = cSkillEffect::RestoreCopy(roadHog, Now());
  auto restoredStun = cSkillEffect::RestoreCopy(stun, Now());
  EXPECT_EQ(restoredHog->TargetConditionEnd, 4);
  EXPECT_EQ(restoredStun->TargetConditionEnd, static_cast<int32_t>(Now() + 3000));

  auto lot = std::make_unique<cBUILDIN>(9, 10, 12, 0, 0, 1000, 100, 500, 1, "Lot", "");
  cBUILDIN* made = lot.get();
  made->Level = 3;
  world_.Map->Objects[9] = std::move(lot);
  mapdoc::sMapSymCell cell{*world_.Map->SymAt(10, 12)};
  cell.SetObject(9, mapdoc::kKindBuildin);
  *world_.Map->SymAt(10, 12) = cell.word;
  sEffectValues values = Values(0, 1);
  values.Lot = 9;
  values.Players = {{1, 7, 12345}};
  values.Lots = {{9, 3, 1}};
  MakeToolEffect(7, 1, 2, 11, 0, 0, Now() + 800, 0, 0, 0, std::move(values));
  const cToolEffect::Saved tool = gBoardEffects.Tools.back()->SaveCopy(Now());
  EXPECT_EQ(tool.Effect.LotCell, static_cast<int32_t>(world_.Map->Grid.CellIndex(10, 12)));
  EXPECT_EQ(tool.Effect.LotLevel, 3);
  EXPECT_EQ(tool.Effect.LotOwner, 1);
  ASSERT_EQ(tool.Lots.size(), 1u);
  EXPECT_EQ(tool.Lots[0].SeatOrCell, tool.Effect.LotCell);
  ASSERT_EQ(tool.Players.size(), 1u);
  EXPECT_EQ(tool.Players[0].SeatOrCell, 1);
  auto restoredTool = cToolEffect::RestoreCopy(tool, Now());
  EXPECT_EQ(restoredTool->LotIndex, 9);
  ASSERT_EQ(restoredTool->Lots.size(), 1u);
  EXPECT_EQ(restoredTool->Lots[0].Index, 9);
  EXPECT_EQ(restoredTool->Kind, 11);
  EXPECT_EQ(restoredTool->Slot, 2);
}

// A card effect made while the camera scrolls moves with the board in the following frames.
TEST_F(BoardEffectListsTest, ACardEffectFollowsTheView) {
  world_.ViewX = 100;
  world_.ViewY = 50;
  cCardEffect& card = MakeCardEffect(0, 19, 454, 105, Now() + 3000, 255, 255, Values(0, -1));
  ASSERT_NE(card.Layer, nullptr);
  EXPECT_EQ(card.Layer->X, 354);
  EXPECT_EQ(card.Layer->Y, 55);
  world_.ViewX = 180;
  world_.FreeScrollY = 41;
  Run(40);
  RunBoardEffects();
  EXPECT_EQ(card.Layer->X, 274);
  EXPECT_EQ(card.Layer->Y, 14);
  // The layer goes with the effect.
  const int32_t layers = list_->LayerCount;
  ClearBoardEffects();
  EXPECT_EQ(list_->LayerCount, layers - 1);
}

}  // namespace
}  // namespace client::test
