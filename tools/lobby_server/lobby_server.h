// The Internet lobby server: accounts, the server list, one channel with its chat, the game list and the
// maps of a folder, over one network object on one thread.
#pragma once

#include <netinet/in.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/lobby_protocol.h"
#include "net/traxel.h"
#include "tools/lobby_server/account_store.h"
#include "tools/lobby_server/creation_quota.h"
#include "tools/lobby_server/game_process.h"
#include "tools/lobby_server/game_relay.h"
#include "tools/lobby_server/login_guard.h"
#include "tools/lobby_server/map_folder.h"
#include "tools/lobby_server/password_workers.h"
#include "tools/lobby_server/relay_budget.h"

namespace lobby_server {

// The channel every logged-in player is in while in no game.
constexpr int32_t kChannelRoom = 1;
// The games' ids: the game joins no game of an id from kGameIdLimit on.
constexpr int32_t kFirstGameId = 100;
constexpr int32_t kGameIdLimit = 200;
// The most seats a game has.
constexpr uint32_t kMaxGameSeats = 12;
// Refused records a connection may send before it is cut.
constexpr int32_t kRefusalsBeforeCut = 16;
// Records, and their bytes, a connection may send while its account request is worked on; more cut it.
constexpr size_t kHeldRecordsMax = 32;
constexpr size_t kHeldBytesMax = 16u << 10;
// The share of the connections that players logged in may not take: room for new ones to log in.
constexpr uint32_t kReservedShare = 8;  // one eighth
// Threads that hash and check passwords.
constexpr size_t kPasswordThreads = 2;
// How long past his time to answer the start's ready question a member whose connection is not read (past
// his relay budget) may yet be read: his answer may wait behind his own records of honest play, a second's
// worth at most, however much more he has sent.
constexpr std::chrono::seconds kHeldAnswerGrace{1};
// Requests taken from one connection in one turn of the network object; the rest wait unread.
constexpr uint32_t kRequestsPerTurn = 8;
// A connection holding more answers than this, unsent, is not read until they go.
constexpr uint32_t kPauseReadingAtBytes = 16u << 10;
// The system's send buffer of each connection.
constexpr uint32_t kSocketSendBytes = 64u << 10;
// A reader holding more than this unsent misses chat lines until it catches up.
constexpr uint32_t kChatDropAtBytes = 64u << 10;
// Log-ins that proved their password, per account and per address, in kLogInsWindow; past them a log-in waits
// until the oldest leaves the window.
constexpr uint32_t kLogInsPerAccount = 5;
constexpr uint32_t kLogInsPerAddress = 20;
constexpr std::chrono::minutes kLogInsWindow{1};
// The window of the chat lines' and the game processes' quotas.
constexpr std::chrono::seconds kChatWindow{10};
constexpr std::chrono::minutes kGamesWindow{1};

struct sListedServer {
  std::string Name;
  uint32_t Address = 0;      // network order
  uint16_t Port = 0;         // host order
  int32_t PlayerCount = -1;  // -1: this server's own count
};

struct sSettings {
  sockaddr_in Address{};  // where to listen (127.0.0.1:18888 by default)
  std::string AccountsPath = "lobby_accounts.db";
  std::string MapFolder;
  std::string Name = "Local Lobby";
  std::vector<sListedServer> ServerList;  // empty: this server alone
  eHashCost HashCost = eHashCost::kInteractive;
  // Connections held at once; when they are all taken, a newcomer takes the place of the oldest connection
  // not logged in, whatever its address.
  uint32_t MaxConnections = 4096;
  uint16_t GameVersion = net::lobby::kGameVersion;  // the one version of the game accepted
  // The program that runs each game in a process of its own, in the folder above the map folder; empty: the
  // games are listed only and their records reach no game server.
  std::string GameServer;
  bool GameServerNamed = false;  // by --game-server; else looked for beside the running program
  // Maps offered and checked but never handed out: their downloads are refused.
  std::vector<std::string> WithheldMaps;
  // A connection not logged in is closed after this long; connections from one address past the cap
  // (logged in or not) are closed at once.
  std::chrono::milliseconds LoginTimeout{30000};
  uint32_t ConnectionsPerAddress = 16;
  // New accounts one address may make in an hour.
  uint32_t NewAccountsPerHour = 10;
  // Chat lines one account says in kChatWindow; more are dropped.
  uint32_t ChatLines = 10;
  // Games in processes of their own that one account, and one address, start in kGamesWindow; more are
  // refused as the server being busy.
  uint32_t GamesPerAccount = 5;
  uint32_t GamesPerAddress = 20;
  // Games listed at once that were made from one address, whoever is in them now: the list's places are few,
  // and a few addresses may not hold them all. More are refused as the server being busy.
  uint32_t RunningGamesPerAddress = 10;
  // Bytes of answers waiting to be sent on all connections together past which only connections with none
  // waiting are read (half as much again cuts a connection that does not read).
  uint32_t AnswerBytes = 64u << 20;
  // The first of the growing delays after failed log-ins (login_guard.h).
  std::chrono::milliseconds LoginDelay{500};
  // What one account relays into its game a second, in records and bytes, counted as what the game's server
  // sends for them (relay_budget.h); past it the member's connection is not read until the budget has room.
  // Well above a game program's busiest second: in an Internet game of twelve seats on the larger sample map,
  // two players, the host running ten computers, each relayed at most 44 records, 1400 bytes in a second
  // (with twelve players each record costs six times as much).
  uint32_t RelayRecords = 2000;
  uint32_t RelayBytes = 64u << 10;
  // A game's process that has not made its room, or answered a member's seat request, this long after it
  // was asked is taken for hung: its game ends as if it had died. A process that starts slowly gets as long
  // as a link waits for it to listen. A member who has not answered the start's ready question this long
  // after it was first asked is let go from the game, as if his link had been lost, so that the others'
  // game starts.
  std::chrono::milliseconds GameAnswerTimeout{kLinkConnectMs};
  // A game's process that has sent nothing this long since it made the room, though asked, is taken for
  // stopped (or swapped out, or deadlocked): its game ends as if it had died. It is asked for a record (a
  // create it refuses) once it has been quiet for a quarter of this.
  std::chrono::milliseconds GameSilenceTimeout{30000};
};

// Reads the command line (arguments after the program's name); false with the reason in *error. Without
// --game-server the program is looked for beside the running one; "--game-server none" runs no games.
bool ParseSettings(const std::vector<std::string>& arguments, sSettings* settings, std::string* error);
// The command line's usage, every switch in it.
std::string SettingsUsage();

// The time spent on requests, for the load runs.
struct sRequestStats {
  uint64_t Requests = 0;
  uint64_t Refused = 0;
  uint64_t Checks = 0;  // passwords hashed or checked
  std::chrono::nanoseconds Total{0};
  std::chrono::nanoseconds Longest{0};
};

class cAcceptFace;

// One connection and the player on it.
class cSession {
 public:
  cSession(uint32_t connection, uint32_t address) : Connection(connection), Address(address) {}
  uint32_t Connection;
  uint32_t Address;  // the peer's IPv4 address, network order (0 without a network)
  SteadyClock::time_point IdleSince = SteadyClock::now();  // connected or logged out
  // Its account request: waiting for the guard or for another program's lock on the store to go, or with the
  // password workers. The records that come meanwhile are held and handled, in order, once it is answered.
  enum class eAccountWork { kNone, kWaiting, kWorking } AccountWork = eAccountWork::kNone;
  sPasswordJob Account;                   // while waiting
  SteadyClock::time_point WaitUntil;      // while waiting: max() until a running try ends
  std::deque<std::vector<uint8_t>> Held;  // records that came while the request is worked on
  size_t HeldBytes = 0;
  // Once its request met another program's lock on the store: the time it is refused by, still locked then.
  std::optional<SteadyClock::time_point> LockWaitEnd;
  bool Cut = false;  // being closed by the server: no longer counted
  bool VersionChecked = false;
  bool LoggedIn = false;
  int32_t PlayerId = 0;
  std::string Name;
  int32_t Room = 0;  // kChannelRoom, a game's id, or 0 before the log-in
  int32_t Refusals = 0;
  uint32_t GameLink = 0;  // the relay's link to the process of its game, 0 when none
  int32_t JoinKey = 0;    // the key its next join record to the game's process must carry, 0 when none
  // While its seat request waits for the process's answer: the time the process must answer by.
  std::optional<SteadyClock::time_point> SeatDue;
  int32_t Seat = -1;  // the seat its game's process granted it, -1 while none
  // Its link to the game's process was lost while the process ran: the time it leaves the game by.
  std::optional<SteadyClock::time_point> LinkLostDue;
  // Once its game started: the start's ready marks its link was told for seats not yet told ready, each with
  // the time it first came. A question to its own seat stays until it answers; another seat's answer, which
  // the game's server echoes to every seat, goes once that seat is told ready.
  std::array<std::optional<SteadyClock::time_point>, kMaxGameSeats> ReadyAsked;
  // The first of them, while there is one.
  std::optional<SteadyClock::time_point> ReadyAskedSince() const;
};

struct sTraxelDeleter {
  void operator()(ITraxel* network) const;
};

class cLobbyServer {
 public:
  cLobbyServer();
  ~cLobbyServer();
  cLobbyServer(const cLobbyServer&) = delete;
  cLobbyServer& operator=(const cLobbyServer&) = delete;

