// The lot events: a held lot taken over, the angel's and the demon's floors, the land god's seizures,
// buying and building on the lot beside a character, and the engineering truck's demolition.
#include "client/players/lot_events.h"

#include <cstdio>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/board/lot_hooks.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/map/map_object.h"
#include "client/players/event_kinds.h"
#include "client/players/event_texts.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "localserver/player/money_rules.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

// Used as the popup frame by NoteToLocalSeat for every lot note.
constexpr int kNoteFrame = 0;
constexpr int32_t kHouseSound = 99;
constexpr int32_t kChainStoreSound = 100;
constexpr int32_t kParkSound = 101;
// Pose codes that PlayTruckDemolition passes to SetPose so the character turns towards the lot
// being demolished.
constexpr char kTurnTowardsDown = 124;
constexpr char kTurnTowardsUp = 125;
constexpr char kTurnAside = 122;

// Only the local seat sees the popup, while every seat applies the state change that comes with
// it.
void NoteToLocalSeat(const cPLAYER& character, eEventText text) {
  if (&character == gGameWorld->LocalPlayer) ShowPopupNote(gShareBank, EventText(text), kNoteFrame, 0);
}

// Returns a reference so callers can both adjust and overwrite the counter. The chain store and
// park levels have their own counters, and every other level, any house floor included, counts in
// HouseFloors.
int32_t& KindCount(cPLAYER& player, uint32_t level) {
  if (level == cBUILDIN::kChainStore) return player.Level9Count;
  if (level == cBUILDIN::kAmusementPark) return player.Level10Count;
  return player.HouseFloors;
}

// The owner's counts follow the lot that loses a floor (a single floor or a special building takes the
// lot with it); the lot is redrawn.
void LoseFloor(cBUILDIN& lot) {
  // Counts are adjusted before RemoveLevel because KindCount reads the lot's current level. A lot
  // whose owner seat has no player still loses its floor, only the counts are skipped.
  if (cPLAYER* owner = PlayerAtSeat(lot.Owner)) {
    KindCount(*owner, lot.Level) -= 1;
    // After removal a one-floor house or a special building leaves the lot empty, so the owner
    // holds one lot fewer.
    if (lot.Level == 1 || lot.Level >= cBUILDIN::kChainStore) --owner->LotsOwned;
  }
  lot.RemoveLevel();
}

// The lot beside the cell of a pixel position, as the server finds it: the side its face word names; a lot
// down-left that is off the board is looked for up-left.
cBUILDIN* LotBeside(int32_t pixelX, int32_t pixelY) {
  const cZANDMAP* map = gGameWorld->Map.get();
  if (!map || pixelX < 0 || pixelY < 0) return nullptr;
  // Cells are numbered from 1, hence the +1. For example, pixelX = 2 * kCellStepX + 5 gives x = 3.
  const int32_t x = pixelX / mapdoc::kCellStepX + 1;
  const int32_t y = pixelY / mapdoc::kCellStepY + 1;
  if (!map->Grid.Contains(x, y)) return nullptr;
  const mapdoc::sMapDataCell cell{map->MapData[map->Grid.CellIndex(x, y)]};
  if (!cell.IsLotLink()) return nullptr;
  const auto neighbour = [map, x, y](uint32_t d, int32_t* nx, int32_t* ny) {
    *nx = x + mapdoc::kDirectionDx[d];
    *ny = y + mapdoc::kDirectionDy[d];
    // A neighbour must lie in 1..width-1 and 1..height-1, so the grid's outer row and column never
    // count.
    return *nx >= 1 && *ny >= 1 && *nx < map->Grid.width && *ny < map->Grid.height;
  };
  const uint32_t d = cell.LotDirection();
  int32_t lx = 0;
  int32_t ly = 0;
  // Only a down-left face has a fallback. Any other direction that leaves the board means no lot.
  if (!neighbour(d, &lx, &ly) && (d != mapdoc::kDirDownLeft || !neighbour(mapdoc::kDirUpLeft, &lx, &ly)))
    return nullptr;
  cMapObject* object = map->ObjectAt(lx, ly);
  // Only a building object counts as a lot; any other object on that cell yields null.
  return object && object->Kind() == mapdoc::kKindBuildin ? static_cast<cBUILDIN*>(object) : nullptr;
}

