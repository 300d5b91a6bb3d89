// The scripted whole-game client.
#include "whole_game_fixture.h"

#include <cstring>
#include <memory>

#include "localserver/player/money_rules.h"
#include "localserver/protocol/board_command_codes.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/protocol/game_action_codes.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/header_readers.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "saved_world_fixture.h"
#include "slot_stream_fixture.h"
#include "testing/sample_world.h"

namespace localserver::whole_game {

namespace {

using room_test::BoardCommand;
using room_test::Bytes;

constexpr uint8_t kEverybody = 128;
constexpr int kCompanies = 10;
constexpr int kLotteryNumbers = 36;

// The board orders that end the game.
constexpr uint8_t kEnds[] = {kOrderTimeLimit, kOrderTeamTarget, kOrderLastTeam};
// A seat out of the game (bankrupt or fallen with its team) gives up its shares and lots.
constexpr uint8_t kSeatOut[] = {kOrderPlayerOut, kOrderTeamFallen};
constexpr int32_t kLotUnderAuction = 0x40;

// Copies four bytes from offset in host byte order, so the caller must ensure offset + 4 does not
// pass the end of bytes.
int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, &bytes[offset], sizeof(value));
  return value;
}

bool IsSeat(int value) {
  return value >= 0 && value < kSeats;
}

// A valid order target is either a single seat or any value from kEverybody up.
bool IsTarget(uint8_t target) {
  return target < kSeats || target >= kEverybody;
}

// The money range is symmetric, so a debt down to -kMoneyCap passes as well as a balance up to
// kMoneyCap.
bool IsMoney(int64_t value) {
  return value >= -kMoneyCap && value <= kMoneyCap;
}

// Every action record is 23 bytes with its code in byte 0; callers chain further U8 and I32 writes
// onto the result to fill its arguments.
Bytes Action(uint8_t code) {
  return std::move(Bytes(23).U8(0, code));
}

// Layout of a transaction: kind at byte 0, acting seat at 1, code at 2, argument at 3, then two
// 32-bit values at offsets 4 and 8.
Bytes Transaction(uint8_t seat, uint8_t code, uint8_t argument, int32_t value1, int32_t value2) {
  return std::move(Bytes(17)
                       .U8(0, kTransactionGameEvent)
                       .U8(1, seat)
                       .U8(2, code)
                       .U8(3, argument)
                       .I32(4, value1)
                       .I32(8, value2));
}

// Seats is a bitmask of the seats a connection plays; for example, mask 0b101 plays seats 0 and 2
// but not seat 1.
bool Plays(uint32_t seats, int seat) {
  return IsSeat(seat) && (seats >> seat & 1) != 0;
}

}  // namespace

// The library answers on one connection, so the seat is ignored and everything it returns is
// treated as heard by all seats.
std::vector<Heard> LibraryLink::Send(uint8_t, Bytes record) {
  return {{kAllSeats, library_->Send(std::move(record))}};
}

std::vector<Heard> LibraryLink::Beat() {
  return {{kAllSeats, library_->Beat()}};
}

void CopySampleWorld() {
  testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
}

// If the map cannot be read, the failure is recorded and the constructor returns before the lot
// count, cell count and road list are filled.
ScriptedClient::ScriptedClient(ServerLink* link, platform::VirtualClock* clock, const std::string& map)
    : link_(link), clock_(clock) {
  auto scenario = std::make_unique<sMapScenario>();
  if (!ReadMapScenario(map.c_str(), scenario.get())) {
    Fail("map " + map + " cannot be read");
    return;
  }
  lotCount_ = static_cast<int32_t>(scenario->LotsPlaced);
  const mapdoc::sMapGrid grid{static_cast<int32_t>(scenario->MapWidth),
                              static_cast<int32_t>(scenario->MapHeight)};
  cellCount_ = grid.CellCount();
  // Each cell takes four bytes of CellCopy, so the scan stops at whichever comes first: the grid's
  // cell count or the end of the copied bytes.
  for (uint32_t index = 0; index < grid.CellCount() && index * 4 < kScenarioCellCopyBytes; ++index) {
    uint32_t word = 0;
    std::memcpy(&word, scenario->CellCopy + index * 4, 4);
    if (!(word & mapdoc::sMapDataCell::kRoadBit)) continue;
    Cell cell;
    // The flat index is turned into the coordinate pair that board commands are sent with.
    grid.CellAt(index, &cell.first, &cell.second);
    roads_.push_back(cell);
  }
}

