// The computer players' card rules: one rule per card kind decides whether a card is used and on what.
#pragma once

#include <array>
#include <cstdint>

#include "localserver/world/rule_tables.h"

namespace client {

class cPLAYER;

// A rule refuses by setting slot to -1; otherwise the card goes out with the target, a and b it left.
// flag is 1 when the slot was asked for, else the game clock.
using tAiCardRule = void (*)(cPLAYER& player, uint32_t flag, int32_t& slot, uint8_t& target, int32_t& a,
                             int32_t& b);

struct sAiCardRuleTable {
  std::array<tAiCardRule, localserver::kCardKinds> Rules{};
};

// The table of rules by card kind.
sAiCardRuleTable MakeAiCardRuleTable();

void AiRuleShareWealth(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleShareLoot(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleBuyLand(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleSwapLand(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleAuction(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleAngel(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleDemon(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleMonster(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleTurnAround(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleStay(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleTurtle(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleRampage(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleRoadHog(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleRogue(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleRob(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleSleepwalk(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleFrameOrAudit(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleNever(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleRedCard(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleBlackCard(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);
void AiRuleAlliance(cPLAYER&, uint32_t, int32_t&, uint8_t&, int32_t&, int32_t&);

}  // namespace client
