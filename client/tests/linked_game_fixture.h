// The base of tests that play a game in this process against the local server linked in: the sample game in
// a scratch folder, the base pictures, a task list drawing into a 640 x 480 page and the game's hooks, the
// records passed to the server and its replies to the test's receiver; the developer start through the
// start task and the room of seats on the larger sample map to the server's start.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/tasks/task_list.h"
#include "transport_fakes_fixture.h"

namespace client::test {

class cLinkedGameTest : public cNetTest {
 protected:
  using tReceive = void (*)(uint32_t kind, const void* record);
  // folder: the scratch folder's name; receive: where the server's replies go.
  cLinkedGameTest(std::string folder, tReceive receive);

  void SetUp() override;
  void TearDown() override;

  // A frame of the task list, 33 ms of the clock on.
  virtual void Frame();
  // The room's seats made and started; frames until the server's start comes (at most 600).
  void StartGame(int seats);

  static constexpr uint32_t kGameFrameMs = 33;

  std::unique_ptr<cScratchFolder> folder_;
  std::unique_ptr<engine::cBANKREAD> basePictures_;
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;

 private:
  const std::string folderName_;
  const tReceive receive_;
};

}  // namespace client::test
