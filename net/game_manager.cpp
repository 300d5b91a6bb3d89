// The game manager: players, games, heartbeats and hooks over a network object.
#include "net/game_manager.h"

#include <algorithm>

#include "platform/clock.h"

namespace {

// Longest wait of a turn of Run, so that idle players are cut in time.
constexpr uint32_t kLongestWait = 100;

// Compares times on the wrapping millisecond clock by the sign of their difference, so it stays
// right across the wrap: with now 5 and time 0xFFFFFFFB the difference is 10, which counts as
// reached.
bool Reached(uint32_t now, uint32_t time) {
  return static_cast<int32_t>(now - time) >= 0;
}

}  // namespace

cYarvoGameManager::cYarvoGameManager(ITraxel* network) : network_(network) {}

// Hooks and turns all run on the calling thread; when OnServerCreate gives anything but 1, there
// are no turns and no OnCleanUp.
int cYarvoGameManager::Run() {
  if (OnServerCreate() != 1) return 0;
  while (!stop_.load()) {
    const timeval wait = NextWait();
    Turn(&wait);
  }
  OnCleanUp();
  return 0;
}

void cYarvoGameManager::Stop() {
  // The flag is stored before Wake, so whatever Wake brings out of a wait finds it already set.
  stop_.store(true);
  network_->Wake();
}

// Packets come first because they may start or end games and heartbeats; the idle check runs last,
// so a player who joined a game in this turn's packets is not cut.
void cYarvoGameManager::Turn(const timeval* wait) {
  network_->ProcessEvents(wait);
  BeatDueGames();
  CutIdlePlayers();
}

// Waits kLongestWait at most, less when a heartbeat is due sooner: beats due in 30 and 70 ms give
// 30, and a game already due sets 0, which the later std::min calls keep.
timeval cYarvoGameManager::NextWait() const {
  const uint32_t now = platform::TimeMilliseconds();
  uint32_t wait = kLongestWait;
  for (const auto& [id, game] : games_) {
    if (game.heartbeat_interval == 0) continue;
    wait = Reached(now, game.next_beat) ? 0 : std::min(wait, game.next_beat - now);
  }
  return timeval{.tv_sec = 0, .tv_usec = static_cast<suseconds_t>(wait) * 1000};
}

void cYarvoGameManager::BeatDueGames() {
  const uint32_t now = platform::TimeMilliseconds();
  // Due ids are gathered first because OnGameHeartBeat may create or remove games, which would
  // disturb an iteration over games_.
  std::vector<uint32_t> due;
  for (const auto& [id, game] : games_)
    if (game.heartbeat_interval != 0 && Reached(now, game.next_beat)) due.push_back(id);
  for (const uint32_t id : due) {
    // An earlier hook of this turn may have ended the game or its heartbeat.
    Game* game = FindGame(id);
    if (!game || game->heartbeat_interval == 0) continue;
    // Advancing from the scheduled time keeps beats on their grid despite late turns: with
    // interval 100 and next_beat 1000, now 1050 gives 1100, but now 1250 finds 1100 reached and
    // sets 1350.
    game->next_beat += game->heartbeat_interval;
    // Behind by a whole interval or more: one beat now, not a burst.
    if (Reached(now, game->next_beat)) game->next_beat = now + game->heartbeat_interval;
    OnGameHeartBeat(id);
  }
}

// Only players in no game are cut, once idle_since lies join_timeout_ or more behind; the unsigned
// subtraction stays right across the clock's wrap.
void cYarvoGameManager::CutIdlePlayers() {
  const uint32_t now = platform::TimeMilliseconds();
  for (const auto& [number, player] : players_)
    if (player.record.Game == 0 && now - player.idle_since >= join_timeout_)
      network_->Disconnect(player.record.Connection);
}

cYarvoGameManager::Game* cYarvoGameManager::FindGame(uint32_t game) {
  const auto found = games_.find(game);
  return found == games_.end() ? nullptr : &found->second;
}

cYarvoGameManager::Player* cYarvoGameManager::FindPlayer(uint32_t player) {
  const auto found = players_.find(player);
  return found == players_.end() ? nullptr : &found->second;
}

// Skips 0, which marks no game, and ids still in use, so after the counter wraps a live game keeps
// its id.
uint32_t cYarvoGameManager::NewGameId() {
  do {
    ++last_game_;
  } while (last_game_ == 0 || games_.count(last_game_));
  return last_game_;
}

// A fresh Player clears anything left under a reused handle; the player number is the connection
// handle. Returning this makes the manager the listener of the connection's events.
INetEventListener* cYarvoGameManager::OnNewConnection(uint32_t connection) {
  Player& player = players_[connection];
  player = Player{};
  player.record.Player = connection;
  player.record.Connection = connection;
  player.record.LoginTime = platform::TimeMilliseconds();
  player.idle_since = player.record.LoginTime;
  OnPlayerLogin(connection);
  return this;
}

