// Tasks: placement in the depth order, the input step, drawing (directly or through an own page),
// transitions and the picture cache.
#include "engine/tasks/task.h"

#include <algorithm>
#include <new>

#include "engine/banks/bank_read.h"
#include "engine/base/easing.h"
#include "engine/base/heap_block.h"
#include "engine/base/random.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "platform/key_numbers.h"

namespace engine {
namespace {

// Mouse button bits that count as held.
constexpr uint32_t kButtonsDown = 0x13;
constexpr uint32_t kRightButton = 0x2;
constexpr uint32_t kPictureCacheGrowth = 16;

}  // namespace

cTASK::cTASK(cTASKLIST* list, uint32_t flags, TaskCallback create, TaskCallback run, TaskCallback close,
             void* owner, void* user)
    : Owner(owner),
      User(user),
      Flags(flags & kTaskCreationFlags),
      TaskList(list),
      Create(create),
      Run(run),
      Close(close) {
  Pictures.reserve(kPictureCacheGrowth);
  // A modal topmost task goes in front of all; any other goes in front of the frontmost
  // non-topmost task, behind every topmost one.
  if ((Flags & (kTaskModal | kTaskTopmost)) == (kTaskModal | kTaskTopmost)) {
    list->LinkBeside(this, list->FrontTask, true);
  } else {
    cTASK* other = list->FrontTask;
    while (other && (other->Flags & kTaskTopmost)) other = other->TowardBack;
    list->LinkBeside(this, other, true);  // at the back when every task is topmost
  }
  list->UpdateModalLevels();
  // Create runs once the task is linked and modal levels are set.
  if (Create) Create(this);
  if (Flags & kTaskOwnPage) {
    ++OwnPageUsers;
    Flags |= kTaskRedrawOwnPage;
  }
  // A press begun before the task existed is ignored until every button is up (see InputStep).
  if (gMouseObj && (gMouseObj->buttons & kButtonsDown)) Flags |= kTaskButtonHeld;
  gFrameKey = 0;
}

cTASK::~cTASK() {
  // Close runs first, while layers, own page and cached pictures still exist; the task leaves the
  // list last.
  deleting_ = true;
  if (Close) Close(this);
  DeleteLayer(nullptr);
  delete OwnPage;
  OwnPage = nullptr;
  for (const sTaskPicture& entry : Pictures) FreeBankEntry(entry.picture);
  Pictures.clear();
  TaskList->Unlink(this);
  TaskList->UpdateModalLevels();
}

cLAYER* cTASK::NewLayer() {
  return new (std::nothrow) cLAYER(this);
}

void cTASK::DeleteLayer(cLAYER* layer) {
  // A layer of another task is left alone; with null every layer goes, a loop that ends only
  // because each delete takes the layer off this list.
  if (layer) {
    if (layer->Task == this) delete layer;
    return;
  }
  while (LastLayer) delete LastLayer;
}

cLAYER* cTASK::FindLayer(uint32_t controlId) {
  // The search runs from the last layer back, so among layers sharing an id the last one wins.
  for (cLAYER* layer = LastLayer; layer; layer = layer->Previous) {
    if (layer->ControlId == controlId) return layer;
  }
  return nullptr;
}

void cTASK::PlaceBeside(cTASK* other, uint32_t inFront) {
  if (!other || other == this || other->TaskList != TaskList) return;
  TaskList->Unlink(this);
  TaskList->LinkBeside(this, other, inFront != 0);
  // The task takes over the other's topmost flag, so it stays in the group it was placed in.
  Flags = (Flags & ~kTaskTopmost) | (other->Flags & kTaskTopmost);
  TaskList->UpdateModalLevels();
}

bool cTASK::Frozen() const {
  return ModalLevel < TaskList->TopModalLevel || (Flags & kTaskNoInput);
}

void cTASK::StartTransition(int32_t steps) {
  Steps = steps;
  Step = 0;
  // A transition counts as one own-page user only once, however many start before it ends; the
  // caller sets Transition after this.
  if (!(Flags & kTaskTransitionPage)) {
    ++OwnPageUsers;
    Flags |= kTaskTransitionPage | kTaskRedrawOwnPage;
  } else if (OwnPageUsers != 0) {
    Flags |= kTaskRedrawOwnPage;
  }
  Transition = kTransitionNone;
  Flags &= ~(kTaskTransitionEnded | kTaskSnapshotBehind | kTaskTakeSnapshot);
}

void cTASK::ReleaseOwnPage() {
  // The page goes when its last user releases it, or when no user was counted.
  if (OwnPageUsers > 0 && --OwnPageUsers > 0) return;
  delete OwnPage;
  OwnPage = nullptr;
  Flags &= ~kTaskRedrawOwnPage;
}

void cTASK::FadeOut(int32_t steps) {
  StartTransition(steps);
  Transition = kTransitionFadeOut;
}

void cTASK::FadeIn(int32_t steps) {
  StartTransition(steps);
  Transition = kTransitionFadeIn;
}

void cTASK::FadeOutToColour(int32_t steps, uint32_t colour) {
  StartTransition(steps);
  TransitionColour = colour;
  Transition = kTransitionToColour;
}

void cTASK::FadeInFromColour(int32_t steps, uint32_t colour) {
  StartTransition(steps);
  TransitionColour = colour;
  Transition = kTransitionFromColour;
}

void cTASK::FadeInOverSnapshot(int32_t steps) {
  StartTransition(steps);
  Flags |= kTaskSnapshotBehind | kTaskTakeSnapshot;
  Transition = kTransitionOverSnapshot;
}

void cTASK::MoveBy(int32_t steps, int32_t dx, int32_t dy) {
  StartTransition(steps);
  *XPointer += dx;
  *YPointer += dy;
  // The task jumps to its destination and starts drawn at the old place: dx 50 gives a start
  // offset of -50 easing to 0. TransitionColour holds a slide's easing curve.
  StartDx = -dx, StartDy = -dy;
  EndDx = EndDy = 0;
  TransitionColour = 100;
  Transition = kTransitionSlide;
}

void cTASK::FlyIn(int32_t steps, uint32_t sides) {
  StartTransition(steps);
  int32_t minX = kBoundsStart, minY = kBoundsStart, maxX = -kBoundsStart, maxY = -kBoundsStart;
  LayerBounds(&minX, &minY, &maxX, &maxY);
  const int32_t pageWidth = TaskList->Page ? TaskList->Page->Width : 0;
  const int32_t pageHeight = TaskList->Page ? TaskList->Page->Height : 0;
  const int32_t x = *XPointer, y = *YPointer;
  int32_t targetX = x, targetY = y;
  // With no side given the target is random within the page widened by the task's size, and a
  // random set of sides from the table is added.
  if (!(sides & (kFlyTop | kFlyBottom | kFlyLeft | kFlyRight))) {
    const int32_t width = std::max(maxX - minX, 0), height = std::max(maxY - minY, 0);
    targetX = static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(pageWidth + width))) - width;
    targetY = static_cast<int32_t>(RandomBelow(static_cast<uint32_t>(pageHeight + height))) - height;
    static constexpr uint32_t kSideSets[8] = {0x50, 0x10, 0x90, 0x40, 0x80, 0x60, 0x20, 0xA0};
    sides |= kSideSets[RandomBelow(8)];
  }
  // Left puts the layers' right edge at 0 and right their left edge at the page's width, just off
  // either side; top and bottom do the same vertically.
  if (sides & kFlyLeft) {
    targetX = -maxX;
  } else if (sides & kFlyRight) {
    targetX = pageWidth - minX;
  }
  if (sides & kFlyTop) {
    targetY = -maxY;
  } else if (sides & kFlyBottom) {
    targetY = pageHeight - minY;
  }
  // Flying out eases from the current place to the target, flying in the reverse, with curve 150
  // out and 50 in.
  if (sides & kFlyOut) {
    StartDx = StartDy = 0;
    EndDx = targetX - x, EndDy = targetY - y;
    TransitionColour = 150;
  } else {
    StartDx = targetX - x, StartDy = targetY - y;
    EndDx = EndDy = 0;
    TransitionColour = 50;
  }
  if (sides & kFlyOverSnapshot) Flags |= kTaskSnapshotBehind | kTaskTakeSnapshot;
  Transition = kTransitionSlide;
}

