// A world for the computer players' tests: the player rules' plain map with a road, lots and players
// placed by the test, and every record the brain sends kept instead of reaching a server.
#pragma once

#include <cstdint>
#include <vector>

#include "client/tests/player_rules_fixture.h"
#include "localserver/protocol/game_action_record.h"
#include "localserver/protocol/game_records.h"

namespace client {
class cBUILDIN;
class cSPEITEM;
}  // namespace client

namespace client::test {

// A record the brain sent: its kind and bytes.
struct sAiSent {
  int Kind;
  std::vector<uint8_t> Bytes;
  template <typename T>
  const T& As() const {
    return *reinterpret_cast<const T*>(Bytes.data());
  }
};

class ComputerAiTest : public PlayerRulesTest {
 public:
  // What the brain sent, kept by the stand-in of the local server library.
  static std::vector<sAiSent> sent_;

  ComputerAiTest();
  ~ComputerAiTest() override;

  // A computer player of the team on the seat at cell (x, y), hosted here, with character 0's profile, cash
  // 50,000, deposit 50,000, move cards 1, 2, 3, empty hands, ready to act, its turn just reset.
  cPLAYER* Computer(int seat, int32_t x, int32_t y, int32_t team);
  // A straight road from (x, y) for the number of cells in direction 1 (x + 1, y + 1), open both ways.
  void StraightRoad(int32_t x, int32_t y, int32_t cells);
  // A lot on cell (x, y) of the level and owner, in the block of the name; the road cell (rx, ry) links to
  // it.
  cBUILDIN* LotBeside(int32_t rx, int32_t ry, int32_t x, int32_t y, uint32_t level, int32_t owner,
                      const char* block = "Block");
  // The lots' blocks linked by name, as the board's set-up does.
  void LinkBlocks();
  // A special item of the picture group on the cell (0 treasure box, 4 start flag, 8 finish flag).
  cSPEITEM* SpecialItem(int32_t x, int32_t y, uint32_t group);

  // The records sent since the last call, and cleared.
  std::vector<sAiSent> TakeSent();
  // The tables of cases place what they need through these, from lambdas.
  using PlayerRulesTest::Road;
  using PlayerRulesTest::Seated;
};

}  // namespace client::test
