// The local player seated on the player-rules world, the keyboard of the test, and every record the client
// sends to the local server kept in order: the fixture of the tests that drive the local player's dialogs and
// item uses in process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/tests/player_rules_fixture.h"
#include "engine/input/keyboard.h"

namespace client::test {

// A record the client sent: its kind (its size) and its bytes.
struct sRecord {
  int16_t Kind;
  std::vector<uint8_t> Bytes;
};
// The records sent since the fixture began.
extern std::vector<sRecord> gRecords;

// The little-endian 32-bit value at the offset.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset);

class LocalPlayerTest : public PlayerRulesTest {
 protected:
  // The local player on the seat at cell (x, y); the records go to gRecords through the local transport.
  LocalPlayerTest(int seat, int32_t x, int32_t y);
  ~LocalPlayerTest() override;

  engine::cKEYBOARD keyboard_;
  cPLAYER* local_ = nullptr;
};

}  // namespace client::test
