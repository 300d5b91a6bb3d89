// The front end's services that the game core uses, in one place. Each body is the simplest honest form of
// the screen or service; later work replaces the bodies and keeps these signatures.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class cBANKREAD;
class cTASK;
}  // namespace engine

namespace client {

// Cleared flags of the two mission sets.
struct sMissionProgress {
  std::array<int32_t, 19> FirstSet{};
  std::array<int32_t, 12> SecondSet{};
};
extern sMissionProgress gMissionProgress;
// Moves the first set and, for options of version 1100 or later, the second set through the open save stream.
void SerializeMissionProgress(sMissionProgress* progress, int32_t optionsVersion);
void LoadMissionTable();
void FreeMissionTable();
// 1 when every mission of the second set is cleared.
int ExpansionMissionsAllCleared();

// The title menu: a full-screen task; Esc (or the right button) closes it and asks the window to close.
class cZandorTitle {
 public:
  static cZandorTitle* New(engine::cBANKREAD** bank);
  static cZandorTitle* Current();
  engine::cTASK* Task = nullptr;
};

// A click-to-close note holding its text.
class cPopupNote {
 public:
  std::string Text;
  engine::cTASK* Task = nullptr;
};
cPopupNote* ShowPopupNote(engine::cBANKREAD* bank, const char* text, int frame, int keepOpen);
void ShowMessageBox(engine::cBANKREAD* bank, const char* text, int keepOpen);

// The end screen records the mode and argument it was opened with. The pause (mode 7) is a modal task:
// its first frame shows the pause note, its second pauses the world's clock and closes the screen.
class cGameEndScreen {
 public:
  static constexpr int kModePause = 7;
  static cGameEndScreen* New(int mode, int argument);
  static cGameEndScreen* Current();
  static void Delete();
  int Mode = 0;
  int Argument = 0;
  int State = 0;
  engine::cTASK* Task = nullptr;
};

// The tooltip task, registered once.
void CreateTooltipWatcher();

// Closes every front-end object still open (program exit, tests).
void ResetFrontServices();

}  // namespace client
