// The local player's card, tool and skill uses.
#include "client/play/item_uses.h"

#include <array>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/cards/card_kinds.h"
#include "localserver/cards/skill_kinds.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/player/permission_rows.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {

// One pending use serves all pickers. Start overwrites its class, slot, slot word and action
// number. OwnLot, PlacementCell and CursorIndex keep their last values until a use sets them
// again.
sPendingUse gPendingUse;

// This restores the member defaults: action number, own lot and placement cell -1, slot word null.
void ResetPendingUse() {
  gPendingUse = {};
}

namespace {

using mapdoc::sMapDataCell;
using mapdoc::sMapSymCell;
namespace card_kind = localserver::card_kind;
namespace skill_kind = localserver::skill_kind;
namespace tool_kind = localserver::tool_kind;

// 255 is sent as the target when a use names no player. -2 and -3 are the non-index results
// LotBesidePlayer gives for lots under auction or being given. The scan ahead covers 3 cells.
constexpr int32_t kNoTarget = 255;
constexpr int32_t kLotUnderAuction = -2;
constexpr int32_t kLotBeingGiven = -3;
constexpr int32_t kStepsAhead = 3;
// This is the scenario win condition under which special items with picture base 8-11 refuse a
// tool behind the player.
constexpr uint8_t kWinFinishFlags = 7;

// The step of a facing; a facing outside 0-3 stays on the cell.
struct sStep {
  int32_t Dx, Dy;
};
sStep StepOf(int32_t facing) {
  // The steps are diagonal. Facing 0 moves (+1,-1), 1 moves (+1,+1), 2 moves (-1,+1) and 3 moves
  // (-1,-1).
  static constexpr sStep kSteps[4] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  if (facing < 0 || facing > 3) return {0, 0};
  return kSteps[facing];
}

struct sCell {
  int32_t X, Y;
  // Cell (3,5) packs to 3*65536+5 = 196613. Y must stay below 65536 for the pair to come apart
  // again.
  int32_t Packed() const { return X * 65536 + Y; }
};

sCell CellOfPixel(int32_t pixelX, int32_t pixelY) {
  // The sign bit is masked off before dividing, so no cell comes out negative. Cells count from 1,
  // so pixel 0 falls in cell 1.
  return {(pixelX & 0x7FFFFFFF) / mapdoc::kCellStepX + 1, (pixelY & 0x7FFFFFFF) / mapdoc::kCellStepY + 1};
}

cZANDMAP* Map() {
  return gGameWorld ? gGameWorld->Map.get() : nullptr;
}

// The face word of a cell; 0 (no road, no lot) outside the board.
uint32_t FaceWord(sCell cell) {
  const cZANDMAP* map = Map();
  if (!map || !map->Grid.Contains(cell.X, cell.Y)) return 0;
  const uint32_t index = map->Grid.CellIndex(cell.X, cell.Y);
  // Even inside the grid, an index past the end of MapData reads as 0.
  return index < map->MapData.size() ? map->MapData[index] : 0;
}

uint32_t ObjectWord(sCell cell) {
  cZANDMAP* map = Map();
  const uint32_t* word = map ? map->SymAt(cell.X, cell.Y) : nullptr;
  // No map, or no object word at the cell, reads as 0, which means no objects.
  return word ? *word : 0;
}

cPLAYER* Local() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

sCell OwnCell(const cPLAYER& player) {
  return CellOfPixel(player.PixelX, player.PixelY);
}

// A sign of -1 gives the cell behind a facing, and +1 the cell ahead.
sCell Beside(sCell cell, int32_t facing, int32_t sign) {
  const sStep step = StepOf(facing);
  return {cell.X + sign * step.Dx, cell.Y + sign * step.Dy};
}

// All the negative results of LotBesidePlayer (-1, -2 and -3) give null here.
cBUILDIN* LotOfIndex(int32_t lot) {
  return lot < 0 ? nullptr : LotAt(lot);
}

// This does nothing without a local player. The item class and slot come from gPendingUse, so
// Start must run before any Send.
void Send(int32_t target, int32_t a, int32_t b) {
  const cPLAYER* local = Local();
  if (!local) return;
  SendPlayerAction(gPendingUse.ItemClass, local->Seat, gPendingUse.Slot, target, a, b);
}

void OpenPicker(ePicker picker, int32_t cursor) {
  // The cursor is stored even when no picker hook is set.
  gPendingUse.CursorIndex = cursor;
  if (gPlayUiHooks.OpenTargetPicker) gPlayUiHooks.OpenTargetPicker(static_cast<int32_t>(picker), cursor);
}

// SlotWord is cleared here, so UseCard must set it after this call.
void Start(uint8_t itemClass, int32_t slot, int32_t kind, int32_t actionClass) {
  gPendingUse.ItemClass = itemClass;
  gPendingUse.Slot = static_cast<uint8_t>(slot);
  gPendingUse.SlotWord = nullptr;
  gPendingUse.ActionNumber = UseActionNumber(actionClass, kind);
}

// The lot refusals the auction, demolition and seizure share: under auction 15, being given 16.
int32_t LotStateMessage(int32_t lot) {
  if (lot == kLotUnderAuction) return kMessageLotAuctioned;
  if (lot == kLotBeingGiven) return kMessageLotGiven;
  return kMessageNoLot;
}

// The stock cards and skill: the map's market and its hours.
int32_t MarketMessage() {
  // A return of 0 means the market can be used, so callers test for non-zero.
  if (!gGameWorld->Scenario.StockMarketEnabled) return kMessageNoMarket;
  if (gGameWorld->MarketClosed) return kMessageMarketClosed;
  return 0;
}

bool HasFreeAuctionSlot(const cPLAYER& player) {
  for (const localserver::sAuctionSlot& slot : player.AuctionSlots) {
    // A slot whose Kind is negative is free. A player without auction slots gets false.
    if (slot.Kind < 0) return true;
  }
  return false;
}

int32_t TeamOfSeat(int32_t seat) {
  // Out-of-range seats and empty seats both give team -1.
  const cPLAYER* owner = seat >= 0 && seat < kSeatCount ? gGameWorld->SeatPlayers[seat] : nullptr;
  return owner ? owner->Block.Team : -1;
}

// Land price plus level times build cost. For example, land 300 at level 2 with cost 200 gives
// 700. A chain store or amusement park uses the world's level 9 or level 10 price as its building
// value instead.
int64_t AuctionStartPrice(const cBUILDIN& lot) {
  int64_t building = static_cast<int64_t>(lot.Level) * lot.BuildCost;
  if (lot.Level == cBUILDIN::kChainStore) building = gGameWorld->Level9Price;
  if (lot.Level == cBUILDIN::kAmusementPark) building = gGameWorld->Level10Price;
  return lot.LandPrice + building;
}

// The buying card: a lot beside that is not the player's own.
void UseBuyingCard(const cPLAYER& local) {
  // Lots under auction or being given also get the no-lot message here, because LotOfIndex returns
  // null for them. An unowned lot is sent.
  const int32_t lot = LotBesidePlayer(local.PixelX, local.PixelY);
  const cBUILDIN* building = LotOfIndex(lot);
  if (!building) return ShowPlayMessage(kMessageNoLot);
  if (building->Owner == local.Seat) return ShowPlayMessage(kMessageOwnLot);
  Send(kNoTarget, lot, -1);
}

// The exchange card starts from one of the player's own lots.
void UseExchangeCard(const cPLAYER& local) {
  const int32_t lot = LotBesidePlayer(local.PixelX, local.PixelY);
  const cBUILDIN* building = LotOfIndex(lot);
  // An unowned lot counts as no lot, and another player's lot is refused. The lot is kept in
  // OwnLot for the exchange picker's second choice.
  if (!building || building->Owner < 0) return ShowPlayMessage(kMessageNoLot);
  if (building->Owner != local.Seat) return ShowPlayMessage(kMessageWrongTime);
  gPendingUse.OwnLot = lot;
  OpenPicker(ePicker::kExchange, 0);
}

void UseAuctionCard(const cPLAYER& local) {
  const int32_t lot = LotBesidePlayer(local.PixelX, local.PixelY);
  // The lot's state is tested before the slot check, so auctioned lots and lots being given get
  // their own messages.
  if (lot < 0) return ShowPlayMessage(LotStateMessage(lot));
  if (!HasFreeAuctionSlot(local)) return ShowPlayMessage(kMessageNoAuctionSlot);
  const cBUILDIN* building = LotOfIndex(lot);
  if (!building || building->Owner < 0) return ShowPlayMessage(kMessageNoLot);
  if (building->Owner == local.Seat) return ShowPlayMessage(kMessageOwnLot);
  if (building->StateFlags & (cBUILDIN::kAuctionSign | cBUILDIN::kReservationSign))
    return ShowPlayMessage(kMessageNoLot);
  // A lot held by the player's own team is refused.
  if (TeamOfSeat(building->Owner) == local.Block.Team) return ShowPlayMessage(kMessageAllyLot);
  // The start price is cut to 32 bits to fit the request's value.
  Send(kNoTarget, lot, static_cast<int32_t>(AuctionStartPrice(*building)));
}

void UseStockPicker() {
  if (const int32_t message = MarketMessage()) return ShowPlayMessage(message);
  OpenPicker(ePicker::kStock, 1);
}

// Where a tool is set down behind the player: 0 it may, -1 the use ends silently, else the message.
int32_t BehindCellMessage(sCell cell, int32_t tool) {
  if (!sMapDataCell{FaceWord(cell)}.IsRoad()) return kMessageNoRoadBehind;
  const sMapSymCell objects{ObjectWord(cell)};
  if (objects.Npcs()) return kMessageGodBehind;
  if (objects.Items()) return kMessageSpecialItemBehind;
  if (objects.Kind() == mapdoc::kKindSpecial) return kMessageSpotBehind;
  if (objects.Players()) return kMessagePlayerBehind;
  if (!objects.SpeItems()) return 0;
  const cSPEITEM* item = gGameWorld->SpecialItems.List.Head();
  while (item && (item->X != cell.X || item->Y != cell.Y)) item = item->Next();
  if (!item) return -1;
  const uint32_t base = item->PictureBase;
  // Picture bases 4-7 never block. Bases 8-11 block only under the win condition above. For bases
  // 0-3, a teleporter needs Flags to be exactly the hidden flag, while other tools need only the
  // hidden bit. Any base above 11 blocks.
  if (base >= 4 && base <= 7) return 0;
  if (base >= 8 && base <= 11)
    return gGameWorld->Scenario.WinCondition == kWinFinishFlags ? kMessageSpotBehind : 0;
  if (base <= 3) {
    const bool passes = tool == tool_kind::kTeleporter ? item->Flags == mapdoc::cSPEITEM::kFlagHidden
                                                       : (item->Flags & mapdoc::cSPEITEM::kFlagHidden) != 0;
    return passes ? 0 : kMessageSpecialItemBehind;
  }
  return kMessageSpecialItemBehind;
}

void UseBehindTool(const cPLAYER& local, int32_t tool) {
  // The cell behind is one diagonal step against the facing.
  const sCell behind = Beside(OwnCell(local), local.Facing, -1);
  const int32_t message = BehindCellMessage(behind, tool);
  if (message > 0) return ShowPlayMessage(message);
  if (message < 0) return;
  // A teleporter keeps the cell and waits for its picker. A mine or time bomb is sent at once with
  // the packed cell as its first value.
  if (tool == tool_kind::kTeleporter) {
    gPendingUse.PlacementCell = behind.Packed();
    OpenPicker(ePicker::kTeleporter, 0);
  } else {
    Send(kNoTarget, behind.Packed(), -1);
  }
}

void UseFrontTool(const cPLAYER& local) {
  // Only the cell ahead is tested for road. The request carries the facing as its target and the
  // player's own packed cell.
  const sCell own = OwnCell(local);
  if (!sMapDataCell{FaceWord(Beside(own, local.Facing, 1))}.IsRoad())
    return ShowPlayMessage(kMessageNoWayAhead);
  Send(local.Facing, own.Packed(), -1);
}

// The skills on the lot beside: build, demolish and seize.
void UseLotSkill(const cPLAYER& local, int32_t skill) {
  const int32_t lot = LotBesidePlayer(local.PixelX, local.PixelY);
  const cBUILDIN* building = LotOfIndex(lot);
  // Build refuses at chain-store level and above. Demolish and seize report the auction or gift
  // state. Seize also refuses an empty lot (level 0) and the player's own lot. Demolish has no
  // owner test here.
  if (skill == skill_kind::kBuild) {
    if (lot < 0 || !building) return ShowPlayMessage(kMessageNoLot);
    if (building->Level >= cBUILDIN::kChainStore) return ShowPlayMessage(kMessageNoMoreFloors);
  } else {
    if (lot < 0 || !building) return ShowPlayMessage(LotStateMessage(lot));
    if (skill == skill_kind::kSeize && building->Level == 0) return ShowPlayMessage(kMessageNoLot);
    if (skill == skill_kind::kSeize && building->Owner == local.Seat) return ShowPlayMessage(kMessageOwnLot);
  }
  Send(kNoTarget, lot, -1);
}

bool Among(int32_t value, int32_t from, int32_t to) {
  // Both ends are included.
  return value >= from && value <= to;
}

}  // namespace

