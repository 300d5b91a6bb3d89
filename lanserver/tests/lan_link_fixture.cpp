// The whole-game client's loopback link to the LAN server.
#include "lanserver/tests/lan_link_fixture.h"

#include <chrono>
#include <utility>

#include "lanserver/lan_game_manager.h"
#include "localserver/game/game_state.h"
#include "localserver/room/waiting_room.h"

namespace lan_test {

using namespace localserver;

namespace {

// Limit on start-handshake rounds; if the game is still not running after this many beats,
// StartGame reports that it did not start.
constexpr int kHandshakeBeats = 20;
// Wall-clock limit for one Sync call; after it, the missing connections are recorded as a failure.
constexpr auto kSyncTimeout = std::chrono::seconds(10);

// Records are told apart by size, so a record whose size equals the clock kind is a clock echo; it
// matches only when it carries the tag sent.
bool HasEcho(const cLanClient& client, int32_t tag) {
  for (const Record& record : client.received) {
    if (record.size() == sClockSync::kKind && As<sClockSync>(record).SenderValue == tag) return true;
  }
  return false;
}

}  // namespace

// Only the first fault is kept, so Failure names the cause and not its follow-on faults.
void cLanLink::Fail(const std::string& what) {
  if (failure_.empty()) failure_ = what;
}

// The connection index is used as the seat index into the server's seat table; this is false
// whenever no LAN game state exists.
bool cLanLink::InGame(size_t connection) const {
  return lanserver::gLanGameState && lanserver::gLanGameState->SeatConnected[connection] == 1;
}

bool cLanLink::StartGame(const std::string& map, size_t humans, uint8_t timeIndex) {
  humans_ = humans;
  // Connections are made in order, so connection n is expected to get seat n; the check below
  // compares each connection's latest join record with its index.
  for (size_t i = 0; i < humans; ++i) clients_.push_back(&table_->Connect());
  clients_.front()->Send(cLanTable::Create(map));
  table_->Settle();
  table_->JoinRoom(clients_);
  for (size_t i = 0; i < humans; ++i) {
    const std::vector<Record> joined = clients_[i]->OfKind(sJoinGame::kKind);
    if (joined.empty() || As<sJoinGame>(joined.back()).Seat != i) {
      Fail("connection " + std::to_string(i) + " did not get seat " + std::to_string(i));
      return false;
    }
  }
  // The host fills every seat after the humans with a computer.
  for (size_t seat = humans; seat < whole_game::kSeats; ++seat)
    clients_.front()->Send(cLanTable::Command(kRoomAddComputer, static_cast<uint8_t>(seat)));
  sRoomRules rules{};
  rules.Flag = 1;
  rules.FinishLaps = 1;
  rules.TimeLimitIndex = timeIndex;
  rules.StartCash = 50000;
  clients_.front()->Send(rules);
  for (size_t seat = 0; seat < humans; ++seat)
    clients_[seat]->Send(cLanTable::Command(kRoomReady, static_cast<uint8_t>(seat)));
  table_->Settle();
  clients_.front()->Send(cLanTable::Command(kRoomStart, 0));
  table_->Settle();
  // The start handshake: every seat's question answered with its own mark.
  for (int beat = 0; beat < kHandshakeBeats && gGameState && gGameState->Mode != kModeRunning; ++beat) {
    table_->Advance(whole_game::kBeat);
    for (cLanClient* client : clients_) {
      for (const sReadyMark& question : client->TakeAs<sReadyMark>()) {
        // Each question below the seat count is answered with the same mark, which moves the
        // handshake on.
        if (question.Value < whole_game::kSeats) client->Send(sReadyMark{question.Value});
      }
    }
    table_->Settle();
  }
  if (!gGameState || gGameState->Mode != kModeRunning) {
    Fail("the game did not start");
    return false;
  }
  seats_.assign(clients_.size(), 0);
  // Each human connection first holds only its own seat's bit: with two humans, seats_ starts as
  // {0b01, 0b10}.
  for (size_t seat = 0; seat < humans; ++seat) seats_[seat] = 1u << seat;
  // The latest ranking record deals the computer seats; the records are taken, so they do not
  // reach the streams.
  const std::vector<sComputerHosts> ranking = clients_.front()->TakeAs<sComputerHosts>();
  if (ranking.empty()) {
    Fail("no ranking at the start");
    return false;
  }
  if (!Deal(ranking.back())) return false;
  table_->ClearAll();
  streams_.assign(clients_.size(), {});
  left_.assign(clients_.size(), false);
  return true;
}

bool cLanLink::Deal(const sComputerHosts& ranking) {
  for (size_t seat = humans_; seat < whole_game::kSeats; ++seat) {
    const uint8_t host = ranking.Host[seat];
    if (host >= humans_) {
      Fail("computer seat " + std::to_string(seat) + " dealt to seat " + std::to_string(host));
      return false;
    }
    // The seat's bit is cleared everywhere before it is set on its host, so every seat sits on
    // exactly one connection. Example: seat 3 ranked to host 1 sets bit 8 in seats_[1]. A bad host
    // stops the loop with earlier seats already moved.
    for (uint32_t& seats : seats_) seats &= ~(1u << seat);
    seats_[host] |= 1u << seat;
  }
  return true;
}

void cLanLink::CheckDeal() {
  if (!lanserver::gLanGameState) return;
  for (size_t c = 0; c < clients_.size(); ++c) {
    // Any bit beyond its own seat means a connection that left the game still plays computer
    // seats.
    if (!InGame(c) && (seats_[c] & ~(1u << c)) != 0)
      Fail("computer seats left with connection " + std::to_string(c) + ", out of the game");
  }
}

size_t cLanLink::ConnectionOf(uint8_t seat) const {
  for (size_t c = 0; c < seats_.size(); ++c) {
    if (seats_[c] >> seat & 1) return c;
  }
  // A seat that no connection holds falls back to connection 0.
  return 0;
}

std::vector<Heard> cLanLink::Send(uint8_t seat, room_test::Bytes record) {
  const size_t sender = ConnectionOf(seat);
  // A player out of the game sends nothing more.
  if (!failure_.empty() || !InGame(sender)) return {};
  clients_[sender]->SendRecord(record.Get());
  // The record is handled before the sender's clock record; what it sent to the others came before theirs.
  Sync({sender});
  std::vector<size_t> others;
  for (size_t c = 0; c < clients_.size(); ++c) {
    if (c != sender) others.push_back(c);
  }
  // Only after the sender's echo has arrived are the others synced, so their records follow the
  // sender's.
  Sync(others);
  return Collect(sender);
}

std::vector<Heard> cLanLink::Beat() {
  if (!failure_.empty()) return {};
  // The heartbeat runs in this turn, before any clock record can arrive.
  const timeval zero{};
  table_->server->Manager().Turn(&zero);
  std::vector<size_t> all;
  for (size_t c = 0; c < clients_.size(); ++c) all.push_back(c);
  Sync(all);
  return Collect(0);
}

void cLanLink::Sync(const std::vector<size_t>& connections) {
  std::vector<int32_t> tags;
  for (const size_t c : connections) {
    sClockSync sync{};
    // Tags only grow, so an echo cannot be taken from an earlier Sync; connections out of the game
    // use up a tag but send nothing, and count as done.
    sync.SenderValue = ++tag_;
    sync.SyncCode = static_cast<uint8_t>(c);
    if (InGame(c)) clients_[c]->Send(sync);
    tags.push_back(tag_);
  }
  const auto deadline = std::chrono::steady_clock::now() + kSyncTimeout;
  const timeval zero{};
  const timeval moment{0, 1000};
  for (bool first = true;; first = false) {
    // The first turn only polls; later turns wait up to 1 ms for input.
    table_->server->Manager().Turn(first ? &zero : &moment);
    bool all = true;
    for (size_t i = 0; i < connections.size(); ++i) {
      cLanClient& client = *clients_[connections[i]];
      client.Poll();
      all = all && (HasEcho(client, tags[i]) || !InGame(connections[i]));
    }
    if (all) return;
    if (std::chrono::steady_clock::now() > deadline) {
      std::string missing;
      for (size_t i = 0; i < connections.size(); ++i) {
        const cLanClient& client = *clients_[connections[i]];
        if (!HasEcho(client, tags[i]) && InGame(connections[i]))
          missing += " " + std::to_string(connections[i]) + (client.Closed() ? " (closed)" : "");
      }
      Fail("no echo within the time on connection" + missing);
      return;
    }
  }
}

std::vector<Heard> cLanLink::Collect(size_t first) {
  std::vector<Heard> heard;
  for (size_t n = 0; n < clients_.size(); ++n) {
    // The first connection comes first, then the rest in rising order without it. Example: first =
    // 2 of 4 gives the order 2, 0, 1, 3.
    const size_t c = n == 0 ? first : (n <= first ? n - 1 : n);
    cLanClient& client = *clients_[c];
    client.Poll();
    Heard connection{seats_[c], {}};
    for (Record& record : client.received) {
      if (record.size() == sClockSync::kKind) continue;
      // A ranking heard mid-game re-deals the seats at once and is still passed on as a record.
      if (record.size() == sComputerHosts::kKind) Deal(As<sComputerHosts>(record));
      connection.records.push_back({static_cast<uint32_t>(record.size()), std::move(record)});
    }
    client.received.clear();
    streams_[c].insert(streams_[c].end(), connection.records.begin(), connection.records.end());
    heard.push_back(std::move(connection));
    // Once a connection has left, left_ stays true.
    if (lanserver::gLanGameState && !InGame(c)) left_[c] = true;
  }
  CheckDeal();
  return heard;
}

}  // namespace lan_test
