// The base of the front end's screen tests: a task list on an offscreen page of a real (dummy) display, the
// default font as the typed-text font, a mouse, and the sample world's login and share banks, in a scratch
// folder. Run callbacks are driven directly; Frame runs the list once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client_fixture.h"

namespace engine {
class cDISPLAY;
class cFONT;
class cMOUSE;
class cPAGE;
class cTASK;
class cTASKLIST;
}  // namespace engine

namespace platform {
class Window;
}

namespace client::test {

class cFrontScreenTest : public cClientTest {
 protected:
  explicit cFrontScreenTest(const std::string& folder);
  ~cFrontScreenTest() override;
  // The control clicked, or the cancel event, in the task's next run.
  static void Click(engine::cTASK* task, uint32_t id);
  static void Cancel(engine::cTASK* task);
  // A run of the task with no event.
  static void Idle(engine::cTASK* task);
  // One pass of the list: tasks marked closed go, every task runs.
  void Frame();
  // The open message box's text, or "" without one.
  static std::string MessageText();

  cScratchFolder folder_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<engine::cDISPLAY> display_;
  std::unique_ptr<engine::cFONT> font_;
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cMOUSE> mouse_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

}  // namespace client::test
