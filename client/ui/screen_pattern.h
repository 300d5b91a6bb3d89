// The pattern every screen, panel and popup follows: one live instance and its task, the trace texts of New
// and Delete, and a task that closes itself at the task list's next pass.
#pragma once

#include <cstdint>

namespace engine {
class cBANKREAD;
class cTASK;
struct cPICLINK;
struct cPICDATA;
}  // namespace engine

namespace client {

// The task flags of screens and popups.
constexpr uint32_t kScreenTaskFlags = 0;
constexpr uint32_t kModalTaskFlags = 4;
constexpr uint32_t kTopmostTaskFlags = 8;
constexpr uint32_t kPopupTaskFlags = 12;
// The click sound every screen plays after acting on a click or a cancel.
constexpr int32_t kClickSound = 88;

// The front end's trace hook: written to the program's log.
void DebugTrace(const char* text);
// "new <class> class !" or "new <class> but this class already exist!".
void TraceNew(const char* className, bool exists);
// "delete <class> class !" or "delete <class> but this class isn't exist!".
void TraceDelete(const char* className, bool exists);

// Ends a task: no further frame logic, deleted (close callback first) at the task list's next pass.
void CloseScreenTask(engine::cTASK* task);
// Delete of a screen: the delete trace and CloseScreenTask, or only the not-exists trace without a task.
void DeleteScreen(const char* className, engine::cTASK* task);
// Moves a popup so that its shown pictures and boxes lie on the screen (the task list's page): one placed
// beside a panel near an edge is not cut by the window's edge. Along a side it does not fit it stays put.
void KeepOnScreen(engine::cTASK* task);

// A screen's private copy of a bank entry (unpacked, in the display's format), or null.
engine::cPICLINK* FetchPictureList(engine::cBANKREAD* bank, uint32_t entry);
// Frame of a list; null past the list's frame count or without a list.
engine::cPICDATA* ListFrame(engine::cPICLINK* list, uint32_t frame);
// Frees a picture list copy and clears the pointer.
void FreePictureList(engine::cPICLINK** list);
// Frees a picture made from text (pixels and picture) and clears the pointer.
void FreeTextPicture(engine::cPICDATA** picture);

}  // namespace client
