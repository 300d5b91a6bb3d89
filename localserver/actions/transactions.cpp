// The transactions a client asks for, checked against what the player holds.
#include "localserver/actions/transactions.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "localserver/actions/action_steps.h"
#include "localserver/board/lot_passing.h"
#include "localserver/economy/economy_transactions.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

bool IsSlot(int32_t slot) {
  return slot >= 0 && slot < kPlayerCardSlots;
}

// Bit i of the mask names slot i, which must hold a kind of the table.
template <class Table>
bool CanGiveBack(const int32_t (&slots)[kPlayerCardSlots], const Table& table, int32_t mask) {
  if (static_cast<uint32_t>(mask) >> kPlayerCardSlots) return false;
  for (int i = 0; i < kPlayerCardSlots; ++i) {
    if ((mask >> i & 1) && (slots[i] < 0 || slots[i] >= static_cast<int32_t>(table.size()))) return false;
  }
  return true;
}

// The named slots go back to the shop, whose stock has no upper limit here.
template <class Table>
void GiveBack(int32_t (&slots)[kPlayerCardSlots], Table& table, int32_t mask) {
  for (int i = 0; i < kPlayerCardSlots; ++i) {
    if (!(mask >> i & 1)) continue;
    ++table[static_cast<size_t>(slots[i])].ShopStock;
    slots[i] = -1;
  }
}

// A and B as digits of the given base from the lowest: digit d of 1 to kinds names kind d - 1, which goes
// into the first free slot (the last slot when none is free); the shop's stock of that kind grows by one.
template <class Table>
bool Receive(int32_t (&slots)[kPlayerCardSlots], Table& table, int32_t base, int32_t a, int32_t b) {
  if (a < 0 || b < 0) return false;
  for (int32_t value : {a, b}) {
    for (; value > 0; value /= base) {
      const int32_t digit = value % base;
      if (digit < 1 || digit > static_cast<int32_t>(table.size())) continue;
      int32_t* slot = std::find(std::begin(slots), std::end(slots), -1);
      if (slot == std::end(slots)) slot = &slots[kPlayerCardSlots - 1];
      *slot = digit - 1;
      ++table[static_cast<size_t>(digit - 1)].ShopStock;
    }
  }
  return true;
}

// Slot `from` of one player moves into the first free slot of another.
bool Give(int32_t (&from)[kPlayerCardSlots], int32_t (&to)[kPlayerCardSlots], int32_t slot) {
  if (!IsSlot(slot) || from[slot] < 0) return false;
  for (int32_t& free : to) {
    if (free != -1) continue;
    free = std::exchange(from[slot], -1);
    return true;
  }
  return false;
}

// The player's own lot is held, with no owner, until the seat of +3 comes by and takes it.
bool GiveLotUp(const sTransaction& record, cPLAYER& player) {
  cBUILDIN* lot = LotAt(record.Value1);
  if (!lot || lot->Owner != player.SeatIndex || !ActivePlayer(record.Argument)) return false;
  player.CountLot(*lot, -1);
  lot->MarkFlags |= cBUILDIN::kMarkTransaction;
  lot->TransactionSeat = record.Argument;
  lot->DropOwnerIfMarked();
  return true;
}

bool Swap(int32_t (&slots)[kPlayerCardSlots], int32_t a, int32_t b) {
  if (!IsSlot(a) || !IsSlot(b)) return false;
  std::swap(slots[a], slots[b]);
  return true;
}

bool Apply(cGameState* game, sTransaction& record, cPLAYER& player) {
  sPlayerBlock& block = player.PlayerBlock;
  const int32_t a = record.Value1;
  switch (record.Code) {
    case kWithdraw:
    case kDeposit: {
      const bool withdraw = record.Code == kWithdraw;
      if (a < 0 || a > (withdraw ? block.Deposit : block.Cash)) return false;
      if (withdraw) {
        player.PayFromDeposit(a);
        player.AddCashKeepDeposit(a);
      } else {
        player.AddDepositKeepCash(a);
        player.PayCash(a);
      }
      record.Value1 = block.Deposit;
      record.Value2 = block.Cash;
      return true;
    }
    case kSellToShop:
      if (!CanGiveBack(block.CardSlots, game->CardTable, a) ||
          !CanGiveBack(block.ToolSlots, game->ToolTable, record.Value2))
        return false;
      GiveBack(block.CardSlots, game->CardTable, a);
      GiveBack(block.ToolSlots, game->ToolTable, record.Value2);
      return true;
    case kBuyCards:
      return Receive(block.CardSlots, game->CardTable, 27, a, record.Value2);
    case kBuyTools:
      return Receive(block.ToolSlots, game->ToolTable, 17, a, record.Value2);
    case kSetPoints:
      if (a < 0 || a > kPointsCap) return false;
      block.Points = a;
      return true;
    case kGiveLotUp:
      return GiveLotUp(record, player);
    case kGiveTool:
    case kGiveCard: {
      cPLAYER* other = ActivePlayer(record.Argument);
      if (!other || other == &player) return false;
      return record.Code == kGiveTool ? Give(block.ToolSlots, other->PlayerBlock.ToolSlots, a)
                                      : Give(block.CardSlots, other->PlayerBlock.CardSlots, a);
    }
    case kReorderCards:
      return Swap(block.CardSlots, record.Argument, a);
    case kReorderTools:
      return Swap(block.ToolSlots, record.Argument, a);
    default:
      return ApplyEconomyTransaction(record, player);
  }
}

}  // namespace

void ApplyTransaction() {
  cGameState* game = gGameState;
  sTransaction& record = game->TransactionIn;
  if (record.Seat >= game->PlayerCount) return;
  // Records of other kinds (a tool use, applied by its check) go back as they stand.
  if (record.TransactionKind != kTransactionGameEvent) {
    SendToAll(record);
    return;
  }
  cPLAYER* player = ActivePlayer(record.Seat);
  if (!player || !Apply(game, record, *player)) return;
  SendToAll(record);
}

}  // namespace localserver