void ScriptedClient::Fail(const std::string& what) {
  // Only the first failure is kept, tagged with the beat it happened on, so later checks cannot
  // overwrite the original cause.
  if (failure_.empty()) failure_ = what + " (beat " + std::to_string(state.beats) + ")";
}

uint32_t ScriptedClient::Draw(uint32_t below) {
  // A linear congruential step keeps runs reproducible from state.draws. Shifting out the low
  // eight bits drops the bits with the shortest period, and below must be nonzero.
  state.draws = state.draws * 1664525u + 1013904223u;
  return (state.draws >> 8) % below;
}

std::vector<Received> ScriptedClient::Send(Bytes record) {
  return Take(link_->Send(acting_, std::move(record)));
}

std::vector<Received> ScriptedClient::Beat() {
  return Take(link_->Beat());
}

// Every connection's records are checked against the seats that connection plays and appended to
// the log, but only the first connection's records go back to the caller.
std::vector<Received> ScriptedClient::Take(std::vector<Heard> heard) {
  for (const Heard& connection : heard) {
    for (const Received& r : connection.records) Check(r, connection.seats);
    log_.insert(log_.end(), connection.records.begin(), connection.records.end());
  }
  if (heard.empty()) return {};
  return std::move(heard.front().records);
}

// Invariants of every record: seats and targets valid, money within its caps, lots on the map, shares held.
void ScriptedClient::Check(const Received& r, uint32_t seats) {
  const std::vector<uint8_t>& b = r.bytes;
  switch (r.kind) {
    case 2:
      if (!IsTarget(b[0])) Fail("order 2 to seat " + std::to_string(b[0]));
      // An order of 255 is excluded, so an end order sent with that target does not end the game.
      for (uint8_t end : kEnds) state.ended = state.ended || (b[1] == end && b[0] != 255);
      for (uint8_t out : kSeatOut) {
        if (b[1] != out || !IsSeat(b[0])) continue;
        state.seats[b[0]].out = true;
        // The local player out ends the game: his seat is the connected one.
        state.ended = state.ended || b[0] == 0;
        // Clearing the seat's shares and lots keeps CheckSaved expecting nothing from a seat that
        // is out.
        state.seats[b[0]].shares.clear();
        state.seats[b[0]].lots.clear();
      }
      break;
    case 7:
      if (!IsSeat(b[3])) Fail("cards dealt to seat " + std::to_string(b[3]));
      break;
    case 8:
      if (!IsTarget(b[6])) Fail("order 8 to seat " + std::to_string(b[6]));
      if (b[7] == kOrderOffer && IsSeat(b[6])) {
        const int32_t lot = I32At(b, 0);
        // The cell is packed into bytes 4 and 5, high byte first coordinate; for example, word
        // 0x0305 gives cell (3, 5).
        const auto word = static_cast<uint16_t>(b[4] | b[5] << 8);
        const Cell cell{word >> 8, word & 0xFF};
        // A lot is offered from the one road cell beside it.
        const auto [known, added] = state.lotCells.emplace(lot, cell);
        // This fails when a lot reappears with a different cell, or when more distinct lots are
        // seen than the map places.
        if (known->second != cell || static_cast<int32_t>(state.lotCells.size()) > lotCount_)
          Fail("lot " + std::to_string(lot) + " offered from another cell");
        // Position and offer are only remembered for seats this connection plays, since other
        // connections' offers say nothing about them.
        if (Plays(seats, b[6])) {
          SeatKnowledge& seat = state.seats[b[6]];
          seat.cell = cell;
          seat.offeredLot = lot;
        }
      }
      break;
    case 17: {
      if (!IsSeat(b[1])) Fail("transaction of seat " + std::to_string(b[1]));
      // Only records with 7 in byte 0 are followed further; the seat check above applies to all of
      // them.
      if (b[0] != 7) break;
      const int32_t value1 = I32At(b, 4);
      // The modulo keeps the index inside the array even when the seat check above has just
      // failed.
      SeatKnowledge& seat = state.seats[b[1] % kSeats];
      if (b[2] == kWithdraw || b[2] == kDeposit) {
        if (!IsMoney(value1) || !IsMoney(I32At(b, 8))) Fail("money of seat " + std::to_string(b[1]));
      } else if ((b[2] == kBuyShares || b[2] == kSellShares) && Plays(seats, b[1])) {
        int64_t& held = seat.shares[b[3]];
        // Value1 counts in units of 2000 per share; for example, a sale with value1 6000 takes
        // three shares off the tally.
        held += (b[2] == kBuyShares ? 1 : -1) * int64_t{value1 / 2000};
        if (held < 0) Fail("shares below nothing");
      }
      break;
    }
    case 19:
      // Byte 14 holds the seat plus 10, so 13 means seat 3, and anything below 10 cannot name a
      // seat.
      if (b[14] < 10 || !IsSeat(b[14] - 10)) Fail("board command of seat " + std::to_string(b[14] - 10));
      break;
    case 23:
      if (b[0] == kInsurance || b[0] == kLotteryTicket) {
        // The acting seat is a little-endian 16-bit value at bytes 21 and 22, and the cash left
        // after the action is at offset 17.
        if (!IsSeat(static_cast<int16_t>(b[21] | b[22] << 8))) Fail("action of another seat");
        if (!IsMoney(I32At(b, 17))) Fail("cash after an action");
      }
      break;
    default:
      break;
  }
}

