// Picture effects on a layer, each run by its own 20 ms engine timer on the game clock: a fade in, hold and
// out; a looping picture list; a picture list played once up to an end time. Their saved copies keep times
// relative to the game clock.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class cEVENT;
class cLAYER;
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace client {

// The saved form of a fade: time since its start, time to its end (each at least 0).
struct sFadeCopy {
  int32_t Elapsed = 0;
  int32_t Left = 0;
  int32_t Third = 0;
  int32_t StepTime = 0;
  int32_t Active = 0;
};
static_assert(sizeof(sFadeCopy) == 20);

struct sLoopAnimCopy {
  int32_t ControlId = 0;
  int32_t Period = 0;
  int32_t Elapsed = 0;
  int32_t Phase = 0;
  int32_t Frame = 0;
  int32_t Loops = -1;
  int32_t Done = 0;
};
static_assert(sizeof(sLoopAnimCopy) == 28);

struct sSpanAnimCopy {
  int32_t ControlId = 0;
  int32_t Frame = 0;
  int32_t FrameTime = 0;
  int32_t Elapsed = 0;
  int32_t Left = 0;
  int32_t Done = 0;
};
static_assert(sizeof(sSpanAnimCopy) == 24);

// The 20 ms timer an effect runs on; stopped until started, deleted with the effect.
struct sEffectTimerDelete {
  void operator()(engine::cEVENT* timer) const;
};
using EffectTimer = std::unique_ptr<engine::cEVENT, sEffectTimerDelete>;

class cFadeEffect {
 public:
  cFadeEffect();
  // Fades the picture in over the first third of the time up to the end, holds it, and fades it out.
  void Start(engine::cLAYER* layer, uint32_t controlId, engine::cPICDATA* picture, uint32_t end);
  // One step of the timer: the draw level of now, or the layer hidden once the end has passed.
  void Tick();
  sFadeCopy SaveCopy(uint32_t now) const;
  void RestoreCopy(const sFadeCopy& copy, uint32_t now, engine::cLAYER* layer, engine::cPICDATA* picture);

  bool Active() const { return active_ != 0; }
  uint32_t EndTime() const { return end_; }
  bool TimerRunning() const;

 private:
  void Show();

  engine::cLAYER* layer_ = nullptr;
  engine::cPICDATA* picture_ = nullptr;
  uint32_t controlId_ = 0;
  EffectTimer timer_;
  uint32_t start_ = 0;
  uint32_t end_ = 0;
  int32_t third_ = 0;
  int32_t step_ = 0;
  int32_t active_ = 0;
};

class cLoopAnimEffect {
 public:
  cLoopAnimEffect();
  // Cycles the frames from the phase (ms) at the period (0: the list's own), loops times (-1 endless).
  void Start(engine::cLAYER* layer, uint32_t controlId, engine::cPICLINK* list, int32_t phase, int32_t period,
             int32_t loops);
  void Tick();
  sLoopAnimCopy SaveCopy(uint32_t now) const;
  void RestoreCopy(const sLoopAnimCopy& copy, uint32_t now, engine::cLAYER* layer, engine::cPICLINK* list);

  bool Done() const { return done_ != 0; }
  int32_t Frame() const { return frame_; }
  bool TimerRunning() const;

 private:
  void ShowFrame(int32_t frame);

  engine::cLAYER* layer_ = nullptr;
  uint32_t controlId_ = 0;
  engine::cPICLINK* list_ = nullptr;
  int32_t period_ = 0;
  EffectTimer timer_;
  uint32_t start_ = 0;
  int32_t phase_ = 0;
  int32_t frame_ = 0;
  int32_t loops_ = -1;
  int32_t done_ = 0;
};

class cSpanAnimEffect {
 public:
  cSpanAnimEffect();
  // Spreads the frames evenly up to the end; does nothing when the end has passed or the span in ms is
  // shorter than the frame count.
  void Start(engine::cLAYER* layer, uint32_t controlId, engine::cPICLINK* list, uint32_t end);
  void Tick();
  sSpanAnimCopy SaveCopy(uint32_t now) const;
  void RestoreCopy(const sSpanAnimCopy& copy, uint32_t now, engine::cLAYER* layer, engine::cPICLINK* list);

  bool Done() const { return done_ != 0; }
  int32_t Frame() const { return frame_; }
  uint32_t EndTime() const { return end_; }
  bool TimerRunning() const;

 private:
  void ShowFrame(int32_t frame);

  engine::cLAYER* layer_ = nullptr;
  uint32_t controlId_ = 0;
  engine::cPICLINK* list_ = nullptr;
  EffectTimer timer_;
  int32_t frame_ = 0;
  int32_t frameTime_ = 0;
  uint32_t start_ = 0;
  uint32_t end_ = 0;
  int32_t done_ = 0;
};

}  // namespace client
