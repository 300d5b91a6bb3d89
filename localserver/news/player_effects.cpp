// Player effects: vehicle, money with the insurance rule, points, and the cards and tools a player is
// given or loses.
#include "localserver/news/player_effects.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>

#include "localserver/economy/random_table.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_engine.h"
#include "localserver/player/server_player.h"

namespace localserver {

namespace {

enum : int32_t {
  kSubjectNothing = 9,
  kSubjectCash = 10,
  kSubjectDepositFromCash = 11,
  kSubjectCashFromDeposit = 12,
  kSubjectDeposit = 13,
  kSubjectPerProperty = 14,
  kSubjectPerHouseLevel = 15,
  kSubjectPerLevel9 = 16,
  kSubjectPerLevel10 = 17,
  kSubjectPoints = 18,
  kSubjectScaledCash = 64,
  kSubjectScaledPerLevel10 = 71,
};

// a * b stopping at the ends of 64 bits.
int64_t TimesSaturated(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
}

// Money after the operation, within the money's range.
int32_t Money(int32_t v, int32_t op, int64_t a) {
  return OperateWithin(v, op, a, -kMoneyCap, kMoneyCap);
}

bool Insured(const cPLAYER& player) {
  const int32_t end = player.PlayerBlock.InsuranceEnd;
  return end != 0 && gGameState->Now() <= static_cast<uint32_t>(end);
}

// The money of one effect: the amount (times the price index when scaled) and the plain amount for
// percent.
struct sMoneyEffect {
  cPLAYER& player;
  int32_t op;
  int64_t amount;
  int32_t percent;
  int64_t index;  // 1 unless scaled
  int32_t cause;
  bool insured = false;
};

// The insurance rule: an insured player pays nothing and the pool grows by the amount instead.
bool CoveredByInsurance(sMoneyEffect& e, int64_t amount) {
  if (amount < 0 || !Insured(e.player)) return false;
  cGameState* game = gGameState;
  int64_t pool = 0;
  game->PrizePool = __builtin_add_overflow(game->PrizePool, amount, &pool) ? INT64_MAX : pool;
  e.insured = true;
  return true;
}

// Cash or deposit: set and percent put the word within the money's range, add and subtract go through the
// player's own rules, and a loss may fall to the insurance.
void ChangeMoneyWord(sMoneyEffect& e, int32_t& word, void (cPLAYER::*add)(int64_t),
                     void (cPLAYER::*pay)(int64_t)) {
  switch (e.op) {
    case kOpSet:
      word = Money(word, e.op, e.amount);
      break;
    case kOpAdd:
      (e.player.*add)(e.amount);
      break;
    case kOpPercent:
      word = Money(word, e.op, e.percent);
      break;
    case kOpSubtract:
      if (!CoveredByInsurance(e, e.amount)) (e.player.*pay)(e.amount);
      break;
    default:
      break;
  }
}

void ChangeCash(sMoneyEffect& e) {
  ChangeMoneyWord(e, e.player.PlayerBlock.Cash, &cPLAYER::AddCashKeepDeposit, &cPLAYER::PayCash);
  if (e.op == kOpPercent) {
    // The percentage applies twice, as the game always did.
    const int64_t c = e.player.PlayerBlock.Cash;
    e.player.AddCashKeepDeposit(c * e.percent / 100 - c);
  }
}

// One word set from the other: 11 the deposit from the cash (percent not divided by 100), 12 the cash from
// the deposit.
void SetFromOther(sMoneyEffect& e, int32_t* field, int32_t other, int64_t divisor) {
  switch (e.op) {
    case kOpAdd:
      *field = Money(other, e.op, e.amount);
      break;
    case kOpPercent:
      *field = ClampTo(int64_t{other} * e.percent / divisor, -kMoneyCap, kMoneyCap);
      break;
    case kOpSubtract:
      if (!CoveredByInsurance(e, e.amount)) *field = Money(other, e.op, e.amount);
      break;
    default:
      break;
  }
}

// Per property: the amount times the count (and the index when scaled), whatever the operation.
void ChangePerCount(sMoneyEffect& e, int64_t count, bool direct) {
  const int64_t total = TimesSaturated(TimesSaturated(e.amount, count), e.index);
  sPlayerBlock& block = e.player.PlayerBlock;
  if (total < 0 && CoveredByInsurance(e, total == INT64_MIN ? INT64_MAX : -total)) return;
  if (direct) {
    // Added straight to the deposit, past the one-way caps but within the money's range.
    block.Deposit =
        Money(block.Deposit, kOpAdd, std::clamp<int64_t>(total, -4LL * kMoneyCap, 4LL * kMoneyCap));
  } else if (total >= 0) {
    e.player.AddDepositKeepCash(total);
  } else {
    e.player.PayFromDeposit(total == INT64_MIN ? INT64_MAX : -total);
  }
}

// Subjects 10-17 (scaled or not); false for other subjects.
bool ApplyMoney(sMoneyEffect& e, int32_t subject) {
  cPLAYER& player = e.player;
  sPlayerBlock& block = player.PlayerBlock;
  bool cashFirst = true;
  switch (subject) {
    case kSubjectCash:
      ChangeCash(e);
      break;
    case kSubjectDepositFromCash:
      SetFromOther(e, &block.Deposit, block.Cash, 1);
      cashFirst = false;
      break;
    case kSubjectCashFromDeposit:
      SetFromOther(e, &block.Cash, block.Deposit, 100);
      break;
    case kSubjectDeposit:
      ChangeMoneyWord(e, block.Deposit, &cPLAYER::AddDepositKeepCash, &cPLAYER::PayFromDeposit);
      cashFirst = false;
      break;
    case kSubjectPerProperty:
      ChangePerCount(e, int64_t{player.Level9Count} + 2 * int64_t{player.LotsOwned}, false);
      cashFirst = false;
      break;
    case kSubjectPerHouseLevel:
      ChangePerCount(e, player.HouseLevels, true);
      cashFirst = false;
      break;
    case kSubjectPerLevel9:
      ChangePerCount(e, player.Level9Count, false);
      cashFirst = false;
      break;
    case kSubjectPerLevel10:
      ChangePerCount(e, player.Level10Count, false);
      cashFirst = false;
      break;
    default:
      return false;
  }
  const int32_t seat = player.SeatIndex;
  const bool sent =
      cashFirst ? SendEffectTransaction(seat, '2', static_cast<uint8_t>(e.cause), block.Cash, block.Deposit)
                : SendEffectTransaction(seat, '3', static_cast<uint8_t>(e.cause), block.Deposit, block.Cash);
  if (sent && e.insured) {
    const int64_t pool = gGameState->PrizePool;
    SendEffectTransaction(seat, 'U', kToAll, ClampToInt32(pool / kPoolUnit),
                          static_cast<int32_t>(pool % kPoolUnit));
  }
  return true;
}

void ChangeVehicle(cPLAYER& player, int32_t op, int32_t a, int32_t cause) {
  sPlayerBlock& block = player.PlayerBlock;
  if (block.Condition == kConditionHospital || block.Condition == kConditionJail) return;
  // Percent leaves the vehicle as it is; nothing past the car is a vehicle.
  const int32_t changed = op == kOpPercent ? ClampTo(block.Vehicle, kVehicleNone, kVehicleCar)
                                           : OperateWithin(block.Vehicle, op, a, kVehicleNone, kVehicleCar);
  if (changed == block.Vehicle) return;
  block.Vehicle = changed;
  SendEffectTransaction(player.SeatIndex, '.', kToAll, changed, cause);
}

void ChangePoints(cPLAYER& player, int32_t op, int32_t a, int32_t cause) {
  sPlayerBlock& block = player.PlayerBlock;
  switch (op) {
    case kOpSet:
    case kOpPercent:
      block.Points = OperateWithin(block.Points, op, a, 0, kPointsCap);
      break;
    case kOpAdd:
      player.AddPointsCapped(a);
      break;
    case kOpSubtract:
      player.PayPoints(a);
      break;
    default:
      break;
  }
  SendEffectTransaction(player.SeatIndex, '4', kToAll, block.Points, cause);
}

// The card or the tool side of the hand: its slots, the shop table and the transaction code.
template <class Table>
struct sHand {
  int32_t* slots;
  int count;
  Table& table;
  uint8_t code;
  cPLAYER& player;
  int32_t cause;

