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

// The price of a lot operation times the price index, by kind: 0 land and a house floor, 1 land and the
// buyer's next level-9 building, 2 land and his next level-10 building, 3 land, 4 a house floor, 5 his next
// level-9 building, 6 his next level-10 building; 0 for other kinds. A floor costs the lot's build cost
// whatever the lot's level, as the build command charges it; the next building of a level costs its unit
// price times (his count of that level + 1). Kept within 64 bits.
struct sLotPriceParts {
  int64_t Land;
  int64_t BuildCost;
  int64_t Level9Unit;
  int64_t Level10Unit;
  int32_t Level9Count;
  int32_t Level10Count;
  int32_t PriceIndex;
};
int64_t LotPriceOf(const sLotPriceParts& parts, int32_t kind);

// A fine's factor: 1, doubled for each of the payer's poverty god, the owner's wealth god and the lot's
// doubled fines; all three give 6 (not 8).
int64_t FineFactor(bool poverty, bool wealth, bool doubled);

// What a lot adds to its owner's land value, in wrapping unsigned 64-bit arithmetic: houses (levels 1-8)
// (level x build cost + land price) x price index, a level-9 building its land price, other levels nothing.
uint64_t LotLandValue(int32_t level, int32_t buildCost, int32_t landPrice, int32_t priceIndex);
// Total assets: land value (taken as signed; a value past 2^62 counts as 2^62 so that the sum cannot
// overflow), deposit, cash and stock value (within +-2^60); 0 when negative.
int64_t TotalAssetsOf(uint64_t landValue, int32_t deposit, int32_t cash, int64_t stockValue);

}  // namespace localserver
