// Hostile peers on loopback beside two good clients in a game: the hostile ones are cut or refused, the
// good ones keep their round trips and heartbeats, and the network object holds no more than its caps.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <thread>

#include "manager_fixture.h"
#include "net/game_manager.h"
#include "net/thread_start.h"
#include "net_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using net_test::cRawPeer;
using net_test::cTestManager;

// Bounds generous enough for a sanitizer build on two loaded cores. A server that let a hostile peer stall it
// would keep the good clients waiting for as long as that peer lasts: past these bounds, or past the 5 s after
// which a good client's read gives up.
constexpr auto kRoundTripBound = std::chrono::milliseconds(4000);
constexpr auto kHeartBeatGapBound = std::chrono::milliseconds(4000);
constexpr int kCutBoundMs = 30000;
constexpr uint32_t kJoinTimeout = 4000;

void RunManager(void* manager) {
  static_cast<cYarvoGameManager*>(manager)->Run();
}

// A good client in the game: echo round trips, watching the heartbeats that come between.
class cGoodClient {
 public:
  explicit cGoodClient(uint16_t port) : peer_(port) {}

  bool Join() { return peer_.WriteRecord({net_test::kJoin}); }

  // One round trip; false when the echo did not come back whole within the bound.
  bool RoundTrip() {
    const std::vector<uint8_t> sent{net_test::kEcho, static_cast<uint8_t>(++count_), 7, 7};
    const auto start = Clock::now();
    if (!peer_.WriteRecord(sent)) return false;
    std::vector<uint8_t> record;
    while (peer_.ReadRecord(record, 5000)) {
      if (record[0] == net_test::kHeartBeat) {
        const auto now = Clock::now();
        if (beats_ > 0) longest_gap_ = std::max(longest_gap_, now - last_beat_);
        last_beat_ = now;
        ++beats_;
        continue;
      }
      longest_round_trip_ = std::max(longest_round_trip_, Clock::now() - start);
      return record == sent;
    }
    return false;
  }

  int beats_ = 0;
  Clock::duration longest_gap_{};
  Clock::duration longest_round_trip_{};

 private:
  cRawPeer peer_;
  int count_ = 0;
  Clock::time_point last_beat_;
};

// Runs a hostile peer's script on its own thread; true when the peer was cut or refused in time.
class cHostile {
 public:
  template <typename Script>
  explicit cHostile(const char* what, Script script)
      : what_(what), thread_([this, script] { cut_ = script(); }) {}
  ~cHostile() { Finish(); }
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }
  bool Cut() const { return cut_; }
  const char* What() const { return what_; }

 private:
  const char* what_;
  std::atomic<bool> cut_{false};
  std::thread thread_;
};

