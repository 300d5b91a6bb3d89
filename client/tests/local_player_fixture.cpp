// The local player's fixture: the seat, the keyboard and the records sent.
#include "client/tests/local_player_fixture.h"

#include <cstring>

#include "client/core/shell_state.h"
#include "client/net/transports.h"
#include "client/players/player.h"

namespace client::test {

// Shared by all tests in the process; the constructor clears it.
std::vector<sRecord> gRecords;

// memcpy reads the value at any offset without an aligned cast; the bytes are taken in host order,
// and offset plus 4 must not pass the vector's end.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

LocalPlayerTest::LocalPlayerTest(int seat, int32_t x, int32_t y) {
  gRecords.clear();
  gTransportMode = kTransportLocal;
  gLocalServerSend = [](int16_t kind, void* record) {
    const auto* p = static_cast<const uint8_t*>(record);
    // The kind is the record's size, so exactly that many bytes are copied.
    gRecords.push_back({kind, std::vector<uint8_t>(p, p + kind)});
  };
  engine::gKeyboardObj = &keyboard_;
  local_ = Seated(seat, x, y);
  world_.LocalPlayer = local_;
  world_.LocalSeat = seat;
}

// Clears both globals so nothing later calls into this destroyed fixture's keyboard or its
// records.
LocalPlayerTest::~LocalPlayerTest() {
  engine::gKeyboardObj = nullptr;
  gLocalServerSend = nullptr;
}

}  // namespace client::test
