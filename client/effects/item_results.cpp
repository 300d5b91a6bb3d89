// Skill, card and tool results: the world changed at once, the board effect made and counted, the refusals'
// popups; and the lines, counters and cell rings they use.
#include "client/effects/item_results.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/board/lot_hooks.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/effects/board_effects.h"
#include "client/effects/item_result_texts.h"
#include "client/net/game_actions.h"
#include "client/play/auction_sellers.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/card_tool_stock.h"
#include "client/players/character_lines.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/popup_note.h"
#include "client/ui/ui_hooks.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "localserver/cards/card_kinds.h"
#include "localserver/cards/skill_kinds.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/cell_rings.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

using localserver::kConditionFaint;
using localserver::kConditionFloating;
using localserver::kConditionFrozen;
using localserver::kConditionInvincible;
using localserver::kConditionInvisible;
using localserver::kConditionRoadHog;
using localserver::kConditionRogue;
using localserver::sGameAction;
namespace card_kind = localserver::card_kind;
namespace skill_kind = localserver::skill_kind;
namespace tool_kind = localserver::tool_kind;
using T = eItemResultText;

// Popup frame for speech lines; refusal popups use kFrame1 instead.
constexpr int kFrame0 = 0;
constexpr int kFrame1 = 1;
// Skill pictures and sounds are found by offset from the skill kind: kind 3 gives picture 27 and
// sound 108.
constexpr int32_t kSkillPictureBase = 24;
constexpr int32_t kSkillSoundBase = 105;
// Played at the user for every card result, whether or not the card made an effect.
constexpr int32_t kCardSound = 98;
constexpr int32_t kAttackLines = 4;
constexpr int32_t kHurtLines = 3;
constexpr int32_t kFirstHurtLine = 5;
// The card's picture stands this far from the user's position.
constexpr int32_t kCardPictureDx = 54;
// A user drawn at pixel (100, 300) gets the card picture at (154, 200).
constexpr int32_t kCardPictureDy = -100;

// Dereferences gGameWorld unchecked, so every helper below needs the world set up first.
cGameWorld& World() {
  return *gGameWorld;
}

// Seat bytes are read as signed, so 0xFF becomes -1 rather than 255.
int32_t Seat(uint8_t byte) {
  return static_cast<int8_t>(byte);
}

// Packed words carry two signed 16-bit halves, often a cell (x, y) or an (owner, count) pair:
// 0x0003FFFF gives High 3 and Low -1.
int32_t High(int32_t word) {
  return static_cast<int16_t>(static_cast<uint32_t>(word) >> 16);
}

int32_t Low(int32_t word) {
  return static_cast<int16_t>(static_cast<uint32_t>(word) & 0xFFFF);
}

// False for null, so callers can pass a missing target straight in.
bool IsLocal(const cPLAYER* player) {
  return player && player == World().LocalPlayer;
}

// Gives an empty string for null so a %s argument is always a valid string.
const char* NameOf(const cPLAYER* player) {
  return player ? player->Name : "";
}