int32_t UseActionNumber(int32_t itemClass, int32_t kind) {
  // Each table is indexed by kind, and -1 marks kinds with no row. For example, card kind 8 gives
  // row 3, card kind 2 gives -1, and tool kind 5 gives 18. The static_assert stops compilation
  // whenever a kind count changes without its table.
  static constexpr auto kCards = std::to_array<int8_t>(
      {0, 1, -1, -1, -1, -1, -1, -1, 3, -1, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -1, -1, -1, 13, 14});
  static constexpr auto kTools =
      std::to_array<int8_t>({15, 16, 17, -1, -1, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27});
  static_assert(kCards.size() == localserver::kCardKinds && kTools.size() == localserver::kToolKinds);
  switch (itemClass) {
    case kActionClassCard:
      return Among(kind, 0, localserver::kCardKinds - 1) ? kCards[static_cast<size_t>(kind)] : -1;
    case kActionClassTool:
      return Among(kind, 0, localserver::kToolKinds - 1) ? kTools[static_cast<size_t>(kind)] : -1;
    case kActionClassSkill:
      // The named skills take their rows before the range test below. Any other skill from
      // kFirstKnockBack to kBlastAway gets its row from PermissionRowOf, and the rest give -1.
      switch (kind) {
        case skill_kind::kRob:
          return localserver::permission_row::kRob;
        case skill_kind::kSteal:
          return localserver::permission_row::kSteal;
        case skill_kind::kKidnap:
          return localserver::permission_row::kKidnap;
        case skill_kind::kRoadHog:
          return localserver::permission_row::kRoadHogSkill;
        case skill_kind::kPurify:
          return localserver::permission_row::kPurify;
        case skill_kind::kAlliance:
          return localserver::permission_row::kAllianceSkill;
        default:
          return Among(kind, skill_kind::kFirstKnockBack, skill_kind::kBlastAway)
                     ? skill_kind::PermissionRowOf(kind)
                     : -1;
      }
    default:
      return -1;
  }
}