// What a purchase costs and the level the lot ends at; false for one the server would refuse.
struct sDeal {
  int64_t Cost = 0;
  uint32_t Level = 0;
  bool Luck = false;
};

// For the build kind, an empty lot costs build cost plus land price times the price index and ends
// at one floor. Someone else's house costs the land price and keeps its level. The buyer's own
// house below the top floor costs one floor's build cost. The buyer's own house at the top is
// refused. For example, BuildCost 10, LandPrice 20 and index 3 give 90 for an empty lot.
bool PriceDeal(const cPLAYER& buyer, const cBUILDIN& lot, uint8_t kind, sDeal* deal) {
  const int64_t index = gGameWorld->PriceIndex;
  const uint32_t level = lot.Level;
  const bool own = lot.Owner == buyer.Seat;
  if (kind == kEventBuild) {
    if (level == 0) {
      *deal = {(int64_t{lot.BuildCost} + lot.LandPrice) * index, 1, true};
    } else if (level <= cBUILDIN::kMaxFloors && !own) {
      *deal = {int64_t{lot.LandPrice} * index, level, true};
    } else if (level < cBUILDIN::kMaxFloors) {
      *deal = {int64_t{lot.BuildCost} * index, level + 1, true};
    } else {
      return false;
    }
    return true;
  }
  *deal = {0, level, false};
  // A special kind converts the lot at LotPrice unless it is already that level. A plain kind on a
  // lot outside the house levels builds one floor. Otherwise the deal stays at cost 0 and the
  // current level.
  if (kind == kEventChainStore && level != cBUILDIN::kChainStore) {
    *deal = {buyer.LotPrice(lot, 5), cBUILDIN::kChainStore, false};
  } else if (kind == kEventAmusementPark && level != cBUILDIN::kAmusementPark) {
    *deal = {buyer.LotPrice(lot, 6), cBUILDIN::kAmusementPark, false};
  } else if (kind != kEventChainStore && kind != kEventAmusementPark &&
             (level < 1 || level > cBUILDIN::kMaxFloors)) {
    *deal = {int64_t{lot.BuildCost} * index, 1, true};
  }
  // Land is paid only when the buyer is not already the owner, so a conversion of an own lot at
  // its current level costs nothing.
  if (!own) deal->Cost += int64_t{lot.LandPrice} * index;
  return true;
}

int32_t BuildingSound(uint8_t kind) {
  if (kind == kEventChainStore) return kChainStoreSound;
  if (kind == kEventAmusementPark) return kParkSound;
  return kHouseSound;
}

}  // namespace

// Clears any sign, its end time and the reservation before the new owner's frame is set.
bool PlayHeldLot(cPLAYER& character, sCharacterEvent& node) {
  cBUILDIN* lot = LotAt(node.C);
  if (!lot || node.Other >= kSeatCount) return false;
  lot->StateEnd = -1;
  lot->StateFlags = 0;
  lot->ReservationSeat = -1;
  lot->SetOwnerFrame(node.Other);
  // node.B packs bits 0-14 as the count, bits 15-29 as LotsOwned and bits 30-31 as the counter.
  // For example, (1 << 30) | (3 << 15) | 7 gives LotsOwned 3 and Level9Count 7.
  const auto b = static_cast<uint32_t>(node.B);
  character.LotsOwned = static_cast<int32_t>((b >> 15) & 0x7FFF);
  const uint32_t kind = b >> 30;
  int32_t& count = kind == 0   ? character.HouseFloors
                   : kind == 1 ? character.Level9Count
                               : character.Level10Count;
  count = static_cast<int32_t>(b & 0x7FFF);
  lot->RefreshPictures();
  return false;
}

bool PlayAngel(cPLAYER& character, sCharacterEvent& node) {
  cBUILDIN* lot = LotAt(node.C);
  if (!lot) return false;
  NoteToLocalSeat(character, eEventText::kAngelFloor);
  // The owner's floor count is set to the server's value rather than incremented.
  if (cPLAYER* owner = PlayerAtSeat(lot->Owner)) owner->HouseFloors = node.X;
  lot->AddLevel();
  return false;
}

bool PlayDemon(cPLAYER& character, sCharacterEvent& node) {
  cBUILDIN* lot = LotAt(node.C);
  if (!lot) return false;
  NoteToLocalSeat(character, eEventText::kDemonFloor);
  LoseFloor(*lot);
  return false;
}

