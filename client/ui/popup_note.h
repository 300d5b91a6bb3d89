// The click-to-close notes and message boxes that game code opens.
#pragma once

#include <string>

namespace engine {
class cBANKREAD;
class cTASK;
}  // namespace engine

namespace client {

// A click-to-close note holding its text.
class cPopupNote {
 public:
  std::string Text;
  engine::cTASK* Task = nullptr;
};
cPopupNote* ShowPopupNote(engine::cBANKREAD* bank, const char* text, int frame, int keepOpen);
void ShowMessageBox(engine::cBANKREAD* bank, const char* text, int keepOpen);

}  // namespace client