void Popup(int frame, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats into a 256-byte buffer; vsnprintf cuts longer text short instead of overflowing.
void Popup(int frame, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  ShowPopupNote(gShareBank, text, static_cast<uint32_t>(frame), 0);
}

void SoundAt(int32_t sound, int32_t x, int32_t y) {
  PlaySoundAt(sound, x, y);
}

// Out-of-range kinds give an empty name, so a refusal popup still formats.
const char* SkillName(int32_t skill) {
  if (skill < 0 || skill >= localserver::kSkillCount) return "";
  return localserver::RuleText(World().Skills[static_cast<size_t>(skill)].Name);
}

// Clears the hit count and writes the same end to ConditionEnd and ConditionEndCopy, keeping both
// equal. Callers pass either a server value as sent or one already turned into local time.
void SetCondition(cPLAYER& player, int32_t condition, int32_t end) {
  player.HitCount = 0;
  player.Block.Condition = condition;
  player.Block.ConditionEnd = end;
  player.ConditionEndCopy = end;
}

// Turns a server time stamp into the local clock, narrowed to 32 bits.
int32_t LocalTime(int32_t serverTime) {
  return static_cast<int32_t>(World().LocalTime(serverTime));
}

// The slot word of the hand, or null.
int32_t* SlotOf(cPLAYER& player, bool tool, int32_t slot) {
  return tool ? player.ToolSlot(slot) : player.CardSlot(slot);
}

// Marks the slot empty with -1 unless the world is in no-consumption mode; a null slot is ignored.
void UseUp(int32_t* slot) {
  if (slot && !World().NoConsumption) *slot = -1;
}

// Every lot of the lot's street, or the lot alone.
template <class Visit>
void ForEachOfStreet(cBUILDIN& lot, Visit visit) {
  // A lot with no chain head has no street, so it is visited alone; otherwise the chain is walked
  // from its head through ChainNext until null.
  if (!lot.ChainFirst) {
    visit(lot);
    return;
  }
  for (cBUILDIN* each = lot.ChainFirst; each; each = each->ChainNext) visit(*each);
}

// Besides level and owner, the auction sign is checked before StateFlags is zeroed, because the
// test needs the old flags. The hook is optional and skipped when unset.
void Unown(cBUILDIN& lot) {
  lot.Level = 0;
  lot.Owner = -1;
  if (lot.StateFlags & cBUILDIN::kAuctionSign) {
    if (gLotHooks.CancelHouseAuctions) gLotHooks.CancelHouseAuctions(static_cast<int32_t>(lot.ObjectIndex));
  }
  lot.StateFlags = 0;
}

// A result in the making: its record, the user and the target.
struct sResult {
  // Held by reference, so an sResult must not outlive the action record it was built from; each
  // one lives only for one handler call.
  const sGameAction& Record;
  int32_t Kind;
  cPLAYER* User;
  int32_t TargetSeat;
  cPLAYER* Target;
  // Local time of the record's stamp; effects run until this end.
  uint32_t End;
  // Copies of the record's three values, whose meaning depends on Kind.
  int32_t V0, V1, V2;
};

// TargetSeat is kept only when a player sits there and is -1 otherwise, so TargetSeat and Target
// always agree.
sResult ResultOf(const sGameAction& record, int32_t kind, int32_t user, int32_t target) {
  return {record,
          kind,
          PlayerAtSeat(user),
          PlayerAtSeat(target) ? target : -1,
          PlayerAtSeat(target),
          World().LocalTime(record.A.Time),
          record.A.Values[0],
          record.A.Values[1],
          record.A.Values[2]};
}

// The effect counted: the user's running effects, the target's targeted ones; a local target's dialogs close.
void Count(cPLAYER* user, cPLAYER* target) {
  // Each effect made adds one running effect to the user; a counted target also gets a targeted
  // effect and its menus closed if it is the local player.
  if (user) ++user->RunningEffects;
  if (!target) return;
  ++target->TargetedEffects;
  CloseMenusOfLocal(*target);
}

// Packs the user's seat, the target, an optional lot index and the three values, makes the effect
// at (x, y) until r.End, then counts it. The target is left uncounted only for seize, per
// SkillCountsTarget.
void SkillEffect(const sResult& r, int32_t picture, int32_t x, int32_t y, int32_t target, int32_t lot = -1) {
  sEffectValues values;
  values.User = r.User ? r.User->Seat : -1;
  values.Target = target;
  values.Lot = lot;
  values.Values = {r.V0, r.V1, r.V2};
  MakeSkillEffect(picture, x, y, r.End, r.Kind, std::move(values));
  Count(r.User, SkillCountsTarget(r.Kind) ? PlayerAtSeat(target) : nullptr);
}

// The usual effect of a skill: its picture and sound at the target, counted on it.
void AtTarget(const sResult& r) {
  // Does nothing without a target; picture and sound come from the skill kind through the two
  // bases.
  if (!r.Target) return;
  SkillEffect(r, kSkillPictureBase + r.Kind, r.Target->PixelX, r.Target->PixelY, r.TargetSeat);
  SoundAt(kSkillSoundBase + r.Kind, r.Target->PixelX, r.Target->PixelY);
}

// Dereferences r.User; OnSkillResult returns before this when the caster is missing.
void AtCaster(const sResult& r, int32_t picture, int32_t sound, int32_t target) {
  SkillEffect(r, picture, r.User->PixelX, r.User->PixelY, target);
  SoundAt(sound, r.User->PixelX, r.User->PixelY);
}

// Passes the lot's index with the effect; plays no sound, so callers add one when needed.
void AtLot(const sResult& r, cBUILDIN& lot, int32_t picture, int32_t target) {
  SkillEffect(r, picture, lot.PixelX, lot.PixelY, target, static_cast<int32_t>(lot.ObjectIndex));
}

void InterruptTarget(const sResult& r) {
  if (r.Target) Interrupt(*r.Target);
}

void AttackOfCaster(const sResult& r) {
  if (r.User) PlayAttackLine(*r.User);
}

// The player moved to cell (x, y): out of the old cell unless it flies over it, into the new one.
void MoveTo(cPLAYER& player, int32_t x, int32_t y) {
  // A lifted player that is not landing is off its cell, so it only leaves the cell when it is
  // grounded or landing. EnterCell must come after the new coordinates are set, and only the local
  // player's view follows the move.
  if (!(player.Lifted && !player.Landing)) player.LeaveCell();
  player.CellX = x;
  player.CellY = y;
  player.PixelX = mapdoc::CellPictureX(x);
  player.PixelY = mapdoc::CellPictureY(y);
  player.EnterCell();
  player.PlaceSprites();
  if (IsLocal(&player)) player.PlaceView();
}

// False when no map is loaded, which also keeps CollectCellsAround empty then.
bool OnBoard(int32_t x, int32_t y) {
  const cZANDMAP* map = World().Map.get();
  return map && map->Grid.Contains(x, y);
}

// A level a lot can have: a result that gives a lot another is refused whole.
bool IsLotLevel(int64_t level) {
  // Takes a 64-bit value so both a negative int and the top byte of an unsigned word are checked
  // without wrapping.
  return level >= 0 && level <= localserver::cBUILDIN::kMaxLevel;
}

// Skills 0-2: a lot's owner and level.
void LotSkill(const sResult& r) {
  // Seize names its lot in the high half of V2, build and demolish in V1. Build: V0 holds the
  // owner seat (high) and that owner's new floor count (low), V2 the new level. Demolish: V0 packs
  // the level kind in bits 8-15, the signed owner seat in bits 16-23 and the new level in bits
  // 24-31, so 0x02010300 gives level 2, owner 1, kind 3; V2 holds the owner's building (high) and
  // lot (low) counts.
  cBUILDIN* lot = LotAt(r.Kind == skill_kind::kSeize ? High(r.V2) : r.V1);
  if (!lot) return;
  switch (r.Kind) {
    case skill_kind::kBuild:
      if (!IsLotLevel(r.V2)) return;
      if (cPLAYER* owner = PlayerAtSeat(High(r.V0))) owner->HouseFloors = Low(r.V0);
      // Any negative owner half becomes -1.
      lot->Owner = High(r.V0) >= 0 ? High(r.V0) : -1;
      lot->Level = static_cast<uint32_t>(r.V2);
      break;
    case skill_kind::kDemolish: {
      const auto word = static_cast<uint32_t>(r.V0);
      const int32_t levelKind = static_cast<int32_t>(word >> 8 & 0xFF);
      const int32_t owner = static_cast<int8_t>(word >> 16 & 0xFF);
      if (!IsLotLevel(word >> 24)) return;
      lot->Level = word >> 24;
      SetOwnerBuildingCount(owner, levelKind, High(r.V2));
      SetOwnerLotCount(owner, Low(r.V2));
      // A lot demolished to level 0 loses its owner and signs as well.
      if (lot->Level == 0) Unown(*lot);
      break;
    }
    default: {
      // Seize: V2's low half is the lot's level; V0 carries the previous owner's building and lot
      // counts, V1 the caster's, each as high and low halves.
      const int32_t level = Low(r.V2);
      if (!IsLotLevel(level)) return;
      lot->Level = static_cast<uint32_t>(level);
      const int32_t previous = r.TargetSeat;
      const int32_t caster = r.User->Seat;
      // Building counts are set only for levels 1 to 10; lot counts always move.
      if (level >= 1 && level <= 10) {
        SetOwnerBuildingCount(previous, level, High(r.V0));
        SetOwnerBuildingCount(caster, level, High(r.V1));
      }
      SetOwnerLotCount(previous, Low(r.V0));
      SetOwnerLotCount(caster, Low(r.V1));
      lot->Owner = caster;
      break;
    }
  }
  // One effect at the lot, counted on the previous owner except for seize, whose target
  // SkillCountsTarget leaves out.
  AtLot(r, *lot, kSkillPictureBase + r.Kind, r.TargetSeat);
  SoundAt(kSkillSoundBase + r.Kind, lot->PixelX, lot->PixelY);
}

// Skills 10 and 12, and the price and seal cards: the street's state and end stamp; for skills one effect
// per lot.
void StreetState(cBUILDIN& lot, uint32_t state, int32_t stamp, const sResult* skill, int32_t picture) {
  // Every lot of the street gets the same flags, replacing all it had, and the same end stamp.
  // With a skill, each lot gets its own effect, so the caster's running effects rise by the
  // street's length; cards pass null and make one effect later.
  ForEachOfStreet(lot, [&](cBUILDIN& each) {
    each.StateFlags = state;
    each.StateEnd = stamp;
    if (skill) AtLot(*skill, each, picture, -1);
  });
}

// Empties the target's slot and puts the item kind in the user's slot, in the card or tool hand as
// chosen. Dereferences r.User, and each missing slot is skipped.
void Robbery(const sResult& r, bool tool, int32_t targetSlot, int32_t userSlot, int32_t kind) {
  if (!r.Target) return;
  if (int32_t* slot = SlotOf(*r.Target, tool, targetSlot)) *slot = -1;
  if (int32_t* slot = SlotOf(*r.User, tool, userSlot)) *slot = kind;
}

// Order matters: the lot skills are matched by kind range first, then the kinds that need no
// target, and only then the target-bound kinds in the switch.
void SkillStep(const sResult& r) {
  cPLAYER& caster = *r.User;
  const int32_t s = r.Kind;
  // Relies on the lot skills having the lowest kinds, up to kSeize.
  if (s <= skill_kind::kSeize) return LotSkill(r);
  if (s == skill_kind::kTradingHalt)
    return AtCaster(r, kSkillPictureBase + s, kSkillSoundBase + s, r.TargetSeat);
  if (s == skill_kind::kPickUp) {
    // V0 is the caster's tool slot and V1 the item put there; V2 packs the cell where the effect
    // shows, x high and y low.
    if (int32_t* slot = caster.ToolSlot(r.V0)) *slot = r.V1;
    const int32_t x = mapdoc::CellPictureX(High(r.V2)), y = mapdoc::CellPictureY(Low(r.V2));
    SkillEffect(r, kSkillPictureBase + s, x, y, r.TargetSeat);
    SoundAt(kSkillSoundBase + s, x, y);
    return;
  }
  if (s == skill_kind::kPriceRise || s == skill_kind::kSeal) {
    cBUILDIN* lot = LotAt(r.V0);
    if (!lot) return;
    StreetState(*lot, s == skill_kind::kPriceRise ? cBUILDIN::kRaisedSign : cBUILDIN::kSealedSign, r.V1, &r,
                kSkillPictureBase + s);
    SoundAt(kSkillSoundBase + s, caster.PixelX, caster.PixelY);
    return;
  }
  // The caster is interrupted after its own effect.
  if (s == skill_kind::kInvokeGod) {
    AtCaster(r, kSkillPictureBase + s, kSkillSoundBase + s, r.TargetSeat);
    Interrupt(caster);
    return;
  }
  if (s == skill_kind::kGather || s == skill_kind::kBlastAway) {
    // Without a target the effect shows on the caster with no target. Otherwise V0 packs the
    // destination cell, and an off-board cell drops the whole result with no effect.
    if (!r.Target) return AtCaster(r, kSkillPictureBase + s, kSkillSoundBase + s, -1);
    const int32_t x = High(r.V0), y = Low(r.V0);
    if (!OnBoard(x, y)) return;
    MoveTo(*r.Target, x, y);
    if (s == skill_kind::kBlastAway) {
      // Blast stun ends the skill's Duration after the result's local end stamp.
      const int32_t stun = World().Skills[static_cast<size_t>(s)].Duration;
      r.Target->SetComa(static_cast<int32_t>(r.End + static_cast<uint32_t>(stun)));
    }
    // Gather and blast use pictures of their own rather than the base plus kind.
    SkillEffect(r, s == skill_kind::kGather ? 68 : 75, r.Target->PixelX, r.Target->PixelY, r.TargetSeat);
    SoundAt(kSkillSoundBase + s, r.Target->PixelX, r.Target->PixelY);
    return;
  }
  if (s == skill_kind::kDemonPot) {
    // High(V0) is a god index or -1 for none. With none, all of V1 is the caster's points;
    // otherwise only its low half is, and the god's actor leaves its cell and shows again while V2
    // goes into its table entry.
    const int32_t god = High(r.V0);
    caster.Block.Points = god == -1 ? r.V1 : Low(r.V1);
    if (god >= 0 && god < kGodActors) {
      if (cNPC* actor = World().GodActors[static_cast<size_t>(god)]) {
        if (actor->OnCell) actor->LeaveCell();
        actor->Show(0, actor->X, actor->Y, cNPC::kKeepFacing);
      }
      if (static_cast<size_t>(god) < World().GodTable.size())
        World().GodTable[static_cast<size_t>(god)].Word[4] = r.V2;
    }
    return AtCaster(r, kSkillPictureBase + s, kSkillSoundBase + s, r.TargetSeat);
  }
  // The rest act on a target.
  if (!r.Target) return;
  cPLAYER& target = *r.Target;
  switch (s) {
    // Rob returns instead of breaking, so a robbed target is not interrupted. V0 of 1 means tool
    // hand; V1 packs target slot (high) and user slot (low); V2 is the item.
    case skill_kind::kRob:
      Robbery(r, r.V0 == 1, High(r.V1), Low(r.V1), r.V2);
      AtTarget(r);
      AttackOfCaster(r);
      return;
    case skill_kind::kSteal:
      // The server sends both players' new points, caster in V0 and target in V1.
      caster.Block.Points = r.V0;
      target.Block.Points = r.V1;
      AtTarget(r);
      AttackOfCaster(r);
      break;
    case skill_kind::kKidnap:
      caster.PullNextTo(&target, LocalTime(r.V0));
      AtTarget(r);
      break;
    case skill_kind::kRoadHog:
      // Road hog, invincible, flight and invisibility store V0 as the condition end as sent, while
      // the stun, freeze, kidnap and alliance ends go through LocalTime.
      SetCondition(target, kConditionRoadHog, r.V0);
      AtTarget(r);
      break;
    case skill_kind::kPurify:
      target.ClearCondition();
      AtTarget(r);
      break;
    case skill_kind::kAlliance:
      target.JoinTeamOf(caster, LocalTime(r.V0));
      AtTarget(r);
      break;
    case skill_kind::kInvincible:
      SetCondition(target, kConditionInvincible, r.V0);
      AtTarget(r);
      break;
    case skill_kind::kFlight:
    case skill_kind::kInvisibility:
      SetCondition(target, s == skill_kind::kFlight ? kConditionFloating : kConditionInvisible, r.V0);
      AtTarget(r);
      break;
    default:
      // Knock-back: coma until V0, and a move to cell (V1, V2) only when that cell is on the
      // board.
      if (s >= skill_kind::kFirstKnockBack && s <= skill_kind::kLastKnockBack) {
        target.SetComa(LocalTime(r.V0));
        if (OnBoard(r.V1, r.V2)) target.MoveToCell(r.V1, r.V2);
        AtTarget(r);
        AttackOfCaster(r);
      } else if (s >= skill_kind::kFirstLongStun && s <= skill_kind::kLastLongStun) {
        SetCondition(target, kConditionFaint, LocalTime(r.V0));
        AtTarget(r);
        AttackOfCaster(r);
      } else if (s == skill_kind::kSummon || s == skill_kind::kCurse) {
        AtTarget(r);
        AttackOfCaster(r);
      } else if (s >= skill_kind::kFirstFreeze && s <= skill_kind::kLastAreaFreeze) {
        SetCondition(target, kConditionFrozen, LocalTime(r.V0));
        AtTarget(r);
        if (s <= skill_kind::kLastFreeze) AttackOfCaster(r);
      } else if (s >= skill_kind::kFirstSleepwalk && s <= skill_kind::kLastSleepwalk) {
        AtTarget(r);
        AttackOfCaster(r);
        // For sleepwalk V0 goes to SetSleepwalk as sent, after the effect and both lines.
        target.SetSleepwalk(r.V0);
        PlayHurtLine(target);
      } else {
        // Unknown kinds return here, so they make no effect and interrupt no one.
        return;
      }
      break;
  }
  // Reached by every target case that breaks, so the target is interrupted after its effect.
  InterruptTarget(r);
}

// Results 100-102: the angel, devil and monster cards' outcome on the lot the server names (+19), replayed
// on the client's lots as the server's rule does it.
void StreetCardResult(const sResult& r) {
  cPLAYER& caster = *r.User;
  // The card use already counted one running effect in OnCardResult; this takes it back, and each
  // AtLot below counts one again, so the net count is the number of lots changed.
  --caster.RunningEffects;
  cBUILDIN* lot = LotAt(r.V2);
  if (!lot) return;
  // Picture 18 for raised, 19 for wrecked, 20 otherwise.
  const int32_t picture = r.Kind == skill_kind::kRaisedResult    ? 18
                          : r.Kind == skill_kind::kWreckedResult ? 19
                                                                 : 20;
  if (r.Kind == skill_kind::kDemolishedResult) {
    // The monster result hits only the named lot, taking it whole to level 0; a lot already at 0
    // makes no effect.
    if (lot->Level == 0) return;
    LowerLotLevel(*lot, 0);
    AtLot(r, *lot, picture, -1);
    SoundAt(67, lot->PixelX, lot->PixelY);
    return;
  }
  ForEachOfStreet(*lot, [&](cBUILDIN& each) {
    if (r.Kind == skill_kind::kRaisedResult) {
      // Raising skips lots at the floor limit and adds one floor to the owner's count with each
      // floor built.
      if (each.Level >= cBUILDIN::kMaxFloors) return;
      ++each.Level;
      if (cPLAYER* owner = PlayerAtSeat(each.Owner)) ++owner->HouseFloors;
    } else {
      if (each.Level == 0) return;
      // Wrecking takes a chain store or higher, or a lot at level 2 or below, to 0; other lots
      // lose 3 floors, so level 5 becomes 2.
      const bool whole = each.Level >= cBUILDIN::kChainStore || each.Level <= 2;
      LowerLotLevel(each, whole ? 0 : 3);
    }
    AtLot(r, each, picture, -1);
  });
}

}  // namespace

