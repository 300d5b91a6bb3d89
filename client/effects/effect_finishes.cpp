// The finish steps of the timed board effects: what a result held back until its animation ended (the new
// look of a lot, a player's state marks, the victim's line, the notice), and the effect counts let go.
#include <cstdarg>
#include <cstdio>

#include "client/board/lot.h"
#include "client/core/startup_banks.h"
#include "client/effects/board_effects.h"
#include "client/hud/command_panel.h"
#include "client/play/item_result_texts.h"
#include "client/play/item_results.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/card_tool_stock.h"
#include "client/players/money_text.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/popup_note.h"
#include "client/ui/ui_hooks.h"
#include "client/world/game_world.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

using T = eItemResultText;

constexpr uint32_t kFrame0 = 0;
constexpr uint32_t kFrame1 = 1;
constexpr int32_t kDeathGod = 4;

const char* Text(T text) {
  return ItemResultText(text);
}

bool IsLocal(const cPLAYER* player) {
  return player && player == gGameWorld->LocalPlayer;
}

const char* NameOf(const cPLAYER* player) {
  return player ? player->Name : "";
}

// An unowned lot's owner reads "無人所屬" (owned by nobody) in the notices, before their own "所屬": the
// doubled word is the game's, kept as it is.
const char* OwnerName(int32_t seat) {
  const cPLAYER* owner = PlayerAtSeat(seat);
  return owner ? owner->Name : Text(T::kNobody);
}

const char* LotName(const cBUILDIN* lot) {
  return lot ? lot->Name : "";
}

int32_t High(int32_t word) {
  return static_cast<int16_t>(static_cast<uint32_t>(word) >> 16);
}

int32_t Low(int32_t word) {
  return static_cast<int16_t>(static_cast<uint32_t>(word) & 0xFFFF);
}

