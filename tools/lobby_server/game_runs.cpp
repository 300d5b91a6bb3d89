// Each Internet game in a process of its own: the lobby starts the game server program for it, links every
// member to it through the relay, carries the game's records both ways and ends the process with the game.
#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "localserver/protocol/game_records.h"
#include "localserver/protocol/room_command_codes.h"
#include "tools/lobby_server/lobby_server.h"

namespace lobby_server {

using namespace net::lobby;

namespace {

// The longest record a game process takes; a longer one would cut the member's link.
constexpr size_t kLargestGameRecord = 255;
// How long a member whose link was lost stays in the game, for its process to be seen ending.
constexpr std::chrono::milliseconds kLinkLossWait{50};
// A process quiet for this share of the silence limit is asked for a record.
constexpr int kAsksPerSilence = 4;

// The game's chat lines: the room's, which its server echoes to every seat, and the board's, which it passes
// to the seats the line names. They carry no state of the game: a member may miss them, and an account says
// them within its chat budget.
bool IsChatRecord(size_t size) {
  return size == sizeof(localserver::sRoomChat) || size == sizeof(localserver::sRelayMessage);
}

void LogEnd(int32_t game, const cGameProcess& process) {
  const int status = process.Status();
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "lobby: game %d: its process %d was ended by signal %d\n", game, process.Pid(),
                 WTERMSIG(status));
  } else {
    std::fprintf(stderr, "lobby: game %d: its process %d ended with %d\n", game, process.Pid(),
                 WEXITSTATUS(status));
  }
}

}  // namespace

// The game property record: the map's name (32 bytes) and the digest of the creator's copy.
bool cLobbyServer::HoldsMap(const uint8_t* property) const {
  char name[kGameNameBytes + 1] = {};
  std::memcpy(name, property, kGameNameBytes);
  const sMap* map = maps_.Find(name);
  return map && std::memcmp(map->Digest.data(), property + kGameNameBytes, map->Digest.size()) == 0;
}

bool cLobbyServer::StartGameProcess(sGame& game) {
  const std::string instance = "lobby_" + std::to_string(::getpid()) + "_game_" + std::to_string(game.Id);
  std::string error;
  game.Process = cGameProcess::Start(settings_.GameServer, gameFolder_, game.Id, instance, &error);
  if (!game.Process) {
    std::fprintf(stderr, "lobby: game %d: %s\n", game.Id, error.c_str());
    return false;
  }
  std::fprintf(stderr, "lobby: game %d runs in process %d\n", game.Id, game.Process->Pid());
  return true;
}

// The member's own connection to the game's process; the host's first record makes the room on the map.
void cLobbyServer::LinkToGame(cSession& session, sGame& game) {
  session.GameLink = relay_->Open(game.Process->Port());
  links_[session.GameLink] = &session;
  if (&session != game.Host || game.Created) return;
  game.CreateDue = SteadyClock::now() + settings_.GameAnswerTimeout;
  localserver::sCreateGame create{};
  create.Version = kGameVersion;
  std::memcpy(create.MapName, game.Property, sizeof create.MapName);
  relay_->Send(session.GameLink, &create, sizeof create);
}

// The game asks for its seat with a join record carrying this key; only that record reaches the process.
void cLobbyServer::AskJoinKey(cSession& session) {
  session.JoinKey = static_cast<int32_t>(randombytes_uniform(0x7FFFFFFE)) + 1;
  localserver::sJoinGame ask{};
  ask.Carried25 = session.JoinKey;
  SendGameRecord(session, &ask, sizeof ask);
}

void cLobbyServer::CloseGameLink(cSession& session) {
  session.LinkLostDue.reset();
  if (session.GameLink == 0) return;
  relay_->Close(session.GameLink);
  ForgetGameLink(session);
}

// What the member had with his game's process goes with his link.
void cLobbyServer::ForgetGameLink(cSession& session) {
  links_.erase(session.GameLink);
  session.GameLink = 0;
  session.JoinKey = 0;
  session.SeatDue.reset();
  session.Seat = -1;
  session.ReadyAsked.fill(std::nullopt);
}

