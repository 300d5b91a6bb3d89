// The task list (cTASKLIST): the screen manager that keeps the tasks in depth order and runs one frame per
// tick of its timer: draw back to front, render and present, then input front to back.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class cEVENT;
class cLAYER;
class cPAGE;
class cTASK;
struct cPICDATA;

// A task's create, run or close callback.
using TaskCallback = void (*)(cTASK* task);
// The done callback of a wait for input.
using WaitDoneCallback = void (*)();

// Task list flags; 0x10 and 0x40 are also constructor options, 0x20 a constructor option of its own.
constexpr uint32_t kListBusyCursor = 0x01;
constexpr uint32_t kListClickWaitShown = 0x02;
constexpr uint32_t kListWaiting = 0x04;
constexpr uint32_t kListTimerDisabled = 0x10;
constexpr uint32_t kListUnlimitedRate = 0x20;
constexpr uint32_t kListNoTimer = 0x40;
constexpr uint32_t kListPresents = 0x100;
constexpr uint32_t kListClosing = 0x200;

// Wait modes.
constexpr uint32_t kWaitMouse = 0x1;
constexpr uint32_t kWaitKey = 0x2;
constexpr uint32_t kWaitClean = 0x4;
constexpr uint32_t kWaitRelease = 0x8;  // the engine's: waiting for a held button to be released

// A walk over the tasks that must survive its tasks being unlinked by the callbacks it runs.
struct sTaskWalk {
  cTASK* next;
  bool towardBack;
};

class cTASKLIST {
 public:
  // flags: 0x10 timer made disabled, 0x20 unlimited rate, 0x40 no timer. page: null for the display's back
  // page when it flips, else its primary page.
  explicit cTASKLIST(uint32_t flags, cPAGE* page = nullptr);
  ~cTASKLIST();
  cTASKLIST(const cTASKLIST&) = delete;
  cTASKLIST& operator=(const cTASKLIST&) = delete;

  // Null while closing or when memory runs out.
  cTASK* NewTask(uint32_t flags, TaskCallback create, TaskCallback run, TaskCallback close, void* owner,
                 void* user);
  // One task, or every task from the front when null; their close callbacks run first.
  void DeleteTask(cTASK* task);
  void SetRate(int32_t rate);
  void SetFrameRate(int32_t rate, int32_t minimumRate, int32_t maximumRate);
  // The wait task, or null while another wait is active. timeout 0: none.
  cTASK* WaitForInput(uint32_t mode, uint32_t timeout, WaitDoneCallback done);
  void UpdateModalLevels();
  void Frame();
  void InputPass();
  // The number of top-level tasks in a transition.
  int32_t DrawPass();

  static uint32_t FrameTimer(cEVENT* event);

  uint32_t Flags = 0;
  int32_t LayerCount = 0;
  cTASK* BackTask = nullptr;
  cTASK* FrontTask = nullptr;
  cTASK* RootTask = nullptr;
  cLAYER* RootLayer = nullptr;
  cPICDATA* Snapshot = nullptr;
  cLAYER* TooltipLayer = nullptr;
  int32_t TooltipX = 0, TooltipY = 0;
  cPICDATA* TooltipPicture = nullptr;
  uint32_t CoverColour = 0;
  int32_t CoverLevel = -1;
  cPAGE* Page = nullptr;
  cEVENT* FrameTimerObj = nullptr;
  int32_t Rate = 0, MinimumRate = 0, MaximumRate = 0;
  uint32_t TopModalLevel = 0;

 private:
  friend class cTASK;
  // Takes a task out of the depth order, moving any walk that would visit it next past it.
  void Unlink(cTASK* task);
  // Links a task directly in front of (inFront) or behind the given one; at the back or front when null.
  void LinkBeside(cTASK* task, cTASK* other, bool inFront);
  void UpdateBusyCursor(int32_t transitions);
  // Whether a snapshot is wanted behind a task and whether one is to be taken now (flag cleared as seen).
  void CheckSnapshots(bool* wanted, bool* takeNow);

  // The walks under way, innermost last.
  std::vector<sTaskWalk> walks_;
};

// The current task list, the key taken by the input pass (run callbacks set it to 0 when they use it),
// and the key that ended the last wait for input.
extern cTASKLIST* gTaskListObj;
extern uint32_t gFrameKey;
extern uint32_t gWaitKey;

// The empty callback of tasks.
void NullCallback(cTASK* task);

}  // namespace engine
