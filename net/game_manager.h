// The game manager: a player per connection of a network object, games of players, a heartbeat per game,
// and the hooks of the server's subclass, called one at a time on the thread of Run.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <vector>

#include "net/game_manager_records.h"
#include "net/traxel.h"

class cYarvoGameManager : public INetEventListener, public INetAcceptListener {
 public:
  using PlayerCallback = int (*)(_PlayerRecord* player, void* context);

  // The subclass hands itself to network->Listen; the network object outlives the manager's Run.
  explicit cYarvoGameManager(ITraxel* network);
  ~cYarvoGameManager() override = default;

  // Serves until Stop: OnServerCreate, turns, OnCleanUp. Returns 0.
  int Run();
  // Ends Run soon; any thread.
  void Stop();
  // One turn of Run: the network's events (waiting at most this long), due heartbeats, idle players.
  void Turn(const timeval* wait);
  // A connection that is in no game this long (milliseconds of the platform clock) is cut.
  void SetJoinTimeout(uint32_t milliseconds) { join_timeout_ = milliseconds; }

  // Gives the game a fresh non-zero id (also written into the record) and keeps a copy, with its name cut to
  // a terminated one, which OnCreateGame gets. 0 for null.
  uint32_t CreateGame(_Game* game);
  // Takes the game's players out of it without OnPlayerExitGame, then calls OnRemoveGame.
  bool RemoveGame(uint32_t game);
  bool SetGameHeartBeat(uint32_t game, uint32_t interval);
  bool RemoveGameHeartBeat(uint32_t game);
  // A player is in one game at a time; OnPlayerJoinGame follows.
  bool AddPlayer(uint32_t game, uint32_t player);
  // OnPlayerExitGame runs before this returns.
  bool RemovePlayer(uint32_t game, uint32_t player);
  bool SendOneGameClient(uint32_t player, uint16_t flags, const void* record, uint16_t length);
  // Returns the number of players the record was queued to.
  int SendAllGameClient(uint32_t game, uint16_t flags, const void* record, uint16_t length);
  // Null for an unknown player.
  _PlayerRecord* GetPlayerByInstance(uint32_t player);
  bool IsValidPlayer(uint32_t player) const { return players_.count(player) != 0; }
  // Calls back for each player that was in the game at the call and still is when its turn comes, so a
  // callback may remove players. Returns the number of calls.
  int EnumGamePlayers(uint32_t game, PlayerCallback callback, void* context);

 protected:
  // Run goes on only when this returns 1.
  virtual int OnServerCreate() = 0;
  virtual void OnCleanUp() = 0;
  virtual int OnCreateGame(_Game* game) = 0;
  virtual int OnRemoveGame(uint32_t game) = 0;
  virtual void OnPlayerJoinGame(uint32_t game, uint32_t player) = 0;
  // Not called by this manager.
  virtual void EmptyHook(uint32_t first, uint32_t second) = 0;
  virtual void OnPlayerExitGame(uint32_t game, uint32_t player) = 0;
  virtual void OnPlayerLogin(uint32_t player) = 0;
  virtual void OnPlayerLogout(uint32_t player) = 0;
  // One whole record; length is its kind.
  virtual void OnGamePacket(uint32_t player, const void* record, uint16_t length) = 0;
  virtual void OnGameHeartBeat(uint32_t game) = 0;

 private:
  struct Game {
    _Game record;
    std::vector<uint32_t> players;
    uint32_t heartbeat_interval = 0;  // 0: no heartbeat
    uint32_t next_beat = 0;
  };
  struct Player {
    _PlayerRecord record;
    uint32_t idle_since;  // when the player last came to be in no game
  };

  // The connections' events, turned into players and hooks.
  bool OnPacket(uint32_t connection, uint32_t buffer) final;
  void OnConnectFailed(int32_t) final {}
  void OnConnected(uint32_t) final {}
  void OnPeerShutdown(uint32_t) final {}
  void OnDisconnected(uint32_t connection) final;
  INetEventListener* OnNewConnection(uint32_t connection) final;

  Game* FindGame(uint32_t game);
  Player* FindPlayer(uint32_t player);
  uint32_t NewGameId();
  void BeatDueGames();
  void CutIdlePlayers();
  timeval NextWait() const;

  ITraxel* network_;
  std::atomic<bool> stop_{false};
  uint32_t join_timeout_ = 60000;
  uint32_t last_game_ = 0;
  std::map<uint32_t, Game> games_;
  std::map<uint32_t, Player> players_;  // by player number, which is the connection's handle
};
