// Whether a player may act: the server's permission table read for the client's state, the readiness of
// the local player to start an action, and the price of a lot operation for the player.
#include "client/board/lot.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "localserver/player/money_rules.h"

namespace client {

namespace {

using namespace localserver;

// Codes 4-9 keep a player from acting.
bool Disabled(int32_t condition) {
  return condition >= kConditionMissing && condition <= kConditionFrozen;
}

}  // namespace

int cPLAYER::MayAct(int action) const {
  if (action < 0 || action >= kPermissionRows || !InGame) return 0;
  const auto& row = kActionPermissions[static_cast<size_t>(action)];
  const int32_t condition = Block.Condition;
  if (condition != kConditionNone) {
    if (condition < kConditionConstruction || condition > kConditionInvisible) return 0;
    if (!row[static_cast<size_t>(condition)]) return 0;
  }
  // Words 12-21: the states present must all be allowed.
  const bool states[] = {
      Block.God != -1,         Block.Follower != -1,
      Block.OwnTeam != -1,     Block.Status128 != 0,
      Block.InsuranceEnd != 0, Lifted && !Landing,
      RunningEffects > 0,      TargetedEffects > 0,
      Block.God == kGodAngel,  Walk.RideState != sCharacterWalk::kOnFoot,
  };
  constexpr size_t kFirstStateWord = 12;
  for (size_t i = 0; i < std::size(states); ++i) {
    if (states[i] && !row[kFirstStateWord + i]) return 0;
  }
  return 1;
}

bool cPLAYER::IsReadyToAct() const {
  if (!InGame || Disabled(Block.Condition) || Lifted || RunningEffects > 0 || TargetedEffects > 0)
    return false;
  if (this == gGameWorld->LocalPlayer) {
    if (gOpenDialogCount > 0) return false;
    if (gPlayerHooks.LocalPlayBusy && gPlayerHooks.LocalPlayBusy()) return false;
  }
  return Walk.RideState == sCharacterWalk::kOnFoot && Block.God != kGodDeath && BodyState == kAtRest &&
         Busy != 1 && RequestPending == 0;
}

int64_t cPLAYER::LotPrice(const cBUILDIN& lot, int32_t kind) const {
  const cGameWorld& world = *gGameWorld;
  return LotPriceOf({lot.LandPrice, lot.BuildCost, world.Level9Price, world.Level10Price, Level9Count,
                     Level10Count, world.PriceIndex},
                    kind);
}

}  // namespace client
