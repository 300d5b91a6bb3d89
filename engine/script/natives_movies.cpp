// Natives 510-523: a movie played modally (the thread waits for its end), and movies the script drives.
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/sound/movie_player.h"
#include "engine/tasks/task_list.h"

namespace engine {
namespace {

// The modal movie is meant to delete itself when stopped. That is why OnSkipTimer only calls Stop
// and why OnModalEnd never deletes the movie.
constexpr uint32_t kModalFlags =
    kMoviePlayNow | kMovieHideCursor | kMovieFillWindow | kMovieDeleteWhenStopped;

// Pauses or restarts the task list's frame timer and keeps kListTimerDisabled in step with it. It
// does nothing when there is no task list or the list has no frame timer.
void TaskListTimer(bool on) {
  if (!gTaskListObj || !gTaskListObj->FrameTimerObj) return;
  if (on) {
    gTaskListObj->Flags &= ~kListTimerDisabled;
    gTaskListObj->FrameTimerObj->Enable();
  } else {
    gTaskListObj->Flags |= kListTimerDisabled;
    gTaskListObj->FrameTimerObj->Disable();
  }
}

// Undoes each step of PlayModal: it ends the modal loop, deletes the skip timer (null when
// skipping was not allowed), shows the mouse again and restarts the frame timer. It then resumes
// the paused thread.
void OnModalEnd(cMOVIE*) {
  gModalLoop = 0;
  delete gIrScript.movieSkipTimer;
  gIrScript.movieSkipTimer = nullptr;
  if (gMouseObj) gMouseObj->Enable(kMouseShown);
  TaskListTimer(true);
  const uint32_t waiter = gIrScript.movieWaiter;
  // movieWaiter is cleared before the thread resumes, so the resumed script may start another
  // modal movie. A handle that no longer names a thread is skipped.
  gIrScript.movieWaiter = 0;
  if (auto* thread = static_cast<cIRTHREAD*>(IrObjectOf(waiter, IrObject::kThread)))
    thread->ResumeWithValue(0, -1);
}

// Four times a second: Escape (or the right button's key) stops the modal movie.
uint32_t OnSkipTimer(cEVENT* event) {
  // PlayModal stored the movie in the timer's user field.
  auto* movie = static_cast<cMOVIE*>(event->user);
  if (!gKeyboardObj || (gKeyboardObj->LastKey != kKeyEscape && gKeyboardObj->LastKey != kKeyMouseRight))
    return 0;
  // The key is cleared before Stop, so the key that ended the movie is used up here.
  gKeyboardObj->ClearKeys();
  movie->Stop();  // deletes the movie; its end callback deletes this timer
  return 0;
}

// (file name, skip allowed): a movie that cannot be opened is not waited for.
uint32_t PlayModal(const uint32_t* words, uint32_t count) {
  // While one thread waits, a second call opens nothing and returns at once without pausing.
  if (gIrScript.movieWaiter) return 0;  // one modal movie at a time
  auto* movie = new cMOVIE(nullptr, IrTextArgument(IrWord(words, count, 0)), kModalFlags);
  // A movie that failed to open is deleted before the thread is paused, so the script just goes
  // on.
  if (!(movie->flags & kMovieOpen)) {
    delete movie;
    return 0;
  }
  // The thread stays paused until OnModalEnd resumes it. It is recorded by handle, so a thread
  // that no longer exists is noticed then.
  gIrCurrentThread->Pause();
  gIrScript.movieWaiter = IrHandleOf(gIrCurrentThread, IrObject::kThread);
  gModalLoop = 1;
  if (gMouseObj) gMouseObj->Disable(kMouseShown);
  TaskListTimer(false);
  movie->SetEndCallback(&OnModalEnd);
  // A nonzero word 1 allows skipping. SetRate(4) makes OnSkipTimer check the last key four times a
  // second.
  if (IrWord(words, count, 1)) {
    gIrScript.movieSkipTimer = new cEVENT(&OnSkipTimer, kEventOwnerKept);
    gIrScript.movieSkipTimer->user = movie;
    gIrScript.movieSkipTimer->SetRate(4);
    gIrScript.movieSkipTimer->Enable();
  }
  return 0;
}

// Turns a new movie into a handle. NewMovie and NewMovieAt do not look at kMovieOpen, so they hand
// back a handle either way.
uint32_t Movie(cMOVIE* movie) {
  return IrHandleOf(movie, IrObject::kMovie);
}

// (file name, flags)
uint32_t NewMovie(const uint32_t* words, uint32_t count) {
  return Movie(new cMOVIE(nullptr, IrTextArgument(IrWord(words, count, 0)), IrWord(words, count, 1)));
}

// (x, y, width, height, file name, flags)
uint32_t NewMovieAt(const uint32_t* words, uint32_t count) {
  return Movie(new cMOVIE(IrInt(words, count, 0), IrInt(words, count, 1), IrInt(words, count, 2),
                          IrInt(words, count, 3), nullptr, IrTextArgument(IrWord(words, count, 4)),
                          IrWord(words, count, 5)));
}

// A movie handle that names an open movie; else null (the call fails).
cMOVIE* MovieOf(const uint32_t* words, uint32_t count) {
  // A handle alone is not enough: the pointer must still be found in the cMOVIE::firstMovie list.
  // A movie that has left that list fails the call with kIrErrorNoObject.
  auto* movie = static_cast<cMOVIE*>(IrObjectOf(IrWord(words, count, 0), IrObject::kMovie));
  for (cMOVIE* each = movie ? cMOVIE::firstMovie : nullptr; each; each = each->next) {
    if (each == movie) return movie;
  }
  IrFail(kIrErrorNoObject);
  return nullptr;
}

uint32_t DeleteMovie(const uint32_t* words, uint32_t count) {
  if (cMOVIE* movie = MovieOf(words, count)) {
    // The handle is forgotten before the delete, so it no longer resolves to the freed movie.
    IrForgetObject(movie);
    delete movie;
  }
  return 0;
}

template <int (cMOVIE::*kDo)()>
uint32_t Do(const uint32_t* words, uint32_t count) {
  cMOVIE* movie = MovieOf(words, count);
  // The member's int result goes back to the script as a word.
  return movie ? static_cast<uint32_t>((movie->*kDo)()) : 0;
}

uint32_t State(const uint32_t* words, uint32_t count) {
  const cMOVIE* movie = MovieOf(words, count);
  return movie ? static_cast<uint32_t>(movie->GetState()) : 0;
}

uint32_t SetPosition(const uint32_t* words, uint32_t count) {
  // Positions are in thousandths of a unit: 2500 becomes SetPosition(2.5).
  if (cMOVIE* movie = MovieOf(words, count)) movie->SetPosition(IrInt(words, count, 1) / 1000.0);
  return 0;
}

uint32_t Position(const uint32_t* words, uint32_t count) {
  const cMOVIE* movie = MovieOf(words, count);
  // The value is scaled the other way and truncated toward zero: 1.2345 becomes 1234.
  return movie ? static_cast<uint32_t>(static_cast<int32_t>(movie->GetPosition() * 1000)) : 0;
}

uint32_t Duration(const uint32_t* words, uint32_t count) {
  const cMOVIE* movie = MovieOf(words, count);
  // Duration uses the same thousandths scale as Position.
  return movie ? static_cast<uint32_t>(static_cast<int32_t>(movie->duration * 1000)) : 0;
}

uint32_t SetRate(const uint32_t* words, uint32_t count) {
  // A rate of 1000 passes 1.0.
  if (cMOVIE* movie = MovieOf(words, count)) movie->SetRate(IrInt(words, count, 1) / 1000.0);
  return 0;
}

uint32_t Rate(const uint32_t* words, uint32_t count) {
  const cMOVIE* movie = MovieOf(words, count);
  return movie ? static_cast<uint32_t>(static_cast<int32_t>(movie->GetRate() * 1000)) : 0;
}

// Entry i answers native 510 + i, from 510 PlayModal to 523 Rate.
constexpr IrNative kMoviesFunctions[] = {
    &PlayModal,
    &NewMovie,
    &NewMovieAt,
    &DeleteMovie,
    &State,
    &Do<&cMOVIE::Play>,
    &Do<&cMOVIE::Stop>,
    &Do<&cMOVIE::Pause>,
    &Do<&cMOVIE::Resume>,
    &SetPosition,
    &Position,
    &Duration,
    &SetRate,
    &Rate,
};
static_assert(sizeof kMoviesFunctions / sizeof kMoviesFunctions[0] == 14);

}  // namespace

// The count of 14 matches the static_assert on the table.
const sIrNativeModule kIrMovieNatives = {510, 14, kMoviesFunctions};

}  // namespace engine
