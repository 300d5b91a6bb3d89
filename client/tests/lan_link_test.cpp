// The LAN game link against a network object listening on loopback: one link at a time, records routed by
// kind to the room handlers, a refused connection, and the end screen when the server goes; the start
// handshake's repeated announcements.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "client/core/shell_state.h"
#include "client/core/wait_settings.h"
#include "client/net/lan_client_listener.h"
#include "client/net/receive_entries.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/results/game_end_screen.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_records.h"
#include "net/traxel.h"
#include "platform/clock.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

using namespace localserver;

// The server's side: accepts connections and keeps them, and the records that came.
class cAccepting final : public INetAcceptListener, public INetEventListener {
 public:
  INetEventListener* OnNewConnection(uint32_t connection) override {
    connections.push_back(connection);
    return this;
  }
  bool OnPacket(uint32_t, uint32_t buffer) override {
    int kind = 0;
    void* record = nullptr;
    if (TraxelGetBuffer(buffer, &kind, &record) && kind > 0) {
      const auto* bytes = static_cast<const uint8_t*>(record);
      records.emplace_back(bytes, bytes + kind);
    }
    return true;
  }
  void OnConnectFailed(int32_t) override {}
  void OnConnected(uint32_t) override {}
  void OnPeerShutdown(uint32_t) override {}
  void OnDisconnected(uint32_t) override {}
  std::vector<uint32_t> connections;
  std::vector<std::vector<uint8_t>> records;
};

