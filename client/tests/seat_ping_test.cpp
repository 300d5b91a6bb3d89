// The seats' pings of the Internet room: record 49 with flag 1 through the lobby's receive entry measures
// every seat below the room's seat count with the echo probe; the echo request's bytes; a real probe on
// loopback.
#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/core/shell_state.h"
#include "client/net/echo_probe.h"
#include "client/net/receive_entries.h"
#include "client/net/send_records.h"
#include "client/net/waiting_rooms.h"
#include "localserver/protocol/game_records.h"
#include "localserver/room/seat_states.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

using localserver::sRoomSignal;

// Holds each address FakePing was asked for, in order; SetUp clears it, so a test sees only its
// own probes.
std::vector<std::string> asked;

int32_t FakePing(const char* address) {
  asked.emplace_back(address);
  static const std::map<std::string, int32_t> answers = {
      {"10.0.0.1", 120}, {"10.0.0.2", 400}, {"10.0.0.3", 666}, {"10.0.0.4", -9}};
  const auto found = answers.find(address);
  return found == answers.end() ? 1 : found->second;
}

// Returns the address in network byte order as inet_pton writes it; a string inet_pton rejects
// leaves the zeroed address.
uint32_t Address(const char* dotted) {
  in_addr address{};
  inet_pton(AF_INET, dotted, &address);
  return address.s_addr;
}

class SeatPingTest : public cNetTest {
 protected:
  // Installs FakePing so the receive path measures without a network; TearDown puts nullptr back
  // before the base teardown so no later test reaches it.
  void SetUp() override {
    cNetTest::SetUp();
    asked.clear();
    gPingAddress = FakePing;
  }
  void TearDown() override {
    gPingAddress = nullptr;
    cNetTest::TearDown();
  }
  static sRoomSignal Signal(uint8_t flag) {
    sRoomSignal signal{};
    signal.Flag = flag;
    const char* addresses[] = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "10.0.0.6"};
    for (int seat = 0; seat < 6; ++seat) signal.Values[seat] = Address(addresses[seat]);
    return signal;
  }
};

// With five seats and kinds {0, 1, 2, 2, 3, 0}, the expectations show seats 0 to 3 asked, while
// seat 4 is not asked and keeps ping -1, unshown.
TEST_F(SeatPingTest, FlagOneMeasuresTheSeatsOfTheInternetRoom) {
  gTransportMode = 2;
  gInternetRoom.Open("Island", false);
  gSendRecords.JoinGame.SeatCount = 5;
  const int8_t kinds[] = {0, 1, 2, 2, 3, 0};
  for (int seat = 0; seat < 6; ++seat) gInternetRoom.Seats[seat].Kind = kinds[seat];
  const sRoomSignal signal = Signal(1);
  ReceiveRecord(kTransportLobby, sizeof signal, &signal);

  EXPECT_EQ(asked, (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}));
  const struct {
    int32_t ping;
    bool shown;
    int32_t frame;
  } want[] = {{120, true, 84}, {400, true, 83}, {666, true, 82}, {-9, true, 81}, {-1, false, 81}};
  for (int seat = 0; seat < 5; ++seat) {
    EXPECT_EQ(gInternetRoom.Seats[seat].Ping, want[seat].ping) << seat;
    EXPECT_EQ(gInternetRoom.Seats[seat].PingShown, want[seat].shown) << seat;
    EXPECT_EQ(gInternetRoom.Seats[seat].PingFrame, want[seat].frame) << seat;
  }
  // A seat at or past the room's seat count is not measured.
  EXPECT_EQ(gInternetRoom.Seats[5].Ping, -1);
  EXPECT_FALSE(gInternetRoom.Seats[5].PingShown);
}

// Flag 1 on the local and LAN transports, and flags 0 and 7 on the lobby, must ask the fake
// nothing.
TEST_F(SeatPingTest, OtherTransportsAndFlagsMeasureNothing) {
  gSendRecords.JoinGame.SeatCount = 12;
  for (cWaitingRoom* room : {&gLocalRoom, &gLanRoom, &gInternetRoom}) {
    room->Open("Island", false);
    room->Seats[0].Kind = localserver::kSeatTeamMember;
  }
  const sRoomSignal ping = Signal(1);
  gTransportMode = 0;
  ReceiveRecord(kTransportLocal, sizeof ping, &ping);
  gTransportMode = 1;
  ReceiveRecord(kTransportLan, sizeof ping, &ping);
  gTransportMode = 2;
  const sRoomSignal addresses = Signal(0);
  ReceiveRecord(kTransportLobby, sizeof addresses, &addresses);
  const sRoomSignal unknown = Signal(7);
  ReceiveRecord(kTransportLobby, sizeof unknown, &unknown);
  EXPECT_TRUE(asked.empty());
  // Flag 0 stores each seat's address as its link value instead of measuring, so seat 1 holds
  // 10.0.0.2.
  EXPECT_EQ(gInternetRoom.Seats[1].LinkValue, Address("10.0.0.2"));
  // A seat count past twelve measures the twelve seats only.
  gSendRecords.JoinGame.SeatCount = 200;
  // With every seat a team leader and a seat count of 200, exactly twelve addresses are asked.
  for (auto& seat : gInternetRoom.Seats) seat.Kind = localserver::kSeatTeamLeader;
  ReceiveRecord(kTransportLobby, sizeof ping, &ping);
  EXPECT_EQ(asked.size(), 12u);
}

