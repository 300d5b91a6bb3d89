// The lobby server: each request checked whole, then acted on; a refusal changes nothing.
#include "tools/lobby_server/lobby_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "net/traxel.h"
#include "tools/lobby_server/relayed_text.h"

namespace lobby_server {

using namespace net::lobby;

namespace {

constexpr uint16_t kMapListKind = 39;
// Above the connection cap: room for the connections accepted while those they replace are being cut.
constexpr uint32_t kAcceptsMargin = 64;
constexpr uint16_t kMapPropertyKind = 55;
constexpr uint8_t kPropertyDigest = 0, kPropertyNoMap = 1, kPropertyDownload = 2, kPropertyRefused = 3,
                  kPropertyGameMap = 6, kPropertyNoGame = 7;
constexpr uint16_t kMaxPlayers = 12;

// The game's map answer (record 55).
#pragma pack(push, 1)
struct sMapProperty {
  uint8_t Type;
  char Name[32];
  int32_t Value;
  uint8_t Digest[16];
  uint8_t GameValues[2];
};
#pragma pack(pop)
static_assert(sizeof(sMapProperty) == kMapPropertyKind);

const char* RefusalText(uint16_t refusal) {
  switch (refusal) {
    case kRefusedVersion:
      return "version refused";
    case kRefusedWrongPassword:
      return "wrong password or no such account";
    case kRefusedNameTaken:
      return "account name taken";
    case kRefusedBadName:
      return "account name or password not allowed";
    case kRefusedLoggedIn:
      return "account already logged in";
    case kRefusedNotLoggedIn:
      return "not logged in";
    case kRefusedNoSuchGame:
      return "no such game";
    case kRefusedGameFull:
      return "game full";
    case kRefusedGameStarted:
      return "game already started";
    case kRefusedInGame:
      return "already in a game";
    case kRefusedServerBusy:
      return "server busy";
    case kRefusedNoSuchMap:
      return "no such map on the server";
    case kRefusedTooManyAccounts:
      return "too many new accounts from this address: try later";
    case kRefusedLockedOut:
      return "too many failed log-ins from this address: wait before trying again";
    case kRefusedGameServerGone:
      return "the game's server ended";
    default:
      return "bad request";
  }
}

// Thousands of connections need as many files: the soft limit goes up to the hard one.
void RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

// A map name is a file's name: one with a control byte is refused, not mended.
bool MapNameClean(const uint8_t* property) {
  const char* name = reinterpret_cast<const char*>(property);
  return CleanRelayedText(name, kGameNameBytes) == std::string(name, strnlen(name, kGameNameBytes));
}

}  // namespace

// The events of every connection go to one face, which finds the session by its handle.
class cAcceptFace final : public INetAcceptListener, public INetEventListener {
 public:
  explicit cAcceptFace(cLobbyServer* server) : server_(server) {}

  INetEventListener* OnNewConnection(uint32_t connection) override {
    return server_->AddSession(connection) ? this : nullptr;
  }
  bool OnPacket(uint32_t connection, uint32_t buffer) override {
    int kind = 0;
    void* record = nullptr;
    cSession* session = Find(connection);
    if (!session || !TraxelGetBuffer(buffer, &kind, &record) || kind <= 0) return true;
    // A record that comes while an account request is worked on is only held: it costs no turn.
    const bool held = session->AccountWork != cSession::eAccountWork::kNone;
    server_->HandleRequest(*session, static_cast<const uint8_t*>(record), static_cast<size_t>(kind));
    return !held;
  }
  void OnConnectFailed(int32_t) override {}
  void OnConnected(uint32_t) override {}
  void OnPeerShutdown(uint32_t) override {}
  void OnDisconnected(uint32_t connection) override {
    if (cSession* session = Find(connection)) server_->RemoveSession(*session);
  }

  std::map<uint32_t, cSession*> Sessions;