class LanLinkTest : public cClientTest {
 protected:
  void SetUp() override {
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer);
    server_ = CreateTraxel();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(server_->Listen(&address, &accepting_), 0);
    port_ = server_->LocalPort();
  }
  void TearDown() override {
    ResetLanLink();
    ResetGameEndScreen();
    DestroyTraxel(server_);
    list_.reset();
  }
  // Both sides turn until the condition holds (at most two seconds).
  template <class Condition>
  bool Pump(Condition condition) {
    for (int i = 0; i < 400 && !condition(); ++i) {
      server_->ProcessEvents(nullptr);
      if (g_pYarvo) g_pYarvo->ProcessEvents(nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
  }

  std::unique_ptr<engine::cTASKLIST> list_;
  ITraxel* server_ = nullptr;
  cAccepting accepting_;
  uint16_t port_ = 0;
};

TEST_F(LanLinkTest, OneLinkAtATimeAndItsRecordsReachTheRoomHandlers) {
  ASSERT_EQ(CreateZandorLanClient("127.0.0.1", port_), 1);
  cLanClientListener* listener = LanListener();
  ASSERT_NE(listener, nullptr);
  ITraxel* link = g_pYarvo;
  sockaddr_in other{};
  other.sin_family = AF_INET;
  EXPECT_EQ(CreateZandorLanClient(other), 0);  // a link exists: nothing changes
  EXPECT_EQ(g_pYarvo, link);
  EXPECT_EQ(LanListener(), listener);
  ASSERT_TRUE(Pump([&] { return !accepting_.connections.empty(); }));
  EXPECT_EQ(listener->ConnectionGood, 1);

  // A join answer and a chat line of the LAN room arrive through the link.
  gTransportMode = kTransportLan;
  gLanRoom.Open("lanmap", false);
  sJoinGame join{};
  join.Type = 2;  // full
  sRoomChat chat{};
  chat.Seat = 1;
  std::snprintf(chat.Text, sizeof chat.Text, "hello");
  server_->Send(accepting_.connections[0], sizeof join, &join, 0);
  server_->Send(accepting_.connections[0], sizeof chat, &chat, 0);
  ASSERT_TRUE(Pump([&] { return !gLanRoom.ChatLines.empty(); }));
  EXPECT_EQ(gLanRoom.JoinState, 2);
  EXPECT_NE(gLanRoom.ChatLines.back().find("hello"), std::string::npos);

  // The server goes: the end screen in its disconnected mode.
  server_->Disconnect(accepting_.connections[0]);
  ASSERT_TRUE(Pump([&] { return cGameEndScreen::Current() != nullptr; }));
  EXPECT_EQ(cGameEndScreen::Current()->Mode, kEndScreenDisconnected);
  DestroyZandorLanClient();
  EXPECT_EQ(g_pYarvo, nullptr);
  EXPECT_EQ(LanListener(), nullptr);
}

// The link's task each frame: a server silent for a third of the wait gets the clock record, whose answer
// keeps it; left unanswered for the rest of the wait, the server is taken for gone as a broken connection is,
// once, and the link delivers nothing more.
TEST_F(LanLinkTest, ASilentServerIsProbedAndTakenForGoneOnceItLeavesTheProbeUnanswered) {
  platform::VirtualClock clock(100000);
  ASSERT_EQ(CreateZandorLanClient("127.0.0.1", port_), 1);
  cLanClientListener* listener = LanListener();
  ASSERT_TRUE(Pump([&] { return !accepting_.connections.empty(); }));
  const auto frame = [&] { listener->Task->Run(listener->Task); };
  const uint32_t wait = ServerWaitMs();
  const auto probes = [&] {
    size_t count = 0;
    for (const std::vector<uint8_t>& record : accepting_.records) {
      sClockSync probe{};
      if (record.size() != sizeof probe) continue;
      std::memcpy(&probe, record.data(), sizeof probe);
      if (probe.SyncCode >= sClockSync::kServerClockCode) ++count;
    }
    return count;
  };
  clock.Advance(wait / 3 - 1);
  frame();
  clock.Advance(1);
  frame();
  frame();
  ASSERT_TRUE(Pump([&] { return probes() == 1; }));
  // The server answers, and a chat line after it shows the answer heard: nothing is due until a third of the
  // wait has passed again.
  gTransportMode = kTransportLan;
  gLanRoom.Open("lanmap", false);
  const uint32_t connection = accepting_.connections[0];
  sClockSync answer{};
  std::memcpy(&answer, accepting_.records.back().data(), sizeof answer);
  server_->Send(connection, sizeof answer, &answer, 0);
  sRoomChat chat{};
  chat.Seat = 1;
  std::snprintf(chat.Text, sizeof chat.Text, "still here");
  server_->Send(connection, sizeof chat, &chat, 0);
  ASSERT_TRUE(Pump([&] {
    frame();
    return !gLanRoom.ChatLines.empty();
  }));
  clock.Advance(wait / 3 - 1);
  frame();
  clock.Advance(1);
  frame();
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  ASSERT_TRUE(Pump([&] { return probes() == 2; }));
  // Unanswered: gone once the wait has passed since the last record.
  clock.Advance(wait - wait / 3 - 1);
  frame();
  EXPECT_EQ(cGameEndScreen::Current(), nullptr);
  clock.Advance(1);
  frame();
  ASSERT_NE(cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(cGameEndScreen::Current()->Mode, kEndScreenDisconnected);
  EXPECT_EQ(listener->Processing, 0);
  clock.Advance(wait);
  frame();
  EXPECT_EQ(probes(), 2u);
}

TEST_F(LanLinkTest, ARefusedConnectionClearsTheFlagAndLeavesTheLinkForItsOwner) {
  const uint16_t closed = port_;
  DestroyTraxel(server_);
  server_ = CreateTraxel();
  ASSERT_EQ(CreateZandorLanClient("127.0.0.1", closed), 1);
  ASSERT_TRUE(Pump([] { return LanListener() && LanListener()->ConnectionGood == 0; }));
  EXPECT_NE(g_pYarvo, nullptr);
  DestroyZandorLanClient();
  EXPECT_EQ(g_pYarvo, nullptr);
}

class LanHandshakeTest : public cNetTest {};

TEST_F(LanHandshakeTest, RepeatedAnnouncementsOfTheStartChangeNothingMore) {
  gTransportMode = kTransportLan;
  gGameWorld->LocalSeat = 0;
  for (uint8_t mark : {uint8_t{102}, uint8_t{102}, uint8_t{249}, uint8_t{249}, uint8_t{102}}) {
    sReadyMark record{mark};
    ReceiveRecord(kTransportLan, sizeof record, &record);
  }
  EXPECT_EQ(gGameWorld->ReadyFlags[2], 1);
  for (int seat : {0, 1, 3}) EXPECT_EQ(gGameWorld->ReadyFlags[seat], 0) << seat;
  EXPECT_EQ(gGameWorld->StartSignal, 1);
  EXPECT_TRUE(sent_.empty());  // nothing asked of this seat: nothing answered
}

}  // namespace
}  // namespace client::test
