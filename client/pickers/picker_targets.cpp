// The pickers' valid targets.
#include "client/pickers/picker_targets.h"

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/dialogs/play_messages.h"
#include "client/map/map_objects.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

using mapdoc::sMapDataCell;
using mapdoc::sMapSymCell;

// 255 is the request's target byte when no player is targeted; win condition 7 changes which
// special items block a road cell; picture index 0 marks an airport special.
constexpr int32_t kNoPlayer = 255;
constexpr uint8_t kWinFinishFlags = 7;
constexpr uint32_t kAirportKind = 0;

// Each object list carries its own id band. An id outside the band is refused before the list is
// walked.
template <class List>
bool InRange(uint32_t id) {
  return id >= List::kFirstId && id <= List::kLastId;
}

// A linear walk of the list's links. The result is null when the id is out of the band or no
// object has it.
template <class T, class List>
T* WithId(List& list, uint32_t id) {
  if (!InRange<List>(id)) return nullptr;
  for (T* object = list.List.Head(); object; object = object->Next()) {
    if (object->Id == id) return object;
  }
  return nullptr;
}

// Player ids lie in kPlayerIdBase up to kPlayerIdBase + 9999.
cPLAYER* PlayerWithId(uint32_t id) {
  if (id < static_cast<uint32_t>(kPlayerIdBase) || id >= static_cast<uint32_t>(kPlayerIdBase) + 10000)
    return nullptr;
  for (cPLAYER* player = gGameWorld->Players.Head(); player; player = player->Next()) {
    if (static_cast<uint32_t>(player->Id) == id) return player;
  }
  return nullptr;
}

// With no action number pending (negative), every player is reachable; otherwise the player's
// MayAct decides.
bool Reachable(const cPLAYER& player) {
  return gPendingUse.ActionNumber < 0 || player.MayAct(gPendingUse.ActionNumber);
}

bool IsLocal(const cPLAYER& player) {
  return &player == gGameWorld->LocalPlayer;
}

// The target byte is the player's seat. An invalid target keeps the defaults 255, -1, -1.
sPickTarget OnSeat(const cPLAYER* player, bool valid) {
  sPickTarget target;
  target.Valid = player && valid;
  if (target.Valid) target.Target = player->Seat;
  return target;
}

sPickTarget OnLot(const cBUILDIN* lot, bool valid) {
  sPickTarget target;
  target.Valid = lot && valid;
  if (target.Valid) target.A = static_cast<int32_t>(lot->ObjectIndex);
  return target;
}

// A lot with an auction or a reservation sign takes no floor or exchange.
bool Busy(const cBUILDIN& lot) {
  return (lot.StateFlags & (cBUILDIN::kAuctionSign | cBUILDIN::kReservationSign)) != 0;
}

// Some lot of the lot's street passes the test.
template <class Test>
bool StreetHas(const cBUILDIN& lot, Test test) {
  // The walk starts at the chain's head. A lot without ChainFirst is tested alone: the break stops
  // after it even if its ChainNext is set.
  const cBUILDIN* first = lot.ChainFirst ? lot.ChainFirst : &lot;
  for (const cBUILDIN* member = first; member; member = member->ChainNext) {
    if (test(*member)) return true;
    if (!lot.ChainFirst) break;
  }
  return false;
}

// The check is asymmetric: the player's team against the local team or the local own team, and the
// player's own team against the local team.
bool AllyOf(const cPLAYER& player, const cPLAYER& local) {
  const int32_t team = player.Block.Team, localTeam = local.Block.Team;
  return team == localTeam || team == local.Block.OwnTeam || player.Block.OwnTeam == localTeam;
}

// The open ways out of the player's cell.
int32_t OpenWays(const cPLAYER& player) {
  // Counts the directions 0-3 whose CanLeave holds. The count is 0 without a map, off the grid, or
  // past MapData.
  const cZANDMAP* map = gGameWorld->Map.get();
  if (!map || !map->Grid.Contains(player.CellX, player.CellY)) return 0;
  const uint32_t index = map->Grid.CellIndex(player.CellX, player.CellY);
  if (index >= map->MapData.size()) return 0;
  const sMapDataCell face{map->MapData[index]};
  int32_t ways = 0;
  for (uint32_t k = 0; k < 4; ++k) ways += face.CanLeave(k) ? 1 : 0;
  return ways;
}

// Valid only with two or more ways out. With exactly one way, the target stays invalid but OneWay
// is set, so the hint can show.
sPickTarget TurnTarget(const cPLAYER* player) {
  if (!player || !Reachable(*player)) return {};
  const int32_t ways = OpenWays(*player);
  sPickTarget target = OnSeat(player, ways > 1);
  target.OneWay = ways == 1;
  return target;
}