bool ScriptedClient::StartRoom(uint8_t timeIndex) {
  Send(Bytes(54).I32(2, 1100).Text(22, "Harbour"));
  Send(Bytes(35));
  for (uint8_t seat = 1; seat < kSeats; ++seat) Send(Bytes(18).U8(0, 26).U8(1, seat));
  Send(Bytes(28).U8(0, 1).U8(4, 0).U8(5, 1).U8(6, timeIndex).I32(8, 50000));
  Send(Bytes(18).U8(0, 3));
  Beat();
  Send(Bytes(1));
  Beat();
  // The room counts as started when the third beat brings answers on at least two connections.
  return Beat().size() >= 2;
}

bool ScriptedClient::RestoreRoom(int slot, uint32_t clock) {
  // The room is opened one beat before the saved clock, and the clock is set to the saved value
  // only after the room answers, just before the load.
  clock_->Set(clock - kBeat);
  Send(Bytes(54).U8(0, 4).U8(1, static_cast<uint8_t>(slot)));
  Beat();
  Send(Bytes(1));
  Beat();
  if (Beat().empty()) return false;
  clock_->Set(clock);
  const auto loaded = Send(std::move(Action(kLoadGame).I32(5, slot)));
  // The load succeeds only when it is answered by exactly one action record.
  return loaded.size() == 1 && loaded[0].kind == 23;
}

void ScriptedClient::Save(int slot) {
  Send(std::move(Action(kSaveGame).I32(5, slot)));
  // Every save is followed at once by reading the slot back and checking it against what the
  // client has seen.
  CheckSaved(slot);
}

