// A game manager subclass for tests.
#include "manager_fixture.h"

#include <cstring>

namespace net_test {

// A copy is returned while the lock is held, so the caller can walk it without holding the mutex.
std::vector<std::string> cTestManager::Log() const {
  const std::lock_guard lock(mutex_);
  return log_;
}

size_t cTestManager::Count(const std::string& prefix) const {
  const std::lock_guard lock(mutex_);
  size_t count = 0;
  // `rfind(prefix, 0) == 0` is a starts-with test. For example, "join 5 7" counts for the prefix
  // "join".
  for (const std::string& line : log_) count += line.rfind(prefix, 0) == 0;
  return count;
}

void cTestManager::ClearLog() {
  const std::lock_guard lock(mutex_);
  log_.clear();
}

void cTestManager::Note(const std::string& line) {
  const std::lock_guard lock(mutex_);
  log_.push_back(line);
}

// The `_Game` is zeroed before its name is set. A heartbeat of 0 leaves the game with no heartbeat
// set.
uint32_t cTestManager::MakeGame() {
  _Game game{};
  std::strcpy(game.Name, "test game");
  game_ = CreateGame(&game);
  if (heartbeat_ != 0) SetGameHeartBeat(game_, heartbeat_);
  return game_;
}

int cTestManager::OnServerCreate() {
  Note("create server");
  // A game is made only when the result to return is 1.
  if (server_create_result == 1) MakeGame();
  return server_create_result;
}

int cTestManager::OnCreateGame(_Game* game) {
  Note("create game " + std::to_string(game->Id) + " " + game->Name);
  return 0;
}

int cTestManager::OnRemoveGame(uint32_t game) {
  Note("remove game " + std::to_string(game));
  return 0;
}

void cTestManager::OnPlayerJoinGame(uint32_t game, uint32_t player) {
  Note("join " + std::to_string(game) + " " + std::to_string(player));
}

void cTestManager::OnPlayerExitGame(uint32_t game, uint32_t player) {
  Note("exit " + std::to_string(game) + " " + std::to_string(player));
}

void cTestManager::OnGamePacket(uint32_t player, const void* record, uint16_t length) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  Note("packet " + std::to_string(player) + " " + std::to_string(length));
  switch (bytes[0]) {
    case kJoin:
      // A join is honoured only when the record is exactly its one code byte.
      if (length == 1) AddPlayer(game_, player);
      break;
    case kEcho:
      SendOneGameClient(player, 0, record, length);
      break;
    case kFloodMe: {
      const std::vector<uint8_t> big(4000, kFloodMe);
      // At most 10000 records of 4000 bytes are sent, and the loop stops at the first send that
      // reports failure.
      for (int i = 0; i < 10000 && SendOneGameClient(player, 0, big.data(), 4000); ++i) {
      }
      break;
    }
    default:
      break;
  }
}

void cTestManager::OnGameHeartBeat(uint32_t game) {
  Note("beat " + std::to_string(game));
  // The record is 'H' followed by the counter's bytes in host order. `beats_` grows before the
  // copy, so the first heartbeat carries 1.
  uint8_t record[5] = {kHeartBeat};
  ++beats_;
  std::memcpy(record + 1, &beats_, sizeof beats_);
  SendAllGameClient(game, 0, record, sizeof record);
}

}  // namespace net_test
