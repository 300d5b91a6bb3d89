// The move cards of a walk read in order.
#include "localserver/cards/move_cards.h"

#include <algorithm>

#include "localserver/cards/card_kinds.h"
#include "localserver/player/server_player.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/walk_direction.h"

namespace localserver {

namespace {

// The value a fate card writes over all walk flags at once, so jump and backwards do not survive
// it.
constexpr uint8_t kWalkFate = 16;

}  // namespace

// Cards are read left to right, and each flag card works on the flags left by the cards before it.
// Example: a number card 3 and then two reverse cards give Steps 3, with the backwards flag
// toggled on and off again.
sMoveCardResult EvaluateMoveCards(const std::array<int8_t, 3>& cards, uint32_t seed) {
  sMoveCardResult result;
  uint32_t questionSeed = seed;
  bool numberPlayed = false;
  bool questionPlayed = false;
  for (size_t i = 0; i < cards.size(); ++i) {
    const int8_t kind = cards[i];
    if (kind < 0 || kind > step_card_kind::kFate) continue;
    result.Shown[i] = kind;
    switch (kind) {
      case step_card_kind::kDirect:
        // A direct card clears every flag set by earlier cards, a fate flag included, but
        // FateOutcome keeps its value.
        result.Flags = 0;
        break;
      case step_card_kind::kJump:
        result.Flags |= kWalkJump;
        break;
      case step_card_kind::kMinus:
        // XOR, so an even number of reverse cards leaves the direction unchanged.
        result.Flags ^= kWalkBackwards;
        break;
      case step_card_kind::kQuestion: {
        // The draw is 0 to 9 and becomes the seed of the next question card. A draw of 0 adds no
        // steps but still counts as a move.
        const uint32_t drawn = mapdoc::NextWalkSeed(questionSeed) % 10;
        questionSeed = drawn;
        result.LastDrawn = static_cast<int32_t>(drawn);
        result.Shown[i] = result.LastDrawn;
        result.Steps += result.LastDrawn;
        questionPlayed = true;
        break;
      }
      case step_card_kind::kFate:
        result.Flags = kWalkFate;
        // The outcome comes from the walk's seed, not from a question draw. Example: seed 10 gives
        // (5 + 10) = 15 modulo kFateOutcomes.
        result.FateOutcome = static_cast<int32_t>(((seed >> 1) + seed) % kFateOutcomes);
        break;
      default:
        // Number cards are the kinds below kDirect, and the kind itself is the step count.
        if (kind < step_card_kind::kDirect) {
          result.Steps += kind;
          numberPlayed = true;
        }
        break;
    }
  }
  result.Moved = numberPlayed || questionPlayed ? 1 : 0;
  return result;
}

void CountMoveCardPlayed(sStepCardInfo& row, bool funRules) {
  int32_t& played = funRules ? row.FunPlayed : row.StrategyPlayed;
  const int32_t deck = funRules ? row.FunCount : row.StrategyCount;
  // The count rises only while it is below the deck size and is never lowered. Example: deck 2 and
  // played 2 give min(3, 2) = 2; played 5 gives min(6, 5) = 5.
  played = std::min(played + 1, std::max(played, deck));
}

}  // namespace localserver