  bool Valid(int32_t kind) const { return kind >= 0 && static_cast<size_t>(kind) < table.size(); }
  int First(int32_t kind) const {
    for (int i = 0; i < count; ++i) {
      if (kind == kAnyKind ? slots[i] >= 0 : slots[i] == kind) return i;
    }
    return -1;
  }
  // The kind into the first free slot, the kind's maximum stock one lower.
  bool Give(int32_t kind) {
    const int slot = First(-1);
    if (!Valid(kind) || slot < 0) return true;
    slots[slot] = kind;
    --table[static_cast<size_t>(kind)].MaxStock;
    return Send(slot, kind);
  }
  // The slot empties; the stock may take the kind back.
  bool Take(int slot, bool restock) {
    const int32_t kind = slots[slot];
    slots[slot] = -1;
    if (restock && Valid(kind)) ++table[static_cast<size_t>(kind)].MaxStock;
    return Send(slot, -1);
  }
  bool Send(int slot, int32_t kind) {
    return SendEffectTransaction(player.SeatIndex, code, static_cast<uint8_t>(slot), kind, cause);
  }
};

template <class Table>
sHand<Table> Hand(cPLAYER& player, Table& table, int32_t cause) {
  constexpr bool cards = std::is_same_v<Table, decltype(cGameState::CardTable)>;
  sPlayerBlock& block = player.PlayerBlock;
  return {cards ? block.CardSlots : block.ToolSlots,
          cards ? kPlayerCardSlots : kPlayerToolSlots,
          table,
          static_cast<uint8_t>(cards ? '5' : '6'),
          player,
          cause};
}

// Subjects 19 and 21: add gives one (999 a kind drawn from the shop, the first player's level deciding),
// subtract takes the first held or the first of the kind back.
template <class Table>
void GiveOrTake(sHand<Table> hand, int32_t op, int32_t a, bool cards) {
  if (op == kOpAdd) {
    int32_t kind = a;
    if (a == kAnyKind) {
      cPLAYER* first = gGameState->PlayerList.Head();
      if (!first) return;
      kind = cards ? first->PickShopCard() : first->PickShopTool();
    }
    // A full hand loses a drawn kind.
    hand.Give(kind);
  } else if (op == kOpSubtract) {
    const int slot = hand.First(a);
    if (slot >= 0) hand.Take(slot, true);
  }
}

// Subjects 20 and 22: every slot of the kind empties; a random kind (999) goes back to the stock.
template <class Table>
void RemoveKind(sHand<Table> hand, int32_t a, int32_t seed) {
  const bool random = a == kAnyKind;
  const int32_t kind = random ? std::abs(RandomTableAt(seed) % static_cast<int32_t>(hand.table.size())) : a;
  if (!hand.Valid(kind)) return;
  for (int slot = 0; slot < hand.count; ++slot) {
    if (hand.slots[slot] == kind && !hand.Take(slot, random)) return;
  }
}

// Subject 23: a card, then a tool; 999 a kind from the table (given) or the first held (taken).
void CardAndTool(cPLAYER& player, const sNewsItem& item, int32_t seed, int32_t cause) {
  cGameState* game = gGameState;
  auto cards = Hand(player, game->CardTable, cause);
  auto tools = Hand(player, game->ToolTable, cause);
  const int32_t t = RandomTableAt(seed);
  if (item.Operation == kOpAdd) {
    const int32_t card = item.Amount == kAnyKind ? std::abs(t % kCardKinds) : item.Amount;
    const int32_t tool = item.Amount2 == kAnyKind ? std::abs(t % kToolKinds) : item.Amount2;
    if (cards.Give(card)) tools.Give(tool);
  } else if (item.Operation == kOpSubtract) {
    const int cardSlot = cards.First(item.Amount);
    if (cardSlot >= 0 && !cards.Take(cardSlot, true)) return;
    const int toolSlot = tools.First(item.Amount2);
    if (toolSlot >= 0) tools.Take(toolSlot, true);
  }
}

}  // namespace

void ApplyPlayerEffect(const sNewsItem& item, int32_t seed, cPLAYER& player, int32_t cause) {
  cGameState* game = gGameState;
  const int32_t a = item.Amount;
  const int32_t op = item.Operation;
  switch (item.Subject) {
    case kSubjectVehicle:
      ChangeVehicle(player, op, a, cause);
      break;
    case kSubjectCondition:
      GiveCondition(player.SeatIndex, a, item.Amount2, cause);
      break;
    case kSubjectGod:
      if (a >= 0 && static_cast<uint32_t>(a) < kScenarioGodCount && game->BoardScenario().GodEnabled[a] == 1)
        AttachGodByEffect(player.SeatIndex, a, item.Amount2, cause);
      break;
    case kSubjectNothing:
      break;
    case kSubjectPoints:
      ChangePoints(player, op, a, cause);
      break;
    case kSubjectCards:
      GiveOrTake(Hand(player, game->CardTable, cause), op, a, true);
      break;
    case kSubjectRemoveCard:
      RemoveKind(Hand(player, game->CardTable, cause), a, seed);
      break;
    case kSubjectTools:
      GiveOrTake(Hand(player, game->ToolTable, cause), op, a, false);
      break;
    case kSubjectRemoveTool:
      RemoveKind(Hand(player, game->ToolTable, cause), a, seed);
      break;
    case kSubjectCardAndTool:
      CardAndTool(player, item, seed, cause);
      break;
    default: {
      sMoneyEffect effect{player, op, a, a, 1, cause};
      if (!ApplyMoney(effect, item.Subject)) ApplyPlayerEffectScaled(item, player, cause);
      break;
    }
  }
}

void ApplyPlayerEffectScaled(const sNewsItem& item, cPLAYER& player, int32_t cause) {
  const int32_t subject = item.Subject;
  if (subject < kSubjectScaledCash || subject > kSubjectScaledPerLevel10) return;
  const int64_t index = gGameState->PriceIndex;
  const bool perCount = subject - kSubjectScaledCash + kSubjectCash >= kSubjectPerProperty;
  // The per-count subjects scale their product; the others their amount.
  sMoneyEffect effect{
      player,      item.Operation,       perCount ? item.Amount : TimesSaturated(item.Amount, index),
      item.Amount, perCount ? index : 1, cause};
  ApplyMoney(effect, subject - kSubjectScaledCash + kSubjectCash);
}

}  // namespace localserver
