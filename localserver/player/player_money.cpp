// The one-way money and points operations of the server player, within their caps.
#include "localserver/player/server_player.h"

namespace localserver {

// Each one-way change is passed on to GainMoney or PayMoney, or to PointsWithinCaps for points,
// with the word to change named first and the other money word second.
void cPLAYER::AddCashKeepDeposit(int64_t amount) {
  GainMoney(&PlayerBlock.Cash, &PlayerBlock.Deposit, amount);
}

void cPLAYER::AddDepositKeepCash(int64_t amount) {
  GainMoney(&PlayerBlock.Deposit, &PlayerBlock.Cash, amount);
}

void cPLAYER::PayCash(int64_t amount) {
  PayMoney(&PlayerBlock.Cash, &PlayerBlock.Deposit, amount);
}

void cPLAYER::PayFromDeposit(int64_t amount) {
  PayMoney(&PlayerBlock.Deposit, &PlayerBlock.Cash, amount);
}

void cPLAYER::AddPointsCapped(int32_t n) {
  // The sum is formed in 64 bits, so points near the int32 limits cannot overflow before
  // PointsWithinCaps clamps them; PayPoints does the same with a difference.
  PlayerBlock.Points = PointsWithinCaps(int64_t{PlayerBlock.Points} + n);
}

void cPLAYER::PayPoints(int32_t n) {
  PlayerBlock.Points = PointsWithinCaps(int64_t{PlayerBlock.Points} - n);
}

}  // namespace localserver
