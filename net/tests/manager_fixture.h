// A game manager subclass for tests: it logs its hooks and speaks a small protocol of its own.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "net/game_manager.h"

namespace net_test {

// Records of the test protocol, told by their first byte.
constexpr uint8_t kJoin = 'J';       // join the manager's game
constexpr uint8_t kEcho = 'E';       // sent back to the sender as it is
constexpr uint8_t kFloodMe = 'F';    // the sender gets large records until its connection is cut
constexpr uint8_t kHeartBeat = 'H';  // sent to the game's players on each heartbeat: 'H' then a 32-bit count

class cTestManager : public cYarvoGameManager {
 public:
  // With a game: OnServerCreate makes it, with a heartbeat of this interval.
  explicit cTestManager(ITraxel* network, uint32_t heartbeat = 100)
      : cYarvoGameManager(network), heartbeat_(heartbeat) {}

  std::vector<std::string> Log() const;
  size_t Count(const std::string& prefix) const;
  void ClearLog();
  uint32_t Game() const { return game_; }
  // Makes the game, as OnServerCreate does; for tests that drive turns themselves.
  uint32_t MakeGame();

  int server_create_result = 1;

 protected:
  int OnServerCreate() override;
  void OnCleanUp() override { Note("cleanup"); }
  int OnCreateGame(_Game* game) override;
  int OnRemoveGame(uint32_t game) override;
  void OnPlayerJoinGame(uint32_t game, uint32_t player) override;
  void EmptyHook(uint32_t, uint32_t) override { Note("empty"); }
  void OnPlayerExitGame(uint32_t game, uint32_t player) override;
  void OnPlayerLogin(uint32_t player) override { Note("login " + std::to_string(player)); }
  void OnPlayerLogout(uint32_t player) override { Note("logout " + std::to_string(player)); }
  void OnGamePacket(uint32_t player, const void* record, uint16_t length) override;
  void OnGameHeartBeat(uint32_t game) override;

 private:
  void Note(const std::string& line);

  uint32_t heartbeat_;
  uint32_t game_ = 0;
  uint32_t beats_ = 0;
  mutable std::mutex mutex_;  // the log is read by the test thread while Run writes it
  std::vector<std::string> log_;
};

}  // namespace net_test
