// In-process stand-ins for the LAN connection and the Internet lobby client, a recorder of what reaches the
// local server library, and a test base that gives every test a fresh world, records and room state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "net/lobby_client.h"
#include "net/traxel.h"
#include "platform/clock.h"
#include "world_swap_fixture.h"

namespace client::test {

// Where a record went: 0 the local server, 1 the LAN connection, 2 the Internet lobby.
struct sSent {
  int Transport;
  int Kind;
  std::vector<uint8_t> Bytes;
};

class cFakeTraxel final : public ITraxel {
 public:
  explicit cFakeTraxel(std::vector<sSent>* log) : log_(log) {}
  int Listen(const sockaddr_in*, INetAcceptListener*) override { return 0; }
  int Connect(const sockaddr_in*, INetEventListener*) override { return 0; }
  int ProcessEvents(const timeval*) override { return 0; }
  bool Send(uint32_t connection, int kind, const void* record, int flags) override;
  void Disconnect(uint32_t) override {}
  void HoldReading(uint32_t, bool) override {}
  void Wake() override {}
  uint16_t LocalPort() const override { return 0; }
  bool PeerAddress(uint32_t, sockaddr_in*) const override { return false; }
  TraxelUsage Usage() const override { return {}; }

 private:
  std::vector<sSent>* log_;
};

class cFakeLobbyClient final : public IZandorLobbyClient {
 public:
  explicit cFakeLobbyClient(std::vector<sSent>* log) : log_(log) {}
  void SetEventSink(IZandorLobbyEvents*) override {}
  void Connect(const sockaddr_in*) override {}
  void Disconnect() override {}
  void NewPlayer(const char*, const char*) override {}
  void Login(const char*, const char*) override {}
  void Logout() override {}
  void SendGameMessage(int kind, const void* record) override;
  void CreateGame(const char* gameName, int a, int b, int playerCount, int size, const void* record) override;
  void JoinGame(int32_t gameId, int flags) override;
  void LeaveGame() override { ++Leaves; }
  void SendChat(int, const void*) override {}
  void ProcessEvents(const timeval*) override {}
  void CheckVersion(uint16_t) override {}

  std::vector<uint8_t> CreatedProperty;
  int CreatedPlayers = 0;
  int32_t JoinedGame = -1;
  int Leaves = 0;

 private:
  std::vector<sSent>* log_;
};

// Fresh world, send records, rooms, queue and hooks; both fakes installed; the local server's records are
// logged and, when PassToServer is set, handed on to the real library. A virtual clock at 100000.
class cNetTest : public client::test::cClientTest {
 public:
  static std::vector<sSent> sent_;
  static bool passToServer_;

 protected:
  void SetUp() override;
  void TearDown() override;

  // The bytes of a record as a vector.
  template <typename T>
  static std::vector<uint8_t> Bytes(const T& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
  }

  std::unique_ptr<platform::VirtualClock> clock_;
  std::unique_ptr<cFakeTraxel> traxel_;
  std::unique_ptr<cFakeLobbyClient> lobby_;
  std::unique_ptr<cWorldSwap> worldSwap_;
};

// A little-endian int into a byte vector at an offset.
void PutInt(std::vector<uint8_t>* bytes, size_t offset, int32_t value);

}  // namespace client::test