// Expects type 8 and code 0, the identifier at byte 4, the stamp at byte 8, zeros at bytes 6 and
// 7, and 'E' filler from byte 12.
TEST(EchoProbe, RequestBytesAndChecksum) {
  const auto request = EchoRequest(0xBEEF, 0x01020304);
  EXPECT_EQ(request[0], 8);
  EXPECT_EQ(request[1], 0);
  uint16_t identifier;
  uint32_t stamp;
  std::memcpy(&identifier, &request[4], 2);
  std::memcpy(&stamp, &request[8], 4);
  EXPECT_EQ(identifier, 0xBEEF);
  EXPECT_EQ(stamp, 0x01020304u);
  EXPECT_EQ(request[6], 0);
  EXPECT_EQ(request[7], 0);
  for (size_t i = 12; i < request.size(); ++i) EXPECT_EQ(request[i], 'E');
  // RFC 1071: the one's complement sum of every 16-bit word, checksum included, is 0xFFFF.
  uint32_t sum = 0;
  // Adds the bytes as little-endian 16-bit words and folds the carries back in, so 0x1FFFE becomes
  // 0xFFFF.
  for (size_t i = 0; i < request.size(); i += 2) sum += request[i] | (request[i + 1] << 8);
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  EXPECT_EQ(sum, 0xFFFFu);
}

// Null, malformed, unspecified, broadcast and multicast addresses all give kProbeSendFailed.
TEST(EchoProbe, AddressesNoSeatHasAreNotProbed) {
  for (const char* address :
       {"0.0.0.0", "255.255.255.255", "224.0.0.1", "239.1.2.3", "not an address", "1.2.3"})
    EXPECT_EQ(PingAddress(address), kProbeSendFailed) << address;
  EXPECT_EQ(PingAddress(nullptr), kProbeSendFailed);
}

TEST(EchoProbe, TheFirstPacketReceivedAnswers) {
  const auto request = EchoRequest(0x1234, 1000);
  // A packet of the raw socket: a 20-byte IP header, then the ICMP message of type, identifier and stamp.
  const auto packet = [](uint8_t type, uint16_t identifier, uint32_t stamp, size_t icmpBytes) {
    std::vector<uint8_t> bytes(20 + icmpBytes, 'E');
    bytes[0] = 0x45;
    std::memset(bytes.data() + 20, 0, std::min<size_t>(icmpBytes, 8));
    if (icmpBytes > 0) bytes[20] = type;
    if (icmpBytes >= 6) std::memcpy(&bytes[24], &identifier, 2);
    if (icmpBytes >= 12) std::memcpy(&bytes[28], &stamp, 4);
    return bytes;
  };
  struct sCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t result;
  };
  // Builds the probe's own request behind an IP header, as it reads when looped back to the same
  // socket.
  std::vector<uint8_t> own(20, 0);
  own[0] = 0x45;
  own.insert(own.end(), request.begin(), request.end());
  const sCase cases[] = {
      {"a reply", packet(0, 0x1234, 1000, 44), 250},
      {"a reply of another process", packet(0, 0x4321, 1000, 44), kProbeOtherIdentifier},
      {"another process's request", packet(8, 0x4321, 1000, 44), kProbeNotAReply},
      {"an unreachable message", packet(3, 0, 0, 36), kProbeNotAReply},
      {"the own request looped back", own, kProbeOwnRequest},
      {"the ICMP header only", packet(0, 0x1234, 1000, 8), kProbeShortReply},
      {"shorter than the IP header", std::vector<uint8_t>{0x45, 0, 0}, kProbeShortReply},
      {"nothing", {}, kProbeShortReply},
  };
  // Reads with now 1250 and a sent stamp of 1000, so a matching reply gives 250.
  for (const sCase& c : cases)
    EXPECT_EQ(ReadEchoReply(c.bytes.data(), c.bytes.size(), &request, 1250), c.result) << c.name;
  // The echo socket's replies come bare and are this socket's own, whatever their identifier.
  const std::vector<uint8_t> reply = packet(0, 0x9999, 1000, 44);
  // Passes the buffer at the ICMP header with no request, so the identifier 0x9999 is not checked
  // and the result is 1100 - 1000 = 100.
  EXPECT_EQ(ReadEchoReply(reply.data() + 20, reply.size() - 20, nullptr, 1100), 100);
}

TEST(EchoProbe, LoopbackAnswers) {
  // Skips when the system refuses an ICMP socket, then retries up to four more times while stray
  // echoes answer first.
  int32_t result = PingAddress("127.0.0.1");
  if (result == kProbeNoSocket) GTEST_SKIP() << "this system gives no ICMP socket";
  // Other programs' echoes on this computer answer first now and then: a few tries.
  for (int tries = 1; tries < 5 && (result == kProbeNotAReply || result == kProbeOtherIdentifier); ++tries)
    result = PingAddress("127.0.0.1");
  EXPECT_GE(result, 0);
  EXPECT_LT(result, kProbeTimeoutMs);
}

}  // namespace
}  // namespace client::test