void* cTASK::PickPicture(const sTaskPicture& entry, int32_t frame) {
  if (entry.kind != kCachedList) return entry.picture;
  auto* list = static_cast<cPICLINK*>(entry.picture);
  // Frame -1 asks for the list itself; a frame past the end gives null.
  if (frame != -1) return static_cast<uint32_t>(frame) < list->FrameCount ? list->Frame(frame) : nullptr;
  if (list->WorkFlag & kLinkHold) list->SetPlayMode(list->WorkFlag & 0xF0);
  return list;
}

void* cTASK::GetPicture(cBANKREAD* bank, uint32_t index, int32_t frame) {
  // Entries are keyed by bank and index, so each entry is read once per task and freed with it; a
  // null bank finds nothing new.
  for (const sTaskPicture& entry : Pictures) {
    if (entry.bank == bank && entry.index == index) return PickPicture(entry, frame);
  }
  if (!bank) return nullptr;
  void* block = bank->GetEntry(index, kBankUnpack | kBankConvert);
  if (!block) return nullptr;
  const uint32_t tag = BlockTag(block, BlockSize(block));
  const uint32_t kind = tag == kPicTag ? kCachedPicture : tag == kPicLinkTag ? kCachedList : kCachedOther;
  if (Pictures.size() == Pictures.capacity()) Pictures.reserve(Pictures.size() + kPictureCacheGrowth);
  Pictures.push_back({bank, index, block, kind});
  return PickPicture(Pictures.back(), frame);
}

