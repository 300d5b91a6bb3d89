// Money and points arithmetic shared by the server's players and the game program's: the caps of cash,
// deposit, points and the points reserve, and the lowest debt.
#pragma once

#include <cstdint>

namespace localserver {

constexpr int32_t kMoneyCap = 1000000000;
constexpr int32_t kPointsCap = 999;
// Beyond this an amount moves money only to its caps, whatever the two words hold.
constexpr int64_t kLargestMoneyMove = int64_t{1} << 34;

// Two-way change of `first`: a sum above the cap spills into `second` (capped); a sum below 0 is covered
// by `second`, and what it cannot cover stays in `first` as a debt no lower than -1,000,000,000.
void ChangeMoney(int32_t* first, int32_t* second, int64_t amount);
// A gain to `first`: what passes the cap goes to `second`, both capped; a negative result stays in
// `first`, no lower than -1,000,000,000.
void GainMoney(int32_t* first, int32_t* second, int64_t amount);
// A payment from `first`: its shortfall comes from `second`, no lower than -1,000,000,000. A negative
// payment is a gain.
void PayMoney(int32_t* first, int32_t* second, int64_t amount);

// Points within 0 and 999.
int32_t PointsWithinCaps(int64_t points);
// Points above 999 go to the reserve; a shortfall below 0 is taken from it (the reserve drops to 0 when
// it cannot cover it).
void ChangePoints(int32_t* points, int32_t* reserve, int64_t amount);
// The reserve within 0 and 999.
void AddToPointsReserve(int32_t* reserve, int64_t amount);

}  // namespace localserver
