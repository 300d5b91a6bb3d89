// A scripted client that plays every seat of a game with simple rules of its own: moves, purchases, cards,
// tools, skills, share trades, auctions, kick votes, lottery, money and insurance. It reaches the server
// through a link (the library's exports, or connections to a network server), checks every record that comes
// back and keeps them in order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library_fixture.h"
#include "platform/clock.h"
#include "room_fixture.h"

namespace localserver::whole_game {

using library_test::Received;
using Cell = std::pair<int32_t, int32_t>;

constexpr int kSeats = 12;
constexpr uint32_t kBeat = 500;
constexpr uint32_t kAllSeats = (1u << kSeats) - 1;

// What one connection to the server heard: the seats played through it (bit n for seat n) and the records,
// in order.
struct Heard {
  uint32_t seats;
  std::vector<Received> records;
};

// How the client reaches the server.
class ServerLink {
 public:
  virtual ~ServerLink() = default;
  // Sends a record of the seat through the connection that plays it; what each connection heard, the
  // sender's first.
  virtual std::vector<Heard> Send(uint8_t seat, room_test::Bytes record) = 0;
  // One heartbeat at the clock's time; what each connection heard.
  virtual std::vector<Heard> Beat() = 0;
};

// The library's four exports: one connection that plays every seat.
class LibraryLink final : public ServerLink {
 public:
  explicit LibraryLink(library_test::LoadedLibrary* library) : library_(library) {}
  std::vector<Heard> Send(uint8_t, room_test::Bytes record) override;
  std::vector<Heard> Beat() override;

 private:
  library_test::LoadedLibrary* library_;
};

constexpr uint32_t kStartClock = 100000;
// The larger sample map, and its time-limit index 0: the game ends after 15 minutes, 1800 beats.
constexpr const char* kSampleMap = "Harbour";
constexpr uint8_t kFifteenMinutes = 0;
// A game not ended by this beat has missed its time limit.
constexpr uint32_t kBeatLimit = 1900;

// Copies the sample data set's maps, news and themes into the working directory.
void CopySampleWorld();

// What the client knows of a seat.
struct SeatKnowledge {
  std::optional<Cell> cell;  // where the piece was last known to stand
  int32_t offeredLot = -1;   // the lot offered beside it since it last stood
  int32_t turns = 0;
  std::map<int32_t, int64_t> shares;  // company -> shares bought and not sold
  std::vector<int32_t> lots;          // lots it bought
  bool out = false;                   // bankrupt or fallen with its team
};

// Everything the client's rules decide by: copied with a save, so that a restored run goes on alike.
struct ClientState {
  std::array<SeatKnowledge, kSeats> seats{};
  std::map<int32_t, Cell> lotCells;  // lot -> the cell it was offered from
  uint32_t draws = 1;                // the client's own generator
  uint32_t beats = 0;
  bool ended = false;
};

class ScriptedClient {
 public:
  // Plays on the map's road cells (read from its scenario block).
  ScriptedClient(ServerLink* link, platform::VirtualClock* clock, const std::string& map);

  // A room on the map with the local player and computers on every other seat, the time-limit index, the
  // start handshake. False when the game did not start.
  bool StartRoom(uint8_t timeIndex);
  // The game of the slot made in this library at the given clock, as the game program restores it: create
  // from the slot, the start handshake half a beat earlier, then the load action. False when refused.
  bool RestoreRoom(int slot, uint32_t clock);
  // One beat of clock and one seat's turn. False once the game has ended.
  bool Step();
  // Steps until the game ends or `beats` beats have been played, calling afterBeat after each step that
  // left the game running. True when the game has ended.
  bool PlayUntil(uint32_t beats, const std::function<void()>& afterBeat = {});
  // Saves the game in the slot (the save action) and holds the server's players and lots, read from the
  // slot, against each other and against the lots and shares that the records gave.
  void Save(int slot);

  // Sends a record through the connection of the seat whose turn it is (the host's outside turns); what
  // every connection heard is checked and kept. Returns what the sender heard.
  std::vector<Received> Send(room_test::Bytes record);

  ClientState state;
  const std::vector<Received>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // The first broken invariant, empty while none.
  const std::string& Failure() const { return failure_; }

 private:
  std::vector<Received> Beat();
  // Checks and keeps what the connections heard; returns the first one's records.
  std::vector<Received> Take(std::vector<Heard> heard);
  // A connection's record: invariants always, what the client learns of a seat only where it plays it.
  void Check(const Received& record, uint32_t seats);
  void Fail(const std::string& what);
  uint32_t Draw(uint32_t below);
  void Turn(uint8_t seat);
  bool Move(uint8_t seat);
  bool SendFromCell(uint8_t seat, uint8_t command, int slot, Cell cell);
  void ExtraAction(uint8_t seat, int32_t turn);
  void CheckMoney(uint8_t seat);
  void CheckSaved(int slot);

  ServerLink* link_;
  platform::VirtualClock* clock_;
  uint8_t acting_ = 0;
  std::vector<Cell> roads_;
  int32_t lotCount_ = 0;
  uint32_t cellCount_ = 0;
  std::vector<Received> log_;
  std::string failure_;
};

}  // namespace localserver::whole_game