// Lines and counters.

bool SkillCountsTarget(int32_t skill) {
  // Seize alone leaves its target uncounted.
  return skill != skill_kind::kSeize;
}

// These eleven kinds count their target; other kinds, such as land purchase, swap and auction,
// never add a targeted effect even when a target is set.
bool CardCountsTarget(int32_t kind) {
  switch (kind) {
    case card_kind::kSpoils:
    case card_kind::kTurnAbout:
    case card_kind::kStay:
    case card_kind::kTortoise:
    case card_kind::kRampage:
    case card_kind::kRoadHog:
    case card_kind::kRogue:
    case card_kind::kPlunder:
    case card_kind::kFrameUp:
    case card_kind::kTaxAudit:
    case card_kind::kAlliance:
      return true;
    default:
      return false;
  }
}

// Everyone hears the line at the player's position; only the local player sees it as a speech
// popup.
void PlayAttackLine(const cPLAYER& player) {
  const int32_t k = static_cast<int32_t>(engine::RandomBelow(kAttackLines));
  const int32_t character = player.Block.CharacterIndex;
  SoundAt(CharacterLineSound(character, 1 + k), player.PixelX, player.PixelY);
  if (IsLocal(&player))
    Popup(kFrame0, ItemResultText(T::kSpeech), player.Name, CharacterLine(character, 1 + k));
}