int32_t LotBesidePlayer(int32_t pixelX, int32_t pixelY) {
  const cZANDMAP* map = Map();
  if (!map) return -1;
  const sCell cell = CellOfPixel(pixelX, pixelY);
  const sMapDataCell face{FaceWord(cell)};
  // The cell under the player must be a road cell linked to a lot. Its lot direction picks the
  // diagonal step to the lot's cell.
  if (!face.IsLotLink()) return -1;
  const int32_t width = map->Grid.width, height = map->Grid.height;
  const int32_t side = static_cast<int32_t>(face.LotDirection());
  const sCell lotCell = Beside(cell, side, 1);
  // Only the border the step heads toward is tested. For example, side 0 steps up and right, so a
  // lot cell with Y <= 0 or X >= width-1 is rejected.
  const bool up = side == 0 || side == 3;
  const bool right = side == 0 || side == 1;
  if (up ? lotCell.Y <= 0 : lotCell.Y >= height - 1) return -1;
  if (right ? lotCell.X >= width - 1 : lotCell.X <= 0) return -1;
  const sMapSymCell objects{ObjectWord(lotCell)};
  // The lot cell's object must be a building, and its object index is the lot index.
  if (objects.Kind() != mapdoc::kKindBuildin) return -1;
  const auto index = static_cast<int32_t>(objects.ObjectIndex());
  const cBUILDIN* lot = LotAt(index);
  if (!lot) return -1;
  // When both signs are set, the auction sign is the one reported.
  if (lot->StateFlags & cBUILDIN::kAuctionSign) return kLotUnderAuction;
  if (lot->StateFlags & cBUILDIN::kReservationSign) return kLotBeingGiven;
  return index;
}

