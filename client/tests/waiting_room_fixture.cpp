// Acting in the waiting room of the running program.
#include "waiting_room_fixture.h"

#include <gtest/gtest.h>

#include "client/front/account_file.h"
#include "testing/sample_world.h"

namespace client::test {

// Row 2, for example, gives Spot(450, 100), since 50 + 25 × 2 = 100.
std::string cWaitingRoom::ReadyRow(int r) {
  return Spot(kReadyX, kRowY + kSpacing * r);
}

// The edit panel's rows start at y 190 and lie 25 pixels apart.
std::string cWaitingRoom::SettingRow(int r) {
  return Spot(578, 190 + 25 * r);
}

// The game time's choices start at y 239 and lie 20 pixels apart.
std::string cWaitingRoom::GameTimeChoice(int i) {
  return Spot(384, 239 + 20 * i);
}

// The choice is clicked 200 ms after the row's button, so the panel has time to open before the
// second click.
cInputScript cWaitingRoom::Choose(int at, int rowX, int row, int choiceX, int choiceY) {
  return cInputScript().Click(at, rowX, kRowY + kSpacing * row).Click(at + 200, choiceX, choiceY);
}

// For seat 2 and action 1, the choice lies at y 50 + 1 + 25 × 3 = 126, at x 262.
cInputScript cWaitingRoom::SeatAction(int at, int seat, int action) {
  return Choose(at, kSeatOptionX, seat, kSeatActionX, kRowY + 1 + kSpacing * (seat + action));
}

// A failed account write is only an EXPECT, so the test goes on and fails later if the account is
// needed.
cLocalRoomProgramTest::cLocalRoomProgramTest(const std::string& folder,
                                             const std::vector<std::string>& accounts)
    : cProgramTest(folder) {
  testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  if (!accounts.empty()) {
    EXPECT_TRUE(WriteAccountFile(kAccountFile, accounts));
  }
}

cInputScript cLocalRoomProgramTest::CustomGameRoom(int at) {
  return cInputScript().Click(at, kMenuCustom).Click(at + 300, kFirstMap).Click(at + 600, kMapStart);
}

// The room's three clicks follow at 900, 1200 and 1500.
cInputScript cLocalRoomProgramTest::IntoTheRoom() {
  return cInputScript().Click(300, kSinglePlay).Click(600, kLogIn) + CustomGameRoom(900);
}

// Counted from the title: single play at +300, new account at +600, the name at +800, Return at
// +1000, log in at +1300, and the room from +1900.
cInputScript cLocalRoomProgramTest::NewcomerIntoTheRoom(int title, const std::string& name) {
  cInputScript input;
  input.Click(title + 300, kSinglePlay).Click(title + 600, kNewAccount).Text(title + 800, name);
  input.Key(title + 1000, "Return").Click(title + 1300, kLogIn);
  return input + CustomGameRoom(title + 1900);
}

}  // namespace client::test
