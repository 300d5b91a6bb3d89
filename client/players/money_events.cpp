// The money and points events: fines at lots paid to the owner's team, a hooligan's takings, the trap
// bonus, points gifts and claims, and the level-up with its points.
#include "client/players/money_events.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "client/board/floating_texts.h"
#include "client/board/lot.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/players/event_kinds.h"
#include "client/players/event_texts.h"
#include "client/players/money_text.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/tasks/layer.h"
#include "localserver/player/money_rules.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"

namespace client {

namespace {

constexpr int kPlainFrame = 0;
constexpr int kMoneyFrame = 2;
// The order code right after kOrderRogue is the chain-store takings that PlayTakings charges from
// Level9Fine.
constexpr uint8_t kRogueLevel9 = localserver::kOrderRogue + 1;
constexpr int32_t kLevelUpSound = 103;
constexpr uint32_t kLevelUpLabelMs = 2000;
constexpr int32_t kLevelUpLabelDx = 110;
constexpr int32_t kLevelUpLabelDy = -38;

void Note(const char* text, int frame) {
  ShowPopupNote(gShareBank, text, frame, 0);
}

bool IsLocal(const cPLAYER& character) {
  return &character == gGameWorld->LocalPlayer;
}

// Can the owner of a lot collect: in play on the board (no condition 4-9) and without the death god.
bool CanCollect(const cPLAYER* owner) {
  if (!owner) return false;
  const int32_t condition = owner->Block.Condition;
  return !(condition >= localserver::kConditionMissing && condition <= localserver::kConditionFrozen) &&
         owner->Block.God != localserver::kGodDeath;
}

bool Holds(const cPLAYER& character, int32_t god) {
  return character.Block.God == god;
}

// A product of fines kept within 2^60, as the server's.
int64_t Product(int64_t a, int64_t b) {
  constexpr int64_t kLargest = int64_t{1} << 60;
  const __int128 product = static_cast<__int128>(a) * b;
  return static_cast<int64_t>(std::clamp<__int128>(product, -kLargest, kLargest));
}

// The fines one payment spreads over the owner's team, per receiving seat and in all.
struct sFines {
  std::array<int64_t, kSeatCount> BySeat{};
  int64_t Total = 0;
};

// Charges the lot for the payer when its owner is of the team and can collect; deposit (or, for a park,
// stored points) and income to the owner, and the lot flashes.
void Charge(sFines& fines, const cPLAYER& payer, const cPLAYER& team, cBUILDIN& lot) {
  if (lot.StateFlags & cBUILDIN::kSealedSign) return;
  cPLAYER* owner = PlayerAtSeat(lot.Owner);
  if (!CanCollect(owner) || owner->Block.Team != team.Block.Team) return;
  const cGameWorld& world = *gGameWorld;
  const int64_t factor =
      localserver::FineFactor(Holds(payer, localserver::kGodPoverty), Holds(*owner, localserver::kGodWealth),
                              (lot.StateFlags & cBUILDIN::kRaisedSign) != 0);
  int64_t unit = 0;
  if (lot.Level == cBUILDIN::kChainStore) {
    unit = world.Level9Fine;
  } else if (lot.Level == cBUILDIN::kAmusementPark) {
    unit = world.Level10Fine;
  } else {
    // A house's unit is level squared times FineBase, with FineBase capped at INT32_MAX. For
    // example, level 3 and FineBase 100 give 900, then index 2 gives 1800 before the god factor.
    unit = Product(int64_t{lot.Level} * lot.Level, std::min<uint32_t>(lot.FineBase, INT32_MAX));
  }
  // A negative result is raised to 0, so a charge never takes money from the owner.
  const int64_t fine = std::max<int64_t>(Product(Product(unit, world.PriceIndex), factor), 0);
  if (lot.Level == cBUILDIN::kAmusementPark) {
    // A park's fine goes to the owner's points reserve, capped at kPointsCap, and is not counted
    // as road income.
    owner->AddToPointsReserve(static_cast<int32_t>(std::min<int64_t>(fine, localserver::kPointsCap)));
  } else {
    owner->ChangeDeposit(fine);
    localserver::AddCapped64(&owner->RoadIncome, static_cast<uint64_t>(fine));
  }
  lot.StartFlash();
  fines.BySeat[static_cast<size_t>(owner->Seat)] += fine;
  // The running total is capped at 2^60, just as each product is.
  fines.Total = std::min(fines.Total + fine, int64_t{1} << 60);
}

// The lots of the payment: a house's chain (the lot alone without one), or every building of the lot's
// special level.
sFines ChargeFines(const cPLAYER& payer, const cPLAYER& team, cBUILDIN& lot) {
  sFines fines;
  if (lot.Level >= cBUILDIN::kChainStore) {
    const uint32_t level = lot.Level;
    for (cBUILDIN* other = gGameWorld->Lots.List.Head(); other; other = other->Next()) {
      if (other->Level == level) Charge(fines, payer, team, *other);
    }
    return fines;
  }
  for (cBUILDIN* other = lot.ChainFirst ? lot.ChainFirst : &lot; other; other = other->ChainNext) {
    if (other->Level >= 1 && other->Level <= cBUILDIN::kMaxFloors) Charge(fines, payer, team, *other);
    // Without a chain the loop stops after the lot itself.
    if (!lot.ChainFirst) break;
  }
  return fines;
}

// Which text tells the payer: plain, both gods, the payer's poverty, the owner's wealth.
int FineMessage(const cPLAYER& payer, const cPLAYER& team) {
  int message = Holds(payer, localserver::kGodPoverty) ? 2 : 0;
  if (Holds(team, localserver::kGodWealth)) message = message == 2 ? 1 : 3;
  return message;
}

void ShowFineNote(eEventText first, int message, const cPLAYER& owner, const cBUILDIN& lot, int64_t total) {
  const cMoneyText amount(total, 0);
  char text[256];
  // The format takes the owner's name, the lot's name and the formatted total, in that order.
  std::snprintf(text, sizeof text, EventText(static_cast<eEventText>(static_cast<int>(first) + message)),
                owner.Name, lot.Name, amount.GetText());
  Note(text, kMoneyFrame);
}

// Splits the 64-bit amount into low and high 32-bit words; a negative amount keeps its
// two's-complement bits.
void ShowMoney(int32_t seat, int64_t amount) {
  const auto bits = static_cast<uint64_t>(amount);
  cMoneyFloat::Make(static_cast<uint32_t>(bits), static_cast<int32_t>(bits >> 32), seat);
}

}  // namespace

bool PlayFines(cPLAYER& payer, sCharacterEvent& node) {
  int32_t lotIndex = node.C;
  int32_t teamSeat = node.Other;
  // By default the lot comes from C and the team seat from Other. House fines take the team seat
  // from A, and level 9 fines take the lot from A.
  if (node.Kind == localserver::kOrderHouseFines) teamSeat = node.A;
  if (node.Kind == localserver::kOrderLevel9Fines) lotIndex = node.A;
  cBUILDIN* lot = LotAt(lotIndex);
  const cPLAYER* team = PlayerAtSeat(teamSeat);
  if (!lot || !team) return false;
  const sFines fines = ChargeFines(payer, *team, *lot);
  const int message = FineMessage(payer, *team);
  if (node.Kind == localserver::kOrderLevel10Fines) {
    // Park fines take points, at most twice kPointsCap, and then the server's point total in A
    // overwrites the result.
    payer.ChangePoints(-static_cast<int32_t>(std::min<int64_t>(fines.Total, 2 * localserver::kPointsCap)));
    payer.Block.Points = node.A;
    if (IsLocal(payer)) ShowFineNote(eEventText::kParkFine, message, *team, *lot, fines.Total);
    return false;
  }
  payer.ChangeCash(-fines.Total);
  // Chain-store fines then overwrite cash with the server's value in C.
  if (node.Kind == localserver::kOrderLevel9Fines) payer.Block.Cash = node.C;
  if (IsLocal(payer)) ShowFineNote(eEventText::kHouseFine, message, *team, *lot, fines.Total);
  // Each receiving seat shows its gain, then the payer shows the whole loss.
  for (int seat = 0; seat < kSeatCount; ++seat) {
    if (fines.BySeat[static_cast<size_t>(seat)] > 0) ShowMoney(seat, fines.BySeat[static_cast<size_t>(seat)]);
  }
  ShowMoney(payer.Seat, -fines.Total);
  return false;
}

bool PlayTakings(cPLAYER& taker, sCharacterEvent& node) {
  cPLAYER* victim = PlayerAtSeat(node.Other);
  const cBUILDIN* lot = LotAt(node.C);
  if (!victim || !lot) return false;
  const cGameWorld& world = *gGameWorld;
  // The victim takes the payer's place and the taker the owner's in the god factor.
  const int64_t factor =
      localserver::FineFactor(Holds(*victim, localserver::kGodPoverty), Holds(taker, localserver::kGodWealth),
                              (lot->StateFlags & cBUILDIN::kRaisedSign) != 0);
  char text[128];
  if (node.Kind == localserver::kOrderRogue || node.Kind == kRogueLevel9) {
    const int64_t base = node.Kind == kRogueLevel9 ? world.Level9Fine
                                                   : Product(int64_t{lot->Level} * lot->Level,
                                                             std::min<uint32_t>(lot->FineBase, INT32_MAX));
    const int64_t amount = Product(Product(base, world.PriceIndex), factor);
    victim->ChangeCash(-amount);
    taker.ChangeDeposit(amount);
    // Road income grows only by a non-negative amount.
    localserver::AddCapped64(&taker.RoadIncome, static_cast<uint64_t>(std::max<int64_t>(amount, 0)));
    // The message's %d shows the low 32 bits of the amount.
    const int shown = static_cast<int>(static_cast<int32_t>(static_cast<uint64_t>(amount)));
    if (IsLocal(taker)) {
      std::snprintf(text, sizeof text, EventText(eEventText::kTakingsGained), shown);
      Note(text, kPlainFrame);
    } else if (IsLocal(*victim)) {
      std::snprintf(text, sizeof text, EventText(eEventText::kTakingsLost), shown);
      Note(text, kPlainFrame);
    }
    ShowMoney(victim->Seat, -amount);
    ShowMoney(taker.Seat, amount);
    return false;
  }
  const int64_t amount = Product(Product(world.Level10Fine, world.PriceIndex), factor);
  // Park takings move points, clamped to plus or minus kPointsCap, into the taker's reserve.
  const auto points =
      static_cast<int32_t>(std::clamp<int64_t>(amount, -localserver::kPointsCap, localserver::kPointsCap));
  victim->ChangePoints(-points);
  taker.AddToPointsReserve(points);
  if (IsLocal(taker)) {
    std::snprintf(text, sizeof text, EventText(eEventText::kTakingsPointsGained), points);
    Note(text, kPlainFrame);
  } else if (IsLocal(*victim)) {
    std::snprintf(text, sizeof text, EventText(eEventText::kTakingsPointsLost), points);
    Note(text, kPlainFrame);
  }
  return false;
}

bool PlayTrapBonus(cPLAYER& character, sCharacterEvent& node) {
  const cGameWorld& world = *gGameWorld;
  // The deposit grows by index times framing points times 100. For example, index 2 and 5 points
  // give 1000.
  character.ChangeDeposit(Product(Product(world.PriceIndex, character.Block.FramingPoints), 100));
  // The note shows how far the server's deposit in C differs from the raised local one, and
  // appears only when they differ. The server's value then wins and the framing points reset.
  if (IsLocal(character) && node.C != character.Block.Deposit) {
    char text[96];
    std::snprintf(
        text, sizeof text, EventText(eEventText::kTrapBonus),
        static_cast<int>(static_cast<uint32_t>(node.C) - static_cast<uint32_t>(character.Block.Deposit)));
    Note(text, kPlainFrame);
  }
  character.Block.Deposit = node.C;
  character.Block.FramingPoints = 0;
  return false;
}

bool PlayPointsGift(cPLAYER& character, sCharacterEvent& node) {
  constexpr int32_t kGifts[] = {10, 30, 50};
  // The three kinds from kOrderPoints10 are consecutive, as are their texts. Any other kind
  // changes nothing.
  const int gift = node.Kind - localserver::kOrderPoints10;
  if (gift < 0 || gift > 2) return false;
  character.ChangePoints(kGifts[gift]);
  if (IsLocal(character))
    Note(EventText(static_cast<eEventText>(static_cast<int>(eEventText::kPoints10) + gift)), kMoneyFrame);
  return false;
}

bool PlayPointsClaim(cPLAYER& character, sCharacterEvent&) {
  localserver::sPlayerBlock& block = character.Block;
  // The note shows only the part that fits below the cap, min(stored, cap - points), and appears
  // only while points are under the cap.
  if (IsLocal(character) && block.Points < localserver::kPointsCap) {
    char text[64];
    std::snprintf(text, sizeof text, EventText(eEventText::kPointsClaim),
                  std::min(block.StoredPoints, localserver::kPointsCap - block.Points));
    Note(text, kMoneyFrame);
  }
  const int32_t stored = block.StoredPoints;
  block.StoredPoints = 0;
  character.ChangePoints(stored);
  return false;
}

// Levels 1-10 give n²+20, so level 5 gives 45. Levels 11-24 give 5n+75, so 11 gives 130 and 24
// gives 195. Any other level, 0 and negatives included, gives 200.
int32_t LevelUpPoints(int32_t level) {
  if (level >= 1 && level <= 10) return level * level + 20;
  if (level >= 11 && level <= 24) return 5 * level + 75;
  return 200;
}

// Uses the level already on the block, under the same rule mode test as PlayLevelUp.
void AddLevelUpPoints(cPLAYER& character) {
  if (gGameWorld->RuleMode == 0 || character.HostedHere())
    character.ChangePoints(LevelUpPoints(character.Block.Level));
}

bool PlayLevelUp(cPLAYER& character, sCharacterEvent& node) {
  cGameWorld& world = *gGameWorld;
  character.Block.Level = node.X;
  const int32_t points = LevelUpPoints(node.X);
  // Points are added directly in rule mode 0 or when the character is hosted here. Otherwise only
  // a local character without computer flag 1 rolls below twice the points and opens the roll
  // dialog through the hook.
  if (world.RuleMode == 0 || character.HostedHere()) {
    character.ChangePoints(points);
  } else if (IsLocal(character) && character.Block.ComputerFlag != 1) {
    const auto roll = static_cast<int32_t>(engine::RandomBelow(static_cast<uint32_t>(2 * points)));
    character.Walk.DialogFree = 0;
    if (gPlayerHooks.OpenPointsRoll) gPlayerHooks.OpenPointsRoll(roll);
  }
  // The server's totals in C, points in the high half and stored points in the low half, overwrite
  // any local addition.
  character.Block.Points = static_cast<int32_t>(static_cast<uint32_t>(node.C) >> 16);
  character.Block.StoredPoints = node.C & 0xFFFF;
  if (engine::cLAYER* label = character.Label) {
    // The label is placed in view coordinates, offset from the character, and hidden while the
    // character is invisible or missing. LabelTimer keeps it two seconds.
    label->SetText(character.PixelX - world.ViewLeft() + kLevelUpLabelDx,
                   character.PixelY - world.ViewTop() + kLevelUpLabelDy,
                   EventText(eEventText::kLevelUpLabel));
    label->PlaceBeside(character.Body, 1);
    const int32_t condition = character.Block.Condition;
    label->Show(condition != localserver::kConditionInvisible && condition != localserver::kConditionMissing);
  }
  character.LabelTimer = static_cast<int32_t>(world.Now() + kLevelUpLabelMs);
  PlaySoundAt(kLevelUpSound, character.PixelX, character.PixelY);
  if (!IsLocal(character)) return false;
  // Only the local seat is told which of its skills the new level awakens; a skill slot outside
  // the skill table or a disabled row is skipped.
  for (int k = 0; k < localserver::kCharacterSkills; ++k) {
    const int32_t skill =
        character.CharacterRow.Word[static_cast<size_t>(localserver::kCharacterSkillWord + k)];
    if (skill < 0 || skill >= localserver::kSkillCount) continue;
    const localserver::sSkillInfo& row = world.Skills[static_cast<size_t>(skill)];
    if (!row.Enabled || row.Level != node.X) continue;
    char text[96];
    std::snprintf(text, sizeof text, EventText(eEventText::kSkillAwakes), localserver::RuleText(row.Name));
    Note(text, kPlainFrame);
  }
  return false;
}

}  // namespace client