// The words of a cell of the board; false outside it.
bool CellWords(const sPointedCell& cell, uint32_t* face, uint32_t* objects) {
  // face comes from MapData and objects from the symbol word at the cell. Both must exist, or
  // nothing is written.
  cZANDMAP* map = gGameWorld->Map.get();
  if (!map || !map->Grid.Contains(cell.X, cell.Y)) return false;
  const uint32_t index = map->Grid.CellIndex(cell.X, cell.Y);
  const uint32_t* sym = map->SymAt(cell.X, cell.Y);
  if (index >= map->MapData.size() || !sym) return false;
  *face = map->MapData[index];
  *objects = *sym;
  return true;
}

// x goes in the high 16 bits and y in the low; for example (3,5) gives 196613.
int32_t Packed(int32_t x, int32_t y) {
  return x * 65536 + y;
}

// A road cell where a roadblock may stand: nothing on it; a special item passes by its picture base.
bool FreeRoadCell(const sPointedCell& cell) {
  // Refused off the road, or with players, NPCs, items or a special on the cell. For special
  // items, picture bases 4-7 pass, 8-11 pass unless the win condition is 7, 0-3 pass only when
  // hidden, and any other base is refused.
  uint32_t face = 0, word = 0;
  if (!CellWords(cell, &face, &word) || !sMapDataCell{face}.IsRoad()) return false;
  const sMapSymCell objects{word};
  if (objects.Players() || objects.Npcs() || objects.Items() || objects.Kind() == mapdoc::kKindSpecial)
    return false;
  if (!objects.SpeItems()) return true;
  const cSPEITEM* item = gGameWorld->SpecialItems.List.Head();
  while (item && (item->X != cell.X || item->Y != cell.Y)) item = item->Next();
  // The cell is flagged with special items, but none in the list stands there: refused.
  if (!item) return false;
  const uint32_t base = item->PictureBase;
  if (base >= 4 && base <= 7) return true;
  if (base >= 8 && base <= 11) return gGameWorld->Scenario.WinCondition != kWinFinishFlags;
  if (base <= 3) return (item->Flags & mapdoc::cSPEITEM::kFlagHidden) != 0;
  return false;
}

// An item counts as carried when some player's Follower equals its id.
bool Carried(const cITEM& item) {
  for (const cPLAYER* player = gGameWorld->Players.Head(); player; player = player->Next()) {
    if (player->Block.Follower >= 0 && static_cast<uint32_t>(player->Block.Follower) == item.Id) return true;
  }
  return false;
}

// The caller gives the target byte, and A is the item id. A carried item is no target.
sPickTarget ItemTarget(uint32_t id, int32_t itemTarget) {
  sPickTarget target;
  const cITEM* item = WithId<cITEM>(gGameWorld->Items, id);
  if (!item || Carried(*item)) return target;
  target.Valid = true;
  target.Target = itemTarget;
  target.A = static_cast<int32_t>(item->Id);
  return target;
}

sPickTarget CellTarget(ePicker picker, const sPointedCell& cell) {
  sPickTarget target;
  // Only the road-cell picker takes cells outside the view.
  if (!cell.InView && picker != ePicker::kRoadCell) return target;
  uint32_t face = 0, word = 0;
  const bool onBoard = CellWords(cell, &face, &word);
  const sMapSymCell objects{word};
  switch (picker) {
    case ePicker::kRoadCell:
      target.Valid = FreeRoadCell(cell);
      target.A = Packed(cell.X, cell.Y);
      break;
    case ePicker::kTeleporter:
      // A teleporter needs a road cell without a special. A is the pending use's placement cell
      // and B the picked cell.
      target.Valid = onBoard && sMapDataCell{face}.IsRoad() && objects.Kind() != mapdoc::kKindSpecial;
      target.A = gPendingUse.PlacementCell;
      target.B = Packed(cell.X, cell.Y);
      break;
    case ePicker::kAirport: {
      // The first special listed at the cell decides, by its picture index. A is set even when
      // invalid but is cleared below.
      if (!onBoard || objects.Kind() != mapdoc::kKindSpecial) break;
      for (const cSPECIAL* spot = gGameWorld->Specials.Head(); spot; spot = spot->Next()) {
        if (spot->X != cell.X || spot->Y != cell.Y) continue;
        target.Valid = spot->PictureIndex == kAirportKind;
        break;
      }
      target.A = static_cast<int32_t>(objects.ObjectIndex());
      break;
    }
    default: {
      // The missile: any cell of the view, from the local player's cell and facing.
      const cPLAYER* local = gGameWorld->LocalPlayer;
      if (!local) break;
      target.Valid = true;
      // The target byte is the local player's facing, and A is the player's own cell: the sign bit
      // is masked off each pixel coordinate, which is then divided by the cell step and increased
      // by 1.
      target.Target = local->Facing;
      target.A = Packed((local->PixelX & 0x7FFFFFFF) / mapdoc::kCellStepX + 1,
                        (local->PixelY & 0x7FFFFFFF) / mapdoc::kCellStepY + 1);
      target.B = Packed(cell.X, cell.Y);
      break;
    }
  }
  // An invalid target drops every value set above, so callers see only the defaults.
  if (!target.Valid) target = {};
  return target;
}

}  // namespace

