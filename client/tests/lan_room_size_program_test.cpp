// Three built programs in the LAN lobby, each in its own copy of the sample world, on the real clock and
// scripted input only, and Market's four seats made two players', a computer's and a closed one: the lobby
// tells the map's player limit, A's room takes B and then refuses C as full, and START waits only for the
// players and the computer, not for the seat the map closes.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lan_program_fixture.h"
#include "net/host_id.h"

namespace {

using client::test::Big5;
using client::test::cInputScript;
using client::test::sProgramRun;

class LanRoomSizeProgramTest : public client::test::cLanProgramTest {
 protected:
  LanRoomSizeProgramTest() : cLanProgramTest("lan_room_size", {"a", "b", "c"}) {}
};

TEST_F(LanRoomSizeProgramTest, AMarketRoomTakesItsPlayerSeatsRefusesTheNextAndStarts) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  RetypeMarketSeats(sides_, {1, 1, 2, 0});
  // A hosts Market once all three are in the lobby; ready in seat 0 once B is in (the computer ready of three
  // seats taken); starts once both players are ready; stays until the others are done.
  const cInputScript a = HostInTurn("Market", 3) + Wait(16400, "1 of 3 seats ready") +
                         PointedClick(18000, ReadyRow(0)) + Wait(18400, "3 of 3 seats ready") +
                         PointedClick(20000, kStart) + Wait(20400, "move cards dealt");
  // B joins the listed game; ready in seat 1; in the game until its first move cards.
  const cInputScript b = JoinInTurn("Bob") + Wait(14400, "new cLanJoinGame") +
                         PointedClick(16000, ReadyRow(1)) + Wait(16400, "move cards dealt") +
                         Line(19000, "close");
  // C tries once the lobby lists it alone (A and B gone into the room), and is told the room is full.
  const cInputScript c = EnterLobbyAt("Carol", "lobby lists: 1 games") + Wait(12000, "lobby players: 1") +
                         cInputScript().Move(13100, kFirstGameRow).DoubleClick(13500, kFirstGameRow) +
                         Wait(14400, "message box 0") + Line(17000, "close");
  const std::vector<sProgramRun> runs = RunSides({a, b, c}, eFirst::kOutlivesTheOthers);
  for (const sProgramRun& run : runs) ASSERT_EQ(run.exitCode, 0) << run.log;
  const sProgramRun &runA = runs[0], &runB = runs[1], &runC = runs[2];
  // The lobby's map information gave both joiners the map's player limit.
  EXPECT_GE(runB.TimeOf("lobby map Market: player limit 4"), 0) << runB.log;
  EXPECT_GE(runC.TimeOf("lobby map Market: player limit 4"), 0) << runC.log;
  // B took the second player seat; C was refused as full and opened no room.
  EXPECT_GE(runB.TimeOf("join reply 1 seat 1"), 0) << runB.log;
  EXPECT_GE(runC.TimeOf("message box 0: " + Big5("該遊戲人數已至上限！")), 0) << runC.log;
  EXPECT_EQ(runC.TimeOf("new cLanJoinGame"), -1) << runC.log;
  // A's room counted the two players and the computer only, and started with both players.
  EXPECT_EQ(runA.TimeOf("of 4 seats ready"), -1) << runA.log;
  for (const sProgramRun* run : {&runA, &runB}) {
    EXPECT_GE(run->TimeOf("game start: 4 seats on Market.ymd"), 0) << run->log;
    EXPECT_GE(run->TimeOf("move cards dealt"), 0) << run->log;
  }
}

}  // namespace