int32_t NearestPlayerAhead(int32_t facing, int32_t pixelX, int32_t pixelY) {
  const cZANDMAP* map = Map();
  // Without a row from the use's Start (-1), nobody can be reached.
  if (gPendingUse.ActionNumber == -1 || !map) return -1;
  sCell cell = CellOfPixel(pixelX, pixelY);
  for (int32_t step = 0; step < kStepsAhead; ++step) {
    cell = Beside(cell, facing, 1);
    if (cell.X <= 0 || cell.Y <= 0 || cell.X >= map->Grid.width - 1 || cell.Y >= map->Grid.height - 1)
      return -1;
    // Cells without a player flag are passed over.
    if (!sMapSymCell{ObjectWord(cell)}.Players()) continue;
    for (const cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
      if (p->CellX == cell.X && p->CellY == cell.Y && p->MayAct(gPendingUse.ActionNumber)) return p->Seat;
    }
    // The first occupied cell ends the scan, even if nobody there may be targeted. A nearer player
    // the action cannot reach therefore shields anyone further ahead.
    return -1;
  }
  return -1;
}

void UseCard(int32_t slot) {
  cPLAYER* local = Local();
  // Slots outside 0 to kPlayerCardSlots-1 do nothing.
  if (!local || !Among(slot, 0, localserver::kPlayerCardSlots - 1)) return;
  const int32_t kind = local->Block.CardSlots[slot];
  Start(sPendingUse::kCard, slot, kind, kActionClassCard);
  // This is set after Start, which clears it. Only cards record the slot word.
  gPendingUse.SlotWord = &local->Block.CardSlots[slot];
  // Each kind either sends at once, checks the board first, or opens a picker with its starting
  // cursor. The number passed is the cursor the picker starts from.
  switch (kind) {
    case card_kind::kWealth:
    case card_kind::kSleepwalk:
      return Send(kNoTarget, -1, -1);
    case card_kind::kSpoils:
    case card_kind::kPlunder:
    case card_kind::kFrameUp:
    case card_kind::kTaxAudit:
      return OpenPicker(ePicker::kPlayer, 4);
    case card_kind::kLandPurchase:
      return UseBuyingCard(*local);
    case card_kind::kLandSwap:
      return UseExchangeCard(*local);
    case card_kind::kAuction:
      return UseAuctionCard(*local);
    case card_kind::kAngel:
      return OpenPicker(ePicker::kStreetAddFloors, 0);
    case card_kind::kDemon:
      return OpenPicker(ePicker::kStreetDestroy, 0);
    case card_kind::kMonster:
      return OpenPicker(ePicker::kBuilding, 0);
    case card_kind::kTurnAbout:
      return OpenPicker(ePicker::kTurn, 4);
    case card_kind::kStay:
    case card_kind::kTortoise:
    case card_kind::kRampage:
    case card_kind::kRoadHog:
    case card_kind::kRogue:
      return OpenPicker(ePicker::kAnyPlayer, 4);
    case card_kind::kRed:
    case card_kind::kBlack:
      return UseStockPicker();
    case card_kind::kPriceRise:
    case card_kind::kSeal:
      return OpenPicker(ePicker::kLot, 0);
    case card_kind::kAlliance:
      return OpenPicker(ePicker::kAlliance, 4);
    default:
      // The blame-shift card and the god dismissal are not used from a slot.
      return;
  }
}