void PlayHurtLine(const cPLAYER& player) {
  const int32_t k = static_cast<int32_t>(engine::RandomBelow(kHurtLines));
  const int32_t character = player.Block.CharacterIndex;
  SoundAt(CharacterLineSound(character, kFirstHurtLine + k), player.PixelX, player.PixelY);
  if (IsLocal(&player)) {
    Popup(kFrame0, ItemResultText(T::kSpeech), player.Name, CharacterLine(character, kFirstHurtLine + k));
  }
}

// Picks the counter from the level kind: chain store, amusement park, or a floor count for levels
// 1 to kMaxFloors. Chain store is tested first; any other kind, or an empty seat, changes nothing.
void SetOwnerBuildingCount(int32_t seat, int32_t levelKind, int32_t value) {
  cPLAYER* owner = PlayerAtSeat(seat);
  if (!owner) return;
  if (levelKind == static_cast<int32_t>(cBUILDIN::kChainStore)) {
    owner->Level9Count = value;
  } else if (levelKind == static_cast<int32_t>(cBUILDIN::kAmusementPark)) {
    owner->Level10Count = value;
  } else if (levelKind >= 1 && levelKind <= static_cast<int32_t>(cBUILDIN::kMaxFloors)) {
    owner->HouseFloors = value;
  }
}