// The buffer's kind is passed as OnGamePacket's length; packets of unknown connections or
// unreadable buffers are dropped, and true is returned either way.
bool cYarvoGameManager::OnPacket(uint32_t connection, uint32_t buffer) {
  int kind = 0;
  void* record = nullptr;
  if (IsValidPlayer(connection) && TraxelGetBuffer(buffer, &kind, &record))
    OnGamePacket(connection, record, static_cast<uint16_t>(kind));
  return true;
}

void cYarvoGameManager::OnDisconnected(uint32_t connection) {
  Player* player = FindPlayer(connection);
  if (!player) return;
  // The server frees a seat only when told that the player left the game.
  if (player->record.Game != 0) RemovePlayer(player->record.Game, connection);
  // Leaving the game first lets OnPlayerExitGame and OnPlayerLogout still find the player's
  // record; erasing comes last.
  OnPlayerLogout(connection);
  players_.erase(connection);
}

// The caller's record gets the id and open flag too, but only the kept copy's name is cut; a name
// filling all 76 bytes loses its last byte.
uint32_t cYarvoGameManager::CreateGame(_Game* record) {
  if (!record) return 0;
  const uint32_t id = NewGameId();
  record->Id = id;
  record->Open = 1;
  Game& game = games_[id];
  game.record = *record;
  game.record.Name[sizeof game.record.Name - 1] = '\0';
  OnCreateGame(&game.record);
  return id;
}

// Released players restart their idle clock, so they get a full join timeout before being cut; the
// game is erased before OnRemoveGame.
bool cYarvoGameManager::RemoveGame(uint32_t id) {
  Game* game = FindGame(id);
  if (!game) return false;
  const uint32_t now = platform::TimeMilliseconds();
  for (const uint32_t number : game->players) {
    if (Player* player = FindPlayer(number)) {
      player->record.Game = 0;
      player->idle_since = now;
    }
  }
  games_.erase(id);
  OnRemoveGame(id);
  return true;
}

// Interval 0 is refused since it marks no heartbeat; the first beat falls one interval after the
// call, and a new call restarts the schedule.
bool cYarvoGameManager::SetGameHeartBeat(uint32_t id, uint32_t interval) {
  Game* game = FindGame(id);
  if (!game || interval == 0) return false;
  game->heartbeat_interval = interval;
  game->next_beat = platform::TimeMilliseconds() + interval;
  return true;
}

bool cYarvoGameManager::RemoveGameHeartBeat(uint32_t id) {
  Game* game = FindGame(id);
  if (!game) return false;
  game->heartbeat_interval = 0;
  return true;
}

// Joining the game a player is already in succeeds without a second hook; a player in another game
// must leave it first.
bool cYarvoGameManager::AddPlayer(uint32_t id, uint32_t number) {
  Game* game = FindGame(id);
  Player* player = FindPlayer(number);
  if (!game || !player) return false;
  if (player->record.Game == id) return true;
  if (player->record.Game != 0) return false;
  game->players.push_back(number);
  player->record.Game = id;
  player->record.InPlay = 1;
  OnPlayerJoinGame(id, number);
  return true;
}

// Fails for a player not in this game, so a stale call cannot clear another game's membership.
bool cYarvoGameManager::RemovePlayer(uint32_t id, uint32_t number) {
  Game* game = FindGame(id);
  Player* player = FindPlayer(number);
  if (!game || !player || player->record.Game != id) return false;
  std::erase(game->players, number);
  player->record.Game = 0;
  player->idle_since = platform::TimeMilliseconds();
  OnPlayerExitGame(id, number);
  return true;
}

bool cYarvoGameManager::SendOneGameClient(uint32_t number, uint16_t, const void* record, uint16_t length) {
  const Player* player = FindPlayer(number);
  return player && network_->Send(player->record.Connection, length, record, 0);
}

// Counts only the players whose send succeeded, so it can be below the game's player count.
int cYarvoGameManager::SendAllGameClient(uint32_t id, uint16_t, const void* record, uint16_t length) {
  const Game* game = FindGame(id);
  if (!game) return 0;
  int sent = 0;
  for (const uint32_t number : game->players)
    if (SendOneGameClient(number, 0, record, length)) ++sent;
  return sent;
}

_PlayerRecord* cYarvoGameManager::GetPlayerByInstance(uint32_t number) {
  Player* player = FindPlayer(number);
  return player ? &player->record : nullptr;
}

// The callback's return value is ignored, and players added during the walk are not visited.
int cYarvoGameManager::EnumGamePlayers(uint32_t id, PlayerCallback callback, void* context) {
  const Game* game = FindGame(id);
  if (!game || !callback) return 0;
  const std::vector<uint32_t> players = game->players;
  int calls = 0;
  for (const uint32_t number : players) {
    Player* player = FindPlayer(number);
    if (!player || player->record.Game != id) continue;
    callback(&player->record, context);
    ++calls;
  }
  return calls;
}
