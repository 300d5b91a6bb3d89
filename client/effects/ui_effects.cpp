// The fade, the looping animation and the one-pass animation on their 20 ms timers.
#include "client/effects/ui_effects.h"

#include <algorithm>

#include "client/world/game_world.h"
#include "engine/base/sys_event.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"

namespace client {

namespace {

// Every timer fires each 20 ms, and each tick works out its state from the game clock rather than
// counting ticks, so a late tick simply catches up.
constexpr uint32_t kTickMs = 20;
// A fade's span is cut into 96 step lengths, so each third of it holds about 32 steps, one for
// each level index 0 to 31.
constexpr int32_t kFadeSteps = 96;
constexpr int32_t kTopLevelIndex = 31;
constexpr int32_t kFullLevel = 255;
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

uint32_t Now() {
  return gGameWorld ? gGameWorld->Now() : 0;
}

// Times on the wrapping game clock: a is before b.
bool Before(uint32_t a, uint32_t b) {
  // The wrapped difference is read as signed: for a = 0xFFFFFFF0 and b = 0x10, a - b = 0xFFFFFFE0,
  // which is -32, so a counts as before b. This holds while the two times are less than 2^31 ms
  // apart.
  return static_cast<int32_t>(a - b) < 0;
}

int32_t NotNegative(uint32_t later, uint32_t earlier) {
  // Elapsed and remaining times are clamped to 0, so a saved copy of an end that has already
  // passed keeps 0 left rather than a huge wrapped value.
  return std::max(static_cast<int32_t>(later - earlier), 0);
}

// On the program's clock; without one (a world driven only by its frames) the effect has no timer.
template <class Effect>
EffectTimer MakeTimer(Effect* effect) {
  if (!engine::cSYSEVENT::LastMakeObject) return EffectTimer();
  auto* timer = new engine::cEVENT(
      [](engine::cEVENT* event) -> uint32_t {
        // The capture-less callback reaches its effect only through the event's user pointer, set
        // just below.
        static_cast<Effect*>(event->user)->Tick();
        return 0;
      },
      engine::kEventOwnerKept);
  timer->user = effect;
  timer->SetInterval(kTickMs);
  return EffectTimer(timer);
}

void Run(const EffectTimer& timer) {
  // Without a timer, Run and Stop do nothing and Running reports false, so the effect keeps only
  // the state that Start or RestoreCopy gave it.
  if (!timer) return;
  timer->Restart();
  timer->Enable();
}

void Stop(const EffectTimer& timer) {
  if (timer) timer->Disable();
}

bool Running(const EffectTimer& timer) {
  return timer && (timer->flags & engine::kEventEnabled) != 0;
}

void ShowOn(engine::cLAYER* layer, uint32_t controlId, void* picture) {
  if (!layer) return;
  // The picture goes on the control, then the layer is clipped to the full 640x480 screen.
  layer->SetButton(controlId, picture, nullptr, nullptr);
  layer->ClipX = 0;
  layer->ClipY = 0;
  layer->ClipWidth = kScreenWidth;
  layer->ClipHeight = kScreenHeight;
  layer->State |= engine::kLayerClipped;
}

int32_t FrameCount(const engine::cPICLINK* list) {
  return list ? static_cast<int32_t>(list->FrameCount) : 0;
}

void* FrameOf(engine::cPICLINK* list, int32_t frame) {
  // A missing list or an out-of-range frame shows a null picture on the control.
  if (!list || frame < 0 || frame >= FrameCount(list)) return nullptr;
  return list->Frame(static_cast<uint32_t>(frame));
}

}  // namespace

void sEffectTimerDelete::operator()(engine::cEVENT* timer) const {
  delete timer;
}

// The fade.

cFadeEffect::cFadeEffect() : timer_(MakeTimer(this)) {}

bool cFadeEffect::TimerRunning() const {
  return Running(timer_);
}

void cFadeEffect::Show() {
  ShowOn(layer_, controlId_, picture_);
}

// The fourth argument of the specified start is not read; it is left out.
void cFadeEffect::Start(engine::cLAYER* layer, uint32_t controlId, engine::cPICDATA* picture, uint32_t end) {
  const uint32_t now = Now();
  layer_ = layer;
  picture_ = picture;
  controlId_ = controlId;
  active_ = 1;
  start_ = now;
  end_ = end;
  // An end already past gives a span of 0.
  const int32_t span = NotNegative(end, now);
  third_ = span / 3;
  step_ = span / kFadeSteps;
  // Spans under 96 ms give a step of 0, which is turned into -1 to avoid dividing by 0. Tick then
  // shows level 7 through the first third and 255 after it.
  if (step_ == 0) step_ = -1;
  Show();
  // Level 1 is the starting level until the first tick sets the real one.
  if (layer_) layer_->Effect.Level = 1;
  Run(timer_);
}

void cFadeEffect::Tick() {
  const uint32_t now = Now();
  if (Before(end_, now)) {
    if (layer_) layer_->State |= engine::kLayerHidden;
    active_ = 0;
    Stop(timer_);
    return;
  }
  const int32_t since = static_cast<int32_t>(now - start_);
  int32_t level = kFullLevel;
  // Fade in, hold, fade out, each over a third. With span 960: third 320, step 10. At since 155
  // the level is 15*8+7 = 127, at 500 it is 255, and at 800 it is (31-16)*8+7 = 127.
  if (since < third_) {
    level = std::clamp(since / step_, 0, kTopLevelIndex) * 8 + 7;
  } else if (since >= 2 * third_) {
    level = std::clamp(kTopLevelIndex - (since - 2 * third_) / step_, 0, kTopLevelIndex) * 8 + 7;
  }
  if (layer_) layer_->Effect.Level = level;
}

sFadeCopy cFadeEffect::SaveCopy(uint32_t now) const {
  // Times are saved as durations from now, so RestoreCopy can anchor them again on any clock.
  return {NotNegative(now, start_), NotNegative(end_, now), third_, step_, active_};
}

void cFadeEffect::RestoreCopy(const sFadeCopy& copy, uint32_t now, engine::cLAYER* layer,
                              engine::cPICDATA* picture) {
  layer_ = layer;
  picture_ = picture;
  // The copy holds no control id, so a restored fade shows on control 0.
  controlId_ = 0;
  third_ = copy.Third;
  step_ = copy.StepTime != 0 ? copy.StepTime : -1;
  active_ = copy.Active;
  start_ = now - static_cast<uint32_t>(copy.Elapsed);
  end_ = now + static_cast<uint32_t>(copy.Left);
  Show();
  // Ticking first applies the level at once. If the end has already passed, it hides the layer and
  // clears active_, so the timer is not started.
  Tick();
  if (active_) Run(timer_);
}

// The looping animation.

cLoopAnimEffect::cLoopAnimEffect() : timer_(MakeTimer(this)) {}

bool cLoopAnimEffect::TimerRunning() const {
  return Running(timer_);
}

void cLoopAnimEffect::ShowFrame(int32_t frame) {
  frame_ = frame;
  ShowOn(layer_, controlId_, FrameOf(list_, frame));
}

void cLoopAnimEffect::Start(engine::cLAYER* layer, uint32_t controlId, engine::cPICLINK* list, int32_t phase,
                            int32_t period, int32_t loops) {
  layer_ = layer;
  controlId_ = controlId;
  list_ = list;
  // A period of 0 falls back to the list's own frame time.
  period_ = period != 0 ? period : list ? static_cast<int32_t>(list->FrameTime) : 0;
  phase_ = phase;
  loops_ = loops;
  done_ = 0;
  start_ = Now();
  const int32_t count = FrameCount(list);
  // A list without frames or a period of 0 has nothing to cycle.
  if (count == 0 || period_ <= 0) {
    done_ = 1;
    return;
  }
  // The phase moves the cycle forward: with phase 250, period 100 and 4 frames, it starts on frame
  // 2.
  ShowFrame(phase / period_ % count);
  Run(timer_);
}

void cLoopAnimEffect::Tick() {
  const uint32_t now = Now();
  const int32_t count = FrameCount(list_);
  // Loops -1 runs forever. Otherwise the animation ends at start - phase + loops*period*count:
  // start 1000, phase 0, 2 loops, period 100 and 4 frames end after 1800.
  if (loops_ != -1 &&
      Before(start_ - static_cast<uint32_t>(phase_) + static_cast<uint32_t>(loops_ * period_ * count), now)) {
    Stop(timer_);
    done_ = 1;
  }
  if (done_ || period_ <= 0 || count == 0) return;
  // With phase 250, 180 ms elapsed, period 100 and 4 frames: 430/100 = 4, and 4 % 4 gives frame 0.
  const int32_t frame = static_cast<int32_t>((static_cast<uint32_t>(phase_) + now - start_) /
                                             static_cast<uint32_t>(period_) % static_cast<uint32_t>(count));
  // The control is only redrawn when the frame changes.
  if (frame != frame_) ShowFrame(frame);
}

sLoopAnimCopy cLoopAnimEffect::SaveCopy(uint32_t now) const {
  return {static_cast<int32_t>(controlId_), period_, NotNegative(now, start_), phase_, frame_, loops_, done_};
}

void cLoopAnimEffect::RestoreCopy(const sLoopAnimCopy& copy, uint32_t now, engine::cLAYER* layer,
                                  engine::cPICLINK* list) {
  layer_ = layer;
  list_ = list;
  controlId_ = static_cast<uint32_t>(copy.ControlId);
  period_ = copy.Period;
  phase_ = copy.Phase;
  loops_ = copy.Loops;
  done_ = copy.Done;
  start_ = now - static_cast<uint32_t>(copy.Elapsed);
  ShowFrame(copy.Frame);
  // The timer restarts under the same conditions under which Start would have run it.
  if (!done_ && period_ > 0 && FrameCount(list_) > 0) Run(timer_);
}

// The one-pass animation.

cSpanAnimEffect::cSpanAnimEffect() : timer_(MakeTimer(this)) {}

bool cSpanAnimEffect::TimerRunning() const {
  return Running(timer_);
}

void cSpanAnimEffect::ShowFrame(int32_t frame) {
  frame_ = frame;
  ShowOn(layer_, controlId_, FrameOf(list_, frame));
}

void cSpanAnimEffect::Start(engine::cLAYER* layer, uint32_t controlId, engine::cPICLINK* list, uint32_t end) {
  layer_ = layer;
  controlId_ = controlId;
  list_ = list;
  start_ = Now();
  end_ = end;
  const int32_t count = FrameCount(list);
  // With no frames or an end already past, nothing is shown and no timer runs.
  if (count == 0 || Before(end, start_)) return;
  const int32_t span = static_cast<int32_t>(end - start_);
  // A span shorter than the frame count would give a frame time of 0.
  if (span < count) return;
  // A span of 1000 ms over 8 frames gives 125 ms per frame.
  frameTime_ = span / count;
  ShowFrame(0);
  Run(timer_);
}

void cSpanAnimEffect::Tick() {
  if (done_ || frameTime_ <= 0) return;
  const uint32_t now = Now();
  const int32_t count = FrameCount(list_);
  int32_t frame = static_cast<int32_t>((now - start_) / static_cast<uint32_t>(frameTime_));
  // A tick landing exactly on the end shows the last frame, not one past it.
  if (frame == count) frame = count - 1;
  if (frame != frame_) ShowFrame(frame);
  // The last frame stays shown after the timer stops.
  if (Before(end_, now)) {
    Stop(timer_);
    done_ = 1;
  }
}

sSpanAnimCopy cSpanAnimEffect::SaveCopy(uint32_t now) const {
  return {static_cast<int32_t>(controlId_), frame_, frameTime_, NotNegative(now, start_),
          NotNegative(end_, now),           done_};
}

void cSpanAnimEffect::RestoreCopy(const sSpanAnimCopy& copy, uint32_t now, engine::cLAYER* layer,
                                  engine::cPICLINK* list) {
  layer_ = layer;
  list_ = list;
  controlId_ = static_cast<uint32_t>(copy.ControlId);
  frameTime_ = copy.FrameTime;
  done_ = copy.Done;
  start_ = now - static_cast<uint32_t>(copy.Elapsed);
  end_ = now + static_cast<uint32_t>(copy.Left);
  ShowFrame(copy.Frame);
  // A copy of an animation that never started (too short a span) has no frame time to divide by.
  if (frameTime_ > 0 && !done_) Run(timer_);
}

}  // namespace client