void cTASK::LayerBounds(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) const {
  for (const cLAYER* layer = FirstLayer; layer; layer = layer->Next) {
    if (!(layer->State & kLayerHidden)) layer->Bounds(minX, minY, maxX, maxY);
  }
}

void cTASK::InputStep() {
  Events = 0;
  // During a transition there is no input and Run is not called.
  if (Transition != kTransitionNone) return;
  if (Flags & kTaskDeleteWhenDone) {
    // Tasks in front that are done too go first.
    for (cTASK* other = TowardFront; other; other = other->TowardFront) {
      // A done task is deleted only when none in front is done, so they go front first; after
      // DeleteTask this task is gone.
      if (other->Flags & kTaskDeleteWhenDone) return;
    }
    TaskList->DeleteTask(this);
    return;
  }
  const uint32_t buttons = gMouseObj ? gMouseObj->buttons : 0;
  if (Flags & kTaskButtonHeld) {
    if (buttons & kButtonsDown) return;
    Flags &= ~kTaskButtonHeld;
  }
  // A frozen task loses its hover and press ids and still runs, unless it runs only with input.
  if (Frozen()) {
    HoverId = PressId = 0;
    if (!(Flags & kTaskRunWithInput) && Run) Run(this);
    return;
  }
  const bool cancelDown =
      (buttons & kRightButton) || (gKeyboardObj && (gKeyboardObj->KeyState[platform::kKeyEscape] & 0x80));
  // Cancel fires on release: right button or Escape down arms it, and the first step with both up
  // raises kTaskCancel.
  if (!cancelDown && (Flags & kTaskCancelArmed)) {
    Flags &= ~kTaskCancelArmed;
    Events = kTaskCancel;
  }
  if (cancelDown) Flags |= kTaskCancelArmed;
  const uint32_t id = gMouseObj ? gMouseObj->idUnderPointer : 0;
  bool hovered = false, pressed = false, clicked = false;
  // The ids are the pointer's, not the layer's: hover and press events come when that id changes
  // while some layer reports the state, a click each step a layer reports one.
  for (cLAYER* layer = FirstLayer; layer; layer = layer->Next) {
    layer->InputUpdate(id);
    if (layer->State & kLayerHovered) {
      hovered = true;
      if (id != HoverId) {
        HoverId = id;
        if (id) Events |= kTaskHover;
      }
    }
    if (layer->State & kLayerPressed) {
      pressed = true;
      if (id != PressId) {
        PressId = id;
        if (id) Events |= kTaskPress;
      }
    }
    if (layer->State & kLayerClicked) {
      clicked = true;
      ClickId = id;
      if (id) Events |= kTaskClick;
    }
  }
  if (!hovered) HoverId = 0;
  if (!pressed) PressId = 0;
  if (!clicked) ClickId = 0;
  if (Run) Run(this);
}

void cTASK::DrawLayers(cPAGE* page, int32_t x, int32_t y, int32_t level) {
  for (cLAYER* layer = FirstLayer; layer; layer = layer->Next) layer->Draw(page, x, y, level);
  if (DrawCallback) DrawCallback(this, page, x, y, level);
}

