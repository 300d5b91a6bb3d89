// Effects that cards and skills share: lots changing hands, road-section marks and plunder.
#include "localserver/cards/shared_effects.h"

#include "engine/base/random.h"
#include "localserver/actions/action_steps.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_objects.h"

namespace localserver {

bool LotIsHeld(const cBUILDIN& lot) {
  // Either of the two marks is enough to make the lot held.
  return (lot.MarkFlags & (cBUILDIN::kMarkAuction | cBUILDIN::kMarkTransaction)) != 0;
}

int32_t LevelCount(const cPLAYER& player, int32_t level) {
  if (level == 9) return player.Level9Count;
  if (level == 10) return player.Level10Count;
  // Any level other than 9 or 10 counts toward the house-level total.
  return player.HouseLevels;
}

void GiveLot(cBUILDIN& lot, cPLAYER* to) {
  // The old owner's counts drop before Owner is overwritten, because after that the old seat is
  // lost.
  if (cPLAYER* from = ActivePlayer(lot.Owner)) from->CountLot(lot, -1);
  lot.Owner = to ? to->SeatIndex : -1;
  if (to) to->CountLot(lot, +1);
}

bool MarkRoadSection(cBUILDIN& lot, int32_t mark, int32_t end) {
  bool any = false;
  // Held lots are skipped. `any` records whether at least one lot took the mark.
  auto markOne = [&any, mark, end](cBUILDIN* member) {
    if (LotIsHeld(*member)) return;
    member->MarkFlags |= mark;
    member->MarkEnd = end;
    any = true;
  };
  // A lot with no group is marked on its own. Otherwise the whole chain from GroupFirst is walked
  // through GroupNext.
  if (!lot.GroupFirst) {
    markOne(&lot);
  } else {
    for (cBUILDIN* member = lot.GroupFirst; member; member = member->GroupNext) markOne(member);
  }
  if (any) {
    // One LotMarks entry per call, keyed by the lot passed in, not one per marked member.
    gGameState->LotMarks.push_back({static_cast<int32_t>(lot.ObjectIndex), static_cast<uint32_t>(end), mark});
  }
  return any;
}

namespace {

// A slot with a kind of 0 or more is held; a negative value is empty.
int CountHeld(const int32_t (&slots)[kPlayerCardSlots]) {
  int held = 0;
  for (int32_t kind : slots) held += kind >= 0 ? 1 : 0;
  return held;
}

int FirstFree(const int32_t (&slots)[kPlayerCardSlots]) {
  for (int i = 0; i < kPlayerCardSlots; ++i) {
    if (slots[i] < 0) return i;
  }
  return -1;
}

}  // namespace

int Plunder(cPLAYER& user, cPLAYER& target, sPlunder* result) {
  sPlayerBlock& from = target.PlayerBlock;
  sPlayerBlock& to = user.PlayerBlock;
  const int targetCards = CountHeld(from.CardSlots);
  const int targetTools = CountHeld(from.ToolSlots);
  if (targetCards == 0 && targetTools == 0) return 1;
  const bool cardFits = targetCards > 0 && FirstFree(to.CardSlots) >= 0;
  const bool toolFits = targetTools > 0 && FirstFree(to.ToolSlots) >= 0;
  if (!cardFits && !toolFits) return 2;
  // A coin flip decides only when both a card and a tool could move. Otherwise the one that fits
  // is taken.
  const bool tool = cardFits && toolFits ? engine::RandomBelow(2) == 1 : toolFits;
  int32_t(&source)[kPlayerCardSlots] = tool ? from.ToolSlots : from.CardSlots;
  int32_t(&destination)[kPlayerCardSlots] = tool ? to.ToolSlots : to.CardSlots;
  // The n-th held slot of the target, n drawn below the number held.
  int pick = static_cast<int>(engine::RandomBelow(static_cast<uint32_t>(tool ? targetTools : targetCards)));
  // Empty slots are passed without using up `pick`, so the loop stops on the pick-th held slot.
  // Example: slots {-1, 4, -1, 7} with pick 1 stop at slot 3.
  int slot = 0;
  while (source[slot] < 0 || pick-- > 0) ++slot;
  // This is never -1 here, because the chosen kind was checked to fit.
  const int free = FirstFree(destination);
  result->Tool = tool ? 1 : 0;
  result->Kind = source[slot];
  result->TargetSlot = slot;
  result->UserSlot = free;
  // The kind is copied into the user's slot first, and only then is the target's slot emptied.
  destination[free] = source[slot];
  source[slot] = -1;
  return 0;
}

}  // namespace localserver
