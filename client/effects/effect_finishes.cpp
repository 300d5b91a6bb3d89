// The finish steps of the timed board effects: what a result held back until its animation ended (the new
// look of a lot, a player's state marks, the victim's line, the notice), and the effect counts let go.
#include <cstdarg>
#include <cstdio>

#include "client/board/lot.h"
#include "client/core/startup_banks.h"
#include "client/effects/board_effects.h"
#include "client/effects/item_result_texts.h"
#include "client/effects/item_results.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/card_tool_stock.h"
#include "client/players/money_text.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/popup_note.h"
#include "client/ui/ui_hooks.h"
#include "client/world/game_world.h"
#include "localserver/cards/card_kinds.h"
#include "localserver/cards/skill_kinds.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/player/server_player.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

using T = eItemResultText;
namespace card_kind = localserver::card_kind;
namespace skill_kind = localserver::skill_kind;
namespace tool_kind = localserver::tool_kind;

// The frame indexes handed to ShowPopupNote.
constexpr uint32_t kFrame0 = 0;
constexpr uint32_t kFrame1 = 1;

const char* Text(T text) {
  return ItemResultText(text);
}

bool IsLocal(const cPLAYER* player) {
  // A null player is never the local one.
  return player && player == gGameWorld->LocalPlayer;
}

bool CommandPanelOpen() {
  return gPlayUiHooks.CommandPanelOpen && gPlayUiHooks.CommandPanelOpen();
}

const char* NameOf(const cPLAYER* player) {
  // Gives an empty name when the seat holds no player, so the notices can still be formatted.
  return player ? player->Name : "";
}

// An unowned lot's owner reads "無人所屬" (owned by nobody) in the notices, before their own "所屬": the
// doubled word is the game's, kept as it is.
const char* OwnerName(int32_t seat) {
  const cPLAYER* owner = PlayerAtSeat(seat);
  // A seat that holds no player, such as -1, reads as the nobody text.
  return owner ? owner->Name : Text(T::kNobody);
}

const char* LotName(const cBUILDIN* lot) {
  return lot ? lot->Name : "";
}

int32_t High(int32_t word) {
  // The upper 16 bits, sign-extended. For example, 0x00050003 gives 5 and 0xFFFF0001 gives -1.
  return static_cast<int16_t>(static_cast<uint32_t>(word) >> 16);
}

int32_t Low(int32_t word) {
  // The lower 16 bits, sign-extended. For example, 0x00050003 gives 3.
  return static_cast<int16_t>(static_cast<uint32_t>(word) & 0xFFFF);
}

void Popup(uint32_t frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Popup(uint32_t frame, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  // Text longer than the 255-byte buffer is cut off rather than overflowing.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ShowPopupNote(gShareBank, text, frame, 0);
}

const char* SkillName(int32_t skill) {
  // An out-of-range skill names nothing, rather than indexing past the world's skill table.
  if (skill < 0 || skill >= localserver::kSkillCount) return "";
  return localserver::RuleText(gGameWorld->Skills[static_cast<size_t>(skill)].Name);
}

const char* CompanyName(int32_t company) {
  // Companies are bounded by the world's stock count.
  if (company < 0 || company >= gGameWorld->StockCount()) return "";
  return gGameWorld->Companies[static_cast<size_t>(company)].Name;
}

const char* ItemName(bool tool, int32_t kind) {
  return tool ? ToolName(kind) : CardName(kind);
}

void Redraw(cBUILDIN& lot) {
  // Setting the lot's own level again, then refreshing, rebuilds its look from the current state.
  lot.SetLevel(lot.Level);
  lot.RefreshPictures();
}

void HurtLine(const cPLAYER* player) {
  if (player) PlayHurtLine(*player);
}

void LetGo(cPLAYER* user, cPLAYER* target) {
  // Each missing player is skipped, so only the counts of the players present drop.
  if (user) --user->RunningEffects;
  if (target) --target->TargetedEffects;
}

// Players hit by a blast or a freeze: their count let go; unchanged ones get their look and their line.
void FinishHitPlayers(const std::vector<sEffectEntry>& players, bool frozen) {
  for (const sEffectEntry& entry : players) {
    cPLAYER* player = PlayerAtSeat(entry.Index);
    if (!player) continue;
    // The count drops for every player who is still present, before the state check, so a changed
    // player is still let go.
    --player->TargetedEffects;
    // A player whose condition or end differs from what the result gave has since changed, and
    // keeps their current look.
    if (player->Block.Condition != entry.ConditionOrLevel || player->Block.ConditionEnd != entry.EndOrOwner)
      continue;
    if (frozen) {
      player->SetFrozen(entry.EndOrOwner);
    } else {
      player->SetComa(entry.EndOrOwner);
    }
    PlayHurtLine(*player);
  }
}

void FinishLowerLots(const std::vector<sEffectEntry>& lots) {
  for (const sEffectEntry& entry : lots) {
    cBUILDIN* lot = LotAt(entry.Index);
    // Only a lot that still has the level and owner left by the result is redrawn.
    if (lot && static_cast<int32_t>(lot->Level) == entry.ConditionOrLevel && lot->Owner == entry.EndOrOwner)
      Redraw(*lot);
  }
}

void CloseTargetPicker() {
  // The hook may be unset, and then nothing closes.
  if (gUiHooks.CloseTargetPicker) gUiHooks.CloseTargetPicker();
}

}  // namespace