void SetOwnerLotCount(int32_t seat, int32_t value) {
  if (cPLAYER* owner = PlayerAtSeat(seat)) owner->LotsOwned = value;
}

// Off-board cells are dropped, so rings near an edge yield fewer cells; the order is the walker's.
std::vector<sBoardCell> CollectCellsAround(int32_t x, int32_t y, int32_t rings) {
  std::vector<sBoardCell> cells;
  localserver::WalkCellsAround(x, y, rings, [&cells](int32_t cx, int32_t cy) {
    if (OnBoard(cx, cy)) cells.push_back({cx, cy});
  });
  return cells;
}

// n of 0, or a chain store or higher, removes the building whole; otherwise n floors go, not below
// 0. Level 4 with n 1 leaves 3 and takes one floor off the owner's count; level 1 with n 1 leaves
// 0, so the owner also loses a lot and the lot is unowned. Returns the previous owner's seat, or
// -1 for no owner or a lot already at level 0.
int32_t LowerLotLevel(cBUILDIN& lot, int32_t n) {
  const int32_t level = static_cast<int32_t>(lot.Level);
  if (level == 0) return -1;
  cPLAYER* owner = PlayerAtSeat(lot.Owner);
  const bool whole = n == 0 || level >= static_cast<int32_t>(cBUILDIN::kChainStore);
  const int32_t left = whole ? 0 : std::max(level - n, 0);
  if (owner) {
    if (level == static_cast<int32_t>(cBUILDIN::kChainStore)) {
      --owner->Level9Count;
    } else if (level == static_cast<int32_t>(cBUILDIN::kAmusementPark)) {
      --owner->Level10Count;
    } else {
      owner->HouseFloors -= level - left;
    }
    if (left == 0) --owner->LotsOwned;
  }
  // Read before Unown, which resets Owner to -1.
  const int32_t seat = owner ? lot.Owner : -1;
  if (left == 0) {
    Unown(lot);
  } else {
    lot.Level = static_cast<uint32_t>(left);
  }
  return seat;
}

// The results.

void OnItemResult(const sGameAction& record) {
  // Codes other than these five are ignored.
  switch (record.Code) {
    case localserver::kUseSkill:
      return OnSkillResult(record);
    case localserver::kSkillRefused:
      return OnSkillRefused(record);
    case localserver::kUseCard:
      return OnCardResult(record);
    case localserver::kCardRefused:
      return OnCardRefused(record);
    case localserver::kUseTool:
      return OnToolResult(record);
    default:
      return;
  }
}

void OnSkillResult(const sGameAction& record) {
  // The user's pending request is cleared both on the player and in the world's per-seat table.
  const int32_t caster = Seat(record.Skill.CasterSeat);
  cPLAYER* user = PlayerAtSeat(caster);
  if (!user) return;
  const int32_t skill = record.Skill.Skill;
  user->RequestPending = 0;
  World().RequestPending[static_cast<size_t>(caster)] = 0;
  sResult r = ResultOf(record, skill, caster, Seat(record.Skill.Target));
  // Results 100 to 102 carry energy and points in the values instead of the record's own fields
  // and never have a player target.
  if (skill >= skill_kind::kRaisedResult && skill <= skill_kind::kDemolishedResult) {
    // The server sends these with the caster's stamina and points in +11 and +15 and the lot in +19.
    user->Block.Energy = r.V0;
    user->Block.Points = r.V1;
    r.TargetSeat = -1;
    r.Target = nullptr;
    return StreetCardResult(r);
  }
  // Energy comes from Extra, and points from Small read as signed 16 bits.
  user->Block.Energy = record.Skill.Extra;
  user->Block.Points = static_cast<int16_t>(record.Skill.Small);
  // Charge and kinds past kSkillCount only update energy and points, with no effect.
  if (skill < localserver::kSkillCount && skill != skill_kind::kCharge) SkillStep(r);
}

// The pending request is cleared for any user, but popups go only to the local player.
void OnSkillRefused(const sGameAction& record) {
  const int32_t seat = Seat(record.Skill.CasterSeat);
  cPLAYER* user = PlayerAtSeat(seat);
  if (!user) return;
  user->RequestPending = 0;
  World().RequestPending[static_cast<size_t>(seat)] = 0;
  if (!IsLocal(user)) return;
  const int32_t skill = record.Skill.Skill;
  const int32_t reason = record.Skill.Values[0];
  // Rob and gather read a reason: 0 is the plain refusal; for rob 1 names the target with nothing
  // to take and 2 means full slots; for gather 1 means no room. Any other reason shows nothing.
  // Every other skill gets the plain refusal whatever the reason.
  if (skill == skill_kind::kRob || skill == skill_kind::kGather) {
    if (reason == 0) {
      Popup(kFrame1, ItemResultText(T::kSkillRefused), SkillName(skill));
    } else if (reason == 1 && skill == skill_kind::kRob) {
      Popup(kFrame1, ItemResultText(T::kNothingToRob), NameOf(PlayerAtSeat(Seat(record.Skill.Target))));
    } else if (reason == 2 && skill == skill_kind::kRob) {
      // Passed through "%s" so the text is never read as a format.
      Popup(kFrame1, "%s", ItemResultText(T::kRobSlotsFull));
    } else if (reason == 1) {
      Popup(kFrame1, "%s", ItemResultText(T::kNoRoomToGather));
    }
    return;
  }
  Popup(kFrame1, ItemResultText(T::kSkillRefused), SkillName(skill));
}