void cTASK::RedrawOwnPage(bool frozen) {
  if (!OwnPage) {
    int32_t minX = kBoundsStart, minY = kBoundsStart, maxX = -kBoundsStart, maxY = -kBoundsStart;
    LayerBounds(&minX, &minY, &maxX, &maxY);
    // The page spans the layers' bounds plus one pixel and sits at their top-left; with empty
    // bounds there is no page and the layers draw directly.
    if (maxX > minX && maxY > minY) {
      OwnPage =
          cPAGE::CreateOffscreen(static_cast<uint32_t>(maxX - minX + 1),
                                 static_cast<uint32_t>(maxY - minY + 1), TaskList->Page->PixelType, nullptr);
      if (OwnPage) {
        OwnPage->Flags |= kPageKeepBase;
        OwnPageX = minX;
        OwnPageY = minY;
      }
    }
  } else {
    OwnPage->FreeDrawLists();
  }
  if (OwnPage) {
    if (frozen) OwnPage->Flags |= kPageNoControlIds;
    // The offset puts the bounds' top-left at the page's 0, 0; level 0 here, as the transition
    // level applies when the page itself is drawn.
    DrawLayers(OwnPage, -OwnPageX, -OwnPageY, 0);
    OwnPage->Flags &= ~kPageNoControlIds;
    OwnPage->FlattenSpans();
  }
  Flags &= ~kTaskRedrawOwnPage;
}

int32_t cTASK::StepTransition(int32_t* x, int32_t* y) {
  int32_t level = 0;
  // Fades return a level; colour transitions set the list's cover instead, and slides move x and
  // y, both returning 0.
  switch (Transition) {
    case kTransitionFadeOut:
      level = EaseValue(255, 1, Steps, 100, Step);
      break;
    case kTransitionFadeIn:
    case kTransitionOverSnapshot:
      level = EaseValue(1, 255, Steps, 100, Step);
      break;
    case kTransitionToColour:
    case kTransitionFromColour: {
      const bool rising = Transition == kTransitionToColour;
      TaskList->CoverLevel = EaseValue(rising ? 1 : 255, rising ? 255 : 1, Steps, 100, Step);
      TaskList->CoverColour = TransitionColour;
      break;
    }
    case kTransitionSlide: {
      const auto curve = static_cast<int32_t>(TransitionColour);
      *x += EaseValue(StartDx, EndDx, Steps, curve, Step);
      *y += EaseValue(StartDy, EndDy, Steps, curve, Step);
      break;
    }
    default:
      if (Flags & kTaskTransitionPage) {
        // The page made for a transition goes one frame after it ended.
        Flags &= ~kTaskTransitionPage;
        ReleaseOwnPage();
      }
      return 0;
  }
  // The step counts after use: with 4 steps, steps 0 to 3 are used and the fourth call ends the
  // transition.
  if (++Step >= Steps) {
    Transition = kTransitionNone;
    Flags &= ~(kTaskSnapshotBehind | kTaskTakeSnapshot);
    Flags |= kTaskTransitionEnded;
  }
  return level;
}

int32_t cTASK::Draw() {
  if (Flags & kTaskHidden) return 0;
  cPAGE* page = TaskList->Page;
  const bool frozen = Frozen();
  if (Flags & kTaskRedrawOwnPage) RedrawOwnPage(frozen);
  int32_t x = *XPointer, y = *YPointer;
  // The no-ids flag is saved and restored, so a frozen task drops ids only for itself.
  const uint32_t noIds = page->Flags & kPageNoControlIds;
  if (frozen) page->Flags |= kPageNoControlIds;
  const bool inTransition = Transition != kTransitionNone;
  const int32_t level = StepTransition(&x, &y);
  if (OwnPage) {
    const uint32_t redrawAll = page->Flags & kPageRedrawAll;
    // Redraw-all is forced when the level crosses a band of 16 offset by 8: 7 to 8 crosses (15 ^
    // 16 keeps bit 4), 9 to 23 stays in one band.
    if (((level + 8) ^ (LastLevel + 8)) & ~0xF) page->Flags |= kPageRedrawAll;
    if (level && page->Buffer == kBufferPrimary && gMouseObj) gMouseObj->HideForDirectDraw();
    const sDrawEffect effect{level, 0, 0, nullptr, 0};
    page->DrawPage(OwnPage, x + OwnPageX, y + OwnPageY, 0, 0, level ? &effect : nullptr);
    page->Flags = (page->Flags & ~kPageRedrawAll) | redrawAll;
    LastLevel = level;
  } else {
    DrawLayers(page, x, y, level);
  }
  page->Flags = (page->Flags & ~kPageNoControlIds) | noIds;
  // 1 while a transition ran this draw on a task not held under a higher modal level.
  return inTransition && ModalLevel >= TaskList->TopModalLevel ? 1 : 0;
}

}  // namespace engine
