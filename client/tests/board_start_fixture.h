// The test base of the game's start and the board screen: the sample theme, maps and news in a scratch
// folder, the base pictures, a task list drawing into a 640 x 480 page, and a room of three seats (seat 1
// local, seat 2 a computer player) on the larger sample map.
#pragma once

#include <cstdint>
#include <memory>

#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page.h"
#include "engine/tasks/task_list.h"
#include "transport_fakes_fixture.h"

namespace client::test {

class cBoardStartTest : public cNetTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Records of a kind sent so far.
  static int SentOfKind(int kind);
  // The local server's start: the start task's frames until the board stands, its waiting frame, then the
  // server's start mark and start clock through the world's receiver. False when no board was built.
  bool StartLocalGame(int32_t serverClock);

  std::unique_ptr<cScratchFolder> folder_;
  std::unique_ptr<engine::cBANKREAD> basePictures_;
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

}  // namespace client::test
