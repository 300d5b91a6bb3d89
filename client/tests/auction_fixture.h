// The test base of the auction windows: the picker base's running sample board with the sample world's
// bulletin bank, the auction hooks, seat 2 as the seller and the local player's cash and points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/banks/bank_read.h"
#include "picker_fixture.h"

namespace client::test {

inline constexpr int kSeller = 2;

class cAuctionTest : public cPickerTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Digits typed on the pad, one frame each, then Enter.
  void Type(const std::string& digits, bool enter = true);
  // The local seat's auction transactions sent (kind 7, argument 255).
  std::vector<sUse> Actions() const;
  static sUse Action(int code, int32_t a, int32_t b);
  // The lot after skip others in the world's list, with a building of the level, owned by the seat.
  static cBUILDIN* OwnedLot(int32_t seat, uint32_t level, int skip = 0);

  std::unique_ptr<engine::cBANKREAD> bulletin_;
  cPLAYER* seller_ = nullptr;
};

}  // namespace client::test
