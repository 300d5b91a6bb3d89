// The one-way money and points operations of the server player, within their caps.
#include <algorithm>

#include "localserver/player/server_player.h"

namespace localserver {

namespace {

int32_t Floored(int64_t value) {
  return static_cast<int32_t>(std::max<int64_t>(value, -kMoneyCap));
}

// A gain to `first`; what passes the cap goes to `second`, both capped. A negative result stays in `first`.
void Gain(int32_t* first, int32_t* second, int64_t amount) {
  const int64_t sum =
      int64_t{*first} + std::clamp<int64_t>(amount, -2 * int64_t{kMoneyCap}, 2 * int64_t{kMoneyCap});
  if (sum <= kMoneyCap) {
    *first = Floored(sum);
    return;
  }
  const int64_t rest = int64_t{*second} + sum - kMoneyCap;
  *first = kMoneyCap;
  *second = static_cast<int32_t>(std::min<int64_t>(rest, kMoneyCap));
}

// A payment from `first`; its shortfall comes from `second`.
void Pay(int32_t* first, int32_t* second, int64_t amount) {
  amount = std::clamp<int64_t>(amount, -2 * int64_t{kMoneyCap}, 2 * int64_t{kMoneyCap});
  if (amount < 0) {
    Gain(first, second, -amount);
  } else if (*first >= amount) {
    *first = static_cast<int32_t>(*first - amount);
  } else {
    *second = Floored(int64_t{*second} - (amount - *first));
    *first = 0;
  }
}

}  // namespace

void cPLAYER::AddCashKeepDeposit(int64_t amount) {
  Gain(&PlayerBlock.Cash, &PlayerBlock.Deposit, amount);
}

void cPLAYER::AddDepositKeepCash(int64_t amount) {
  Gain(&PlayerBlock.Deposit, &PlayerBlock.Cash, amount);
}

void cPLAYER::PayCash(int64_t amount) {
  Pay(&PlayerBlock.Cash, &PlayerBlock.Deposit, amount);
}

void cPLAYER::PayFromDeposit(int64_t amount) {
  Pay(&PlayerBlock.Deposit, &PlayerBlock.Cash, amount);
}

void cPLAYER::AddPointsCapped(int32_t n) {
  PlayerBlock.Points =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{PlayerBlock.Points} + n, 0, kPointsCap));
}

void cPLAYER::PayPoints(int32_t n) {
  PlayerBlock.Points =
      static_cast<int32_t>(std::clamp<int64_t>(int64_t{PlayerBlock.Points} - n, 0, kPointsCap));
}

}  // namespace localserver
