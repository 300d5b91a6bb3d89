// Tasks (cTASK): one screen, panel, dialog or popup of the task list, with its layers, callbacks, the events
// of the frame, an optional page of its own, transitions and a cache of bank pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/tasks/task_list.h"

namespace engine {

class cBANKREAD;
class cLAYER;
class cPAGE;

// Draws after the layers: the task, the page, the position and the draw level.
using TaskDrawCallback = void (*)(cTASK* task, cPAGE* page, int32_t x, int32_t y, int32_t level);

// Events of a frame.
constexpr uint32_t kTaskHover = 0x1;
constexpr uint32_t kTaskPress = 0x2;
constexpr uint32_t kTaskClick = 0x4;
constexpr uint32_t kTaskCancel = 0x8;

// Task flags; only 0x01-0x20 may be given at creation.
constexpr uint32_t kTaskNoInput = 0x0001;
constexpr uint32_t kTaskHidden = 0x0002;
constexpr uint32_t kTaskModal = 0x0004;
constexpr uint32_t kTaskTopmost = 0x0008;
constexpr uint32_t kTaskRunWithInput = 0x0010;
constexpr uint32_t kTaskOwnPage = 0x0020;
constexpr uint32_t kTaskCreationFlags = 0x003F;
constexpr uint32_t kTaskTransitionEnded = 0x0040;
constexpr uint32_t kTaskDeleteWhenDone = 0x0100;
constexpr uint32_t kTaskDragged = 0x0200;
constexpr uint32_t kTaskButtonHeld = 0x0400;
constexpr uint32_t kTaskCancelArmed = 0x0800;
constexpr uint32_t kTaskRedrawOwnPage = 0x1000;
constexpr uint32_t kTaskTransitionPage = 0x2000;
constexpr uint32_t kTaskSnapshotBehind = 0x4000;
constexpr uint32_t kTaskTakeSnapshot = 0x8000;

// Transitions.
constexpr uint32_t kTransitionNone = 0;
constexpr uint32_t kTransitionFadeOut = 1;
constexpr uint32_t kTransitionFadeIn = 2;
constexpr uint32_t kTransitionToColour = 3;
constexpr uint32_t kTransitionFromColour = 4;
constexpr uint32_t kTransitionOverSnapshot = 5;
constexpr uint32_t kTransitionSlide = 6;

// FlyIn sides and options.
constexpr uint32_t kFlyOut = 0x1;
constexpr uint32_t kFlyTop = 0x10;
constexpr uint32_t kFlyBottom = 0x20;
constexpr uint32_t kFlyLeft = 0x40;
constexpr uint32_t kFlyRight = 0x80;
constexpr uint32_t kFlyOverSnapshot = 0x100;

// Start values of a bounds rectangle that nothing has extended yet.
constexpr int32_t kBoundsStart = 1000000;

// The levels of an own page that has not been drawn yet.
constexpr int32_t kNoLevel = 1000;

// Kinds of the picture cache's entries.
constexpr uint32_t kCachedOther = 0;
constexpr uint32_t kCachedPicture = 1;
constexpr uint32_t kCachedList = 2;

struct sTaskPicture {
  cBANKREAD* bank;
  uint32_t index;
  void* picture;
  uint32_t kind;
};

class cTASK {
 public:
  ~cTASK();
  cTASK(const cTASK&) = delete;
  cTASK& operator=(const cTASK&) = delete;

  // A new layer drawn above the others; null when memory runs out.
  cLAYER* NewLayer();
  // One layer, or all from the last when null.
  void DeleteLayer(cLAYER* layer);
  // The last layer with the control id, or null.
  cLAYER* FindLayer(uint32_t controlId);
  void PlaceBeside(cTASK* other, uint32_t inFront);

  void FadeOut(int32_t steps);
  void FadeIn(int32_t steps);
  void FadeOutToColour(int32_t steps, uint32_t colour);
  void FadeInFromColour(int32_t steps, uint32_t colour);
  void FadeInOverSnapshot(int32_t steps);
  void MoveBy(int32_t steps, int32_t dx, int32_t dy);
  void FlyIn(int32_t steps, uint32_t sides);
  void StartTransition(int32_t steps);
  void ReleaseOwnPage();

  // A bank entry through the task's cache (unpacked, in the display's format, freed with the task): a
  // picture, a picture list (frame -1; restarted first when its restart bit is set) or one of its frames
  // (null when past the list's end).
  void* GetPicture(cBANKREAD* bank, uint32_t index, int32_t frame);

  void InputStep();
  // 1 when a transition runs and the task is at the top modal level.
  int32_t Draw();

  // The union of the visible layers' extents (start values +1000000 and -1000000).
  void LayerBounds(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) const;
  // Frozen for input: behind the front-most modal task, or with flag 1.
  bool Frozen() const;

  void* Owner = nullptr;
  void* User = nullptr;
  uint32_t Events = 0;
  uint32_t HoverId = 0;
  uint32_t PressId = 0;
  uint32_t ClickId = 0;
  uint32_t Flags = 0;
  TaskDrawCallback DrawCallback = nullptr;
  cTASKLIST* TaskList = nullptr;
  cLAYER* FirstLayer = nullptr;
  cLAYER* LastLayer = nullptr;
  int32_t X = 0, Y = 0;
  cTASK* TowardBack = nullptr;
  cTASK* TowardFront = nullptr;
  uint32_t ModalLevel = 0;
  TaskCallback Create = nullptr;
  TaskCallback Run = nullptr;
  TaskCallback Close = nullptr;
  // Where the position is read and written: the task's own X and Y unless the owner points them elsewhere.
  int32_t* XPointer = &X;
  int32_t* YPointer = &Y;
  int32_t StartDx = 0, StartDy = 0, EndDx = 0, EndDy = 0;
  uint32_t TransitionColour = 0;  // colour of transitions 3 and 4, easing curve of 6
  int32_t Steps = 0, Step = 0;
  uint32_t Transition = kTransitionNone;
  std::vector<sTaskPicture> Pictures;
  cPAGE* OwnPage = nullptr;
  int32_t OwnPageX = 0, OwnPageY = 0;
  int32_t OwnPageUsers = 0;
  int32_t LastLevel = kNoLevel;
  // The drag button that moves the task while flag 0x200 is set.
  cLAYER* DragLayer = nullptr;

 private:
  friend class cTASKLIST;
  friend class cLAYER;
  cTASK(cTASKLIST* list, uint32_t flags, TaskCallback create, TaskCallback run, TaskCallback close,
        void* owner, void* user);
  // The level of this frame's transition (0 plain), the position moved for a slide; advances the step.
  int32_t StepTransition(int32_t* x, int32_t* y);
  void RedrawOwnPage(bool frozen);
  void* PickPicture(const sTaskPicture& entry, int32_t frame);

  bool deleting_ = false;
  void DrawLayers(cPAGE* page, int32_t x, int32_t y, int32_t level);
};

}  // namespace engine