void cSkillEffect::Finish() {
  cPLAYER* caster = PlayerAtSeat(User);
  cPLAYER* target = PlayerAtSeat(Target);
  const int32_t s = Skill;
  const char* casterName = NameOf(caster);
  const char* targetName = NameOf(target);
  cBUILDIN* lot = Lot();
  switch (s) {
    case skill_kind::kBuild:
    case skill_kind::kDemolish:
    case skill_kind::kSeize:
    case skill_kind::kRaisedResult:
    case skill_kind::kWreckedResult:
    case skill_kind::kDemolishedResult: {
      // LotUnchanged also fails when there is no lot, so the Redraw below never dereferences null.
      if (!LotUnchanged()) break;
      Redraw(*lot);
      static constexpr T kLotTexts[] = {T::kSkillAddFloor, T::kSkillDemolish, T::kSkillSeize};
      static constexpr T kCardTexts[] = {T::kAngelCard, T::kDevilCard, T::kMonsterCard};
      // The lot-text table is indexed by the skill itself, so build, demolish and seize are skills
      // 0, 1 and 2. The card table starts at the raised result.
      if (s >= skill_kind::kRaisedResult) {
        PostNotice(Text(kCardTexts[s - skill_kind::kRaisedResult]), casterName, LotName(lot));
        break;
      }
      // Build reads the owner from the sign-extended upper half of Values[0]. Demolish reads bits
      // 16 to 23 as a signed byte, so 0x00FF0000 gives -1 and reads as nobody. Seize uses the
      // target.
      const int32_t owner = s == skill_kind::kBuild ? High(Values[0])
                            : s == skill_kind::kDemolish
                                ? static_cast<int8_t>(static_cast<uint32_t>(Values[0]) >> 16 & 0xFF)
                                : Target;
      PostNotice(Text(kLotTexts[s]), casterName, OwnerName(owner), LotName(lot));
      break;
    }
    case skill_kind::kTradingHalt:
      PostNotice(Text(T::kSkillHaltTrading), casterName, CompanyName(Values[1]));
      break;
    case skill_kind::kRob: {
      HurtLine(target);
      // A Values[0] of 1 names a tool, and any other value names a card. Values[2] is the item's
      // kind.
      const char* item = ItemName(Values[0] == 1, Values[2]);
      if (IsLocal(caster)) {
        Popup(kFrame1, Text(T::kRobbedGot), item);
      } else if (IsLocal(target)) {
        Popup(kFrame0, Text(T::kRobbedLost), item);
      }
      PostNotice(Text(T::kSkillRob), casterName, targetName);
      break;
    }
    case skill_kind::kSteal:
      HurtLine(target);
      if (IsLocal(caster)) Popup(kFrame1, Text(T::kStoleGot), Values[2]);
      if (IsLocal(target)) Popup(kFrame1, Text(T::kStoleLost), Values[2]);
      PostNotice(Text(T::kSkillSteal), casterName, targetName);
      break;
    case skill_kind::kKidnap:
      HurtLine(target);
      PostNotice(Text(T::kSkillKidnap), casterName, targetName);
      break;
    case skill_kind::kRoadHog:
      // TargetUnchanged guarantees the target exists before it is used.
      if (TargetUnchanged()) target->SetRoadHog(TargetConditionEnd);
      PostNotice(Text(T::kSkillRoadHog), casterName);
      break;
    case skill_kind::kPurify:
      PostNotice(Text(T::kSkillCleanse), casterName, targetName);
      break;
    case skill_kind::kPriceRise:
    case skill_kind::kSeal:
      if (lot) lot->RefreshPictures();
      PostNotice(Text(s == skill_kind::kPriceRise ? T::kSkillRaisePrices : T::kSkillSeal), casterName,
                 LotName(lot));
      break;
    case skill_kind::kAlliance:
      if (IsLocal(caster)) {
        Popup(kFrame1, Text(T::kAllianceYouMade), targetName);
      } else if (IsLocal(target)) {
        Popup(kFrame1, Text(T::kAllianceMadeWithYou), casterName, casterName);
      }
      PostNotice(Text(T::kSkillAlliance), casterName, targetName);
      break;
    case skill_kind::kSummon:
    case skill_kind::kCurse:
      PostNotice(Text(s == skill_kind::kSummon ? T::kSkillSummon : T::kSkillCurse), casterName, targetName);
      break;
    case skill_kind::kInvincible:
      if (TargetUnchanged()) target->SetInvincible(TargetConditionEnd);
      PostNotice(Text(T::kSkillInvincible), casterName);
      break;
    case skill_kind::kInvokeGod:
      PostNotice(Text(T::kSkillCallGod), casterName);
      break;
    case skill_kind::kFlight:
    case skill_kind::kInvisibility:
      if (TargetUnchanged()) {
        if (s == skill_kind::kFlight) {
          target->SetFloating(TargetConditionEnd);
        } else {
          target->SetInvisible(TargetConditionEnd);
        }
      }
      PostNotice(Text(s == skill_kind::kFlight ? T::kSkillFly : T::kSkillInvisible), casterName);
      break;
    case skill_kind::kGather:
    case skill_kind::kBlastAway:
      if (IsLocal(target))
        PostNotice(Text(s == skill_kind::kGather ? T::kSkillGather : T::kSkillPushAway), casterName);
      break;
    default:
      // The remaining skills are grouped by ranges. A long stun notices only when the target is
      // unchanged, while a freeze always notices.
      if (s >= skill_kind::kFirstKnockBack && s <= skill_kind::kLastKnockBack) {
        HurtLine(target);
        PostNotice(Text(T::kSkillStun), casterName, SkillName(s), targetName);
      } else if (s >= skill_kind::kFirstLongStun && s <= skill_kind::kLastLongStun) {
        HurtLine(target);
        if (TargetUnchanged()) {
          target->SetComa(TargetConditionEnd);
          PostNotice(Text(T::kSkillStun), casterName, SkillName(s), targetName);
        }
      } else if (s >= skill_kind::kFirstFreeze && s <= skill_kind::kLastAreaFreeze) {
        HurtLine(target);
        if (TargetUnchanged()) target->SetFrozen(TargetConditionEnd);
        PostNotice(Text(T::kSkillFreeze), casterName, SkillName(s), targetName);
      } else if (s >= skill_kind::kFirstSleepwalk && s <= skill_kind::kLastSleepwalk) {
        PostNotice(Text(T::kSkillSleepwalk), casterName, SkillName(s), targetName);
      }
      break;
  }
  // The target's count is let go only for skills that SkillCountsTarget says counted it.
  LetGo(caster, SkillCountsTarget(s) ? target : nullptr);
}