// The server's players and lots as the slot holds them: each seat's counts are those of the lots it owns,
// a lot up for auction has no owner and sits in a seller's auction slot, money is within its caps, a seat
// that is out owns nothing, and every seat holds the shares that the trades it was sent add up to.
void ScriptedClient::CheckSaved(int slot) {
  world_test::SavedWorld world;
  std::string error;
  if (!world_test::ReadSavedWorld(world_test::SlotStreamBytes(slot), cellCount_, kSeats, lotCount_, &world,
                                  &error)) {
    Fail("slot " + std::to_string(slot) + ": " + error);
    return;
  }
  struct Counts {
    int32_t lots = 0, houseLevels = 0, level9 = 0, level10 = 0;
  };
  std::array<Counts, kSeats> counted{};
  int32_t auctioned = 0;
  // The owned lots are tallied per owner. Levels 9 and 10 are counted on their own, and lower
  // levels are summed; for example, owned levels 2, 3 and 9 give houseLevels 5 and level9 1.
  for (const world_test::SavedLot& lot : world.lots) {
    if (lot.markFlags & kLotUnderAuction) {
      ++auctioned;
      if (lot.owner != -1) Fail("lot up for auction owned by seat " + std::to_string(lot.owner));
    }
    // Unowned lots count toward nothing; only auctioned lots were tallied above.
    if (lot.owner == -1) continue;
    if (!IsSeat(lot.owner) || lot.level < 1) {
      Fail("lot of level " + std::to_string(lot.level) + " owned by seat " + std::to_string(lot.owner));
      continue;
    }
    Counts& counts = counted[static_cast<size_t>(lot.owner)];
    ++counts.lots;
    if (lot.level == 9) {
      ++counts.level9;
    } else if (lot.level == 10) {
      ++counts.level10;
    } else {
      counts.houseLevels += lot.level;
    }
  }
  std::array<bool, kSeats> seen{};
  for (const world_test::SavedPlayer& player : world.players) {
    if (!IsSeat(player.seat) || seen[static_cast<size_t>(player.seat)]) {
      Fail("saved player of seat " + std::to_string(player.seat));
      continue;
    }
    seen[static_cast<size_t>(player.seat)] = true;
    const std::string seat = "seat " + std::to_string(player.seat);
    const Counts& counts = counted[static_cast<size_t>(player.seat)];
    if (player.lotsOwned != counts.lots || player.houseLevels != counts.houseLevels ||
        player.level9Count != counts.level9 || player.level10Count != counts.level10) {
      Fail(seat + " counts " + std::to_string(player.lotsOwned) + " lots and " +
           std::to_string(player.houseLevels) + " levels, owns " + std::to_string(counts.lots) + " and " +
           std::to_string(counts.houseLevels));
    }
    if (!IsMoney(player.cash) || !IsMoney(player.deposit)) Fail(seat + " money out of its caps");
    // Each auction slot of kind 0 cancels one auctioned lot, so a nonzero total at the end means
    // the two sides disagree.
    for (const world_test::SavedAuctionSlot& auction : player.auctionSlots) auctioned -= auction.kind == 0;
    const SeatKnowledge& knowledge = state.seats[static_cast<size_t>(player.seat)];
    if (knowledge.out && counts.lots != 0) Fail(seat + " is out and owns lots");
    // Sales can leave zero counts in the client's tally; these are dropped so the map comparison
    // sees only actual holdings.
    std::map<int32_t, int64_t> traded;
    for (const auto& [company, shares] : knowledge.shares) {
      if (shares != 0) traded.emplace(company, shares);
    }
    const std::map<int32_t, int64_t> held(player.shares.begin(), player.shares.end());
    if (held != traded) Fail(seat + " holds other shares than its trades add up to");
  }
  if (auctioned != 0) Fail("lots up for auction and lot auction slots differ");
}

