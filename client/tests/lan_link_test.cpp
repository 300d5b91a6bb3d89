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
#include "client/net/lan_client_listener.h"
#include "client/net/receive_entries.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/results/game_end_screen.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_records.h"
#include "net/traxel.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

using namespace localserver;

// The server's side: accepts connections and keeps them.
class cAccepting final : public INetAcceptListener, public INetEventListener {
 public:
  INetEventListener* OnNewConnection(uint32_t connection) override {
    connections.push_back(connection);
    return this;
  }
  bool OnPacket(uint32_t, uint32_t) override { return true; }
  void OnConnectFailed(int32_t) override {}
  void OnConnected(uint32_t) override {}
  void OnPeerShutdown(uint32_t) override {}
  void OnDisconnected(uint32_t) override {}
  std::vector<uint32_t> connections;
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
