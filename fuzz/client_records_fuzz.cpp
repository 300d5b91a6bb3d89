// Fuzzes the game program's receive entries on a set-up board: records of any length (0 to 4100 bytes) into
// the local, LAN or Internet entry of the larger sample map's world with six characters (holding every
// tool), its rooms and Internet screens open, the message queue and the board's event pumps run after each
// record. The input is a run of records, each a control byte, a 16-bit length and the record's bytes (zeros
// past the input's end). The control byte's bits 0-1 pick the entry, 2-3 the transport mode, 4-6 the frames
// after the record, and bit 7 whether the local player exists (in the game) while the record is received.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "board_fuzz_frame.h"
#include "client/core/shell_state.h"
#include "client/net/internet_screens.h"
#include "client/net/map_download.h"
#include "client/net/message_queue.h"
#include "client/net/receive_entries.h"
#include "client/net/waiting_rooms.h"
#include "client/tests/sample_board.h"
#include "client/world/game_world.h"
#include "platform/clock.h"

namespace {

constexpr size_t kLongestRecord = 4100;
constexpr size_t kQueueLimit = 1000;
std::unique_ptr<platform::VirtualClock> gClock;
std::unique_ptr<client::test::cSampleBoard> gBoard;

void OpenScreens() {
  using namespace client;
  for (cWaitingRoom* room : {&gLocalRoom, &gLanRoom, &gInternetRoom}) {
    if (!room->IsOpen) room->Open("Harbour", false);
  }
  gInternetScreens.MapListOpen = gInternetScreens.CreationOpen = gInternetScreens.GameListOpen = true;
  gMapDownload.Start("Fuzzed", {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gClock = std::make_unique<platform::VirtualClock>(100000);
  // The board works in a scratch copy of the sample world, where the map list's cache and downloads go too.
  gBoard = std::make_unique<client::test::cSampleBoard>("zandor_fuzz_client_records", 6);
  if (!gBoard->Loaded()) __builtin_trap();
  fuzz_support::HandOutTools();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace client;
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t control = data[at];
    const size_t length = (data[at + 1] | size_t{data[at + 2]} << 8) % (kLongestRecord + 1);
    at += 3;
    const auto entry = static_cast<eTransport>((control & 3) % 3);
    gTransportMode = (control >> 2 & 3) % 3;
    OpenScreens();
    // The record in a buffer of its own length, so that any read past it is seen.
    std::vector<uint8_t> record(length, 0);
    const size_t taken = std::min(length, size - at);
    if (taken) std::memcpy(record.data(), data + at, taken);
    at += taken;
    // Out of the game there is no local player yet; the board's frames run with it.
    cPLAYER* const local = gGameWorld->LocalPlayer;
    if (!(control & 0x80)) gGameWorld->LocalPlayer = nullptr;
    ReceiveRecord(entry, static_cast<uint32_t>(record.size()), record.empty() ? nullptr : record.data());
    RunMessageQueue();
    gGameWorld->LocalPlayer = local;
    for (int frame = 0; frame < (control >> 4 & 7); ++frame) fuzz_support::RunBoardFrame(*gClock);
    // A queue that only grows is let go with its stamps: the play step moves on past them.
    if (gMessageQueue.size() > kQueueLimit) {
      ClearMessageQueue();
      gGameWorld->PlayStep = gGameWorld->EventStamp;
    }
  }
  return 0;
}