TEST(HostilePeers, AreCutOrRefusedWhileGoodClientsKeepTheirPaceAndTheCapsHold) {
  TraxelLimits limits;
  limits.MaxRecordLength = 4096;
  limits.MaxQueuedBytes = 256u << 10;
  limits.MaxConnections = 48;
  limits.ReadBudget = 16u << 10;
  ITraxel* network = CreateTraxel(limits);
  cTestManager manager(network, 100);
  manager.SetJoinTimeout(kJoinTimeout);
  const sockaddr_in address = net_test::LoopbackAddress(0);
  ASSERT_EQ(network->Listen(&address, &manager), 0);
  const uint16_t port = network->LocalPort();
  const unsigned long server = export_beginthread(&RunManager, 0, &manager);
  ASSERT_NE(server, 0u);

  cGoodClient good[2] = {cGoodClient(port), cGoodClient(port)};
  for (cGoodClient& client : good) ASSERT_TRUE(client.Join());
  for (cGoodClient& client : good) ASSERT_TRUE(client.RoundTrip());
  const auto exercise = [&](std::vector<std::unique_ptr<cHostile>>& hostiles) {
    std::atomic<bool> done{false};
    std::thread waiter([&] {
      for (auto& hostile : hostiles) hostile->Finish();
      done = true;
    });
    int trips = 0;
    while (!done || trips < 20) {
      for (cGoodClient& client : good) EXPECT_TRUE(client.RoundTrip());
      ++trips;
    }
    waiter.join();
    for (const auto& hostile : hostiles) EXPECT_TRUE(hostile->Cut()) << hostile->What();
  };

  // The peers that speak alone.
  std::vector<std::unique_ptr<cHostile>> hostiles;
  hostiles.push_back(std::make_unique<cHostile>("random bytes", [port] {
    cRawPeer peer(port);
    std::mt19937 random(23);
    std::vector<uint8_t> bytes(64u << 10);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    peer.Write(bytes);  // may fail half-way: the server has cut it
    return peer.WaitClosed(kCutBoundMs);
  }));
  hostiles.push_back(std::make_unique<cHostile>("zero length", [port] {
    cRawPeer peer(port);
    return peer.Write({0, 0, 1}) && peer.WaitClosed(kCutBoundMs);
  }));
  hostiles.push_back(std::make_unique<cHostile>("over-cap length", [port] {
    cRawPeer peer(port);
    return peer.Write({0x01, 0x10, 1, 2}) && peer.WaitClosed(kCutBoundMs);
  }));
  hostiles.push_back(std::make_unique<cHostile>("record cut by close", [port] {
    cRawPeer peer(port);
    std::vector<uint8_t> cut = net_test::Frame(std::vector<uint8_t>(99, net_test::kEcho));
    cut.resize(40);
    return peer.Write(cut);
  }));
  hostiles.push_back(std::make_unique<cHostile>("burst of 10,000 records", [port] {
    cRawPeer peer(port);
    std::vector<uint8_t> burst;
    for (int i = 0; i < 10000; ++i) {
      const auto framed = net_test::Frame(std::vector<uint8_t>(21, 'Z'));
      burst.insert(burst.end(), framed.begin(), framed.end());
    }
    return peer.Write(burst) && peer.WaitClosed(kCutBoundMs);
  }));
  hostiles.push_back(std::make_unique<cHostile>("silent", [port] {
    cRawPeer peer(port);
    return peer.WaitClosed(kCutBoundMs);
  }));
  hostiles.push_back(std::make_unique<cHostile>("never reads while sent to", [port, &manager] {
    cRawPeer peer(port);
    peer.ShrinkReceiveBuffer();
    if (!peer.WriteRecord({net_test::kJoin}) || !peer.WriteRecord({net_test::kFloodMe, 0})) return false;
    // It is the only player in the game that leaves it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kCutBoundMs);
    while (manager.Count("exit") == 0 && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return manager.Count("exit") == 1 && peer.WaitClosed(kCutBoundMs);
  }));
  exercise(hostiles);
  hostiles.clear();

  // 200 connections at once: beyond the cap refused at once, the rest cut for joining no game.
  hostiles.push_back(std::make_unique<cHostile>("200 connections at once", [port] {
    const sockaddr_in target = net_test::LoopbackAddress(port);
    std::vector<pollfd> crowd;
    for (int i = 0; i < 200; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target);
      crowd.push_back({fd, POLLIN, 0});
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(kCutBoundMs);
    size_t closed = 0;
    while (closed < crowd.size() && Clock::now() < deadline) {
      if (::poll(crowd.data(), crowd.size(), 100) <= 0) continue;
      for (pollfd& entry : crowd) {
        if (entry.fd < 0 || !entry.revents) continue;
        char byte;
        if (::recv(entry.fd, &byte, 1, 0) <= 0) {
          ::close(entry.fd);
          entry.fd = -1;
          ++closed;
        }
      }
    }
    for (const pollfd& entry : crowd)
      if (entry.fd >= 0) ::close(entry.fd);
    return closed == crowd.size();
  }));
  exercise(hostiles);
  hostiles.clear();

  for (cGoodClient& client : good) {
    ASSERT_TRUE(client.RoundTrip()) << "the good clients are still served";
    EXPECT_LT(client.longest_round_trip_, kRoundTripBound);
    EXPECT_LT(client.longest_gap_, kHeartBeatGapBound);
    EXPECT_GT(client.beats_, 5);
  }
  manager.Stop();
  ASSERT_TRUE(JoinThread(server));

  EXPECT_EQ(manager.Count("exit"), 1u) << "only the peer that did not read left the game";
  size_t burst_records = 0;
  size_t cut_records = 0;
  for (const std::string& line : manager.Log()) {
    const bool packet = line.rfind("packet ", 0) == 0;
    burst_records += packet && line.compare(line.size() - 3, 3, " 21") == 0;
    cut_records += packet && line.compare(line.size() - 3, 3, " 99") == 0;
  }
  EXPECT_EQ(burst_records, 10000u) << "the burst was served whole, not dropped";
  EXPECT_EQ(cut_records, 0u) << "the record cut by the close was not delivered";
  const TraxelUsage usage = network->Usage();
  EXPECT_LE(usage.PeakConnections, limits.MaxConnections);
  EXPECT_GT(usage.RefusedConnections, 0u);
  EXPECT_LE(usage.PeakQueuedBytes, limits.MaxQueuedBytes);
  EXPECT_LE(usage.PeakHeldBytes, limits.MaxRecordLength + 2);
  EXPECT_EQ(usage.Connections, 2u) << "only the good clients are left";
  DestroyTraxel(network);
}

}  // namespace
