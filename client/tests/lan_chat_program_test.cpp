// Three built programs in one LAN game, scripted input only: the host's chat lines, each sent to the
// recipients picked on its chat panel, reach those seats through the LAN server and no other.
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

class LanChatProgramTest : public client::test::cLanProgramTest {
 protected:
  LanChatProgramTest() : cLanProgramTest("lan_chat_program", {"a", "b", "c"}) {}

  // The chat panel's recipient toggles of the first and second candidates (the other seats in seat order).
  static constexpr const char* kFirstToggle = "105 374";
  static constexpr const char* kSecondToggle = "131 374";
  // Its send button (Enter sends only while the panel has the focus).
  static constexpr const char* kSend = "406 398";

  // A guest: into the lobby with the others, the listed game joined by a double click, ready in its row (the
  // click on the other guest's row finds no button), then in the game until the host's line to all arrives.
  static cInputScript GuestScript(const std::string& name) {
    return JoinInTurn(name) + Wait(14400, "new cLanJoinGame") + PointedClick(16000, ReadyRow(1)) +
           PointedClick(17000, ReadyRow(2)) + Wait(17500, "chat relay from seat 0 to 0x7: to all") +
           Line(18500, "close");
  }

  // The chat lines a program received from the LAN server.
  static std::vector<std::string> Relayed(const sProgramRun& run) {
    std::vector<std::string> lines;
    for (const std::string& line : run.LinesWith("chat relay "))
      if (line.starts_with("chat relay ")) lines.push_back(line);
    return lines;
  }

  // The seat a guest's join was granted.
  static int JoinedSeat(const sProgramRun& run) {
    const std::vector<std::string> lines = run.LinesWith("join reply 1 seat ");
    return lines.empty() ? -1 : std::stoi(lines.front().substr(lines.front().rfind(' ') + 1));
  }
};

TEST_F(LanChatProgramTest, ALineReachesOnlyTheSeatsPickedOnTheChatPanel) {
  if (GetHostID() == htonl(INADDR_LOOPBACK)) GTEST_SKIP() << "this machine has only the loopback address";
  // A hosts and starts once all three are ready, and stays until the guests are done; in the game it sends
  // three lines: the second candidate's
  // toggle off (to seat 1 only), the first candidate's toggle off (to seat 2 only), then to everybody. A news
  // note (modal) would take a press: the lines go once the game's first one is closed, the next some 70 s
  // away.
  constexpr int kPlay = 22000;
  const cInputScript a =
      HostInTurn("Harbour", 3) + PointedClick(18000, ReadyRow(0)) + Wait(18400, "3 of 3 seats ready") +
      PointedClick(20000, kStart) + Wait(kPlay, "popup note 0: " + Big5("新聞訊息")) +
      Line(kPlay, "focus in") + Click(kPlay + 500, "320 20") + Key(kPlay + 2000, "T") +
      Wait(kPlay + 2400, "chat panel open") + PointedClick(kPlay + 3500, kSecondToggle) +
      Line(kPlay + 4500, "text to seat one") + PointedClick(kPlay + 5500, kSend) +
      Wait(kPlay + 5900, "chat panel closed") + Key(kPlay + 7000, "T") +
      Wait(kPlay + 7400, "chat panel open") + PointedClick(kPlay + 8500, kFirstToggle) +
      Line(kPlay + 9500, "text to seat two") + PointedClick(kPlay + 10500, kSend) +
      Wait(kPlay + 10900, "chat panel closed") + Key(kPlay + 12000, "T") +
      Wait(kPlay + 12400, "chat panel open") + Line(kPlay + 13500, "text to all") +
      PointedClick(kPlay + 14500, kSend) + Wait(kPlay + 14900, "chat relay from seat 0 to 0x7: to all");
  const std::vector<sProgramRun> runs =
      RunSides({a, GuestScript("Bob"), GuestScript("Carol")}, eFirst::kOutlivesTheOthers);
  for (const sProgramRun& run : runs) {
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_GE(run.TimeOf("game start: "), 0) << run.log;
  }
  if (HasFailure()) return;
  // The guests took seats 1 and 2, in either order.
  const int seatB = JoinedSeat(runs[1]), seatC = JoinedSeat(runs[2]);
  ASSERT_EQ(seatB + seatC, 3) << runs[1].log << runs[2].log;
  ASSERT_NE(seatB, seatC);
  // The host hears its own lines; each guest only the line to its seat and the line to all.
  const std::vector<std::string> all{"chat relay from seat 0 to 0x3: to seat one",
                                     "chat relay from seat 0 to 0x5: to seat two",
                                     "chat relay from seat 0 to 0x7: to all"};
  EXPECT_EQ(Relayed(runs[0]), all) << runs[0].log;
  for (const sProgramRun* guest : {&runs[1], &runs[2]}) {
    const int seat = JoinedSeat(*guest);
    EXPECT_EQ(Relayed(*guest), (std::vector<std::string>{all[seat == 1 ? 0 : 1], all[2]})) << guest->log;
  }
}

}  // namespace