void cCardEffect::Finish() {
  cPLAYER* user = PlayerAtSeat(User);
  cPLAYER* target = PlayerAtSeat(Target);
  const char* userName = NameOf(user);
  const char* targetName = NameOf(target);
  cBUILDIN* lot = Lot();
  switch (Kind) {
    case card_kind::kWealth: {
      const cPLAYER* local = gGameWorld->LocalPlayer;
      // Values[0] is a seat bit mask. The seat is bounded below 32 before shifting, so seat 1 with
      // a mask of 0b1010 shows the cash popup.
      if (!IsLocal(user) && local && local->Seat >= 0 && local->Seat < 32 && (Values[0] >> local->Seat & 1)) {
        const cMoneyText cash(Values[1], 0);
        Popup(kFrame1, Text(T::kEqualWealthCash), userName, cash.GetText());
      }
      PostNotice(Text(T::kEqualWealth), userName);
      break;
    }
    case card_kind::kSpoils:
      HurtLine(target);
      if (IsLocal(target)) {
        const cMoneyText cash(Values[1], 0);
        Popup(kFrame1, Text(T::kSplitCash), userName, cash.GetText());
      }
      PostNotice(Text(T::kSplit), userName, targetName);
      break;
    case card_kind::kLandPurchase:
      if (LotUnchanged()) {
        Redraw(*lot);
        PostNotice(Text(T::kBuyLand), userName, OwnerName(Target), LotName(lot));
      }
      break;
    case card_kind::kLandSwap: {
      // The other lot of the swap comes from the upper half of Values[0]. It is redrawn only when
      // it still has the level in Byte1 and belongs to the target.
      cBUILDIN* a = LotAt(High(Values[0]));
      if (a && static_cast<int32_t>(a->Level) == Byte1 && a->Owner == Target) Redraw(*a);
      if (LotUnchanged()) {
        Redraw(*lot);
        PostNotice(Text(T::kExchangeLand), userName, OwnerName(Target), LotName(lot));
      }
      break;
    }
    case card_kind::kAuction:
      // The bid prompt is optional. The notice is posted either way.
      if (gPlayUiHooks.PromptAuctionCardBid) gPlayUiHooks.PromptAuctionCardBid(User, Target);
      PostNotice(Text(T::kAuctionCard), userName, OwnerName(Target), LotName(lot));
      break;
    case card_kind::kTurnAbout: {
      if (TargetUnchanged()) {
        const int32_t condition = target->Block.Condition;
        const bool standing =
            condition == localserver::kConditionNone || condition == localserver::kConditionRoadHog ||
            condition == localserver::kConditionRogue || condition == localserver::kConditionInvisible;
        // Only a target that is standing in one of these conditions, and not holding the death
        // god, is turned back to the standing pose.
        if (standing && target->Block.God != localserver::kGodDeath) target->SetPose(cPLAYER::kStandingPose);
      }
      if (IsLocal(target) && target != user) Popup(kFrame1, Text(T::kTurnedYou), userName);
      PostNotice(Text(T::kTurnCard), userName, targetName);
      break;
    }
    case card_kind::kStay:
    case card_kind::kTortoise:
    case card_kind::kRampage: {
      static constexpr T kYou[] = {T::kStayCardYou, T::kSlowCardYou, T::kRushCardYou};
      static constexpr T kNotice[] = {T::kStayCard, T::kSlowCard, T::kRushCard};
      // The tables are indexed by Kind less 9, so stay, tortoise and rampage are kinds 9, 10 and
      // 11 in that order. The popup shows only while the command panel is open.
      if (IsLocal(target) && CommandPanelOpen() && target != user)
        Popup(kFrame1, Text(kYou[Kind - 9]), userName);
      PostNotice(Text(kNotice[Kind - 9]), userName, targetName);
      break;
    }
    case card_kind::kRoadHog:
    case card_kind::kRogue:
      if (TargetUnchanged()) {
        if (Kind == card_kind::kRoadHog) {
          target->SetRoadHog(TargetConditionEnd);
        } else {
          target->SetHooligan(TargetConditionEnd);
        }
      }
      PostNotice(Text(Kind == card_kind::kRoadHog ? T::kRoadHogCard : T::kHooliganCard), userName,
                 targetName);
      break;
    case card_kind::kPlunder: {
      HurtLine(target);
      // The upper half of Values[0] is 1 for a tool, and the lower half is the item's kind.
      const char* item = ItemName(High(Values[0]) == 1, Low(Values[0]));
      if (IsLocal(user)) {
        Popup(kFrame1, Text(T::kSnatchGot), item);
      } else if (IsLocal(target)) {
        Popup(kFrame1, Text(T::kSnatchLost), item);
      }
      PostNotice(Text(T::kSnatchCard), userName, targetName);
      break;
    }
    case card_kind::kSleepwalk:
      // The sleepwalk players' counts are let go here, because this card does not pass them
      // through FinishHitPlayers.
      for (const sEffectEntry& entry : Players) {
        if (cPLAYER* player = PlayerAtSeat(entry.Index)) --player->TargetedEffects;
      }
      PostNotice(Text(T::kSleepwalkCard), userName);
      break;
    case card_kind::kFrameUp:
      HurtLine(target);
      if (IsLocal(target)) Popup(kFrame1, Text(T::kFrameUpYou), userName);
      PostNotice(Text(T::kFrameUpCard), userName, targetName);
      break;
    case card_kind::kRed:
    case card_kind::kBlack:
      PostNotice(Text(Kind == card_kind::kRed ? T::kRedCard : T::kBlackCard), userName,
                 CompanyName(Values[0]));
      break;
    case card_kind::kTaxAudit:
      HurtLine(target);
      if (IsLocal(target)) {
        const cMoneyText tax(Values[2], 0);
        Popup(kFrame1, Text(T::kTaxYou), userName, tax.GetText());
      }
      PostNotice(Text(T::kTaxCard), userName, targetName);
      break;
    case card_kind::kPriceRise:
    case card_kind::kSeal: {
      const uint32_t state = Kind == card_kind::kPriceRise ? cBUILDIN::kRaisedSign : cBUILDIN::kSealedSign;
      // The notice names the first lot of the chain, or the lot itself when it is not chained.
      cBUILDIN* first = lot && lot->ChainFirst ? lot->ChainFirst : lot;
      PostNotice(Text(Kind == card_kind::kPriceRise ? T::kRaisePricesCard : T::kSealCard), userName,
                 LotName(first));
      if (!first) break;
      // The walk follows the chain only when the effect's lot is chained. Otherwise it stops after
      // the one lot. Only lots still bearing this sign with the end in Values[1] are refreshed.
      for (cBUILDIN* each = first; each; each = lot->ChainFirst ? each->ChainNext : nullptr) {
        if (each->StateFlags == state && each->StateEnd == Values[1]) each->RefreshPictures();
      }
      break;
    }
    case card_kind::kAlliance:
      if (IsLocal(user)) {
        Popup(kFrame1, Text(T::kAllianceCardYouMade), targetName);
      } else if (IsLocal(target)) {
        Popup(kFrame1, Text(T::kAllianceCardWithYou), userName, userName);
      }
      PostNotice(Text(T::kAllianceCard), userName, targetName);
      break;
    default:
      break;
  }
  // The angel, devil and monster cards' count is let go by their outcome or refusal.
  LetGo(Kind >= card_kind::kAngel && Kind <= card_kind::kMonster ? nullptr : user,
        CardCountsTarget(Kind) ? target : nullptr);
}

void cToolEffect::Finish() {
  cPLAYER* user = PlayerAtSeat(User);
  // A nuclear effect's phase 0 lets go only the user's count and touches nothing else.
  if (Kind == tool_kind::kNuclear && Phase == 0) {
    LetGo(user, nullptr);
    return;
  }
  // Phase 1 of a nuclear effect does nothing at its end.
  if (Kind == tool_kind::kNuclear && Phase == 1) return;
  // Nuclear and missile hits leave players in a coma, and every other tool freezes them.
  FinishHitPlayers(Players, Kind != tool_kind::kNuclear && Kind != tool_kind::kMissile);
  FinishLowerLots(Lots);
  // The later nuclear phases hit and lower, but neither let go the user's count nor close the
  // picker.
  if (Kind == tool_kind::kNuclear) return;
  LetGo(user, nullptr);
  CloseTargetPicker();
}

}  // namespace client