  // Opens the account store, reads the maps and listens; false with the reason in *error.
  bool Start(const sSettings& settings, std::string* error);
  // Serves what is pending, waiting at most this long for something to happen (nothing before Start).
  void Serve(int waitMs);
  // Makes a waiting Serve return (any thread, and signal handlers).
  void Wake();
  // The listening port (host order).
  uint16_t Port() const;

  // One request of a connection, as the network object hands it over (also the fuzz targets' entry).
  void HandleRequest(cSession& session, const uint8_t* record, size_t size);

  const sRequestStats& Stats() const { return stats_; }
  size_t LoggedInCount() const { return loggedIn_; }
  // Connections held, not counting those being cut.
  size_t OpenCount() const { return open_; }
  size_t GameCount() const { return games_.size(); }
  // What the network object holds and held (empty without a network).
  TraxelUsage NetworkUsage() const;

  // Sessions made and ended by the accept face.
  cSession* AddSession(uint32_t connection);
  void RemoveSession(cSession& session);

 private:
  struct sGame {
    int32_t Id = 0;
    std::string Name;
    uint16_t Limit = 0;
    uint8_t Property[net::lobby::kPropertyBytes] = {};
    std::vector<cSession*> Members;
    cSession* Host = nullptr;
    uint32_t HostAddress = 0;  // where it was made from, as the address's share counts it
    // Listed: its process made the room (at once for a game without a process).
    bool Created = false;
    // Its process started the game: no one joins any more, and the host's leaving ends it no longer.
    bool Started = false;
    std::unique_ptr<cGameProcess> Process;
    // The seats of its map, as its process tells them with a seat; all a game may have until then.
    uint32_t Seats = kMaxGameSeats;
    // Until Created: the time its process must make the room by.
    SteadyClock::time_point CreateDue;
    // Once Created: when its process last sent a record, and when the lobby last asked it for one.
    SteadyClock::time_point Heard;
    SteadyClock::time_point Asked;
  };

