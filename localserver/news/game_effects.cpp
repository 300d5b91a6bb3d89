// Game-wide effects: the prize pool, the price index, the special buildings' prices and fines and the
// market's settings, each announced with its own transaction.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "localserver/game/game_state.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_engine.h"

namespace localserver {

namespace {

// Subjects 0-5 and 24-26 are applied directly; 60 and 63 bound the scaled range that ApplyScaled
// handles.
enum : int32_t {
  kSubjectPrizePool = 0,
  kSubjectPriceIndex = 1,
  kSubjectLevel9Price = 2,
  kSubjectLevel9Fine = 3,
  kSubjectLevel10Price = 4,
  kSubjectLevel10Fine = 5,
  kSubjectMarketClosed = 24,
  kSubjectMarketSettingA = 25,
  kSubjectMarketSettingB = 26,
  kSubjectScaledPrizePool = 60,
  kSubjectScaledLevel10Price = 63,
};

// The pool after the operation, in 64 bits that stop at their ends; it never falls below 0.
int64_t OperatePool(int64_t v, int32_t op, int64_t a) {
  // A worked case: pool 30 minus 50 gives -20, which is returned as 0; a pool near the top plus 5
  // stops at the highest value.
  constexpr int64_t kHighest = std::numeric_limits<int64_t>::max();
  constexpr int64_t kLowest = std::numeric_limits<int64_t>::min();
  int64_t result = v;
  switch (op) {
    case kOpSet:
      result = a;
      break;
    case kOpAdd:
      // On overflow, the sum sticks at the end that lies in the amount's direction.
      if (__builtin_add_overflow(v, a, &result)) result = a < 0 ? kLowest : kHighest;
      break;
    case kOpPercent:
      if (__builtin_mul_overflow(v, a, &result)) result = (v < 0) != (a < 0) ? kLowest : kHighest;
      // The division comes after saturation, so an overflowing product ends at the highest value
      // divided by 100.
      result /= 100;
      break;
    case kOpSubtract:
      if (__builtin_sub_overflow(v, a, &result)) result = a > 0 ? kLowest : kHighest;
      break;
    default:
      break;
  }
  return std::max<int64_t>(result, 0);
}

// The pool goes in two parts: pool 3,500,000,123 sends 3 and 500,000,123. Here the cause rides in
// the argument byte, not in the second value.
bool SendPool(uint8_t code, int32_t cause) {
  const int64_t pool = gGameState->PrizePool;
  return SendEffectTransaction(0, code, static_cast<uint8_t>(cause), ClampToInt32(pool / kPoolUnit),
                               static_cast<int32_t>(pool % kPoolUnit));
}

// Only subjects 2-5 have a field. ApplyScaled maps 61-63 onto 2-4, so it never receives the null.
int32_t* PriceField(cGameState* game, int32_t subject) {
  switch (subject) {
    case kSubjectLevel9Price:
      return &game->Level9Price;
    case kSubjectLevel9Fine:
      return &game->Level9Fine;
    case kSubjectLevel10Price:
      return &game->Level10Price;
    case kSubjectLevel10Fine:
      return &game->Level10Fine;
    default:
      return nullptr;
  }
}

// The transaction codes of the prices and fines follow one another from '*'.
uint8_t PriceCode(int32_t subject) {
  // Subject 2 gives '*', 3 gives '+', 4 gives ',' and 5 gives '-'.
  return static_cast<uint8_t>('*' + (subject - kSubjectLevel9Price));
}

void SendValue(uint8_t code, int32_t value, int32_t cause) {
  // This sends from seat 0, with every player as the argument and the cause as the second value;
  // whether the game is still current is not checked.
  SendEffectTransaction(0, code, kToAll, value, cause);
}

// Subjects 60-63: the amount times the price index (percent keeps the plain amount).
void ApplyScaled(const sNewsItem& item, int32_t cause) {
  cGameState* game = gGameState;
  // Amount 50 with price index 3 gives 150; the product is taken in 64 bits.
  const int64_t scaled = int64_t{item.Amount} * game->PriceIndex;
  // 60 scales the pool, 61-63 the subjects 2-4.
  const int32_t subject = item.Subject == kSubjectScaledPrizePool
                              ? kSubjectPrizePool
                              : item.Subject - kSubjectScaledPrizePool + 1;
  if (subject == kSubjectPrizePool) {
    // With index 3, add 50 adds 150 to the pool, while percent 50 halves it.
    const int64_t a = item.Operation == kOpPercent ? item.Amount : scaled;
    game->PrizePool = OperatePool(game->PrizePool, item.Operation, a);
    SendPool('(', cause);
    return;
  }
  // The scaled amount serves set, add and subtract, while the plain amount serves as the percent,
  // so percent 50 of price 1000 gives 500.
  int32_t* field = PriceField(game, subject);
  *field = OperatePrice(*field, item.Operation, scaled, item.Amount);
  SendValue(PriceCode(subject), *field, cause);
}

}  // namespace

void ApplyGameEffect(const sNewsItem& item, int32_t cause) {
  cGameState* game = gGameState;
  const int32_t subject = item.Subject;
  const int32_t a = item.Amount;
  switch (subject) {
    case kSubjectPrizePool:
      game->PrizePool = OperatePool(game->PrizePool, item.Operation, a);
      SendPool('(', cause);
      break;
    // Set with amount 0 is raised to 1.
    case kSubjectPriceIndex:
      // The index stays at least 1: prices are multiplied by it.
      game->PriceIndex = OperateWithin(game->PriceIndex, item.Operation, a, 1, INT32_MAX);
      SendValue(')', game->PriceIndex, cause);
      break;
    case kSubjectLevel9Price:
    case kSubjectLevel9Fine:
    case kSubjectLevel10Price:
    case kSubjectLevel10Fine: {
      // The amount is both the operand and the percent; a price or fine never falls below 1.
      int32_t* field = PriceField(game, subject);
      *field = OperatePrice(*field, item.Operation, a, a);
      SendValue(PriceCode(subject), *field, cause);
      break;
    }
    // The three market settings take the amount whatever the operation, and announce it.
    case kSubjectMarketClosed:
      game->MarketClosedTime = a;
      SendValue('7', a, cause);
      break;
    case kSubjectMarketSettingA:
      game->MarketSettingA = a;
      SendValue('8', a, cause);
      break;
    case kSubjectMarketSettingB:
      game->MarketSettingB = a;
      SendValue('9', a, cause);
      break;
    default:
      if (subject >= kSubjectScaledPrizePool && subject <= kSubjectScaledLevel10Price) {
        ApplyScaled(item, cause);
      } else {
        // Any other subject changes nothing and only reannounces MarketSettingB.
        SendValue('S', game->MarketSettingB, cause);
      }
      break;
  }
}

}  // namespace localserver
