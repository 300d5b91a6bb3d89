// The move cards of a walk read in order, one rule for the server that starts the walk and the game that
// replays it: direct, jump, reverse, question (a draw) and fate cards, and the numbers.
#pragma once

#include <array>
#include <cstdint>

namespace localserver {

struct sStepCardInfo;

struct sMoveCardResult {
  uint8_t Flags = 0;  // walk flags: 0x02 jump, 0x04 backwards, 16 fate
  int32_t Steps = 0;
  int32_t Moved = 0;  // a number was played or a question card drawn
  int32_t LastDrawn = 99;
  int32_t FateOutcome = -1;                  // -1 without a fate card
  std::array<int32_t, 3> Shown{-1, -1, -1};  // the cards as shown, a question card as its draw
};

// Cards below 0 are not played. The first question card draws from the seed, each later one from the
// draw before it.
sMoveCardResult EvaluateMoveCards(const std::array<int8_t, 3>& cards, uint32_t seed);

// A card of the row was played: the played count of the rules in force (the fun rules' or the strategy
// game's) rises by one, never above that deck's copies of it.
void CountMoveCardPlayed(sStepCardInfo& row, bool funRules);

}  // namespace localserver