bool ScriptedClient::Step() {
  // No turn is played once the game has ended, and the check after the beat stops a turn in the
  // same step the end arrived.
  if (state.ended) return false;
  clock_->Advance(kBeat);
  ++state.beats;
  Beat();
  if (state.ended) return false;
  // The acting seat rotates with the beat count, so each seat acts once every kSeats beats.
  Turn(static_cast<uint8_t>(state.beats % kSeats));
  return !state.ended;
}

bool ScriptedClient::PlayUntil(uint32_t beats, const std::function<void()>& afterBeat) {
  while (state.beats < beats && Step()) {
    // The callback runs only after steps that left the game going.
    if (afterBeat) afterBeat();
  }
  return state.ended;
}

bool ScriptedClient::SendFromCell(uint8_t seat, uint8_t command, int slot, Cell cell) {
  const auto answer = Send(BoardCommand(seat, command, slot, cell));
  // A command is taken as accepted when the last record of the answer is a board command record.
  return !answer.empty() && answer.back().kind == 19;
}

// Step cards are dealt; a number card (else any step card) is played from where the piece stands, or a held
// walk resumed; a client that does not know the cell tries the road cells in turn.
bool ScriptedClient::Move(uint8_t seat) {
  SeatKnowledge& knowledge = state.seats[seat];
  // The seat goes in the top byte of the 32-bit request.
  const auto dealt = Send(Bytes(7).I32(0, static_cast<int32_t>(uint32_t{seat} << 24)));
  int slot = -1;
  if (dealt.size() == 1 && dealt[0].kind == 7) {
    // The first card from 1 to 9 wins; failing that, the first non-negative card. For example,
    // cards -1, 0, 4 pick slot 2, and cards -1, 0, -3 pick slot 1.
    for (int i = 0; i < 3 && slot < 0; ++i) {
      const auto card = static_cast<int8_t>(dealt[0].bytes[4 + static_cast<size_t>(i)]);
      if (card >= 1 && card <= 9) slot = i;
    }
    for (int i = 0; i < 3 && slot < 0; ++i) {
      if (static_cast<int8_t>(dealt[0].bytes[4 + static_cast<size_t>(i)]) >= 0) slot = i;
    }
  }
  if (slot < 0) return false;
  // A known cell is tried first, with the chosen card and then with a resumed walk; only otherwise
  // are all road cells tried in map order, and the first accepted one ends the search.
  if (knowledge.cell && (SendFromCell(seat, kCommandMove, slot, *knowledge.cell) ||
                         SendFromCell(seat, kCommandContinue, -1, *knowledge.cell))) {
    return true;
  }
  for (const Cell& cell : roads_) {
    if (SendFromCell(seat, kCommandMove, slot, cell)) return true;
  }
  return false;
}

void ScriptedClient::Turn(uint8_t seat) {
  acting_ = seat;
  SeatKnowledge& knowledge = state.seats[seat];
  // The counter starts at 0, so turns 0, 1 and 2 of each four buy and turn 3 does not.
  const int32_t turn = knowledge.turns++;
  // The lot offered where it stands is bought on three turns of four.
  if (knowledge.offeredLot >= 0 && knowledge.cell && turn % 4 != 3) {
    if (SendFromCell(seat, kCommandBuild, -1, *knowledge.cell))
      knowledge.lots.push_back(knowledge.offeredLot);
  }
  // The offer is dropped every turn, so an offer from an earlier stop is never bought later.
  knowledge.offeredLot = -1;
  ExtraAction(seat, turn);
  // After a successful move the cell is unknown until a new offer record names it.
  if (Move(seat)) knowledge.cell.reset();
  // Money is checked on turns 0, 6, 12 and so on of each seat.
  if (turn % 6 == 0) CheckMoney(seat);
  // Records sent outside a turn go out as seat 0.
  acting_ = 0;
}

