// The one message box: a text in a box over everything, closed by a click or a key unless kept open.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace client {

class cMessageBox {
 public:
  engine::cBANKREAD* Bank = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  std::string Text;  // a copy of the text shown
  engine::cPICDATA* TextPicture = nullptr;
  engine::cLAYER* TextLayer = nullptr;
  int32_t KeepOpen = 0;
  ~cMessageBox();
};

// Opens the box (modal, in front), or gives the open one the new text and keep-open flag. Null when it
// cannot be made.
cMessageBox* ShowMessageBox(engine::cBANKREAD* bank, const char* text, int32_t keepOpen);
// Closes the open box, kept open or not.
void CloseMessageBox();
// The open box and its task, or null.
cMessageBox* CurrentMessageBox();
engine::cTASK* MessageBoxTask();
// The cancel event (the right button held, or Escape as the frame's key) that breaks off a wait under a box
// kept open, which takes no input itself.
bool WaitBrokenOff();

}  // namespace client