void UseTool(int32_t slot) {
  cPLAYER* local = Local();
  // Tools never set SlotWord, so it stays null after Start.
  if (!local || !Among(slot, 0, localserver::kPlayerToolSlots - 1)) return;
  const int32_t kind = local->Block.ToolSlots[slot];
  Start(sPendingUse::kTool, slot, kind, kActionClassTool);
  switch (kind) {
    case tool_kind::kMotorbike:
    case tool_kind::kCar:
    case tool_kind::kTruck:
    case tool_kind::kPotion:
      return Send(kNoTarget, -1, -1);
    case tool_kind::kBuilder:
      return OpenPicker(ePicker::kFloor, 0);
    case tool_kind::kSweeper:
    case tool_kind::kDog:
      return UseFrontTool(*local);
    case tool_kind::kTeleporter:
    case tool_kind::kMine:
    case tool_kind::kTimeBomb:
      return UseBehindTool(*local, kind);
    case tool_kind::kAirTicket:
      return OpenPicker(ePicker::kAirport, 23);
    case tool_kind::kRoadblock:
      return OpenPicker(ePicker::kRoadCell, 22);
    case tool_kind::kNuclear:
    case tool_kind::kMissile:
    case tool_kind::kFreezeMissile:
      return OpenPicker(ePicker::kMissile, 21);
    default:
      return;
  }
}

