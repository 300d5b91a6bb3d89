// Fuzzes the lobby server's handling of a seated player's game records: a lobby on loopback whose games run
// in the stepped game server; its player has made a game and taken his seat before the input comes. The input
// is a run of game records (a 16-bit length, the record), each sent as the game sends its own; nothing may
// crash. A player cut for his records is seated again, on an account of his own, for the next input.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "localserver/protocol/game_records.h"
#include "net/lobby_protocol.h"
#include "net/md5_digest.h"
#include "testing/lobby_test_client.h"
#include "tools/lobby_server/lobby_server.h"

namespace {

using namespace net::lobby;
using testing_support::AccountRequest;
using testing_support::cRawPeer;
using testing_support::VersionRequest;

constexpr char kMap[] = "bay map bytes";

std::vector<uint8_t> GameMessage(const uint8_t* record, size_t size) {
  std::vector<uint8_t> message(sizeof(sGameMessageHead) + size);
  const sGameMessageHead head{kSendGameMessage, static_cast<uint16_t>(size)};
  std::memcpy(message.data(), &head, sizeof head);
  std::memcpy(message.data() + sizeof head, record, size);
  return message;
}

// The records of the game's own kind the peer got, in order.
std::vector<std::vector<uint8_t>> GameRecords(const cRawPeer& peer, size_t kind) {
  std::vector<std::vector<uint8_t>> found;
  for (const auto& record : peer.Records) {
    if (record.size() == sizeof(sGameMessageHead) + kind && record[0] == kGameMessage)
      found.emplace_back(record.begin() + sizeof(sGameMessageHead), record.end());
  }
  return found;
}

class cSeatedLobby {
 public:
  cSeatedLobby() {
    ::setenv("ZANDOR_TEST_GAME_STEP", "none", 1);
    folder_ = std::filesystem::temp_directory_path() / ("lobby_seated_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "MapData");
    std::ofstream(folder_ / "MapData" / "bay.ymd", std::ios::binary) << kMap;
    lobby_server::sSettings settings;
    std::string error;
    if (!lobby_server::ParseSettings({"--port", "0", "--accounts", ":memory:", "--hash-cost", "min", "--maps",
                                      (folder_ / "MapData").string(), "--game-server",
                                      ZANDOR_BINARY_DIR "/stepped_game_server", "--new-accounts-per-hour",
                                      "1000000", "--games-per-account", "1000000", "--games-per-address", "1000000",
                                      "--running-games-per-address", "100"},
                                     &settings, &error) ||
        !server_.Start(settings, &error))
      std::abort();
  }
  ~cSeatedLobby() { std::filesystem::remove_all(folder_); }

  // The player, seated in a game of his own.
  cRawPeer& Seated() {
    if (player_ && player_->Read() && seated_) return *player_;
    player_.reset();
    seated_ = false;
    // The old game's leaving is taken first.
    Drive([] { return false; }, 20);
    player_ = std::make_unique<cRawPeer>(server_.Port(), "127.0.0.1");
    player_->Send(VersionRequest());
    player_->Send(AccountRequest(kNewPlayer, "Seated" + std::to_string(accounts_++), "pw"));
    sCreateGameRequest create{};
    create.Code = kCreateGame;
    std::strcpy(create.Name, "Harbour");
    create.PlayerLimit = 4;
    std::memcpy(create.Property, "bay", 3);
    const net::sDigest digest = net::Md5(reinterpret_cast<const uint8_t*>(kMap), sizeof kMap - 1);
    std::memcpy(create.Property + 32, digest.data(), digest.size());
    std::vector<uint8_t> bytes(sizeof create);
    std::memcpy(bytes.data(), &create, sizeof create);
    player_->Send(bytes);
    using localserver::sJoinGame;
    if (!Drive([&] { return !GameRecords(*player_, sizeof(sJoinGame)).empty(); }, 10000)) std::abort();
    // The key the lobby asked for comes back in the join record.
    const std::vector<uint8_t> ask = GameRecords(*player_, sizeof(sJoinGame)).front();
    player_->Send(GameMessage(ask.data(), ask.size()));
    if (!Drive([&] { return GameRecords(*player_, sizeof(sJoinGame)).back()[0] == localserver::kJoined; },
               10000))
      std::abort();
    seated_ = true;
    return *player_;
  }

  // Serves and reads until the condition holds, at most the time given.
  template <typename Done>
  bool Drive(Done done, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      server_.Serve(1);
      if (player_) player_->Read();
    }
    return true;
  }

 private:
  std::filesystem::path folder_;
  lobby_server::cLobbyServer server_;
  std::unique_ptr<cRawPeer> player_;
  bool seated_ = false;
  int accounts_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static cSeatedLobby lobby;
  cRawPeer& player = lobby.Seated();
  std::vector<std::vector<uint8_t>> messages;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = data[at] | (data[at + 1] << 8);
    at += 2;
    if (length == 0 || length > size - at || length > kGameRecordMax) break;
    messages.push_back(GameMessage(data + at, length));
    at += length;
  }
  if (!messages.empty()) player.Send(messages);
  // Its answers, if any, come within a few turns.
  lobby.Drive([] { return false; }, 5);
  return 0;
}