  // Connections counted per address (sessions.cpp).
  struct sAddressCount {
    uint32_t Open = 0;
    uint32_t LoggedIn = 0;
  };
  // The connections not logged in in the order they became so: an entry is its time and connection.
  using sIdleEntry = std::pair<SteadyClock::time_point, uint32_t>;
  bool MakeRoom();
  cSession* StillIdle(const sIdleEntry& entry);
  void QueueIdle(const cSession& session);
  bool LoggedInFull() const;
  void Cut(cSession& session);
  void Uncount(cSession& session);
  void DropAccountWork(cSession& session);

  void Send(cSession& session, const void* record, size_t size, int flags = 0);
  void Answer(cSession& session, uint8_t code, uint16_t refusal, int32_t value = 0);
  void Refuse(cSession& session, uint16_t refusal);
  void SendPlayer(cSession& to, uint8_t code, const cSession& about);
  void SendRoom(cSession& to, uint8_t code, int32_t room);
  void SendGame(cSession& to, uint8_t code, const sGame& game);
  void SendGameRecord(cSession& to, const void* record, size_t size, int flags = 0);
  std::vector<cSession*> RoomMembers(int32_t room) const;

  void OnCheckVersion(cSession& session, const uint8_t* record);
  // Accounts and log-ins off the event loop (account_work.cpp).
  void OnAccount(cSession& session, const uint8_t* record);
  void StartAccountWork(cSession& session, SteadyClock::time_point now);
  bool StoreServes(cSession& session, SteadyClock::time_point now);
  void LogStoreSpell(std::optional<SteadyClock::time_point> lockedBefore);
  void OnPasswordResults();
  void AnswerAccount(cSession& session, const sPasswordJob& job, eAccountResult result);
  void ResumeWaitingAccounts(SteadyClock::time_point now);
  void HoldRequest(cSession& session, const uint8_t* record, size_t size);
  void HandleHeld(cSession& session);
  void CloseUnloggedSessions(SteadyClock::time_point now);
  SteadyClock::time_point NextDue(SteadyClock::time_point now) const;
  cSession* FindSession(uint32_t connection);