void Popup(uint32_t frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Popup(uint32_t frame, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ShowPopupNote(gShareBank, text, frame, 0);
}

const char* SkillName(int32_t skill) {
  if (skill < 0 || skill >= localserver::kSkillCount) return "";
  return localserver::RuleText(gGameWorld->Skills[static_cast<size_t>(skill)].Name);
}

const char* CompanyName(int32_t company) {
  if (company < 0 || company >= gGameWorld->StockCount()) return "";
  return gGameWorld->Companies[static_cast<size_t>(company)].Name;
}

const char* ItemName(bool tool, int32_t kind) {
  return tool ? ToolName(kind) : CardName(kind);
}

void Redraw(cBUILDIN& lot) {
  lot.SetLevel(lot.Level);
  lot.RefreshPictures();
}

void HurtLine(const cPLAYER* player) {
  if (player) PlayHurtLine(*player);
}

void LetGo(cPLAYER* user, cPLAYER* target) {
  if (user) --user->RunningEffects;
  if (target) --target->TargetedEffects;
}

// Players hit by a blast or a freeze: their count let go; unchanged ones get their look and their line.
void FinishHitPlayers(const std::vector<sEffectEntry>& players, bool frozen) {
  for (const sEffectEntry& entry : players) {
    cPLAYER* player = PlayerAtSeat(entry.Index);
    if (!player) continue;
    --player->TargetedEffects;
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
    if (lot && static_cast<int32_t>(lot->Level) == entry.ConditionOrLevel && lot->Owner == entry.EndOrOwner)
      Redraw(*lot);
  }
}

void CloseTargetPicker() {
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
    case 0:
    case 1:
    case 2:
    case 100:
    case 101:
    case 102: {
      if (!LotUnchanged()) break;
      Redraw(*lot);
      static constexpr T kLotTexts[] = {T::kSkillAddFloor, T::kSkillDemolish, T::kSkillSeize};
      static constexpr T kCardTexts[] = {T::kAngelCard, T::kDevilCard, T::kMonsterCard};
      if (s >= 100) {
        PostNotice(Text(kCardTexts[s - 100]), casterName, LotName(lot));
        break;
      }
      const int32_t owner = s == 0   ? High(Values[0])
                            : s == 1 ? static_cast<int8_t>(static_cast<uint32_t>(Values[0]) >> 16 & 0xFF)
                                     : Target;
      PostNotice(Text(kLotTexts[s]), casterName, OwnerName(owner), LotName(lot));
      break;
    }
    case 3:
      PostNotice(Text(T::kSkillHaltTrading), casterName, CompanyName(Values[1]));
      break;
    case 4: {
      HurtLine(target);
      const char* item = ItemName(Values[0] == 1, Values[2]);
      if (IsLocal(caster)) {
        Popup(kFrame1, Text(T::kRobbedGot), item);
      } else if (IsLocal(target)) {
        Popup(kFrame0, Text(T::kRobbedLost), item);
      }
      PostNotice(Text(T::kSkillRob), casterName, targetName);
      break;
    }
    case 5:
      HurtLine(target);
      if (IsLocal(caster)) Popup(kFrame1, Text(T::kStoleGot), Values[2]);
      if (IsLocal(target)) Popup(kFrame1, Text(T::kStoleLost), Values[2]);
      PostNotice(Text(T::kSkillSteal), casterName, targetName);
      break;
    case 6:
      HurtLine(target);
      PostNotice(Text(T::kSkillKidnap), casterName, targetName);
      break;
    case 8:
      if (TargetUnchanged()) target->SetRoadHog(TargetConditionEnd);
      PostNotice(Text(T::kSkillRoadHog), casterName);
      break;
    case 9:
      PostNotice(Text(T::kSkillCleanse), casterName, targetName);
      break;
    case 10:
    case 12:
      if (lot) lot->RefreshPictures();
      PostNotice(Text(s == 10 ? T::kSkillRaisePrices : T::kSkillSeal), casterName, LotName(lot));
      break;
    case 11:
      if (IsLocal(caster)) {
        Popup(kFrame1, Text(T::kAllianceYouMade), targetName);
      } else if (IsLocal(target)) {
        Popup(kFrame1, Text(T::kAllianceMadeWithYou), casterName, casterName);
      }
      PostNotice(Text(T::kSkillAlliance), casterName, targetName);
      break;
    case 27:
    case 28:
      PostNotice(Text(s == 27 ? T::kSkillSummon : T::kSkillCurse), casterName, targetName);
      break;
    case 29:
      if (TargetUnchanged()) target->SetInvincible(TargetConditionEnd);
      PostNotice(Text(T::kSkillInvincible), casterName);
      break;
    case 36:
      PostNotice(Text(T::kSkillCallGod), casterName);
      break;
    case 38:
    case 39:
      if (TargetUnchanged()) {
        if (s == 38) {
          target->SetFloating(TargetConditionEnd);
        } else {
          target->SetInvisible(TargetConditionEnd);
        }
      }
      PostNotice(Text(s == 38 ? T::kSkillFly : T::kSkillInvisible), casterName);
      break;
    case 44:
    case 45:
      if (IsLocal(target)) PostNotice(Text(s == 44 ? T::kSkillGather : T::kSkillPushAway), casterName);
      break;
    default:
      if (s >= 13 && s <= 22) {
        HurtLine(target);
        PostNotice(Text(T::kSkillStun), casterName, SkillName(s), targetName);
      } else if (s >= 23 && s <= 26) {
        HurtLine(target);
        if (TargetUnchanged()) {
          target->SetComa(TargetConditionEnd);
          PostNotice(Text(T::kSkillStun), casterName, SkillName(s), targetName);
        }
      } else if (s >= 30 && s <= 35) {
        HurtLine(target);
        if (TargetUnchanged()) target->SetFrozen(TargetConditionEnd);
        PostNotice(Text(T::kSkillFreeze), casterName, SkillName(s), targetName);
      } else if (s >= 40 && s <= 43) {
        PostNotice(Text(T::kSkillSleepwalk), casterName, SkillName(s), targetName);
      }
      break;
  }
  LetGo(caster, SkillCountsTarget(s) ? target : nullptr);
}

