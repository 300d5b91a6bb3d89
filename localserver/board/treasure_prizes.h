// The prize codes of a treasure box's order (kind 15, order 115), as the server sends them and the game
// program reads them.
#pragma once

#include <cstdint>

#include "localserver/cards/card_kinds.h"
#include "localserver/world/rule_tables.h"

namespace localserver {

constexpr int32_t kRandomPrize = 0;
constexpr int32_t kLastCardPrize = 25;
constexpr int32_t kFirstToolPrize = 26;
constexpr int32_t kRandomToolCode = 100;
constexpr int32_t kNoCardSlot = 998;
constexpr int32_t kNoToolSlot = 999;
// Added to the slot when the box gave its last prize.
constexpr int32_t kEmptiedSlot = 20;

// The blame-shift card and the god dismissal are not given; the red card comes instead.
constexpr int32_t GivenCard(int32_t kind) {
  return kind == card_kind::kBlameShift || kind == card_kind::kGodDismissal ? card_kind::kRed : kind;
}

// What a prize code gave: a card or a tool of a kind; kind -1 for none (the slot-full codes and others).
struct sTreasurePrize {
  bool Tool;
  int32_t Kind;
};
constexpr sTreasurePrize DecodeTreasurePrize(int32_t code) {
  if (code >= kRandomToolCode && code < kRandomToolCode + kToolKinds) return {true, code - kRandomToolCode};
  if (code >= kFirstToolPrize && code < kFirstToolPrize + kToolKinds) return {true, code - kFirstToolPrize};
  if (code >= 1 && code <= kLastCardPrize) return {false, GivenCard(code - 1)};
  return {false, -1};
}

}  // namespace localserver
