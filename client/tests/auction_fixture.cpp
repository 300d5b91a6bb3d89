// The test base of the auction windows.
#include "auction_fixture.h"

#include "client/auctions/auction_hooks.h"
#include "client/board/lot.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "testing/sample_world.h"

namespace client::test {

namespace {

// Actions keeps only uses with kind 17 and code 7, and Action builds its uses with the same two
// values and an argument of 255.
constexpr int kTransaction = 17;
constexpr int kAuctionKind = 7;

}  // namespace

void cAuctionTest::SetUp() {
  // The picker base runs first. The bulletin bank is loaded and set as gBulletinBank before the
  // auction hooks are installed, and seat 2 is seated as the seller.
  cPickerTest::SetUp();
  const auto picData = testing_support::SampleWorld() / "PicData";
  bulletin_ = std::make_unique<engine::cBANKREAD>((picData / "Bulletin_PicBank.qrx").string().c_str());
  gBulletinBank = bulletin_.get();
  InstallAuctionHooks();
  seller_ = SeatPlayer(kSeller);
  ASSERT_NE(seller_, nullptr);
  local_->Block.Cash = 50000;
  local_->Block.Points = 300;
}

void cAuctionTest::TearDown() {
  // gBulletinBank is cleared before the bank is released, so the global never points at a freed
  // bank.
  cPickerTest::TearDown();
  ResetAuctions();
  gBulletinBank = nullptr;
  bulletin_.reset();
}

void cAuctionTest::Type(const std::string& digits, bool enter) {
  // Each digit is one frame: '0' is sent as kScanZero and '1' to '9' as kScanOne plus the offset,
  // so '3' becomes kScanOne + 2.
  for (char c : digits) Frame({c == '0' ? kScanZero : kScanOne + (c - '1')});
  if (enter) Frame({kScanEnter});
}

std::vector<sUse> cAuctionTest::Actions() const {
  std::vector<sUse> found;
  for (const sUse& use : Uses()) {
    if (use.Kind == kTransaction && use.Code == kAuctionKind) found.push_back(use);
  }
  return found;
}

sUse cAuctionTest::Action(int code, int32_t a, int32_t b) {
  return {kTransaction, kAuctionKind, code, 255, a, b};
}

cBUILDIN* cAuctionTest::OwnedLot(int32_t seat, uint32_t level, int skip) {
  cBUILDIN* lot = gGameWorld->Lots.List.Head();
  // The walk follows skip links from the list's head and returns null when the list is shorter.
  // The lot found has its level and owner overwritten and its state flags cleared.
  for (int k = 0; lot && k < skip; ++k) lot = lot->Next();
  if (!lot) return nullptr;
  lot->Level = level;
  lot->Owner = seat;
  lot->StateFlags = 0;
  return lot;
}

}  // namespace client::test