namespace {

// The card picture is drawn offset from the user, and Small's low and high bytes are passed as two
// separate values.
void CardEffect(const sResult& r, int32_t lot, std::vector<sEffectEntry> players = {}) {
  const sGameAction& record = r.Record;
  sEffectValues values;
  values.User = r.User->Seat;
  values.Target = r.TargetSeat;
  values.Lot = lot;
  values.Values = {r.V0, r.V1, r.V2};
  values.Players = std::move(players);
  const auto small = static_cast<uint16_t>(record.A.Small);
  MakeCardEffect(record.A.Slot, r.Kind, r.User->PixelX + kCardPictureDx, r.User->PixelY + kCardPictureDy,
                 r.End, static_cast<uint8_t>(small & 0xFF), static_cast<uint8_t>(small >> 8),
                 std::move(values));
}

// The card's change; false for a card that makes no effect.
bool CardStep(sResult& r, int32_t* slot) {
  // On a false return no effect is made, no running effect is counted, and in every case the slot
  // is left untouched because the checks come before UseUp.
  cPLAYER& user = *r.User;
  const auto small = static_cast<uint16_t>(r.Record.A.Small);
  int32_t lotIndex = -1;
  switch (r.Kind) {
    case card_kind::kWealth:
      // V0 is a seat mask and V1 the new cash for each seat in it: V0 of 0b101 gives seats 0 and 2
      // that cash.
      for (int32_t n = 0; n < kSeatCount; ++n) {
        if (!(r.V0 >> n & 1)) continue;
        if (cPLAYER* player = PlayerAtSeat(n)) player->Block.Cash = r.V1;
      }
      r.TargetSeat = -1;
      r.Target = nullptr;
      UseUp(slot);
      break;
    case card_kind::kSpoils:
      // The partner's seat comes from V0, not the record's target, and both players end with V1
      // cash.
      r.Target = PlayerAtSeat(r.V0);
      r.TargetSeat = r.Target ? r.V0 : -1;
      if (!r.Target) return false;
      user.Block.Cash = r.V1;
      r.Target->Block.Cash = r.V1;
      UseUp(slot);
      PlayAttackLine(user);
      Interrupt(*r.Target);
      break;
    case card_kind::kLandPurchase: {
      // V2 packs the lot (high) and its level (low); V0 holds the previous owner's building and
      // lot counts, V1 the user's.
      cBUILDIN* lot = LotAt(High(r.V2));
      const int32_t level = Low(r.V2);
      if (!lot || !IsLotLevel(level)) return false;
      lot->Level = static_cast<uint32_t>(level);
      if (level >= 1 && level <= 10) {
        SetOwnerBuildingCount(r.TargetSeat, level, High(r.V0));
        SetOwnerBuildingCount(user.Seat, level, High(r.V1));
      }
      SetOwnerLotCount(r.TargetSeat, Low(r.V0));
      SetOwnerLotCount(user.Seat, Low(r.V1));
      lot->Owner = user.Seat;
      lotIndex = static_cast<int32_t>(lot->ObjectIndex);
      UseUp(slot);
      break;
    }
    case card_kind::kLandSwap: {
      cBUILDIN* a = LotAt(High(r.V0));
      cBUILDIN* b = LotAt(Low(r.V0));
      // Small's low byte is lot a's level and its high byte lot b's. Lot a goes to the target and
      // b to the user; V1 and V2 hold the user's and target's building counts for the two levels.
      // Lot counts are not set, and the effect names lot b.
      const int32_t levelA = small & 0xFF, levelB = small >> 8;
      if (!a || !b || !IsLotLevel(levelA) || !IsLotLevel(levelB)) return false;
      a->Owner = r.TargetSeat;
      a->Level = static_cast<uint32_t>(levelA);
      b->Owner = user.Seat;
      b->Level = static_cast<uint32_t>(levelB);
      SetOwnerBuildingCount(user.Seat, levelA, High(r.V1));
      SetOwnerBuildingCount(user.Seat, levelB, Low(r.V1));
      SetOwnerBuildingCount(r.TargetSeat, levelA, High(r.V2));
      SetOwnerBuildingCount(r.TargetSeat, levelB, Low(r.V2));
      lotIndex = static_cast<int32_t>(b->ObjectIndex);
      UseUp(slot);
      break;
    }
    case card_kind::kAuction: {
      cBUILDIN* lot = LotAt(r.V0);
      if (!lot) return false;
      // V1 is passed as sent, and the user is marked as a seller.
      user.PutLotUpForAuction(lot, r.V1);
      UpdateAuctionSellerMask(user.Seat, 1);
      lotIndex = static_cast<int32_t>(lot->ObjectIndex);
      UseUp(slot);
      break;
    }
    case card_kind::kAngel:
    case card_kind::kDemon:
    case card_kind::kMonster:
      // The outcome follows as result 100-102 or a refusal, which lowers the count again.
      UseUp(slot);
      r.Target = nullptr;
      r.TargetSeat = -1;
      break;
    case card_kind::kTurnAbout:
      if (!r.Target) return false;
      // Only the low two bits of V0 are used, so 6 gives facing 2.
      r.Target->SetFacing(r.V0 & 3);
      UseUp(slot);
      Interrupt(*r.Target);
      break;
    case card_kind::kStay:
    case card_kind::kTortoise:
    case card_kind::kRampage: {
      if (!r.Target) return false;
      // Every step card in the target's hand becomes 0, 1 or 9 steps; the local player's command
      // panel is reset to show the new hand.
      const int32_t card = r.Kind == card_kind::kStay ? 0 : r.Kind == card_kind::kTortoise ? 1 : 9;
      for (int32_t& step : r.Target->Block.StepSlots) step = card;
      UseUp(slot);
      Interrupt(*r.Target);
      if (IsLocal(r.Target) && gPlayUiHooks.ResetCommandPanel) gPlayUiHooks.ResetCommandPanel();
      break;
    }
    case card_kind::kRoadHog:
    case card_kind::kRogue:
      if (!r.Target) return false;
      // V0 is the end as sent; only road hog plays the user's attack line.
      SetCondition(*r.Target, r.Kind == card_kind::kRoadHog ? kConditionRoadHog : kConditionRogue, r.V0);
      UseUp(slot);
      if (r.Kind == card_kind::kRoadHog) PlayAttackLine(user);
      Interrupt(*r.Target);
      break;
    case card_kind::kPlunder:
      if (!r.Target) return false;
      UseUp(slot);
      // V0 packs the tool flag (high, 1 for tools) and the item (low); V1 packs target slot (high)
      // and user slot (low).
      Robbery(r, High(r.V0) == 1, High(r.V1), Low(r.V1), Low(r.V0));
      PlayAttackLine(user);
      Interrupt(*r.Target);
      break;
    case card_kind::kSleepwalk: {
      // The server sends the mask of those hit in +11 and their number in +15; each sleepwalks for the
      // card's count of turns.
      const int32_t turns = World().Cards[static_cast<size_t>(r.Kind)].Duration;
      std::vector<sEffectEntry> players;
      for (int32_t n = 0; n < kSeatCount; ++n) {
        cPLAYER* player = r.V0 >> n & 1 ? PlayerAtSeat(n) : nullptr;
        if (!player) continue;
        // Each hit player is counted, closed, interrupted and recorded here, so this case returns
        // early with its own effect and no single target.
        ++player->TargetedEffects;
        CloseMenusOfLocal(*player);
        Interrupt(*player);
        player->SetSleepwalk(turns);
        PlayHurtLine(*player);
        players.push_back({n, player->Block.Condition, player->Block.ConditionEnd});
      }
      UseUp(slot);
      r.Target = nullptr;
      r.TargetSeat = -1;
      CardEffect(r, -1, std::move(players));
      return true;
    }
    case card_kind::kFrameUp:
      // V2 packs the jail cell; an off-board cell refuses the card whole.
      if (!r.Target || !OnBoard(High(r.V2), Low(r.V2))) return false;
      r.Target->SendToJail(r.V1, r.V0, High(r.V2), Low(r.V2), -1);
      UseUp(slot);
      PlayAttackLine(user);
      Interrupt(*r.Target);
      break;
    // Only the slot is used up here; no world value changes for these two.
    case card_kind::kRed:
    case card_kind::kBlack:
      UseUp(slot);
      break;
    case card_kind::kTaxAudit:
      if (!r.Target) return false;
      // The server sends the target's new cash in V0 and deposit in V1.
      r.Target->Block.Cash = r.V0;
      r.Target->Block.Deposit = r.V1;
      UseUp(slot);
      PlayAttackLine(user);
      Interrupt(*r.Target);
      break;
    case card_kind::kPriceRise:
    case card_kind::kSeal: {
      cBUILDIN* lot = LotAt(r.V0);
      if (!lot) return false;
      // Unlike the skills, these make one card effect naming the lot rather than one per lot.
      StreetState(*lot, r.Kind == card_kind::kPriceRise ? cBUILDIN::kRaisedSign : cBUILDIN::kSealedSign, r.V1,
                  nullptr, 0);
      lotIndex = static_cast<int32_t>(lot->ObjectIndex);
      UseUp(slot);
      break;
    }
    case card_kind::kAlliance:
      if (!r.Target) return false;
      r.Target->JoinTeamOf(user, LocalTime(r.V0));
      UseUp(slot);
      Interrupt(*r.Target);
      break;
    default:
      return false;
  }
  // Made for every kind that breaks out of the switch, with the lot index where one was set.
  CardEffect(r, lotIndex);
  if (r.Target && CardCountsTarget(r.Kind)) {
    ++r.Target->TargetedEffects;
    CloseMenusOfLocal(*r.Target);
  }
  return true;
}

}  // namespace