// The lobby makes the room itself, and a seat is asked for once per key, with the version the log-in checked.
// Chat lines past the account's budget stay behind.
void cLobbyServer::RelayToGame(cSession& session, const uint8_t* record, size_t size) {
  if (size > kLargestGameRecord || size == sizeof(localserver::sCreateGame)) {
    Refuse(session, kRefusedBadRequest);
    return;
  }
  if (IsChatRecord(size) && !TakesChatLine(session)) return;
  ChargeRelay(session, record, size);
  if (size == sizeof(localserver::sRoomSignal)) {
    AnswerSeatSignal(session, record);
    return;
  }
  if (size != sizeof(localserver::sJoinGame)) {
    // A ready mark goes on only to answer one the member was told and has not answered yet: the game's server
    // keeps each mark it takes as its round's state, so that a flood of them would keep it from ever starting
    // the game (it takes none for another's seat).
    if (size == sizeof(localserver::sReadyMark)) {
      if (record[0] >= kMaxGameSeats || !session.ReadyAsked[record[0]]) return;
      session.ReadyAsked[record[0]].reset();
    }
    relay_->Send(session.GameLink, record, static_cast<uint16_t>(size));
    return;
  }
  localserver::sJoinGame join;
  std::memcpy(&join, record, sizeof join);
  if (join.Type != 0 || session.JoinKey == 0 || join.Carried25 != session.JoinKey) {
    Refuse(session, kRefusedBadRequest);
    return;
  }
  session.JoinKey = 0;
  session.SeatDue = SteadyClock::now() + settings_.GameAnswerTimeout;
  join.Version = kGameVersion;
  relay_->Send(session.GameLink, &join, sizeof join);
}

// A member's records are paid from his account's relay budget; past it his connection is not read until
// the budget has room again, so that his records wait in his own socket.
void cLobbyServer::ChargeRelay(cSession& session, const uint8_t* record, size_t size) {
  const sGame* game = FindGame(session.Room);
  const auto members = static_cast<uint32_t>(game ? game->Members.size() : 1);
  const std::string account = AccountKey(session.Name);
  const auto now = SteadyClock::now();
  const SteadyClock::time_point room = relayBudget_->Charge(
      account, RelayCostOf(record, size, members, game ? game->Seats : kMaxGameSeats), now);
  if (room <= now) return;
  relayHeld_[session.Connection] = room;
  if (network_) network_->HoldReading(session.Connection, true);
}

// Connections whose account's budget has room again are read again.
void cLobbyServer::ReleaseRelayHolds(SteadyClock::time_point now) {
  for (auto held = relayHeld_.begin(); held != relayHeld_.end();) {
    const cSession* session = held->second <= now ? FindSession(held->first) : nullptr;
    const SteadyClock::time_point room =
        session && session->LoggedIn ? relayBudget_->RoomAt(AccountKey(session->Name), now) : now;
    if (held->second > now || room > now) {
      held->second = std::max(held->second, room);
      ++held;
      continue;
    }
    network_->HoldReading(held->first, false);
    held = relayHeld_.erase(held);
  }
}

// The room's seat signal (flag 0 when the room opens, 1 for its ping) is the lobby's to answer: only the
// lobby sees its members' connections. Each seat's address, as the seat's connection comes from, goes to the
// players seated in the same game and to nobody else.
void cLobbyServer::AnswerSeatSignal(cSession& session, const uint8_t* record) {
  const sGame* game = FindGame(session.Room);
  localserver::sRoomSignal answer{};
  answer.Flag = record[0];
  if (!game || session.Seat < 0 || answer.Flag > 1) {
    Refuse(session, kRefusedBadRequest);
    return;
  }
  // The packed record's values are written whole, never through a reference into it.
  uint32_t values[sizeof answer.Values / sizeof(uint32_t)] = {};
  for (const cSession* member : game->Members) {
    if (member->Seat >= 0 && member->Seat < static_cast<int32_t>(std::size(values)))
      values[member->Seat] = member->Address;
  }
  std::memcpy(answer.Values, values, sizeof values);
  SendGameRecord(session, &answer, sizeof answer);
}