 private:
  cSession* Find(uint32_t connection) {
    const auto found = Sessions.find(connection);
    return found == Sessions.end() ? nullptr : found->second;
  }
  cLobbyServer* server_;
};

void sTraxelDeleter::operator()(ITraxel* network) const {
  DestroyTraxel(network);
}

cLobbyServer::cLobbyServer() : accept_(std::make_unique<cAcceptFace>(this)) {}

cLobbyServer::~cLobbyServer() {
  passwords_.reset();  // its threads wake the network object
  relay_.reset();
  // Every process is asked first, so that they end together.
  for (auto& [id, game] : games_) {
    if (game.Process) game.Process->Stop();
  }
  for (auto& process : stopping_) process->Stop();
  games_.clear();
  stopping_.clear();
  network_.reset();
}

bool cLobbyServer::Start(const sSettings& settings, std::string* error) {
  settings_ = settings;
  accounts_ = cAccountStore::Open(settings.AccountsPath, settings.HashCost, error);
  if (!accounts_) return false;
  guard_ = std::make_unique<cLoginGuard>(settings.LoginDelay);
  quota_ = std::make_unique<cCreationQuota>(settings.NewAccountsPerHour);
  chatLines_ = std::make_unique<cWindowQuota<std::string>>(settings.ChatLines, kChatWindow);
  gamesByAccount_ = std::make_unique<cWindowQuota<std::string>>(settings.GamesPerAccount, kGamesWindow);
  gamesByAddress_ = std::make_unique<cWindowQuota<uint32_t>>(settings.GamesPerAddress, kGamesWindow);
  logInsByAccount_ = std::make_unique<cWindowQuota<std::string>>(kLogInsPerAccount, kLogInsWindow);
  logInsByAddress_ = std::make_unique<cWindowQuota<uint32_t>>(kLogInsPerAddress, kLogInsWindow);
  relayBudget_ = std::make_unique<cRelayBudget>(settings.RelayRecords, settings.RelayBytes);
  maps_.Load(settings.MapFolder);
  gameFolder_ = GameFolderOf(settings.MapFolder);
  if (settings.Address.sin_family != AF_INET) {
    // No network: requests come by HandleRequest, passwords are checked at once and answered by the next
    // Serve, and games run nowhere.
    settings_.GameServer.clear();
    passwords_ = std::make_unique<cPasswordWorkers>(0, settings.HashCost, [] {});
    return true;
  }
  passwords_ = std::make_unique<cPasswordWorkers>(kPasswordThreads, settings.HashCost, [this] { Wake(); });
  RaiseOpenFileLimit();
  TraxelLimits limits;
  // Connections cut in one call of the network object go only at its end.
  limits.MaxConnections = settings.MaxConnections + kAcceptsMargin;
  limits.MaxQueuedBytes = 8u << 20;
  // Requests are work: a few per turn, none while their answers wait unread, and the answers of all
  // connections bounded together.
  limits.RecordsPerCall = kRequestsPerTurn;
  limits.PauseReadingAtBytes = kPauseReadingAtBytes;
  limits.MaxTotalQueuedBytes = settings.AnswerBytes;
  limits.DropAtBytes = kChatDropAtBytes;
  limits.SocketSendBytes = kSocketSendBytes;
  network_.reset(CreateTraxel(limits));
  if (!network_) {
    *error = "cannot make the network object";
    return false;
  }
  const int listened = network_->Listen(&settings.Address, accept_.get());
  if (listened != 0) {
    *error = std::string("cannot listen: ") + std::strerror(-listened);
    return false;
  }
  if (!settings_.GameServer.empty()) {
    relay_ = std::make_unique<cGameRelay>([this] { Wake(); });
    if (!relay_->Running()) {
      *error = "cannot start the relay to the games";
      return false;
    }
  }
  return true;
}

void cLobbyServer::Serve(int waitMs) {
  if (!passwords_) return;  // not started
  if (network_) {
    // A waiting log-in or a connection's time-out may come first.
    const auto now = SteadyClock::now();
    const auto due = std::chrono::ceil<std::chrono::milliseconds>(NextDue(now) - now).count();
    const auto ms = std::clamp<long long>(due, 0, std::max(waitMs, 0));
    const timeval wait{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
    network_->ProcessEvents(&wait);
  }
  OnPasswordResults();
  ResumeWaitingAccounts(SteadyClock::now());
  if (!network_) return;
  CloseUnloggedSessions(SteadyClock::now());
  OnGameArrivals();
  WatchProcesses();
  AskQuietGames(SteadyClock::now());
  ReleaseLostLinks(SteadyClock::now());
  ReleaseSilentMembers(SteadyClock::now());
  EndHungGames(SteadyClock::now());
  ReleaseRelayHolds(SteadyClock::now());
}

void cLobbyServer::Wake() {
  if (network_) network_->Wake();
}

TraxelUsage cLobbyServer::NetworkUsage() const {
  return network_ ? network_->Usage() : TraxelUsage{};
}

uint16_t cLobbyServer::Port() const {
  return network_ ? network_->LocalPort() : 0;
}

// A connection from an address that holds its share already is closed at once; when every place is taken,
// a newcomer takes the place of the oldest connection not logged in.
cSession* cLobbyServer::AddSession(uint32_t connection) {
  uint32_t address = 0;
  sockaddr_in peer{};
  if (network_ && network_->PeerAddress(connection, &peer)) address = peer.sin_addr.s_addr;
  if (network_) {
    const auto found = addresses_.find(address);
    if (found != addresses_.end() && found->second.Open >= settings_.ConnectionsPerAddress) return nullptr;
    if (open_ >= settings_.MaxConnections && !MakeRoom()) return nullptr;
  }
  auto& slot = sessions_[connection];
  slot = std::make_unique<cSession>(connection, address);
  accept_->Sessions[connection] = slot.get();
  ++addresses_[address].Open;
  ++open_;
  QueueIdle(*slot);
  return slot.get();
}

void cLobbyServer::RemoveSession(cSession& session) {
  DropAccountWork(session);
  LogOut(session);
  if (!session.Cut) Uncount(session);
  const uint32_t connection = session.Connection;
  relayHeld_.erase(connection);
  accept_->Sessions.erase(connection);
  sessions_.erase(connection);
}

// ---- sending

void cLobbyServer::Send(cSession& session, const void* record, size_t size, int flags) {
  if (network_) network_->Send(session.Connection, static_cast<int>(size), record, flags);
}

void cLobbyServer::Answer(cSession& session, uint8_t code, uint16_t refusal, int32_t value) {
  sAnswer answer{};
  answer.Code = code;
  answer.Ok = refusal == kRefusedNone ? 1 : 0;
  answer.Refusal = refusal;
  answer.Value = value;
  if (refusal != kRefusedNone) CopyText(answer.Text, sizeof answer.Text, RefusalText(refusal));
  Send(session, &answer, sizeof answer);
}

// A record that cannot be acted on; a connection that keeps sending them is cut.
void cLobbyServer::Refuse(cSession& session, uint16_t refusal) {
  ++stats_.Refused;
  Answer(session, kGeneralFailed, refusal);
  if (++session.Refusals >= kRefusalsBeforeCut) Cut(session);
}

void cLobbyServer::SendPlayer(cSession& to, uint8_t code, const cSession& about) {
  sPlayerEvent event{};
  event.Code = code;
  event.PlayerId = about.PlayerId;
  CopyText(event.Name, sizeof event.Name, about.Name.c_str());
  Send(to, &event, sizeof event);
}

void cLobbyServer::SendRoom(cSession& to, uint8_t code, int32_t room) {
  const sRoomEvent event{code, room};
  Send(to, &event, sizeof event);
}

void cLobbyServer::SendGame(cSession& to, uint8_t code, const sGame& game) {
  sGameEvent event{};
  event.Code = code;
  event.GameId = game.Id;
  CopyText(event.Name, sizeof event.Name, game.Name.c_str());
  event.PlayerCount = static_cast<uint16_t>(game.Members.size());
  event.PlayerLimit = game.Limit;
  std::memcpy(event.Property, game.Property, sizeof event.Property);
  Send(to, &event, sizeof event);
}

void cLobbyServer::SendGameRecord(cSession& to, const void* record, size_t size, int flags) {
  std::vector<uint8_t> message(sizeof(sGameMessageHead) + size);
  const sGameMessageHead head{kGameMessage, static_cast<uint16_t>(size)};
  std::memcpy(message.data(), &head, sizeof head);
  std::memcpy(message.data() + sizeof head, record, size);
  Send(to, message.data(), message.size(), flags);
}

std::vector<cSession*> cLobbyServer::RoomMembers(int32_t room) const {
  std::vector<cSession*> members;
  for (const auto& [connection, session] : sessions_) {
    if (session->LoggedIn && session->Room == room) members.push_back(session.get());
  }
  return members;
}

// ---- requests

void cLobbyServer::HandleRequest(cSession& session, const uint8_t* record, size_t size) {
  if (session.AccountWork != cSession::eAccountWork::kNone) {
    HoldRequest(session, record, size);
    return;
  }
  const auto started = std::chrono::steady_clock::now();
  sChecked checked;
  if (!CheckRequest(record, size, &checked)) {
    Refuse(session, kRefusedBadRequest);
  } else if (checked.Code == kGetServerList) {
    OnServerList(session);
  } else if (checked.Code == kCheckVersion) {
    OnCheckVersion(session, record);
  } else if (!session.VersionChecked) {
    Refuse(session, kRefusedVersion);
  } else if (checked.Code == kNewPlayer || checked.Code == kLogin) {
    OnAccount(session, record);
  } else if (!session.LoggedIn) {
    Refuse(session, kRefusedNotLoggedIn);
  } else {
    switch (checked.Code) {
      case kLogout:
        LogOut(session);
        break;
      case kCreateGame:
        OnCreateGame(session, record);
        break;
      case kJoinGame:
        OnJoinGame(session, record);
        break;
      case kLeaveGame:
        if (session.Room != kChannelRoom) EnterRoom(session, kChannelRoom);
        break;
      case kSendChat:
        OnChat(session, record + checked.TailAt, checked.TailSize);
        break;
      case kSendGameMessage:
        OnGameMessage(session, record + checked.TailAt, checked.TailSize);
        break;
      default:
        Refuse(session, kRefusedBadRequest);
        break;
    }
  }
  const auto spent = std::chrono::steady_clock::now() - started;
  ++stats_.Requests;
  stats_.Total += spent;
  stats_.Longest = std::max(stats_.Longest, std::chrono::duration_cast<std::chrono::nanoseconds>(spent));
}

void cLobbyServer::OnCheckVersion(cSession& session, const uint8_t* record) {
  const auto request = View<sVersionRequest>(record);
  session.VersionChecked = request.Version == settings_.GameVersion;
  Answer(session, kVersionAnswer, session.VersionChecked ? kRefusedNone : kRefusedVersion);
}

// The player joins the server and its channel: who is on the server, who is in the channel, the games, then
// the size of the map list.
void cLobbyServer::LogIn(cSession& session, const std::string& name) {
  session.LoggedIn = true;
  ++loggedIn_;
  ++addresses_[session.Address].LoggedIn;
  session.PlayerId = nextPlayerId_++;
  session.Name = name;
  Answer(session, kLoginAnswer, kRefusedNone, session.PlayerId);
  for (const auto& [connection, other] : sessions_) {
    if (!other->LoggedIn) continue;
    SendPlayer(session, kPlayerEnterServer, *other);
    if (other.get() != &session) SendPlayer(*other, kPlayerEnterServer, session);
  }
  EnterRoom(session, kChannelRoom);
  for (const auto& [id, game] : games_) {
    if (game.Created) SendGame(session, kNewGame, game);
  }
  uint8_t info[kMapListKind] = {0};
  const int32_t announced = maps_.AnnouncedSize();
  std::memcpy(info + 1, &announced, sizeof announced);
  SendGameRecord(session, info, sizeof info);
  std::fprintf(stderr, "lobby: %s logged in as player %d\n", name.c_str(), session.PlayerId);
}

void cLobbyServer::LogOut(cSession& session) {
  if (!session.LoggedIn) return;
  LeaveRoom(session);
  session.LoggedIn = false;
  --loggedIn_;
  if (!session.Cut) --addresses_[session.Address].LoggedIn;
  for (const auto& [connection, other] : sessions_) {
    if (other->LoggedIn) SendPlayer(*other, kPlayerLeaveServer, session);
  }
  std::fprintf(stderr, "lobby: %s logged out\n", session.Name.c_str());
  session.IdleSince = SteadyClock::now();
  session.PlayerId = 0;
  session.Name.clear();
  if (!session.Cut) QueueIdle(session);
}

cLobbyServer::sGame* cLobbyServer::FindGame(int32_t id) {
  const auto found = games_.find(id);
  return found == games_.end() ? nullptr : &found->second;
}

// The game joins only games whose id is below kGameIdLimit: ids are given again once their game is gone.
int32_t cLobbyServer::FreeGameId() const {
  for (int32_t id = kFirstGameId; id < kGameIdLimit; ++id) {
    if (!games_.count(id)) return id;
  }
  return 0;
}

// The games made from an address and still listed fill its share of the places, whoever plays them now. An
// account holds no share of its own: it is in one game at a time, and a game it made and left is held by the
// players in it.
bool cLobbyServer::HoldsGameShare(const cSession& session) const {
  const auto made = std::count_if(games_.begin(), games_.end(), [&](const auto& entry) {
    return entry.second.HostAddress == session.Address;
  });
  return static_cast<uint32_t>(made) >= settings_.RunningGamesPerAddress;
}

// Leaves the current room: its members are told; an empty game ends, and so does a game in a process of its
// own that its host leaves before it started.
void cLobbyServer::LeaveRoom(cSession& session) {
  const int32_t room = session.Room;
  if (room == 0) return;
  CloseGameLink(session);
  // What the member relayed at its busiest, against which an operator sets the relay budget.
  const sRelayCost busiest = relayBudget_->TakeBusiestSecond(AccountKey(session.Name));
  if (busiest.Records > 0)
    std::fprintf(stderr, "lobby: game %d: %s relayed at most %u records, %u bytes in a second\n", room,
                 session.Name.c_str(), busiest.Records, busiest.Bytes);
  session.Room = 0;
  SendRoom(session, kLeaveRoom, room);
  for (cSession* member : RoomMembers(room)) SendPlayer(*member, kPlayerLeaveRoom, session);
  sGame* game = FindGame(room);
  if (!game) return;
  game->Members.erase(std::remove(game->Members.begin(), game->Members.end(), &session), game->Members.end());
  if (game->Members.empty() || (game->Process && game->Host == &session && !game->Started)) {
    EndGame(room, &session, kRefusedNoSuchGame);
    return;
  }
  if (!game->Created) return;
  for (const auto& [connection, other] : sessions_) {
    if (other->LoggedIn) SendGame(*other, kGameCountChange, *game);
  }
}

// Enters a room: first who is in it, then the room itself; its members are told.
void cLobbyServer::EnterRoom(cSession& session, int32_t room) {
  LeaveRoom(session);
  const std::vector<cSession*> members = RoomMembers(room);
  for (cSession* member : members) SendPlayer(session, kPlayerInRoom, *member);
  SendPlayer(session, kPlayerInRoom, session);
  session.Room = room;
  SendRoom(session, kEnterRoom, room);
  for (cSession* member : members) SendPlayer(*member, kPlayerEnterRoom, session);
}

void cLobbyServer::OnCreateGame(cSession& session, const uint8_t* record) {
  const auto request = View<sCreateGameRequest>(record);
  if (session.Room != kChannelRoom) {
    Answer(session, kCreateGameAnswer, kRefusedInGame);
    return;
  }
  const std::string name = CleanRelayedText(request.Name, sizeof request.Name);
  if (name.empty() || request.PlayerLimit == 0 || request.PlayerLimit > kMaxPlayers ||
      !MapNameClean(request.Property)) {
    Answer(session, kCreateGameAnswer, kRefusedBadRequest);
    return;
  }
  // A game that runs needs the server's own copy of its map: the game then offers to download it.
  if (!settings_.GameServer.empty() && !HoldsMap(request.Property)) {
    Answer(session, kCreateGameAnswer, kRefusedNoSuchMap);
    return;
  }
  // Each process costs the machine: an account, and an address, start a few a minute.
  const auto now = SteadyClock::now();
  if (!settings_.GameServer.empty() && (!gamesByAccount_->Allows(AccountKey(session.Name), now) ||
                                        !gamesByAddress_->Allows(session.Address, now))) {
    Answer(session, kCreateGameAnswer, kRefusedServerBusy);
    return;
  }
  const int32_t freeId = FreeGameId();
  if (freeId == 0 || HoldsGameShare(session)) {
    Answer(session, kCreateGameAnswer, kRefusedServerBusy);
    return;
  }
  sGame& game = games_[freeId];
  game.Id = freeId;
  game.Name = name;
  game.Limit = request.PlayerLimit;
  std::memcpy(game.Property, request.Property, sizeof game.Property);
  game.Property[31] = 0;  // the map name ends within its field
  game.Host = &session;
  game.HostAddress = session.Address;
  if (!settings_.GameServer.empty()) {
    if (!StartGameProcess(game)) {
      games_.erase(game.Id);
      Answer(session, kCreateGameAnswer, kRefusedServerBusy);
      return;
    }
    gamesByAccount_->Start(AccountKey(session.Name), now);
    gamesByAddress_->Start(session.Address, now);
  }
  EnterRoom(session, game.Id);
  game.Members.push_back(&session);
  // A game in a process is answered and listed once its process has made the room.
  if (game.Process) {
    LinkToGame(session, game);
    return;
  }
  AnnounceGame(game);
}

// The host's answer, then the game for everybody.
void cLobbyServer::AnnounceGame(sGame& game) {
  game.Created = true;
  game.Heard = game.Asked = SteadyClock::now();
  Answer(*game.Host, kCreateGameAnswer, kRefusedNone, game.Id);
  for (const auto& [connection, other] : sessions_) {
    if (other->LoggedIn) SendGame(*other, kNewGame, game);
  }
}

void cLobbyServer::OnJoinGame(cSession& session, const uint8_t* record) {
  const auto request = View<sJoinGameRequest>(record);
  sGame* game = FindGame(request.GameId);
  uint16_t refusal = kRefusedNone;
  if (session.Room != kChannelRoom) {
    refusal = kRefusedInGame;
  } else if (!game || !game->Created) {
    refusal = kRefusedNoSuchGame;
  } else if (game->Started) {
    refusal = kRefusedGameStarted;
  } else if (game->Members.size() >= game->Limit) {
    refusal = kRefusedGameFull;
  }
  Answer(session, kJoinGameAnswer, refusal, request.GameId);
  if (refusal != kRefusedNone) return;
  EnterRoom(session, game->Id);
  game->Members.push_back(&session);
  for (const auto& [connection, other] : sessions_) {
    if (other->LoggedIn) SendGame(*other, kGameCountChange, *game);
  }
  if (game->Process) {
    LinkToGame(session, *game);
    AskJoinKey(session);
  }
}

// An account says a few lines a second at most, as a player types, in the channel and in its game together:
// false for a line past them, which is dropped.
bool cLobbyServer::TakesChatLine(const cSession& session) {
  const auto now = SteadyClock::now();
  const std::string account = AccountKey(session.Name);
  if (!chatLines_->Allows(account, now)) return false;
  chatLines_->Start(account, now);
  return true;
}

// A chat line goes to the members of the sender's room, the sender too, when it carries the sender's name;
// its control bytes stay behind. A member that reads too slowly misses lines rather than being cut for
// another's flood.
void cLobbyServer::OnChat(cSession& session, const uint8_t* chat, size_t size) {
  const std::string prefix = session.Name + ":";
  if (size < 1 + prefix.size() + 1 || std::memcmp(chat + 1, prefix.data(), prefix.size()) != 0) {
    Refuse(session, kRefusedBadRequest);
    return;
  }
  if (!TakesChatLine(session)) return;
  const std::string text = CleanRelayedText(reinterpret_cast<const char*>(chat + 1), size - 1);
  // The style, the text and its zero.
  std::vector<uint8_t> message(sizeof(sChatHead) + 1 + text.size() + 1, 0);
  const sChatHead head{kChat, session.PlayerId};
  std::memcpy(message.data(), &head, sizeof head);
  message[sizeof head] = chat[0];
  std::memcpy(message.data() + sizeof head + 1, text.data(), text.size());
  for (cSession* member : RoomMembers(session.Room))
    Send(*member, message.data(), message.size(), kTraxelDroppable);
}

void cLobbyServer::OnGameMessage(cSession& session, const uint8_t* record, size_t size) {
  if (size == kMapListKind) {
    if (record[0] == 1) {
      SendGameRecord(session, maps_.ListRecord().data(), maps_.ListRecord().size());
      std::fprintf(stderr, "lobby: map list sent to %s\n", session.Name.c_str());
    }
    return;
  }
  if (size == kMapPropertyKind) {
    OnMapProperty(session, record);
    return;
  }
  // The game's own records go to the game's process. A member whose link to it was lost is told that the
  // game's server is gone, as the room's close will tell him, whichever of the two comes first.
  if (session.GameLink == 0) {
    Refuse(session, FindGame(session.Room) ? kRefusedGameServerGone : kRefusedNoSuchGame);
    return;
  }
  RelayToGame(session, record, size);
}

void cLobbyServer::OnMapProperty(cSession& session, const uint8_t* record) {
  sMapProperty request;
  std::memcpy(&request, record, sizeof request);
  sMapProperty answer{};
  answer.Value = request.Value;
  char name[sizeof request.Name + 1] = {};
  std::memcpy(name, request.Name, sizeof request.Name);
  switch (request.Type) {
    case kPropertyDigest:
    case kPropertyDownload: {
      const sMap* map = maps_.Find(name);
      if (!map) {
        answer.Type = kPropertyNoMap;
        break;
      }
      if (request.Type == kPropertyDownload && Withheld(*map)) {
        std::fprintf(stderr, "lobby: download of %s refused to %s\n", map->Name.c_str(),
                     session.Name.c_str());
        answer.Type = kPropertyRefused;
        CopyText(answer.Name, sizeof answer.Name, map->Name.c_str());
        break;
      }
      if (request.Type == kPropertyDownload) {
        for (const std::vector<uint8_t>& chunk : maps_.Chunks(*map))
          SendGameRecord(session, chunk.data(), chunk.size());
        return;
      }
      answer.Type = kPropertyDigest;
      CopyText(answer.Name, sizeof answer.Name, map->Name.c_str());
      std::memcpy(answer.Digest, map->Digest.data(), sizeof answer.Digest);
      if (const sGame* game = FindGame(request.Value)) {
        answer.GameValues[0] = static_cast<uint8_t>(game->Members.size());
        answer.GameValues[1] = static_cast<uint8_t>(game->Limit);
      }
      break;
    }
    case kPropertyGameMap:
      if (const sGame* game = FindGame(request.Value)) {
        answer.Type = kPropertyGameMap;
        std::memcpy(answer.Name, game->Property, sizeof answer.Name);
        std::memcpy(answer.Digest, game->Property + sizeof answer.Name, sizeof answer.Digest);
      } else {
        answer.Type = kPropertyNoGame;
      }
      break;
    default:
      Refuse(session, kRefusedBadRequest);
      return;
  }
  SendGameRecord(session, &answer, sizeof answer);
}

bool cLobbyServer::Withheld(const sMap& map) const {
  const std::vector<std::string>& withheld = settings_.WithheldMaps;
  return std::find(withheld.begin(), withheld.end(), map.Name) != withheld.end();
}

void cLobbyServer::OnServerList(cSession& session) {
  std::vector<sListedServer> listed = settings_.ServerList;
  if (listed.empty()) {
    listed.push_back({settings_.Name, settings_.Address.sin_addr.s_addr, Port(), -1});
  }
  if (listed.size() > kServerListMax) listed.resize(kServerListMax);
  std::vector<uint8_t> message(sizeof(sServerListHead) + listed.size() * kServerEntryBytes);
  const sServerListHead head{kServerList, static_cast<uint8_t>(listed.size())};
  std::memcpy(message.data(), &head, sizeof head);
  for (size_t i = 0; i < listed.size(); ++i) {
    sServerEntry entry{};
    CopyText(entry.Name, sizeof entry.Name, listed[i].Name.c_str());
    entry.PlayerCount =
        listed[i].PlayerCount < 0 ? static_cast<int32_t>(LoggedInCount()) : listed[i].PlayerCount;
    entry.Port = htons(listed[i].Port);
    entry.Address = listed[i].Address;
    std::memcpy(message.data() + sizeof head + i * kServerEntryBytes, &entry, sizeof entry);
  }
  Send(session, message.data(), message.size());
}

}  // namespace lobby_server