bool PlayLandGodSeizure(cPLAYER& character, sCharacterEvent& node) {
  cBUILDIN* lot = LotAt(node.C);
  if (!lot) return false;
  // An auction sign also cancels the lot's auctions through the hook when one is set. A
  // reservation sign also clears its end time.
  if (lot->StateFlags & cBUILDIN::kAuctionSign) {
    if (gLotHooks.CancelHouseAuctions) gLotHooks.CancelHouseAuctions(node.C);
    lot->StateFlags = 0;
  } else if (lot->StateFlags & cBUILDIN::kReservationSign) {
    lot->StateFlags = 0;
    lot->StateEnd = -1;
  }
  // The three consecutive seizure kinds select house, level 9 and level 10 counters through
  // KindCount.
  const uint32_t level = node.Kind == localserver::kOrderEarthGod       ? 1
                         : node.Kind == localserver::kOrderEarthGod + 1 ? 9
                                                                        : 10;
  if (cPLAYER* previous = PlayerAtSeat(node.Other)) {
    // The previous owner's counts come from node.D's halves. For example, 0x00020005 gives a count
    // of 2 and LotsOwned 5.
    KindCount(*previous, level) = static_cast<int32_t>(static_cast<uint32_t>(node.D) >> 16);
    previous->LotsOwned = node.D & 0xFFFF;
  }
  lot->SetOwnerFrame(character.Seat);
  // Only a house seizure with Extra 1 puts a floor on an empty lot.
  if (node.Kind == localserver::kOrderEarthGod && node.Extra == 1 && lot->Level == 0) lot->AddLevel();
  lot->RefreshPictures();
  NoteToLocalSeat(character, eEventText::kLandGodSeizure);
  character.LotsOwned = node.A;
  KindCount(character, level) = node.B;
  return false;
}

bool PlayBuilding(cPLAYER& character, sCharacterEvent& node) {
  // node.X and node.Y are pixel positions, so the lot is found beside the character's cell.
  cBUILDIN* lot = LotBeside(node.X, node.Y);
  sDeal deal;
  if (!lot || !PriceDeal(character, *lot, node.Kind, &deal)) return false;
  // The buyer's own lot is uncounted first and counted again after the change, so the counts
  // follow the new level.
  if (lot->Owner == character.Seat) CountLot(character, *lot, -1);
  lot->SetOwnerFrame(character.Seat);
  if (deal.Level != lot->Level) lot->SetLevel(deal.Level);
  CountLot(character, *lot, 1);
  character.ChangeCash(-deal.Cost);
  PlaySoundAt(BuildingSound(node.Kind), character.PixelX, character.PixelY);
  // The fortune god's extra floor needs a floor-building deal and an AddLevel that succeeds; only
  // then does HouseFloors rise.
  if (deal.Luck && character.Block.God == localserver::kGodFortune && lot->AddLevel()) {
    ++character.HouseFloors;
    NoteToLocalSeat(character, eEventText::kLuckFloor);
  }
  return false;
}

bool PlayTruckDemolition(cPLAYER& character, sCharacterEvent& node) {
  cBUILDIN* lot = LotAt(node.C);
  if (!lot) return false;
  NoteToLocalSeat(character, eEventText::kTruckDemolition);
  // A lot not one column right turns the character down when it lies one row below, and up
  // otherwise. A lot one column right turns it aside only when the character is one row below;
  // otherwise the pose stays.
  if (lot->X != character.CellX + 1) {
    character.SetPose(lot->Y == character.CellY + 1 ? kTurnTowardsDown : kTurnTowardsUp);
  } else if (character.CellY == lot->Y + 1) {
    character.SetPose(kTurnAside);
  }
  if (character.Body) character.Body->PlaceBeside(lot->BuildingLayer, 1);
  const cPLAYER* owner = PlayerAtSeat(lot->Owner);
  // The notice goes only to seats other than the demolisher, naming the owner when the owner seat
  // has a player.
  if (&character != gGameWorld->LocalPlayer) {
    if (owner) {
      PostNotice(EventText(eEventText::kTruckNoticeOwned), character.Name, owner->Name, lot->Name);
    } else {
      PostNotice(EventText(eEventText::kTruckNotice), character.Name, lot->Name);
    }
  }
  LoseFloor(*lot);
  return false;
}

}  // namespace client
