// Money and points arithmetic within the caps.
#include "localserver/player/money_rules.h"

#include <algorithm>

namespace localserver {

namespace {

int32_t NoLowerThanDebt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, -int64_t{kMoneyCap}, kMoneyCap));
}

int64_t Bounded(int64_t amount) {
  return std::clamp(amount, -kLargestMoneyMove, kLargestMoneyMove);
}

}  // namespace

void ChangeMoney(int32_t* first, int32_t* second, int64_t amount) {
  const int64_t sum = int64_t{*first} + Bounded(amount);
  if (sum > kMoneyCap) {
    *first = kMoneyCap;
    *second = static_cast<int32_t>(std::min<int64_t>(int64_t{*second} + sum - kMoneyCap, kMoneyCap));
  } else if (sum >= 0) {
    *first = static_cast<int32_t>(sum);
  } else {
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
  const int64_t sum = int64_t{*points} + std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX);
  if (sum > kPointsCap) {
    *points = kPointsCap;
    AddToPointsReserve(reserve, sum - kPointsCap);
  } else if (sum >= 0) {
    *points = static_cast<int32_t>(sum);
  } else {
    *points = 0;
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

}  // namespace localserver