void cLobbyServer::OnGameArrivals() {
  if (!relay_) return;
  for (cGameRelay::sArrival& arrival : relay_->Take()) {
    const auto found = links_.find(arrival.Link);
    if (found == links_.end()) continue;  // closed by the lobby meanwhile
    cSession& session = *found->second;
    if (!arrival.Record.empty()) {
      OnProcessRecord(session, arrival.Record);
      continue;
    }
    // The process let the member go, never came up or ended: he is out of its game.
    ForgetGameLink(session);
    sGame* game = FindGame(session.Room);
    if (!game) continue;
    // Its process never made the room: the game ends (the host waiting for it gets the refusal).
    if (!game->Created) {
      EndGame(game->Id, nullptr, kRefusedGameServerGone);
      continue;
    }
    // A process that ends closes its links a moment before it can be waited for: the member stays a while,
    // so that the end of its process, if that is what it was, ends the game for him too.
    session.LinkLostDue = SteadyClock::now() + kLinkLossWait;
  }
}

// Members whose link was lost while its process runs on leave its game; nothing here waits.
void cLobbyServer::ReleaseLostLinks(SteadyClock::time_point now) {
  std::vector<cSession*> lost;
  for (const auto& [id, game] : games_) {
    for (cSession* member : game.Members) {
      if (member->LinkLostDue && now >= *member->LinkLostDue) lost.push_back(member);
    }
  }
  for (cSession* member : lost) {
    // An earlier one's leaving may have ended the game, and taken him out with it.
    if (!member->LinkLostDue) continue;
    member->LinkLostDue.reset();
    LetGo(*member, "lost its link");
  }
}

// The member leaves his game: his room closes for him, and his link, whose end the game's server takes for
// his leaving, closes with it.
void cLobbyServer::LetGo(cSession& member, const char* why) {
  std::fprintf(stderr, "lobby: game %d: %s %s\n", member.Room, member.Name.c_str(), why);
  const localserver::sRoomCommand closed{localserver::kRoomClose, 0, 0, {}};
  SendGameRecord(member, &closed, sizeof closed);
  EnterRoom(member, kChannelRoom);
}

// The game's server asks each seat's program whether it is ready to start, again and again until it answers,
// and starts for nobody until every seat has: a member asked who does not answer in the time a process has to
// answer is let go, so that the game starts for the others.
void cLobbyServer::ReleaseSilentMembers(SteadyClock::time_point now) {
  std::vector<cSession*> silent;
  for (const auto& [id, game] : games_) {
    for (cSession* member : game.Members) {
      const auto due = ReadyAnswerDue(*member);
      if (due && now >= *due) silent.push_back(member);
    }
  }
  for (cSession* member : silent) {
    // An earlier one's leaving may have ended the game, and taken him out with it.
    if (!member->ReadyAskedSince()) continue;
    LetGo(*member, "did not answer the start's ready question in time");
  }
}

// Once the game started, a ready mark for a seat starts the member's time to answer; that seat told ready
// ends it. A member cannot tell a question to his seat from another seat's answer, echoed by the game's
// server (a hostile seat's may come before any question): the server tells every answered seat ready at its
// next round of questions, and asks again, until he answers, the seat that is his.
void cLobbyServer::WatchReadyQuestion(cSession& session, const sGame& game,
                                      const std::vector<uint8_t>& record) {
  if (record.size() != sizeof(localserver::sReadyMark) || !game.Started) return;
  const uint32_t value = record[0];
  if (value < kMaxGameSeats && !session.ReadyAsked[value]) {
    session.ReadyAsked[value] = SteadyClock::now();
  } else if (value >= localserver::kReadySeatBase && value < localserver::kReadySeatBase + kMaxGameSeats) {
    session.ReadyAsked[value - localserver::kReadySeatBase].reset();
  }
}

