// The computer players' reading of the board.
#include "client/ai/board_probe.h"

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {
namespace {

// Half of the view window in pixels. InWindowAt compares offsets strictly against these, so a
// point exactly 320 pixels across from the player is outside.
constexpr int32_t kWindowHalfWidth = 320;
constexpr int32_t kWindowHalfHeight = 240;
// EstimateToll sets this bit on its result when the toll is counted in points rather than money.
// Callers read the amount from the lower bits.
constexpr uint32_t kTollPointsBit = 0x80000000u;

// Null when there is no world, so a missing world reads as no board to FaceWord, FirstOpen and
// ClassifyCell.
const cZANDMAP* Map() {
  return gGameWorld ? gGameWorld->Map.get() : nullptr;
}

// Returns false without writing *word when there is no map, the cell is off the grid, or the face
// array is shorter than the grid. Callers may use the word only after a true result.
bool FaceWord(int32_t x, int32_t y, uint32_t* word) {
  const cZANDMAP* map = Map();
  if (!map || !map->Grid.Contains(x, y) || map->MapData.size() < map->Grid.CellCount()) return false;
  *word = map->MapData[map->Grid.CellIndex(x, y)];
  return true;
}

// The exits to try in order; the last is taken whether open or not.
int32_t FirstOpen(int32_t x, int32_t y, const int32_t (&order)[4]) {
  const cZANDMAP* map = Map();
  // With no map, no exit counts as open, so the loop falls through to order[3].
  const uint32_t open = map ? map->OpenExits(x, y) : 0;
  // Only the first three entries are tested. Masking with & 3 wraps facing + n into the four
  // directions: for facing 3, facing + 1 tries exit 0.
  for (int i = 0; i < 3; ++i) {
    // Bit d of the open mask set means exit d is open.
    if (open >> (order[i] & 3) & 1) return order[i] & 3;
  }
  return order[3] & 3;
}

bool SameTeam(int32_t seat, int32_t team) {
  return seat >= 0 && TeamOfSeat(seat) == team;
}

}  // namespace

int32_t NextRoadDirection(int32_t x, int32_t y, int32_t facing) {
  // For facing 1 this tries exits 2, 0 and 1 after the forward try, in that order, and returns 3
  // when none of them is open.
  return FirstOpen(x, y, {facing, facing + 1, facing + 3, facing + 2});
}

int32_t NextRoadDirectionBack(int32_t x, int32_t y, int32_t facing) {
  // For facing 1 this tries exits 3, 0 and 2, and returns 1 when none of them is open.
  return FirstOpen(x, y, {facing + 2, facing + 3, facing + 1, facing});
}

cBUILDIN* LotBesideCell(int32_t x, int32_t y, uint32_t* lotCell) {
  // Cleared first so that every null return leaves the caller's cell index at 0.
  if (lotCell) *lotCell = 0;
  uint32_t word = 0;
  if (!FaceWord(x, y, &word)) return nullptr;
  const mapdoc::sMapDataCell cell{word};
  // Only a face word marked as a lot link carries a direction to a lot; other road cells have no
  // lot.
  if (!cell.IsLotLink()) return nullptr;
  const uint32_t d = cell.LotDirection();
  // The lot lies one step from the road cell, in the direction stored in the face word.
  const int32_t lx = x + mapdoc::kDirectionDx[d];
  const int32_t ly = y + mapdoc::kDirectionDy[d];
  const cZANDMAP* map = Map();
  // The map is non-null here because FaceWord succeeded. The neighbour can still fall off the grid
  // at an edge.
  if (!map->Grid.Contains(lx, ly)) return nullptr;
  cMapObject* object = map->ObjectAt(lx, ly);
  // Only an object of the building kind counts as a lot, so the cast below rests on this Kind
  // check.
  if (!object || object->Kind() != mapdoc::kKindBuildin) return nullptr;
  if (lotCell) *lotCell = map->Grid.CellIndex(lx, ly);
  return static_cast<cBUILDIN*>(object);
}

int32_t SpecialItemGroupAt(int32_t x, int32_t y) {
  for (const cSPEITEM* item = gGameWorld->SpecialItems.List.Head(); item; item = item->Next()) {
    // Items are walked in list order and the first match on the cell wins. Items with a picture
    // base above 11 are passed over.
    if (item->X != x || item->Y != y || item->PictureBase > 11) continue;
    // Clearing the low two bits gives the group: picture base 9 gives 8, the finish flag group.
    return static_cast<int32_t>(item->PictureBase & ~3u);
  }
  return -1;
}

uint32_t ClassifyCell(int32_t x, int32_t y) {
  const cZANDMAP* map = Map();
  uint32_t word = 0;
  // A cell off the map or without road returns kCellNoRoad alone, never combined with the content
  // bits.
  if (!FaceWord(x, y, &word) || !mapdoc::sMapDataCell{word}.IsRoad()) return kCellNoRoad;
  // The symbol word is read only when the symbol array covers the whole grid; otherwise 0 is used.
  const mapdoc::sMapSymCell sym{
      map->MapSym.size() >= map->Grid.CellCount() ? map->MapSym[map->Grid.CellIndex(x, y)] : 0};
  uint32_t bits = 0;
  if (sym.Players()) bits |= kCellPlayers;
  if (sym.Npcs()) bits |= kCellNpcs;
  if (sym.Items()) bits |= kCellItems;
  if (sym.Kind() == mapdoc::kKindSpecial) bits |= kCellSpecialSpot;
  // The finish flag counts only under victory condition 0, and only when it is the first
  // qualifying special item on the cell.
  if (gGameWorld->Scenario.WinCondition == 0 && SpecialItemGroupAt(x, y) == kFinishFlagGroup)
    bits |= kCellFinishFlag;
  return bits;
}

int32_t FindCardSlot(const cPLAYER& player, int32_t kind) {
  // Slots are scanned upward, so with duplicates the lowest slot is returned.
  for (int32_t slot = 0; slot < localserver::kPlayerCardSlots; ++slot) {
    if (player.Block.CardSlots[slot] == kind) return slot;
  }
  return -1;
}

uint32_t EstimateToll(const cPLAYER& player, int32_t x, int32_t y) {
  const cGameWorld& world = *gGameWorld;
  uint32_t lotCell = 0;
  const cBUILDIN* lot = LotBesideCell(x, y, &lotCell);
  // No tolls while the land trade is frozen (a loaded game's freeze keeps the time it had left).
  const bool frozen = world.FreezeEnd != 0 && static_cast<int32_t>(world.FreezeEnd - world.Now()) >= 0;
  if (!lot || frozen) return 0;
  // Unbuilt lots (level 0), ownerless lots and the player's own lot cost nothing.
  if (lot->Level == 0 || lot->Owner < 0 || lot->Owner == player.Seat) return 0;
  const int32_t team = TeamOfSeat(lot->Owner);
  // Members of the owner's team pay nothing, and so does a player under the wealth god.
  if (team == player.Block.Team || player.Block.God == localserver::kGodWealth) return 0;
  // The poverty god doubles every lot's share. factor doubles it again when that lot's owner has
  // the wealth god, so both together give 4.
  const uint32_t poverty = player.Block.God == localserver::kGodPoverty ? 2 : 1;
  const auto factor = [poverty](const cBUILDIN& each) {
    const cPLAYER* owner = PlayerAtSeat(each.Owner);
    return (owner && owner->Block.God == localserver::kGodWealth ? 2u : 1u) * poverty;
  };
  const uint32_t index = static_cast<uint32_t>(world.PriceIndex);
  uint32_t toll = 0;
  // Floor levels sum index * FineBase * Level² * factor over every lot in the block owned by the
  // owner's team. For example, index 2, FineBase 100, level 3 and factor 1 give 1800.
  if (lot->Level <= cBUILDIN::kMaxFloors) {
    for (const cBUILDIN* each = BlockFirst(*lot); each; each = each->ChainNext) {
      // Lots owned by other teams and lots outside the floor range add nothing.
      if (!SameTeam(each->Owner, team) || each->Level < 1 || each->Level > cBUILDIN::kMaxFloors) continue;
      toll += index * each->FineBase * each->Level * each->Level * factor(*each);
    }
    return toll;
  }
  // Above the floor range, every lot on the map at the same level and owned by the owner's team
  // adds a share.
  for (const cBUILDIN* each = world.Lots.List.Head(); each; each = each->Next()) {
    if (each->Level != lot->Level || !SameTeam(each->Owner, team)) continue;
    if (lot->Level == cBUILDIN::kChainStore) {
      // Chain store shares scale with the price index.
      toll += static_cast<uint32_t>(world.Level9Fine) * index * factor(*each);
    } else {
      // Other special levels add Level10Fine * factor, unscaled by the price index.
      toll += static_cast<uint32_t>(world.Level10Fine) * factor(*each);
    }
  }
  // Only the amusement park's toll is tagged as points.
  return lot->Level == cBUILDIN::kAmusementPark ? toll | kTollPointsBit : toll;
}

bool InWindowAt(const cPLAYER& player, int32_t pixelX, int32_t pixelY) {
  const int32_t dx = pixelX - player.PixelX;
  const int32_t dy = pixelY - player.PixelY;
  // All four bounds are strict, so the window is 639 by 479 positions centred on the player.
  return dx > -kWindowHalfWidth && dx < kWindowHalfWidth && dy > -kWindowHalfHeight && dy < kWindowHalfHeight;
}

bool InWindow(const cPLAYER& player, const cPLAYER& other) {
  return InWindowAt(player, other.PixelX, other.PixelY);
}

bool WithinTwoCells(int32_t x, int32_t y, const cPLAYER& other) {
  // An inclusive 5 by 5 square of cells centred on (x, y).
  return other.CellX >= x - 2 && other.CellX <= x + 2 && other.CellY >= y - 2 && other.CellY <= y + 2;
}

int32_t PlayerCount() {
  return static_cast<int32_t>(gGameWorld->Players.Count());
}

int32_t TeamOfSeat(int32_t seat) {
  const cPLAYER* player = PlayerAtSeat(seat);
  return player ? player->Block.Team : -1;
}

int32_t HighestGrudgeSeat(const cPLAYER& player, int32_t count) {
  int32_t best = -1;
  for (int32_t seat = 0; seat < count && seat < kSeatCount; ++seat) {
    if (seat == player.Seat) continue;
    // Only a strictly larger score replaces best, so ties keep the lower seat. Seats at kSeatCount
    // and above are never read. With count 1 and the player at seat 0, the result is -1.
    if (best < 0 || player.Block.SeatScores[seat] > player.Block.SeatScores[best]) best = seat;
  }
  return best;
}

const cBUILDIN* BlockFirst(const cBUILDIN& lot) {
  // A lot with no chain head is a block of its own, so every lot has a first lot.
  return lot.ChainFirst ? lot.ChainFirst : &lot;
}

sBlockCounts CountBlock(const cBUILDIN& lot, const cPLAYER& player) {
  sBlockCounts counts;
  for (const cBUILDIN* each = BlockFirst(lot); each; each = each->ChainNext) {
    if (each->Owner < 0) {
      ++counts.Free;
    } else if (TeamOfSeat(each->Owner) == player.Block.Team) {
      ++counts.Team;
    } else {
      ++counts.Others;
    }
    // The player's own lot also counts in Team, since its owner's team is the player's team. For
    // that reason Size leaves Own out.
    if (each->Owner == player.Seat) ++counts.Own;
  }
  return counts;
}

}  // namespace client