void OnCardResult(const sGameAction& record) {
  const int32_t seat = Seat(record.A.UserSeat);
  cPLAYER* user = PlayerAtSeat(seat);
  if (!user) return;
  user->RequestPending = 0;
  World().RequestPending[static_cast<size_t>(seat)] = 0;
  sResult r = ResultOf(record, record.A.Kind, seat, Seat(record.A.TargetSeat));
  // The running effect is counted only when the card made an effect; the card sound plays either
  // way.
  if (CardStep(r, user->CardSlot(record.A.Slot))) ++user->RunningEffects;
  SoundAt(kCardSound, user->PixelX, user->PixelY);
}

void OnCardRefused(const sGameAction& record) {
  const int32_t seat = Seat(record.A.UserSeat);
  cPLAYER* user = PlayerAtSeat(seat);
  if (!user) return;
  user->RequestPending = 0;
  World().RequestPending[static_cast<size_t>(seat)] = 0;
  const int32_t kind = record.A.Kind;
  // Indexed by kind minus kAngel, so it relies on angel, devil and monster being consecutive in
  // that order.
  static constexpr T kStreetRefusals[] = {T::kAngelRefused, T::kDevilRefused, T::kMonsterRefused};
  if (kind >= card_kind::kAngel && kind <= card_kind::kMonster) {
    // The card's use counted an effect that its outcome would have lowered.
    if (user->RunningEffects > 0) --user->RunningEffects;
    if (IsLocal(user)) Popup(kFrame1, "%s", ItemResultText(kStreetRefusals[kind - card_kind::kAngel]));
    return;
  }
  if (IsLocal(user)) Popup(kFrame1, ItemResultText(T::kCardRefused), CardName(kind));
}