void UseSkill(int32_t slot) {
  cPLAYER* local = Local();
  if (!local || !Among(slot, 0, 4)) return;
  // The skill comes from the character row's word for this hot-key slot. For a skill, the pending
  // Slot holds the skill number rather than the hot-key slot.
  const int32_t skill =
      local->CharacterRow.Word[static_cast<size_t>(localserver::kCharacterSkillWord + slot)];
  if (!Among(skill, 0, localserver::kSkillCount - 1)) return;
  Start(sPendingUse::kSkill, skill, skill, kActionClassSkill);
  // The tests run in order and the first match wins. Any skill that matches none of them opens the
  // player picker.
  if (Among(skill, skill_kind::kBuild, skill_kind::kSeize)) return UseLotSkill(*local, skill);
  if (skill == skill_kind::kTradingHalt) {
    if (const int32_t message = MarketMessage()) return ShowPlayMessage(message);
    return OpenPicker(ePicker::kStock, 1);
  }
  if (skill == skill_kind::kRob || skill == skill_kind::kSteal ||
      Among(skill, skill_kind::kFirstLongStun, skill_kind::kLastLongStun)) {
    // Rob, steal and the long stuns go straight to the nearest reachable player ahead, with no
    // picker.
    const int32_t seat = NearestPlayerAhead(local->Facing, local->PixelX, local->PixelY);
    if (seat < 0) return ShowPlayMessage(kMessageNobodyInRange);
    return Send(seat, -1, -1);
  }
  if (skill == skill_kind::kPickUp) return OpenPicker(ePicker::kItem, 3);
  if (skill == skill_kind::kRoadHog || skill == skill_kind::kPurify || skill == skill_kind::kInvincible)
    return OpenPicker(ePicker::kAnyPlayer, 4);
  if (skill == skill_kind::kPriceRise || skill == skill_kind::kSeal) return OpenPicker(ePicker::kLot, 0);
  if (Among(skill, skill_kind::kFirstAreaFreeze, skill_kind::kInvisibility) || skill == skill_kind::kGather ||
      skill == skill_kind::kBlastAway)
    return Send(kNoTarget, -1, -1);
  if (skill == skill_kind::kDemonPot) return OpenPicker(ePicker::kGourd, 3);
  OpenPicker(ePicker::kPlayer, 4);
}

void TryUseSkillSlot(int32_t slot) {
  const cPLAYER* local = Local();
  if (!local || !Among(slot, 0, 4)) return;
  // The same skill word UseSkill reads.
  const int32_t skill =
      local->CharacterRow.Word[static_cast<size_t>(localserver::kCharacterSkillWord + slot)];
  if (!Among(skill, 0, localserver::kSkillCount - 1)) return;
  const localserver::sSkillInfo& info = gGameWorld->Skills[static_cast<size_t>(skill)];
  // The checks run in this order: enabled, level, energy against stamina cost, then points, each
  // failure showing its own message. UseSkill runs only when all pass.
  if (!info.Enabled) return ShowPlayMessage(33);
  if (local->Block.Level < info.Level) return ShowPlayMessage(32);
  if (local->Block.Energy < info.StaminaCost) return ShowPlayMessage(31);
  if (local->Block.Points < info.PointsCost) return ShowPlayMessage(30);
  UseSkill(slot);
}

}  // namespace client