  void LogIn(cSession& session, const std::string& name);
  void LogOut(cSession& session);
  void OnCreateGame(cSession& session, const uint8_t* record);
  void OnJoinGame(cSession& session, const uint8_t* record);
  void EnterRoom(cSession& session, int32_t room);
  void LeaveRoom(cSession& session);
  bool TakesChatLine(const cSession& session);
  void OnChat(cSession& session, const uint8_t* chat, size_t size);
  void OnGameMessage(cSession& session, const uint8_t* record, size_t size);
  void OnMapProperty(cSession& session, const uint8_t* record);
  bool Withheld(const sMap& map) const;
  void OnServerList(cSession& session);
  sGame* FindGame(int32_t id);
  int32_t FreeGameId() const;
  bool HoldsGameShare(const cSession& session) const;

  // Games in processes of their own (game_runs.cpp).
  bool HoldsMap(const uint8_t* property) const;
  bool StartGameProcess(sGame& game);
  void LinkToGame(cSession& session, sGame& game);
  void AskJoinKey(cSession& session);
  void CloseGameLink(cSession& session);
  void ForgetGameLink(cSession& session);
  void RelayToGame(cSession& session, const uint8_t* record, size_t size);
  void ChargeRelay(cSession& session, const uint8_t* record, size_t size);
  void ReleaseRelayHolds(SteadyClock::time_point now);
  void AnswerSeatSignal(cSession& session, const uint8_t* record);
  void OnGameArrivals();
  void OnProcessRecord(cSession& session, const std::vector<uint8_t>& record);
  void AnnounceGame(sGame& game);
  void EndGame(int32_t id, cSession* leaver, uint16_t refusal);
  void WatchReadyQuestion(cSession& session, const sGame& game, const std::vector<uint8_t>& record);
  void LetGo(cSession& member, const char* why);
  void ReleaseLostLinks(SteadyClock::time_point now);
  void ReleaseSilentMembers(SteadyClock::time_point now);
  // When a member asked the start's ready question, and silent since, is let go.
  std::optional<SteadyClock::time_point> ReadyAnswerDue(const cSession& member) const;
  void WatchProcesses();
  void AskQuietGames(SteadyClock::time_point now);
  const char* HangOf(const sGame& game, SteadyClock::time_point now) const;
  void EndHungGames(SteadyClock::time_point now);
  SteadyClock::time_point NextGameDue() const;

  std::unique_ptr<ITraxel, sTraxelDeleter> network_;
  std::unique_ptr<cAcceptFace> accept_;
  std::unique_ptr<cAccountStore> accounts_;
  std::unique_ptr<cLoginGuard> guard_;
  std::unique_ptr<cCreationQuota> quota_;
  std::unique_ptr<cWindowQuota<std::string>> chatLines_;       // per account
  std::unique_ptr<cWindowQuota<std::string>> gamesByAccount_;  // game processes started
  std::unique_ptr<cWindowQuota<uint32_t>> gamesByAddress_;
  std::unique_ptr<cWindowQuota<std::string>> logInsByAccount_;  // log-ins that proved their password
  std::unique_ptr<cWindowQuota<uint32_t>> logInsByAddress_;
  std::unique_ptr<cRelayBudget> relayBudget_;
  // Connections not read while their account's relay budget has no room: when it has again.
  std::map<uint32_t, SteadyClock::time_point> relayHeld_;
  std::unique_ptr<cPasswordWorkers> passwords_;
  cMapFolder maps_;
  sSettings settings_;
  std::map<uint32_t, std::unique_ptr<cSession>> sessions_;
  std::map<uint32_t, sAddressCount> addresses_;
  // Connections not logged in, oldest first; those set aside by MakeRoom while their log-in was checked.
  std::deque<sIdleEntry> idleOrder_;
  std::deque<sIdleEntry> checkedOrder_;
  size_t open_ = 0;
  size_t loggedIn_ = 0;
  std::map<int32_t, sGame> games_;
  std::unique_ptr<cGameRelay> relay_;
  std::map<uint32_t, cSession*> links_;                  // relay link -> its member
  std::vector<std::unique_ptr<cGameProcess>> stopping_;  // processes of ended games, not yet gone
  std::string gameFolder_;
  int32_t nextPlayerId_ = 1;
  sRequestStats stats_;
};

}  // namespace lobby_server
