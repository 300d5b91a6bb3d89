// Tests of the engine clock and its timers, on a virtual clock.
#include "engine/base/sys_event.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"

namespace engine {
namespace {

// Collects timer ids in the order their callbacks ran. Every timer made by the fixture points at
// the same recorder through its user word, so one vector shows the order across timers.
struct Recorder {
  std::vector<int> order;
};

// The callback shared by the recording timers. It reads the id that Make stored in spare1 and
// appends it.
uint32_t Record(cEVENT* event) {
  auto* recorder = static_cast<Recorder*>(event->user);
  recorder->order.push_back(static_cast<int>(event->spare1));
  return 0;
}

// time_ is declared before clock_, so the virtual clock already holds 1000 when clock_ is built
// and reads it. Timers made with new are left to clock_, which deletes them when the fixture goes
// (see the lifetime tests below).
class SysEventTest : public ::testing::Test {
 protected:
  platform::VirtualClock time_{1000};
  cSYSEVENT clock_;
  Recorder recorder_;

  // The flags and neighbour are passed straight to the constructor, so tests can choose a timer's
  // place in the clock's list.
  cEVENT* Make(int id, uint32_t interval, uint32_t flags = kEventEnabled, cEVENT* neighbour = nullptr) {
    auto* event = new cEVENT(Record, flags, neighbour, &clock_);
    event->spare1 = static_cast<uint32_t>(id);
    event->user = &recorder_;
    event->SetInterval(interval);
    return event;
  }
};

// A timer constructed with no clock argument attaches to the clock made last, here the fixture's.
TEST_F(SysEventTest, ClockBecomesCurrentAndStarts) {
  EXPECT_EQ(cSYSEVENT::LastMakeObject, &clock_);
  EXPECT_EQ(clock_.flags, kClockStarted);
  EXPECT_EQ(clock_.now, 1000u);
  cEVENT event(Record, kEventEnabled);
  EXPECT_EQ(event.clock, &clock_);
  EXPECT_EQ(clock_.count, 1);
}

TEST_F(SysEventTest, DueOnlyWhenIntervalHasPassed) {
  cEVENT* event = Make(1, 50);
  struct Step {
    uint32_t advance;
    size_t runsAfter;
  };
  // With interval 50 from 1000: +49 reaches 1049 and nothing runs; +1 reaches 1050 and it runs; +0
  // and +30 (1080) are short of 1100; +20 reaches 1100 and it runs. +500 gives one run, not ten,
  // because missed intervals are not caught up.
  for (const Step& step : {Step{49, 0}, Step{1, 1}, Step{0, 1}, Step{30, 1}, Step{20, 2}, Step{500, 3}}) {
    time_.Advance(step.advance);
    clock_.Tick();
    EXPECT_EQ(recorder_.order.size(), step.runsAfter) << "after " << step.advance;
  }
  EXPECT_EQ(event->runs, 3u);
  EXPECT_EQ(clock_.now, time_.Now());
}

// 0xFFFFFFF0 + 39 wraps to 0x17, and the 39 ms elapsed comes from unsigned subtraction. One more
// ms gives 40, the interval, so it runs at 0x18.
TEST_F(SysEventTest, WrapOfThe32BitClock) {
  time_.Set(0xFFFFFFF0u);
  cEVENT* event = Make(1, 40);
  time_.Advance(39);  // wraps past zero
  clock_.Tick();
  EXPECT_EQ(event->runs, 0u);
  time_.Advance(1);
  clock_.Tick();
  EXPECT_EQ(event->runs, 1u);
  EXPECT_EQ(event->lastRun, 0x18u);
}

// 1 and 2 are appended. 3, First with no neighbour, goes to the head. 4 goes after its neighbour
// a. 5, First with neighbour b, goes just before b. That gives 3,1,4,5,2.
TEST_F(SysEventTest, LinkOrderFollowsNeighbourAndFirstFlag) {
  cEVENT* a = Make(1, 1);
  cEVENT* b = Make(2, 1);
  Make(3, 1, kEventEnabled | kEventFirst);
  Make(4, 1, kEventEnabled, a);
  Make(5, 1, kEventEnabled | kEventFirst, b);
  EXPECT_EQ(clock_.count, 5);
  time_.Advance(1);
  clock_.Tick();
  EXPECT_EQ(recorder_.order, (std::vector<int>{3, 1, 4, 5, 2}));
}

// While stopped, Tick neither refreshes now nor runs anything. After Start, the 100 ms gap yields
// one run, and the next Tick with no time passed yields none.
TEST_F(SysEventTest, StopAndStart) {
  cEVENT* event = Make(1, 10);
  clock_.Stop();
  time_.Advance(100);
  clock_.Tick();
  EXPECT_EQ(event->runs, 0u);
  EXPECT_EQ(clock_.now, 1000u);  // not refreshed while stopped
  clock_.Start();
  clock_.Tick();
  EXPECT_EQ(event->runs, 1u);  // once, no catching up
  clock_.Tick();
  EXPECT_EQ(event->runs, 1u);
}

// 1000/30 gives 33 and 1000/20 gives 50. In the table, passes late by 27, 67 or 3 ms widen the
// interval by one. A pass late by 1 ms narrows it. The 33 ms pass stays at the minimum.
TEST_F(SysEventTest, AdaptiveIntervalMovesWithinItsRange) {
  cEVENT* event = Make(1, 1);
  event->SetAdaptiveRate(30, 20, 30);  // interval 33, bounds 33..50 after ordering
  EXPECT_EQ(event->interval, 33u);
  EXPECT_EQ(event->minimum, 33u);
  EXPECT_EQ(event->maximum, 50u);
  struct Step {
    uint32_t advance;
    uint32_t intervalAfter;
  };
  for (const Step& step : {Step{60, 34}, Step{35, 33}, Step{33, 33}, Step{100, 34}, Step{37, 35}}) {
    time_.Advance(step.advance);
    clock_.Tick();
    EXPECT_EQ(event->interval, step.intervalAfter) << "after " << step.advance;
  }
  // The next late pass would widen the interval from 35 to 36, so lowering the maximum to 35 shows
  // the cap.
  event->maximum = 35;
  time_.Advance(200);
  clock_.Tick();
  EXPECT_EQ(event->interval, 35u);  // capped at the maximum
}

// Restart orders the bounds 90 and 0 into 0..90, replaces the zeros (minimum and interval) with 1,
// and restarts timing from now, 1005.
TEST_F(SysEventTest, RestartOrdersBoundsAndReplacesZeros) {
  cEVENT* event = Make(1, 1);
  event->interval = 0;
  event->minimum = 90;
  event->maximum = 0;
  event->flags |= kEventAdaptive;
  time_.Advance(5);
  event->Restart();
  EXPECT_EQ(event->minimum, 1u);
  EXPECT_EQ(event->maximum, 90u);
  EXPECT_EQ(event->interval, 1u);
  EXPECT_EQ(event->lastRun, 1005u);
  event->SetRate(0);  // taken as 1 per second
  EXPECT_EQ(event->interval, 1000u);
  EXPECT_FALSE(event->flags & kEventAdaptive);
}

// At 1010 both run, and the one-run timer is deleted. At 1020 the limited timer reaches 2 runs and
// is disabled but kept. At 1030 and 1040 nothing runs.
TEST_F(SysEventTest, RunLimitDisablesOrDeletes) {
  cEVENT* limited = Make(1, 10);
  limited->limit = 2;
  Make(2, 10, kEventEnabled | kEventOneRun);
  EXPECT_EQ(clock_.count, 2);
  for (int i = 0; i < 4; ++i) {
    time_.Advance(10);
    clock_.Tick();
  }
  EXPECT_EQ(recorder_.order, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(clock_.count, 1);
  EXPECT_EQ(clock_.first, limited);
  EXPECT_EQ(limited->runs, 2u);
  EXPECT_FALSE(limited->flags & kEventEnabled);
}

TEST_F(SysEventTest, TimerWithoutCallbackIsDisabled) {
  // With no callback, the given flags are replaced by kEventDeleteAtLimit alone, so the timer
  // starts disabled. One-run becomes a limit of 1.
  cEVENT* event = new cEVENT(nullptr, kEventEnabled | kEventOneRun | kEventFirst, nullptr, &clock_);
  EXPECT_EQ(event->flags, kEventDeleteAtLimit);
  EXPECT_EQ(event->callback, &cEVENT::NullCallback);
  EXPECT_EQ(event->limit, 1u);
  time_.Advance(10);
  clock_.Tick();
  EXPECT_EQ(event->runs, 0u);
  event->Enable();
  clock_.Tick();
  EXPECT_EQ(clock_.count, 0);  // ran once and was deleted
}

// target null means the callback deletes its own timer.
struct Victim {
  cEVENT* target = nullptr;
  int calls = 0;
};

uint32_t DeleteTarget(cEVENT* event) {
  auto* victim = static_cast<Victim*>(event->user);
  victim->calls++;
  delete (victim->target ? victim->target : event);
  return 0;
}

// The pass must survive its current timer being deleted mid-callback. It goes on to run timer 2
// and leaves the running-deleted flag cleared.
TEST_F(SysEventTest, CallbackDeletesItsOwnTimer) {
  Victim victim;
  auto* self = new cEVENT(DeleteTarget, kEventEnabled | kEventAdaptive, nullptr, &clock_);
  self->user = &victim;
  cEVENT* after = Make(2, 1);
  time_.Advance(5);
  clock_.Tick();
  EXPECT_EQ(victim.calls, 1);
  EXPECT_EQ(recorder_.order, (std::vector<int>{2}));
  EXPECT_EQ(clock_.count, 1);
  EXPECT_EQ(clock_.first, after);
  EXPECT_FALSE(clock_.flags & kClockRunningDeleted);
}

// The timer the pass would visit next is deleted from inside a callback. The pass skips to 3, and
// the killer itself is kept.
TEST_F(SysEventTest, CallbackDeletesTheNextTimer) {
  Victim victim;
  auto* killer = new cEVENT(DeleteTarget, kEventEnabled, nullptr, &clock_);
  killer->user = &victim;
  victim.target = Make(2, 1);
  Make(3, 1);
  time_.Advance(5);
  clock_.Tick();
  EXPECT_EQ(recorder_.order, (std::vector<int>{3}));
  EXPECT_EQ(killer->runs, 1u);
  EXPECT_EQ(clock_.count, 2);
}

uint32_t DeleteSelfAndNext(cEVENT* event) {
  delete event->next;
  delete event;
  return 0;
}

// Both the running timer and the one after it are deleted in one callback, yet timer 3 still runs.
TEST_F(SysEventTest, CallbackDeletesItselfAndTheResumeTimer) {
  new cEVENT(DeleteSelfAndNext, kEventEnabled, nullptr, &clock_);
  Make(2, 1);
  Make(3, 1);
  time_.Advance(5);
  clock_.Tick();
  EXPECT_EQ(recorder_.order, (std::vector<int>{3}));
  EXPECT_EQ(clock_.count, 1);
}

uint32_t MakeTimerAfterMe(cEVENT* event) {
  if (event->runs == 0) {
    // Made only on the first run, so later passes do not multiply timers. The neighbour places it
    // right after the maker.
    auto* made = new cEVENT(Record, kEventEnabled, event);
    made->user = event->user;
    made->spare1 = 9;
    made->interval = 0;  // would be due at once, and still runs in this same pass
  }
  return 0;
}

TEST_F(SysEventTest, CallbackMakesATimer) {
  auto* maker = new cEVENT(MakeTimerAfterMe, kEventEnabled, nullptr, &clock_);
  maker->user = &recorder_;
  time_.Advance(5);
  clock_.Tick();
  EXPECT_EQ(recorder_.order, (std::vector<int>{9}));
  EXPECT_EQ(clock_.count, 2);
}

// Deleting the clock deletes the plain timer. It detaches the owner-kept one, setting its clock to
// null, and clears LastMakeObject.
TEST(SysEventLifetime, ClockDeletesOnlyTimersNotOwnerKept) {
  platform::VirtualClock time{0};
  auto* clock = new cSYSEVENT();
  new cEVENT(Record, kEventEnabled, nullptr, clock);
  auto* kept = new cEVENT(Record, kEventEnabled | kEventOwnerKept, nullptr, clock);
  delete clock;
  EXPECT_EQ(cSYSEVENT::LastMakeObject, nullptr);
  EXPECT_EQ(kept->clock, nullptr);
  delete kept;  // safe after the clock is gone
}

// When no clock exists, constructing a timer creates one, which becomes LastMakeObject and owns
// that timer.
TEST(SysEventLifetime, TimerWithoutAnyClockMakesOne) {
  platform::VirtualClock time{0};
  ASSERT_EQ(cSYSEVENT::LastMakeObject, nullptr);
  auto* event = new cEVENT(Record, kEventEnabled);
  ASSERT_NE(event->clock, nullptr);
  cSYSEVENT* clock = event->clock;
  EXPECT_EQ(cSYSEVENT::LastMakeObject, clock);
  delete clock;  // deletes the attached timer too
}

TEST(LocalTime, RecordIsInRangeAndBadRecordsAreRefused) {
  sLocalTime now{};
  GetLocalTimeRecord(&now);
  EXPECT_GE(now.year, 2000u);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_LE(now.dayOfWeek, 6u);
  EXPECT_LE(now.millisecond, 999u);
  // Each record has one field out of range, and SetLocalTimeRecord must refuse it by returning 0.
  for (sLocalTime bad : {sLocalTime{2024, 13, 0, 1, 0, 0, 0, 0}, sLocalTime{2024, 2, 0, 31, 0, 0, 0, 0},
                         sLocalTime{2024, 1, 0, 1, 24, 0, 0, 0}, sLocalTime{2024, 1, 0, 0, 0, 0, 0, 0}}) {
    EXPECT_EQ(SetLocalTimeRecord(&bad), 0u);
  }
}

}  // namespace
}  // namespace engine