namespace {

// The players of the mask hit with the condition until the end; each recorded for the finish step.
std::vector<sEffectEntry> HitPlayers(int32_t mask, int32_t condition, int32_t end, bool interrupt,
                                     bool vehicleLost) {
  std::vector<sEffectEntry> hit;
  // Bits of the mask are seats: 0b110 hits seats 1 and 2.
  for (int32_t n = 0; n < kSeatCount; ++n) {
    cPLAYER* player = mask >> n & 1 ? PlayerAtSeat(n) : nullptr;
    if (!player) continue;
    SetCondition(*player, condition, end);
    ++player->TargetedEffects;
    CloseMenusOfLocal(*player);
    // Blasts also take away the vehicle; the freeze missile keeps it.
    if (vehicleLost) player->Block.Vehicle = localserver::kVehicleNone;
    if (interrupt) Interrupt(*player);
    hit.push_back({n, condition, end});
  }
  return hit;
}

std::vector<sEffectEntry> LowerLotsAround(int32_t x, int32_t y, int32_t rings, int32_t n) {
  std::vector<sEffectEntry> lots;
  cZANDMAP* map = World().Map.get();
  // When no map is loaded no cell is collected, so map is never dereferenced then.
  for (const sBoardCell& cell : CollectCellsAround(x, y, rings)) {
    const uint32_t* word = map->SymAt(cell.X, cell.Y);
    if (!word) continue;
    const mapdoc::sMapSymCell sym{*word};
    if (sym.Kind() != mapdoc::kKindBuildin) continue;
    cBUILDIN* lot = LotAt(static_cast<int32_t>(sym.ObjectIndex()));
    // Cells that are not buildings, and lots already at level 0, are skipped.
    if (!lot || lot->Level == 0) continue;
    LowerLotLevel(*lot, n);
    // Records the lot's index, level and owner after lowering, so a lot taken to 0 shows owner -1.
    lots.push_back({static_cast<int32_t>(lot->ObjectIndex), static_cast<int32_t>(lot->Level), lot->Owner});
  }
  return lots;
}

}  // namespace

// Missiles and freeze missiles arrive as one result; the nuclear tool arrives three times, as
// launch, warning and blast. Kinds other than these three only clear the pending request.
void OnToolResult(const sGameAction& record) {
  const int32_t seat = Seat(record.A.UserSeat);
  cPLAYER* user = PlayerAtSeat(seat);
  if (!user) return;
  user->RequestPending = 0;
  World().RequestPending[static_cast<size_t>(seat)] = 0;
  const int32_t kind = record.A.Kind;
  const int32_t slot = record.A.Slot;
  const uint32_t end = World().LocalTime(record.A.Time);
  const int32_t v0 = record.A.Values[0], v1 = record.A.Values[1], v2 = record.A.Values[2];
  // The launch carries its phase 0 in +9; the server's warning and blast carry 1 and 2 in +8.
  const int32_t flag = record.A.TargetSeat;
  // A nuclear record with 1 or 2 in the target byte takes that as its phase; any other record uses
  // Small's low byte.
  const int32_t phase =
      kind == tool_kind::kNuclear && (flag == 1 || flag == 2) ? flag : record.A.Small & 0xFF;
  sEffectValues values;
  values.User = seat;
  values.Values = {v0, v1, v2};
  // V0 packs the target cell (x high, y low), used by the warning and the blast.
  const int32_t x = High(v0), y = Low(v0);
  // Launch: the tool is used up and counted now, the effect shows at the user, and any open target
  // picker closes.
  if (kind == tool_kind::kNuclear && phase == 0) {
    UseUp(user->ToolSlot(slot));
    MakeToolEffect(8, 1, slot, kind, user->PixelX, user->PixelY, end, 0, 0, 0, std::move(values));
    ++user->RunningEffects;
    SoundAt(58, user->PixelX, user->PixelY);
    PlayAttackLine(*user);
    if (gUiHooks.CloseTargetPicker) gUiHooks.CloseTargetPicker();
    return;
  }
  // The server spends the weapon whatever cell it names; one off the board hits no lot here either.
  if (kind != tool_kind::kNuclear && kind != tool_kind::kMissile && kind != tool_kind::kFreezeMissile) return;
  const int32_t px = mapdoc::CellPictureX(x), py = mapdoc::CellPictureY(y);
  // Warning: only an effect at the target cell, with nothing changed.
  if (kind == tool_kind::kNuclear && phase == 1) {
    MakeToolEffect(74, 0, slot, kind, px, py, end, 500, 0, 1, std::move(values));
    return;
  }
  // Nuclear records with any other phase are ignored.
  if (kind == tool_kind::kNuclear && phase != 2) return;
  // V1 is the mask of players hit and V2 the server's stun end.
  const int32_t stunEnd = LocalTime(v2);
  if (kind == tool_kind::kFreezeMissile) {
    // Freeze missile: frozen and interrupted, vehicles kept, lots untouched. Missile: fainted,
    // interrupted and without vehicles, and lots within 2 rings lose one floor. Nuclear: fainted
    // and without vehicles but not interrupted, and lots within 4 rings are removed whole.
    values.Players = HitPlayers(v1, kConditionFrozen, stunEnd, true, false);
  } else {
    values.Players = HitPlayers(v1, kConditionFaint, stunEnd, kind == tool_kind::kMissile, true);
    values.Lots =
        LowerLotsAround(x, y, kind == tool_kind::kNuclear ? 4 : 2, kind == tool_kind::kNuclear ? 0 : 1);
  }
  // The nuclear tool was used up and counted at launch, so only missiles do it here.
  if (kind != tool_kind::kNuclear) {
    UseUp(user->ToolSlot(slot));
    ++user->RunningEffects;
    PlayAttackLine(*user);
  }
  const int32_t picture = kind == tool_kind::kNuclear ? 12 : kind == tool_kind::kMissile ? 7 : 13;
  const int32_t sound = kind == tool_kind::kNuclear ? 59 : kind == tool_kind::kMissile ? 62 : 64;
  MakeToolEffect(picture, 1, slot, kind, px, py, end, 0, 0, static_cast<uint8_t>(phase), std::move(values));
  SoundAt(sound, px, py);
}

}  // namespace client