void cCardEffect::Finish() {
  cPLAYER* user = PlayerAtSeat(User);
  cPLAYER* target = PlayerAtSeat(Target);
  const char* userName = NameOf(user);
  const char* targetName = NameOf(target);
  cBUILDIN* lot = Lot();
  switch (Kind) {
    case 0: {
      const cPLAYER* local = gGameWorld->LocalPlayer;
      if (!IsLocal(user) && local && local->Seat >= 0 && local->Seat < 32 && (Values[0] >> local->Seat & 1)) {
        const cMoneyText cash(Values[1], 0);
        Popup(kFrame1, Text(T::kEqualWealthCash), userName, cash.GetText());
      }
      PostNotice(Text(T::kEqualWealth), userName);
      break;
    }
    case 1:
      HurtLine(target);
      if (IsLocal(target)) {
        const cMoneyText cash(Values[1], 0);
        Popup(kFrame1, Text(T::kSplitCash), userName, cash.GetText());
      }
      PostNotice(Text(T::kSplit), userName, targetName);
      break;
    case 2:
      if (LotUnchanged()) {
        Redraw(*lot);
        PostNotice(Text(T::kBuyLand), userName, OwnerName(Target), LotName(lot));
      }
      break;
    case 3: {
      cBUILDIN* a = LotAt(High(Values[0]));
      if (a && static_cast<int32_t>(a->Level) == Byte1 && a->Owner == Target) Redraw(*a);
      if (LotUnchanged()) {
        Redraw(*lot);
        PostNotice(Text(T::kExchangeLand), userName, OwnerName(Target), LotName(lot));
      }
      break;
    }
    case 4:
      if (gPlayUiHooks.PromptAuctionCardBid) gPlayUiHooks.PromptAuctionCardBid(User, Target);
      PostNotice(Text(T::kAuctionCard), userName, OwnerName(Target), LotName(lot));
      break;
    case 8: {
      if (TargetUnchanged()) {
        const int32_t condition = target->Block.Condition;
        const bool standing = condition == -1 || condition == 3 || condition == 10 || condition == 11;
        if (standing && target->Block.God != kDeathGod) target->SetPose(cPLAYER::kStandingPose);
      }
      if (IsLocal(target) && target != user) Popup(kFrame1, Text(T::kTurnedYou), userName);
      PostNotice(Text(T::kTurnCard), userName, targetName);
      break;
    }
    case 9:
    case 10:
    case 11: {
      static constexpr T kYou[] = {T::kStayCardYou, T::kSlowCardYou, T::kRushCardYou};
      static constexpr T kNotice[] = {T::kStayCard, T::kSlowCard, T::kRushCard};
      if (IsLocal(target) && gCommandPanel && target != user) Popup(kFrame1, Text(kYou[Kind - 9]), userName);
      PostNotice(Text(kNotice[Kind - 9]), userName, targetName);
      break;
    }
    case 12:
    case 13:
      if (TargetUnchanged()) {
        if (Kind == 12) {
          target->SetRoadHog(TargetConditionEnd);
        } else {
          target->SetHooligan(TargetConditionEnd);
        }
      }
      PostNotice(Text(Kind == 12 ? T::kRoadHogCard : T::kHooliganCard), userName, targetName);
      break;
    case 14: {
      HurtLine(target);
      const char* item = ItemName(High(Values[0]) == 1, Low(Values[0]));
      if (IsLocal(user)) {
        Popup(kFrame1, Text(T::kSnatchGot), item);
      } else if (IsLocal(target)) {
        Popup(kFrame1, Text(T::kSnatchLost), item);
      }
      PostNotice(Text(T::kSnatchCard), userName, targetName);
      break;
    }
    case 15:
      for (const sEffectEntry& entry : Players) {
        if (cPLAYER* player = PlayerAtSeat(entry.Index)) --player->TargetedEffects;
      }
      PostNotice(Text(T::kSleepwalkCard), userName);
      break;
    case 16:
      HurtLine(target);
      if (IsLocal(target)) Popup(kFrame1, Text(T::kFrameUpYou), userName);
      PostNotice(Text(T::kFrameUpCard), userName, targetName);
      break;
    case 19:
    case 20:
      PostNotice(Text(Kind == 19 ? T::kRedCard : T::kBlackCard), userName, CompanyName(Values[0]));
      break;
    case 21:
      HurtLine(target);
      if (IsLocal(target)) {
        const cMoneyText tax(Values[2], 0);
        Popup(kFrame1, Text(T::kTaxYou), userName, tax.GetText());
      }
      PostNotice(Text(T::kTaxCard), userName, targetName);
      break;
    case 22:
    case 23: {
      const uint32_t state = Kind == 22 ? cBUILDIN::kRaisedSign : cBUILDIN::kSealedSign;
      cBUILDIN* first = lot && lot->ChainFirst ? lot->ChainFirst : lot;
      PostNotice(Text(Kind == 22 ? T::kRaisePricesCard : T::kSealCard), userName, LotName(first));
      if (!first) break;
      for (cBUILDIN* each = first; each; each = lot->ChainFirst ? each->ChainNext : nullptr) {
        if (each->StateFlags == state && each->StateEnd == Values[1]) each->RefreshPictures();
      }
      break;
    }
    case 24:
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
  LetGo(Kind >= 5 && Kind <= 7 ? nullptr : user, CardCountsTarget(Kind) ? target : nullptr);
}

void cToolEffect::Finish() {
  cPLAYER* user = PlayerAtSeat(User);
  constexpr int32_t kNuclear = 10, kMissile = 11;
  if (Kind == kNuclear && Phase == 0) {
    LetGo(user, nullptr);
    return;
  }
  if (Kind == kNuclear && Phase == 1) return;
  FinishHitPlayers(Players, Kind != kNuclear && Kind != kMissile);
  FinishLowerLots(Lots);
  if (Kind == kNuclear) return;
  LetGo(user, nullptr);
  CloseTargetPicker();
}

}  // namespace client
