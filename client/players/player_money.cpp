// A player's cash, deposit, points and points reserve, through the caps the server keeps.
#include "client/players/player.h"
#include "localserver/player/money_rules.h"

namespace client {

// The server's money rule gets both the amount's target and the other balance; AddDeposit below
// passes the same two the other way round.
void cPLAYER::AddCash(int64_t amount) {
  localserver::GainMoney(&Block.Cash, &Block.Deposit, amount);
}

void cPLAYER::AddDeposit(int64_t amount) {
  localserver::GainMoney(&Block.Deposit, &Block.Cash, amount);
}

int64_t cPLAYER::SubtractCash(int32_t amount) {
  // Computed in 64 bits before the payment, so the plain difference comes back even below zero:
  // cash 100 and amount 150 return -50, whatever PayMoney then leaves in the block.
  const int64_t left = int64_t{Block.Cash} - amount;
  localserver::PayMoney(&Block.Cash, &Block.Deposit, amount);
  return left;
}

int64_t cPLAYER::SubtractDeposit(int32_t amount) {
  const int64_t left = int64_t{Block.Deposit} - amount;
  localserver::PayMoney(&Block.Deposit, &Block.Cash, amount);
  return left;
}

void cPLAYER::ChangeCash(int64_t amount) {
  localserver::ChangeMoney(&Block.Cash, &Block.Deposit, amount);
}

void cPLAYER::ChangeDeposit(int64_t amount) {
  localserver::ChangeMoney(&Block.Deposit, &Block.Cash, amount);
}

void cPLAYER::AddPoints(int32_t amount) {
  // Widened to 64 bits so the int32 sum cannot overflow before PointsWithinCaps brings it back
  // within the caps.
  Block.Points = localserver::PointsWithinCaps(int64_t{Block.Points} + amount);
}

void cPLAYER::SubtractPoints(int32_t amount) {
  Block.Points = localserver::PointsWithinCaps(int64_t{Block.Points} - amount);
}

void cPLAYER::ChangePoints(int32_t amount) {
  localserver::ChangePoints(&Block.Points, &Block.StoredPoints, amount);
}

void cPLAYER::AddToPointsReserve(int32_t amount) {
  localserver::AddToPointsReserve(&Block.StoredPoints, amount);
}

}  // namespace client