// A member asked has his time to answer from the first question; one whose connection the lobby does not read
// then (past his relay budget) may have answered behind his own records: he has kHeldAnswerGrace more, and no
// more however much he sends.
std::optional<SteadyClock::time_point> cLobbyServer::ReadyAnswerDue(const cSession& member) const {
  const auto asked = member.ReadyAskedSince();
  if (!asked) return std::nullopt;
  const auto due = *asked + settings_.GameAnswerTimeout;
  return relayHeld_.contains(member.Connection) ? due + kHeldAnswerGrace : due;
}

std::optional<SteadyClock::time_point> cSession::ReadyAskedSince() const {
  std::optional<SteadyClock::time_point> since;
  for (const auto& asked : ReadyAsked)
    if (asked && (!since || *asked < *since)) since = asked;
  return since;
}

void cLobbyServer::OnProcessRecord(cSession& session, const std::vector<uint8_t>& record) {
  sGame* game = FindGame(session.Room);
  if (!game) return;
  if (game->Created) {
    game->Heard = SteadyClock::now();
    // The refusal of the lobby's ask: members make no rooms, so a create answer now is the lobby's.
    if (record.size() == sizeof(localserver::sCreateGame)) return;
    // The game's server echoes the host's close as the host sent it: the reason a close carries is the
    // lobby's word alone (its own closes below), so the echo goes on without one.
    if (record.size() == sizeof(localserver::sRoomCommand) && record[0] == localserver::kRoomClose) {
      localserver::sRoomCommand closed;
      std::memcpy(&closed, record.data(), sizeof closed);
      closed.Argument = 0;
      SendGameRecord(session, &closed, sizeof closed);
    } else {
      // Its chat lines a member that reads too slowly misses, as he does the channel's.
      SendGameRecord(session, record.data(), record.size(),
                     IsChatRecord(record.size()) ? kTraxelDroppable : 0);
      WatchReadyQuestion(session, *game, record);
    }
    // The start its process tells every member: from now on the game is played.
    if (record.size() == sizeof(localserver::sRoomCommand) && record[0] == localserver::kRoomStart &&
        !game->Started) {
      game->Started = true;
      std::fprintf(stderr, "lobby: game %d started\n", game->Id);
    }
    if (record.size() != sizeof(localserver::sJoinGame) || record[0] == localserver::kJoinRequest) return;
    session.SeatDue.reset();
    // A seat refused by the process (the room full, another version): the member is not in its game.
    if (record[0] != localserver::kJoined) {
      EnterRoom(session, kChannelRoom);
      return;
    }
    localserver::sJoinGame joined;
    std::memcpy(&joined, record.data(), sizeof joined);
    session.Seat = joined.Seat;
    if (joined.SeatCount >= 1 && joined.SeatCount <= kMaxGameSeats) game->Seats = joined.SeatCount;
    return;
  }
  // Until the room is made, only the answer to the host's create counts.
  if (&session != game->Host || record.size() != sizeof(localserver::sCreateGame)) return;
  if (record[0] != localserver::kCreated) {
    std::fprintf(stderr, "lobby: game %d: its process refused the map\n", game->Id);
    EndGame(game->Id, nullptr, kRefusedBadRequest);
    return;
  }
  AnnounceGame(*game);
  SendGameRecord(session, record.data(), record.size());
  AskJoinKey(session);
}

// The game leaves the list: its members (but the one leaving) are told that its room closed, and why, and go
// back to the channel (a host still waiting for the room gets the refusal instead), and its process is
// stopped.
void cLobbyServer::EndGame(int32_t id, cSession* leaver, uint16_t refusal) {
  const auto found = games_.find(id);
  if (found == games_.end()) return;
  sGame game = std::move(found->second);
  games_.erase(found);
  const localserver::sRoomCommand closed{localserver::kRoomClose, 0, refusal, {}};
  for (cSession* member : game.Members) {
    if (member == leaver) continue;
    if (!game.Created && member == game.Host) {
      Answer(*member, kCreateGameAnswer, refusal);
    } else if (game.Created) {
      SendGameRecord(*member, &closed, sizeof closed);
    }
    EnterRoom(*member, kChannelRoom);
  }
  if (game.Created) {
    for (const auto& [connection, other] : sessions_) {
      if (other->LoggedIn) SendGame(*other, kDeleteGame, game);
    }
  }
  if (!game.Process) return;
  game.Process->Stop();
  if (!game.Process->Reap()) stopping_.push_back(std::move(game.Process));
  std::fprintf(stderr, "lobby: game %d ended\n", id);
}

