// The test base of the card panel, the skill dialog and the board target pickers: a running local game on
// the larger sample map (seat 1 local), the sample world's calculator and stock market banks, a mouse and a
// keyboard the test moves, the pickers' and panels' hooks, and the local player's hand empty with points
// and stamina to spare.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board_start_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"

namespace client {
class cBUILDIN;
class cPLAYER;
}  // namespace client

namespace client::test {

// A use request sent: its kind (23 a game action, 17 a transaction), code (the action's code or the
// transaction's kind), slot (or the transaction's code), target and values.
struct sUse {
  int Kind = 0;
  int Code = -1;
  int Slot = -1;
  int32_t Target = 0, A = 0, B = 0;
  bool operator==(const sUse&) const = default;
};
std::ostream& operator<<(std::ostream& out, const sUse& use);

class cPickerTest : public cBoardStartTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A frame with the keys down (released after it) and the pointer over the control id.
  void Frame(std::initializer_list<int> keys = {}, uint32_t over = 0);
  // A left click on the control id: pressed in one frame, released in the next.
  void Click(uint32_t id);
  // The pointer on a point of the board view.
  void PointAt(int32_t viewX, int32_t viewY);
  // The view point at the middle of a cell.
  static std::pair<int32_t, int32_t> ViewPointOf(int32_t x, int32_t y);
  // A free road cell inside the view.
  static std::pair<int32_t, int32_t> FreeRoadInView();
  // The local seat's use requests and the play dialogs' requests sent so far.
  std::vector<sUse> Uses() const;
  // The texts of the popup notes shown, back to front.
  std::vector<std::string> Notes() const;
  static cPLAYER* SeatPlayer(int seat);
  // The first lot of the world at the level, ownerless and without a sign.
  static cBUILDIN* SomeLot(uint32_t level);
  // The skill is enabled, learnt at level 1 and paid with 10 points and 10 stamina.
  static void PayableSkill(int32_t skill);

  std::unique_ptr<engine::cBANKREAD> rezado_, caculator_;
  std::unique_ptr<engine::cFONT> font_;
  std::unique_ptr<engine::cMOUSE> mouse_;
  std::unique_ptr<engine::cKEYBOARD> keyboard_;
  cPLAYER* local_ = nullptr;
};

}  // namespace client::test
