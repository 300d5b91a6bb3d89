// The codes of a news item's effect fields: selector kinds, target classes, subjects and operations, and
// the arithmetic of the operations.
#pragma once

#include <cstdint>

namespace localserver {

// Selector kinds besides the families' ranges (players 5-27, companies 28-33 and 50-55, lots 35-46).
enum : int32_t {
  kSelectGameAlone = -1,
  kSelectGame = 0,
  kSelectAll = 1,
  kSelectOne = 2,
  kSelectThree = 3,
  kSelectFive = 4,
  kSelectByStockValue = 14,
  kSelectItemsOfClass = 47,
  kSelectOneItem = 48,
  kSelectSpecialItems = 49,
};

// Target classes of kinds 1-4.
enum : int32_t { kClassPlayers = 0, kClassCompanies = 1, kClassLots = 2 };

// Subjects that are tested or dispatched by code.
enum : int32_t {
  kSubjectVehicle = 6,
  kSubjectCondition = 7,
  kSubjectGod = 8,
  kSubjectCards = 19,
  kSubjectRemoveCard = 20,
  kSubjectTools = 21,
  kSubjectRemoveTool = 22,
  kSubjectCardAndTool = 23,
  kSubjectSpecialItems = 41,
  kSubjectItems = 46,
};

// The target seat of a transaction that every player applies.
constexpr uint8_t kToAll = 255;
// A pool in a transaction: the high word counts units of this, the low word the rest.
constexpr int64_t kPoolUnit = 1000000000;

enum : int32_t { kOpSet = 2, kOpAdd = 7, kOpPercent = 8, kOpSubtract = 10 };

// The amount of a card or tool subject that means a random kind.
constexpr int32_t kAnyKind = 999;

// The value after the operation, in 64 bits (percent divides by 100, truncating); other codes keep v.
constexpr int64_t Operate(int64_t v, int32_t op, int64_t a) {
  switch (op) {
    case kOpSet:
      return a;
    case kOpAdd:
      return v + a;
    case kOpPercent:
      return v * a / 100;
    case kOpSubtract:
      return v - a;
    default:
      return v;
  }
}

// A 64-bit result put back into a 32-bit field within [low, high].
constexpr int32_t ClampTo(int64_t value, int64_t low, int64_t high) {
  return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}
constexpr int32_t ClampToInt32(int64_t value) {
  return ClampTo(value, INT32_MIN, INT32_MAX);
}

// A 32-bit field after the operation, within [low, high].
constexpr int32_t OperateWithin(int32_t v, int32_t op, int64_t a, int64_t low = INT32_MIN,
                                int64_t high = INT32_MAX) {
  return ClampTo(Operate(v, op, a), low, high);
}

// A price or fine: percent takes the product as unsigned 32 bits; the value never falls below 1.
constexpr int32_t OperatePrice(int32_t v, int32_t op, int64_t a, int32_t percent) {
  if (op == kOpPercent) {
    const uint32_t product = static_cast<uint32_t>(v) * static_cast<uint32_t>(percent);
    const auto result = static_cast<int32_t>(product / 100);
    return result < 1 ? 1 : result;
  }
  return OperateWithin(v, op, a, 1, INT32_MAX);
}

}  // namespace localserver