// A process that ended of itself takes its game with it; stopped ones are waited for.
void cLobbyServer::WatchProcesses() {
  std::vector<int32_t> ended;
  for (auto& [id, game] : games_) {
    if (!game.Process || !game.Process->Ended()) continue;
    LogEnd(id, *game.Process);
    ended.push_back(id);
  }
  for (int32_t id : ended) EndGame(id, nullptr, kRefusedGameServerGone);
  std::erase_if(stopping_, [](const std::unique_ptr<cGameProcess>& process) { return process->Reap(); });
}

// A process that made its room and has been quiet a while is asked for a record on each member's link: a
// create of a version it does not take, which the game server refuses to its sender whatever its state
// (with or without a game, in the room or in play) and which changes nothing.
void cLobbyServer::AskQuietGames(SteadyClock::time_point now) {
  const auto quiet = settings_.GameSilenceTimeout / kAsksPerSilence;
  for (auto& [id, game] : games_) {
    if (!game.Process || !game.Created || now < std::max(game.Heard, game.Asked) + quiet) continue;
    localserver::sCreateGame ask{};
    ask.Type = localserver::kCreateRoom;
    ask.Version = 0;
    for (const cSession* member : game.Members) {
      if (member->GameLink != 0) relay_->Send(member->GameLink, &ask, sizeof ask);
    }
    game.Asked = now;
  }
}

// Why its process is taken for hung, null while it is not: it has not made the room, or not answered a
// member's seat request, in the time it was given, or it has sent nothing for the silence limit.
const char* cLobbyServer::HangOf(const sGame& game, SteadyClock::time_point now) const {
  if (!game.Process) return nullptr;
  if (!game.Created) return now >= game.CreateDue ? "it did not make the room" : nullptr;
  if (std::any_of(game.Members.begin(), game.Members.end(),
                  [now](const cSession* member) { return member->SeatDue && now >= *member->SeatDue; }))
    return "a seat request went unanswered";
  return now >= game.Heard + settings_.GameSilenceTimeout ? "it sent nothing, though asked" : nullptr;
}

// A hung process is killed, since it may heed no request to end, and its game ends as if it had died: the
// host waiting for the room refused, its members told and back in the channel.
void cLobbyServer::EndHungGames(SteadyClock::time_point now) {
  std::vector<int32_t> hung;
  for (auto& [id, game] : games_) {
    const char* hang = HangOf(game, now);
    if (!hang) continue;
    std::fprintf(stderr, "lobby: game %d: its process %d hung: %s\n", id, game.Process->Pid(), hang);
    game.Process->Kill();
    hung.push_back(id);
  }
  for (int32_t id : hung) EndGame(id, nullptr, kRefusedGameServerGone);
}

// The soonest time a game's process must have made its room, answered a seat or sent a record, or is to be
// asked for one, or a member whose link was lost, or who has not answered the ready question, leaves.
SteadyClock::time_point cLobbyServer::NextGameDue() const {
  const auto quiet = settings_.GameSilenceTimeout / kAsksPerSilence;
  SteadyClock::time_point due = SteadyClock::time_point::max();
  for (const auto& [id, game] : games_) {
    if (!game.Process) continue;
    if (!game.Created) due = std::min(due, game.CreateDue);
    if (game.Created)
      due = std::min(
          {due, game.Heard + settings_.GameSilenceTimeout, std::max(game.Heard, game.Asked) + quiet});
    for (const cSession* member : game.Members) {
      if (member->SeatDue) due = std::min(due, *member->SeatDue);
      if (member->LinkLostDue) due = std::min(due, *member->LinkLostDue);
      // A member held is looked at again as his hold ends, too (NextDue).
      if (const auto answer = ReadyAnswerDue(*member)) due = std::min(due, *answer);
    }
  }
  return due;
}

}  // namespace lobby_server