sPickTarget PickTargetOf(ePicker picker, uint32_t id, const sPointedCell& cell) {
  // Without a world or a local player, no target is valid.
  if (!gGameWorld || !gGameWorld->LocalPlayer) return {};
  const cPLAYER& local = *gGameWorld->LocalPlayer;
  // Both lookups use the same id; the id bands decide which of them, if any, matches.
  const cPLAYER* player = PlayerWithId(id);
  cBUILDIN* lot = WithId<cBUILDIN>(gGameWorld->Lots, id);
  switch (picker) {
    case ePicker::kPlayer:
      return OnSeat(player, player && !IsLocal(*player) && Reachable(*player));
    case ePicker::kAnyPlayer:
      return OnSeat(player, player && Reachable(*player));
    case ePicker::kAlliance:
      return OnSeat(player, player && !IsLocal(*player) && Reachable(*player) && !AllyOf(*player, local));
    case ePicker::kTurn:
      return TurnTarget(player);
    case ePicker::kLot:
      return OnLot(lot, true);
    case ePicker::kFloor:
      // Floors go only onto lots of level 1 to 7 that carry no auction or reservation sign.
      return OnLot(lot, lot && lot->Level >= 1 && lot->Level <= 7 && !Busy(*lot));
    case ePicker::kBuilding:
      return OnLot(lot, lot && lot->Level != 0);
    case ePicker::kStreetAddFloors:
    case ePicker::kStreetDestroy: {
      // Any lot is valid. When no lot of its street can take another floor (add) or has a building
      // (destroy), Refusal holds the play message shown instead of a request.
      sPickTarget target = OnLot(lot, lot != nullptr);
      if (!lot) return target;
      const bool adds = picker == ePicker::kStreetAddFloors;
      const bool some = StreetHas(*lot, [adds](const cBUILDIN& member) {
        return adds ? member.Level < cBUILDIN::kMaxFloors : member.Level != 0;
      });
      if (!some) target.Refusal = kMessageNoLot;
      return target;
    }
    case ePicker::kExchange: {
      // The lot must be built, not busy, and not the local player's. A then becomes the pending
      // use's own lot and B the picked lot.
      sPickTarget target = OnLot(lot, lot && lot->Level != 0 && !Busy(*lot) && lot->Owner != local.Seat);
      if (target.Valid) {
        target.B = target.A;
        target.A = gPendingUse.OwnLot;
      }
      return target;
    }
    case ePicker::kItem:
      return ItemTarget(id, kNoPlayer);
    case ePicker::kGourd: {
      // An NPC with this id is tried first: a held NPC (Holder >= 0) is no target, and a free one
      // gets target byte 1. Otherwise the id is taken as an item with target byte 2.
      if (const cNPC* npc = WithId<cNPC>(gGameWorld->Npcs, id)) {
        sPickTarget target;
        if (npc->Holder >= 0) return target;
        target.Valid = true;
        target.Target = 1;
        target.A = static_cast<int32_t>(npc->Id);
        return target;
      }
      return ItemTarget(id, 2);
    }
    case ePicker::kRoadCell:
    case ePicker::kTeleporter:
    case ePicker::kAirport:
    case ePicker::kMissile:
      return CellTarget(picker, cell);
    // The stock picker has its own dialog and no board target.
    case ePicker::kStock:
      break;
  }
  return {};
}

bool PickerScrollsAtEdges(ePicker picker) {
  return picker == ePicker::kTeleporter || picker == ePicker::kAirport || picker == ePicker::kMissile;
}

bool PickerShowsNoTargetList(ePicker picker) {
  return PickerScrollsAtEdges(picker) || picker == ePicker::kRoadCell || picker == ePicker::kTurn;
}

}  // namespace client
