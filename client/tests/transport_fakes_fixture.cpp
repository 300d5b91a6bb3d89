// The transport stand-ins and the test base of the game core's network tests.
#include "transport_fakes_fixture.h"

#include <cstring>

#include "client/app/game_hooks.h"
#include "client/core/shell_state.h"
#include "client/net/game_core_hooks.h"
#include "client/net/internet_screens.h"
#include "client/net/local_server_exports.h"
#include "client/net/map_download.h"
#include "client/net/message_queue.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/world/game_world.h"
#include "platform/clock.h"

namespace client::test {

// sent_ is static so that RecordLocal, a free function installed as gLocalServerSend, can append
// to it. All three transports log into this one vector, and the Transport field tells their
// entries apart.
std::vector<sSent> cNetTest::sent_;
bool cNetTest::passToServer_ = false;

namespace {

// The kind value is used as the byte count, so the first kind bytes of the record are copied.
std::vector<uint8_t> Copy(const void* record, int kind) {
  const auto* p = static_cast<const uint8_t*>(record);
  return std::vector<uint8_t>(p, p + kind);
}

// The record is logged before it is forwarded. It reaches the real local server library only when
// passToServer_ is set.
void RecordLocal(int16_t kind, void* record) {
  cNetTest::sent_.push_back({0, kind, Copy(record, kind)});
  if (cNetTest::passToServer_) Send_Packge_To_Local_Server(kind, record);
}

}  // namespace

// Returning true makes every send through the LAN fake look successful to its callers.
bool cFakeTraxel::Send(uint32_t, int kind, const void* record, int) {
  log_->push_back({1, kind, Copy(record, kind)});
  return true;
}

void cFakeLobbyClient::SendGameMessage(int kind, const void* record) {
  log_->push_back({2, kind, Copy(record, kind)});
}

// Only the player count and the size bytes of the property record are kept, so tests can inspect
// what a created game asked for.
void cFakeLobbyClient::CreateGame(const char*, int, int, int playerCount, int size, const void* record) {
  CreatedPlayers = playerCount;
  CreatedProperty = Copy(record, size);
}

void cFakeLobbyClient::JoinGame(int32_t gameId, int) {
  JoinedGame = gameId;
}

// The world swap comes before LoadStaticTables, so the tables load into the test's own world,
// which cWorldSwap has made gGameWorld. The fakes are installed only after every reset.
void cNetTest::SetUp() {
  clock_ = std::make_unique<platform::VirtualClock>(100000);
  sent_.clear();
  passToServer_ = false;
  ResetShellState();
  ResetSendRecords();
  ResetGameHooks();
  InstallGameHooks();
  ResetWaitingRooms();
  ClearMessageQueue();
  gInternetScreens = {};
  worldSwap_ = std::make_unique<cWorldSwap>();
  gGameWorld->LoadStaticTables();
  traxel_ = std::make_unique<cFakeTraxel>(&sent_);
  lobby_ = std::make_unique<cFakeLobbyClient>(&sent_);
  g_pYarvo = traxel_.get();
  g_pIClient = lobby_.get();
  gLocalServerSend = &RecordLocal;
}

// The globals are cleared first because the fakes are destroyed later, with the fixture's members,
// and no global should still point at them then. Resetting worldSwap_ restores the earlier
// gGameWorld.
void cNetTest::TearDown() {
  gLocalServerSend = nullptr;
  g_pYarvo = nullptr;
  g_pIClient = nullptr;
  worldSwap_.reset();
  ResetGameHooks();
  InstallGameHooks();
  ResetWaitingRooms();
  ClearMessageQueue();
  ResetMapDownload();
  gInternetScreens = {};
  ResetShellState();
  clock_.reset();
}

// The value is written least significant byte first. For example, 0x01020304 at offset 8 puts 04
// 03 02 01 into bytes 8 to 11. There is no bounds check, so the vector must already hold offset +
// 4 bytes.
void PutInt(std::vector<uint8_t>* bytes, size_t offset, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) (*bytes)[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace client::test
