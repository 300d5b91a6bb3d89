// Money and points arithmetic within the caps.
#include "localserver/player/money_rules.h"

#include <algorithm>

namespace localserver {

namespace {

// Caps a result at both ends: any value below -1,000,000,000 becomes that lowest debt, any above
// 1,000,000,000 becomes the cap.
int32_t NoLowerThanDebt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, -int64_t{kMoneyCap}, kMoneyCap));
}

// Limits a move to ±2^34, so adding it to a 32-bit word can never overflow 64 bits, and a larger
// amount only drives the words to their caps.
int64_t Bounded(int64_t amount) {
  return std::clamp(amount, -kLargestMoneyMove, kLargestMoneyMove);
}

}  // namespace

void ChangeMoney(int32_t* first, int32_t* second, int64_t amount) {
  const int64_t sum = int64_t{*first} + Bounded(amount);
  // Example: first 900,000,000, second 50, amount +200,000,000 gives sum 1,100,000,000, so first
  // becomes 1,000,000,000 and second 100,000,050.
  if (sum > kMoneyCap) {
    *first = kMoneyCap;
    *second = static_cast<int32_t>(std::min<int64_t>(int64_t{*second} + sum - kMoneyCap, kMoneyCap));
  } else if (sum >= 0) {
    *first = static_cast<int32_t>(sum);
  } else {
    // Example: first 100, second 50, amount -200 gives sum -100 and rest -50, so first ends at -50
    // as debt and second at 0.
    const int64_t rest = int64_t{*second} + sum;
    if (rest >= 0) {
      *second = static_cast<int32_t>(rest);
      *first = 0;
    } else {
      *first = NoLowerThanDebt(rest);
      *second = 0;
    }
  }
}

void GainMoney(int32_t* first, int32_t* second, int64_t amount) {
  const int64_t sum = int64_t{*first} + Bounded(amount);
  // This branch also covers a negative sum: `second` is left alone and `first` keeps the debt down
  // to the lowest bound.
  if (sum <= kMoneyCap) {
    *first = NoLowerThanDebt(sum);
    return;
  }
  *first = kMoneyCap;
  *second = static_cast<int32_t>(std::min<int64_t>(int64_t{*second} + sum - kMoneyCap, kMoneyCap));
}

void PayMoney(int32_t* first, int32_t* second, int64_t amount) {
  amount = Bounded(amount);
  if (amount < 0) {
    // A negative payment is turned into a gain of its size, which is why the amount is bounded
    // first.
    GainMoney(first, second, -amount);
  } else if (*first >= amount) {
    *first = static_cast<int32_t>(*first - amount);
  } else {
    *second = NoLowerThanDebt(int64_t{*second} - (amount - *first));
    *first = 0;
  }
}

int32_t PointsWithinCaps(int64_t points) {
  return static_cast<int32_t>(std::clamp<int64_t>(points, 0, kPointsCap));
}

void ChangePoints(int32_t* points, int32_t* reserve, int64_t amount) {
  // Clamping the amount to the 32-bit range keeps the sum well inside 64 bits.
  const int64_t sum = int64_t{*points} + std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX);
  if (sum > kPointsCap) {
    *points = kPointsCap;
    // Example: points 990 plus 20 gives 1010, so points become 999 and 11 go to the reserve
    // (itself capped at 999).
    AddToPointsReserve(reserve, sum - kPointsCap);
  } else if (sum >= 0) {
    *points = static_cast<int32_t>(sum);
  } else {
    *points = 0;
    // Example: points 5 minus 20 gives sum -15; a reserve of 10 cannot cover it and drops to 0,
    // while a reserve of 30 falls to 15.
    if (sum + *reserve < 0) {
      *reserve = 0;
    } else {
      AddToPointsReserve(reserve, sum);
    }
  }
}

void AddToPointsReserve(int32_t* reserve, int64_t amount) {
  *reserve = PointsWithinCaps(int64_t{*reserve} + std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX));
}

int64_t LotPriceOf(const sLotPriceParts& parts, int32_t kind) {
  // Multiplies in 128 bits so unit times (count + 1) and the later price-index product cannot
  // overflow before the final clamp. Example: unit 500, count 2 gives 1500.
  const __int128 level9 = static_cast<__int128>(parts.Level9Unit) * (int64_t{parts.Level9Count} + 1);
  const __int128 level10 = static_cast<__int128>(parts.Level10Unit) * (int64_t{parts.Level10Count} + 1);
  __int128 price = 0;
  switch (kind) {
    case 0:
      price = static_cast<__int128>(parts.Land) + parts.BuildCost;
      break;
    case 1:
      price = parts.Land + level9;
      break;
    case 2:
      price = parts.Land + level10;
      break;
    case 3:
      price = parts.Land;
      break;
    case 4:
      price = parts.BuildCost;
      break;
    case 5:
      price = level9;
      break;
    case 6:
      price = level10;
      break;
    default:
      break;
  }
  // Example: kind 1 with land 1000 and level9 1500 gives 2500; a price index of 3 makes 7500.
  return static_cast<int64_t>(std::clamp<__int128>(price * parts.PriceIndex, INT64_MIN, INT64_MAX));
}

int64_t FineFactor(bool poverty, bool wealth, bool doubled) {
  const int count = int{poverty} + int{wealth} + int{doubled};
  // Example: two of the three flags give 1 << 2 = 4; all three give 6.
  return count == 3 ? 6 : int64_t{1} << count;
}

uint64_t LotLandValue(int32_t level, int32_t buildCost, int32_t landPrice, int32_t priceIndex) {
  constexpr int32_t kHighestHouse = 8;
  constexpr int32_t kLevel9 = 9;
  if (level >= 1 && level <= kHighestHouse) {
    // Example: build cost 100 at level 3 plus land 200 is 500, times index 2 gives 1000.
    const uint64_t price = static_cast<uint64_t>(int64_t{buildCost}) * static_cast<uint64_t>(level) +
                           static_cast<uint64_t>(int64_t{landPrice});
    return price * static_cast<uint64_t>(int64_t{priceIndex});
  }
  return level == kLevel9 ? static_cast<uint64_t>(int64_t{landPrice}) : 0;
}

int64_t TotalAssetsOf(uint64_t landValue, int32_t deposit, int32_t cash, int64_t stockValue) {
  constexpr uint64_t kLargestLand = uint64_t{1} << 62;
  const int64_t landSigned = static_cast<int64_t>(landValue);
  // A value of 2^63 or more reads as negative and is kept so; a value from 2^62 up to that counts
  // as 2^62.
  const int64_t landKept =
      landSigned < 0 ? landSigned : static_cast<int64_t>(std::min(landValue, kLargestLand));
  const int64_t stock = std::clamp<int64_t>(stockValue, -(int64_t{1} << 60), int64_t{1} << 60);
  // With land at most 2^62, stock within ±2^60 and two 32-bit words, this sum cannot overflow.
  const int64_t total = landKept + deposit + cash + stock;
  return total < 0 ? 0 : total;
}

}  // namespace localserver
