// Hostile peers beside a LAN game of two players: whatever they send, the players see the game they would
// have seen without them.
#include <gtest/gtest.h>

#include <cstdio>

#include "lanserver/tests/lan_fixture.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/game_action_codes.h"
#include "localserver/protocol/player_stat_codes.h"
#include "net/tests/net_fixture.h"

namespace lan_test {
namespace {

using namespace localserver;

// What a seated guest may not send (he holds seat 2), and what nobody may send without a seat.
std::vector<Record> ForeignRecords() {
  sRoomChat chat{};
  chat.Seat = 0;
  sSeatInfo seat{};
  seat.Seat = 0;
  seat.State = kSeatRoomClosed;
  sRoomRules rules{};
  rules.Flag = 1;
  rules.StartCash = 5;
  sGameAction quit{};
  quit.Code = 100;
  quit.B.LastArg = 0;
  std::vector<Record> records = {Bytes(sReadyMark{40}), Bytes(sReadyMark{0}), Bytes(chat),
                                 Bytes(seat),           Bytes(rules),         Bytes(quit),
                                 Record(3, 0xEE),       Record(100, 0x11),    Record(5, 0)};
  for (uint8_t subCode : {2, 3, 22, 26, 27, 28, 50, 11, 30, 41}) {
    records.push_back(Bytes(cLanTable::Command(subCode, subCode == 50 || subCode == 22 ? 0 : 3, 1)));
  }
  records.push_back(Bytes(cLanTable::Create()));
  records.push_back(Bytes(cLanTable::Create("lanmap", 2100, 4)));
  // The running game's records for the host's and the guest's seats: a move, cards, statistics, a
  // transaction, a card used and a relay in their names.
  for (uint8_t other : {0, 1}) {
    sCheckedRequest19 move{};
    move.SeatPlus10 = static_cast<uint8_t>(other + 10);
    move.Command = 10;
    move.PixelX = 40;
    records.push_back(Bytes(move));
    sCheckedRequest7 cards{};
    cards.DeckPositionAndSeat = static_cast<uint32_t>(other) << 24;
    cards.Slots[0] = 0;
    records.push_back(Bytes(cards));
    records.push_back(Bytes(sPlayerStat{kStatCash, other, 1}));
    records.push_back(Bytes(sPlayerStat{kStatFirstCard, other, 3}));
    sTransaction transaction{};
    transaction.Seat = other;
    transaction.TransactionKind = 1;
    records.push_back(Bytes(transaction));
    sGameAction card{};
    card.Code = kUseCard;
    card.A.UserSeat = other;
    records.push_back(Bytes(card));
    sGameAction ticket{};
    ticket.Code = kLotteryTicket;
    ticket.B.Args[0] = 7;
    ticket.B.Args[1] = other;
    records.push_back(Bytes(ticket));
    sRelayMessage relay{};
    relay.Tag = 948;
    relay.Seat = other;
    relay.Mask = 0xFFF;
    std::snprintf(relay.Text, sizeof(relay.Text), "not me");
    records.push_back(Bytes(relay));
  }
  return records;
}

// A room of host (seat 0) and guest (seat 1), a third seat for the intruder, started and played for a while.
// With hostile peers the intruder and a stranger send what they may not, and raw peers send garbage.
std::vector<Record> PlayGame(bool hostile) {
  cLanTable table;
  cLanClient& host = table.Connect();
  cLanClient& guest = table.Connect();
  cLanClient& intruder = table.Connect();
  cLanClient& stranger = table.Connect();
  table.OpenRoom({&host, &guest, &intruder});
  auto attack = [&] {
    if (!hostile) return;
    for (const Record& record : ForeignRecords()) {
      intruder.SendRecord(record);
      stranger.SendRecord(record);
    }
    net_test::cRawPeer tooLong(table.server->ListeningPort());
    tooLong.Write(net_test::Frame(Record(300, 0x22)));  // longer than any record of the game: cut
    // A join is refused once the room has started.
    if (gGameState && gGameState->Mode != kModeRoom) stranger.Send(cLanTable::Join());
    net_test::cRawPeer garbage(table.server->ListeningPort());
    garbage.Write({0x00, 0x00, 0xFF});  // a record of kind 0
    net_test::cRawPeer partial(table.server->ListeningPort());
    partial.Write({0x10, 0x00, 0x01});  // a record cut short
    table.Settle();
  };
  attack();
  for (size_t seat = 0; seat < 3; ++seat) {
    std::array<cLanClient*, 3>{&host, &guest, &intruder}[seat]->Send(
        cLanTable::Command(50, static_cast<uint8_t>(seat)));
  }
  table.Settle();
  attack();
  host.Send(cLanTable::Command(3, 0));
  table.Settle();
  for (int beat = 0; beat < 40; ++beat) {
    table.Advance(500);
    for (cLanClient* client : {&host, &guest, &intruder}) {
      for (const Record& question : client->OfKind(1)) {
        if (question[0] < 12) client->Send(sReadyMark{question[0]});
      }
      std::erase_if(client->received, [](const Record& r) { return r.size() == 1 && r[0] < 12; });
    }
    if (beat % 8 == 0) attack();
  }
  EXPECT_NE(gGameState, nullptr);
  if (gGameState) {
    EXPECT_EQ(gGameState->Mode, kModeRunning);
  }
  EXPECT_FALSE(host.Closed());
  EXPECT_FALSE(guest.Closed());
  std::vector<Record> seen = host.received;
  seen.push_back({});
  seen.insert(seen.end(), guest.received.begin(), guest.received.end());
  return seen;
}

TEST(LanHostileTest, TheGameEndsAsWithoutHostilePeers) {
  const std::vector<Record> quiet = PlayGame(false);
  const std::vector<Record> attacked = PlayGame(true);
  ASSERT_GT(quiet.size(), 20u);
  ASSERT_EQ(quiet.size(), attacked.size());
  for (size_t i = 0; i < quiet.size(); ++i) EXPECT_EQ(quiet[i], attacked[i]) << "record " << i;
}

}  // namespace
}  // namespace lan_test
