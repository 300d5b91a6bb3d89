// Fuzzes the board orders: random records of the eight board-order kinds through the world's receiver into
// the routes, and frames of the executor, the walks and the board's items and other lists, on the larger
// sample map with six characters that hold every tool. Each order is a selector byte (the kind) and the
// record's bytes; byte 0 of the input is the frames played after each order. The play step never passes the
// event stamp.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "board_fuzz_frame.h"
#include "client/net/receive_entries.h"
#include "client/tests/sample_board.h"
#include "localserver/protocol/game_records.h"
#include "platform/clock.h"

namespace {

using namespace localserver;

struct sOrderKind {
  uint32_t kind;
  size_t size;
};
constexpr sOrderKind kOrders[] = {
    {sBoardOrder2::kKind, sizeof(sBoardOrder2)},
    {sCheckedRequest7::kKind, sizeof(sCheckedRequest7)},
    {sBoardOrder8::kKind, sizeof(sBoardOrder8)},
    {sBoardOrder9::kKind, sizeof(sBoardOrder9)},
    {sBoardOrder15::kKind, sizeof(sBoardOrder15)},
    {sTransaction::kKind, sizeof(sTransaction)},
    {sCheckedRequest19::kKind, sizeof(sCheckedRequest19)},
    {sBoardOrder20::kKind, sizeof(sBoardOrder20)},
};

std::unique_ptr<platform::VirtualClock> gClock;
std::unique_ptr<client::test::cSampleBoard> gBoard;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gClock = std::make_unique<platform::VirtualClock>(100000);
  gBoard = std::make_unique<client::test::cSampleBoard>("zandor_fuzz_board_orders", 6);
  if (!gBoard->Loaded()) __builtin_trap();
  fuzz_support::HandOutTools();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int frames = data[0] % 8;
  size_t at = 1;
  while (at < size) {
    const sOrderKind& order = kOrders[data[at++] % (sizeof kOrders / sizeof kOrders[0])];
    // The record in a buffer of its own length, short inputs padded with zeros.
    std::vector<uint8_t> record(order.size, 0);
    const size_t taken = std::min(order.size, size - at);
    std::memcpy(record.data(), data + at, taken);
    at += taken;
    client::OnWorldMessage(order.kind, record.data());
    for (int frame = 0; frame < frames; ++frame) fuzz_support::RunBoardFrame(*gClock);
  }
  return 0;
}
