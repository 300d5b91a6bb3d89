// The points-roll dialog: the points won turn up as three digits that stop one after another.
#include <array>
#include <new>

#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/play_dialogs.h"
#include "client/net/game_action_sends.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// Entries of the interface bank used here: the background, the picture, the digit frames and the
// frames shown while the digits still turn.
constexpr uint32_t kBackgroundEntry = 28, kPictureEntry = 29, kDigitEntry = 30, kTurningEntry = 31;
constexpr uint32_t kBackgroundId = 7790, kPictureId = 7750;
constexpr int32_t kPlaceX = 220, kPlaceY = 190;
// Gap between one digit stopping and the next, and also how long the finished roll waits before it
// closes on its own.
constexpr uint32_t kStopMs = 300;
constexpr int kDigits = 3;
constexpr int32_t kDigitX[kDigits] = {40, 75, 110};

// The state goes start, then stopping, then done. Start runs for one frame only. Stopping reveals
// one digit per kStopMs. Done waits for the timeout or a click.
enum : int32_t { kStateStart = 0, kStateStopping = 5, kStateDone = 10 };

struct sPointsRoll {
  int32_t Points = 0;
  std::array<int32_t, kDigits> Digits{};
  int32_t State = kStateStart;
  // Index of the next digit to stop; once it reaches kDigits the state moves to done.
  int32_t NextDigit = 0;
  // Clock value of the last step, which each state compares against kStopMs.
  uint32_t Stamp = 0;
  std::array<engine::cLAYER*, kDigits> DigitLayers{};
  engine::cLAYER* Picture = nullptr;
  engine::cTASK* Task = nullptr;
};

constexpr const char* kClassName = "cPointsRollDialog";
// The one open roll. OpenDialogOnce creates it and PointsRollClose deletes it; the create and run
// callbacks dereference it without a check.
sPointsRoll* gPointsRoll = nullptr;

void PointsRollCreate(engine::cTASK* task) {
  sPointsRoll& roll = *gPointsRoll;
  roll.Task = task;
  PlaceDialogTask(kPlaceX, kPlaceY, task);
  AddDragBar(task, gInterfaceBank, kBackgroundEntry, kBackgroundId, 0);
  roll.Picture = AddButton(task, gInterfaceBank, kPictureEntry, kPictureId, 0, 0, 0);
  for (int i = 0; i < kDigits; ++i) {
    engine::cLAYER* layer = task->NewLayer();
    // A missing layer leaves its slot null, and ShowDigit then skips that digit.
    if (!layer) continue;
    layer->SetButton(kBackgroundId, DialogPicture(task, gInterfaceBank, kDigitEntry, 0), nullptr, nullptr);
    layer->X = kDigitX[i];
    layer->Y = 30;
    roll.DigitLayers[static_cast<size_t>(i)] = layer;
  }
}

void ShowDigit(sPointsRoll& roll, int i, void* picture) {
  engine::cLAYER* layer = roll.DigitLayers[static_cast<size_t>(i)];
  // The same picture goes to all three button states, so hovering or pressing a digit does not
  // change it.
  if (layer) layer->SetButton(kBackgroundId, picture, picture, picture);
}

void PointsRollRun(engine::cTASK* task) {
  sPointsRoll& roll = *gPointsRoll;
  const uint32_t now = DialogClock();
  if (roll.State == kStateStart) {
    for (int i = 0; i < kDigits; ++i)
      ShowDigit(roll, i, DialogPicture(task, gInterfaceBank, kTurningEntry, -1));
    if (roll.Picture) {
      void* picture = DialogPicture(task, gInterfaceBank, kPictureEntry, -1);
      roll.Picture->SetButton(kPictureId, picture, picture, picture);
    }
    // Splits the points into decimal digits, for example 427 into 4, 2, 7. OpenPointsRollDialog
    // clamps the points to 0-999, so each digit is 0-9.
    roll.Digits = {roll.Points / 100, roll.Points / 10 % 10, roll.Points % 10};
    roll.Stamp = now;
    roll.State = kStateStopping;
    return;
  }
  if (roll.State == kStateStopping) {
    // The unsigned subtraction keeps the elapsed time right even when the clock wraps.
    if (now - roll.Stamp <= kStopMs) return;
    // Digits stop from left to right, hundreds first.
    const int i = roll.NextDigit++;
    ShowDigit(roll, i, DialogPicture(task, gInterfaceBank, kDigitEntry, roll.Digits[static_cast<size_t>(i)]));
    roll.Stamp = now;
    if (roll.NextDigit == kDigits) roll.State = kStateDone;
    return;
  }
  // In the done state, either another kStopMs passing or a left click reports the points with the
  // local seat and closes the dialog.
  if (now - roll.Stamp > kStopMs || PollMouseClick() == kLeftPressed) {
    if (gGameWorld) SendPointsRollDone(roll.Points, gGameWorld->LocalSeat);
    CloseDialog(task, false);
  }
}

void PointsRollClose(engine::cTASK*) {
  TraceDelete(kClassName, true);
  delete gPointsRoll;
  gPointsRoll = nullptr;
  --gOpenDialogCount;
  // The closing click and keys do not reach the board.
  if (engine::gMouseObj) engine::gMouseObj->buttons = 0;
  ResetMouseClickLatch();
  if (engine::gKeyboardObj) {
    engine::gKeyboardObj->ClearKeys();
    for (uint8_t& state : engine::gKeyboardObj->KeyState) state = 0;
  }
  // Runs last, after the instance is gone and the input is cleared.
  EndEventDialog(false);
}

}  // namespace

void OpenPointsRollDialog(int32_t points) {
  static constexpr sDialogClass kClass{kClassName, &PointsRollCreate, &PointsRollRun, &PointsRollClose};
  // Three digits at most.
  const int32_t shown = points < 0 ? 0 : points > 999 ? 999 : points;
  // If a roll is already open, a false result with gPointsRoll set leaves it as it is.
  if (!OpenDialogOnce(gPointsRoll, kClass, [shown](sPointsRoll& roll) { roll.Points = shown; }) &&
      !gPointsRoll) {
    // The level-up holds the executor for the dialog; without one it goes on.
    EndEventDialog(false);
  }
}

// Null while no roll is open.
engine::cTASK* PointsRollDialogTask() {
  return gPointsRoll ? gPointsRoll->Task : nullptr;
}

}  // namespace client
