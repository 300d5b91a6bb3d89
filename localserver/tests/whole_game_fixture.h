// A scripted client that plays every seat of a game through the server library's exports with simple rules
// of its own: moves, purchases, cards, tools, skills, share trades, auctions, kick votes, lottery, money and
// insurance. It checks every record that comes back and keeps them in order.
#pragma once

#include <array>
#include <cstdint>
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

// What the client knows of a seat.
struct SeatKnowledge {
  std::optional<Cell> cell;  // where the piece was last known to stand
  int32_t offeredLot = -1;   // the lot offered beside it since it last stood
  int32_t turns = 0;
  std::map<int32_t, int64_t> shares;  // company -> shares bought and not sold
  std::vector<int32_t> lots;          // lots it bought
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
  ScriptedClient(library_test::LoadedLibrary* library, platform::VirtualClock* clock, const std::string& map);

  // A room on the map with the local player and computers on every other seat, the time-limit index, the
  // start handshake. False when the game did not start.
  bool StartRoom(uint8_t timeIndex);
  // The game of the slot made in this library at the given clock, as the game program restores it: create
  // from the slot, the start handshake half a beat earlier, then the load action. False when refused.
  bool RestoreRoom(int slot, uint32_t clock);
  // One beat of clock and one seat's turn. False once the game has ended.
  bool Step();
  // Saves the game in the slot (the save action).
  void Save(int slot);

  // Sends a record; what came back is checked and kept.
  std::vector<Received> Send(room_test::Bytes record);

  ClientState state;
  const std::vector<Received>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // The first broken invariant, empty while none.
  const std::string& Failure() const { return failure_; }

 private:
  std::vector<Received> Beat();
  void Check(const Received& record);
  void Fail(const std::string& what);
  uint32_t Draw(uint32_t below);
  void Turn(uint8_t seat);
  bool Move(uint8_t seat);
  bool SendFromCell(uint8_t seat, uint8_t command, int slot, Cell cell);
  void ExtraAction(uint8_t seat, int32_t turn);
  void CheckMoney(uint8_t seat);

  library_test::LoadedLibrary* library_;
  platform::VirtualClock* clock_;
  std::vector<Cell> roads_;
  int32_t lotCount_ = 0;
  std::vector<Received> log_;
  std::string failure_;
};

}  // namespace localserver::whole_game