void ScriptedClient::ExtraAction(uint8_t seat, int32_t turn) {
  SeatKnowledge& knowledge = state.seats[seat];
  // The offset runs from 1 to kSeats - 1, so other is never the acting seat itself.
  const auto other = static_cast<uint8_t>((seat + 1 + Draw(kSeats - 1)) % kSeats);
  switch (turn % 8) {
    case 0:
      Send(
          std::move(Action(kLotteryTicket).I32(5, static_cast<int32_t>(Draw(kLotteryNumbers))).I32(9, seat)));
      break;
    case 1: {
      // A card from the shop, then the card of the first slot on another seat.
      uint32_t kind = Draw(kCardKinds);
      // Kinds 17 and 18 are replaced by kind 0; the value sent is the kind plus one.
      if (kind == 17 || kind == 18) kind = 0;
      Send(Transaction(seat, kBuyCards, 0, static_cast<int32_t>(kind + 1), 0));
      Send(std::move(Action(kUseCard).U8(5, 0).U8(7, seat).I32(11, other)));
      break;
    }
    case 2: {
      // A tool from the shop, aimed at a road cell.
      Send(Transaction(seat, kBuyTools, 0, static_cast<int32_t>(Draw(kToolKinds) + 1), 0));
      const Cell& cell = roads_[Draw(static_cast<uint32_t>(roads_.size()))];
      Send(std::move(Action(kUseTool).U8(5, 0).U8(7, seat).I32(19, cell.first << 8 | cell.second)));
      break;
    }
    case 3:
      Send(std::move(
          Action(kUseSkill).U8(5, static_cast<uint8_t>(Draw(kSkillCount))).U8(6, seat).I32(11, other)));
      break;
    case 4: {
      // Shares bought at a price of its own; half of what it holds of a company sold.
      const auto company = static_cast<uint8_t>(Draw(kCompanies));
      Send(Transaction(seat, kBuyShares, company, static_cast<int32_t>(10 + Draw(90)), 1500));
      // Only the first company held at two or more is sold, for half of the count rounded down.
      // The tally itself changes only when the server echoes the trade back.
      for (const auto& [held, count] : knowledge.shares) {
        if (count >= 2) {
          Send(Transaction(seat, kSellShares, static_cast<uint8_t>(held), static_cast<int32_t>(count / 2),
                           1400));
          break;
        }
      }
      break;
    }
    case 5:
      // A lot of its own is put up, else a bid on another seat's first auction slot.
      if (!knowledge.lots.empty() && Draw(2) == 0) {
        Send(Transaction(seat, kAuctionLot, 0, 500, knowledge.lots.back()));
        // The lot leaves the client's list as soon as it is put up, whether or not it sells.
        knowledge.lots.pop_back();
      } else {
        Send(Transaction(seat, kBid, 0, static_cast<int32_t>(600 + Draw(400)), other * 3));
      }
      break;
    case 6:
      // Kick votes on computer seats only, and always against: the game goes on.
      if (turn % 16 == 6 && other != 0) {
        Send(Transaction(seat, kOpenKickVote, other, 0, 0));
      } else {
        Send(Transaction(seat, kKickVote, other, 0, 0));
      }
      break;
    default:
      // This branch covers turn % 8 == 7: either a deposit or withdrawal with a points roll, or
      // insurance, each chosen by a coin draw.
      if (Draw(2) == 0) {
        Send(Transaction(seat, Draw(2) ? kDeposit : kWithdraw, 0, static_cast<int32_t>(Draw(2000)), 0));
        Send(std::move(Action(kPointsRoll).I32(5, static_cast<int32_t>(Draw(20))).I32(9, seat)));
      } else {
        Send(std::move(Action(kInsurance).I32(5, 200).I32(9, 1).I32(13, seat)));
      }
      break;
  }
}

// Deposit and cash as a withdrawal of nothing writes them back.
void ScriptedClient::CheckMoney(uint8_t seat) {
  // A zero withdrawal changes nothing but brings back a record that Check tests against the money
  // caps.
  Send(Transaction(seat, kWithdraw, 0, 0, 0));
}

}  // namespace localserver::whole_game
