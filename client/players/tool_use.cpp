// A tool use the server accepted, played on the board: the tool leaves the hand and its effect starts.
#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/sound_bank.h"
#include "client/players/card_tool_stock.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/players/player_texts.h"
#include "client/world/game_world.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

using namespace localserver::tool_kind;

// Sounds by tool kind 0-14; 0 none.
constexpr int32_t kToolSounds[localserver::kToolKinds] = {38, 39, 40, 41, 42, 43, 44, 45,
                                                          46, 0,  0,  0,  0,  50, 51};

// A new item of the tool's kind and name on cell (x, y), started with the seat, argument and server time;
// null, with nothing made, for a cell off the board or a start the kind refuses.
cITEM* PlaceItem(int32_t toolKind, uint32_t itemKind, int32_t x, int32_t y, int32_t seat, uint32_t argument,
                 int32_t time) {
  const cGameWorld& world = *gGameWorld;
  const cZANDMAP* map = world.Map.get();
  if (!map || !map->Grid.Contains(x, y)) return nullptr;
  auto* item = new cITEM(map->Grid.CellIndex(x, y), x, y, 0, itemKind,
                         localserver::RuleText(world.Tools[static_cast<size_t>(toolKind)].Name), 0);
  if (!item->Start(x, y, itemKind, seat, argument, static_cast<uint32_t>(time), 0)) {
    delete item;
    return nullptr;
  }
  return item;
}

void PlaySoundOf(int32_t toolKind, int32_t x, int32_t y) {
  const int32_t sound = kToolSounds[toolKind];
  if (sound) PlaySoundAt(sound, x, y);
}

// The building worker adds a floor to the lot of object index `index`.
void SendBuilder(const cPLAYER& user, int32_t index, int32_t time, bool local) {
  cBUILDIN* lot = LotAt(index);
  if (!lot) return;
  if (cITEM* item = PlaceItem(kBuilder, cITEM::kConstruction, lot->X, lot->Y, user.Seat,
                              static_cast<uint32_t>(index), time))
    PlaySoundOf(kBuilder, item->PixelX, item->PixelY);
  if (local) return;
  if (lot->Owner < 0) {
    PostNotice(PlayerText(ePlayerText::kBuilderNotice), user.Name, lot->Name);
  } else {
    const cPLAYER* owner = PlayerAtSeat(lot->Owner);
    PostNotice(PlayerText(ePlayerText::kBuilderNoticeOwned), user.Name, owner ? owner->Name : "", lot->Name);
  }
}

bool OnBoard(int32_t x, int32_t y) {
  const cZANDMAP* map = gGameWorld->Map.get();
  return map && map->Grid.Contains(x, y);
}

// Whether the place the tool acts on is on the board: a lot, an object (the air ticket's airport) or a cell.
bool TargetOnBoard(int32_t kind, const sCharacterEvent& node, const cPLAYER& user) {
  const cZANDMAP* map = gGameWorld->Map.get();
  switch (kind) {
    case kBuilder:
      return LotAt(node.A) != nullptr;
    case kSweeper:
    case kDog:
      return OnBoard(localserver::PositionWordX(node.A), localserver::PositionWordY(node.A));
    case kTeleporter:
    case kRoadblock:
    case kMine:
    case kTimeBomb:
      return OnBoard(localserver::CellPairX(node.A), localserver::CellPairY(node.A));
    case kAirTicket:
      return map && OnBoard(user.CellX, user.CellY) && static_cast<uint32_t>(node.A) < map->ObjectCount &&
             map->Objects[static_cast<uint32_t>(node.A)];
    default:
      return true;
  }
}

}  // namespace

void cPLAYER::ApplyToolUse(const sCharacterEvent& node) {
  int32_t* slot = node.KindCopy < localserver::kPlayerToolSlots ? ToolSlot(node.KindCopy) : nullptr;
  if (!slot) return;
  const int32_t kind = *slot;
  // An empty slot, or a target off the board, changes nothing.
  if (kind < 0 || kind >= localserver::kToolKinds || !TargetOnBoard(kind, node, *this)) return;
  cGameWorld& world = *gGameWorld;
  if (!world.NoConsumption) {
    *slot = -1;
    ReturnToolToStock(kind, 1);
  }
  const bool local = this == world.LocalPlayer;
  const auto argument = static_cast<uint32_t>(node.A);
  const int32_t packedX = localserver::PositionWordX(node.A);
  const int32_t packedY = localserver::PositionWordY(node.A);
  const int32_t halvesX = localserver::CellPairX(node.A);
  const int32_t halvesY = localserver::CellPairY(node.A);
  cITEM* item = nullptr;
  switch (kind) {
    case kMotorbike:
    case kCar:
      Block.Vehicle = kind == kMotorbike ? localserver::kVehicleMotorbike : localserver::kVehicleCar;
      SetFacing(Facing);
      PlaySoundOf(kind, PixelX, PixelY);
      break;
    case kTruck:
      SetDriving(world.Tools[kTruck].Duration);
      PlaySoundOf(kind, PixelX, PixelY);
      break;
    case kBuilder:
      SendBuilder(*this, node.A, node.E, local);
      break;
    case kSweeper:
    case kDog:
      item = PlaceItem(kind, kind == kDog ? cITEM::kDog : cITEM::kWalker, packedX, packedY, Seat, argument,
                       node.E);
      break;
    case kTeleporter:
      item = PlaceItem(kind, cITEM::kTransfer, halvesX, halvesY, Seat, static_cast<uint32_t>(node.B), node.E);
      break;
    case kAirTicket:
      item = PlaceItem(kind, cITEM::kCarrier, CellX, CellY, Seat, argument, node.E);
      if (!local) PostNotice(PlayerText(ePlayerText::kAirTicketNotice), Name);
      break;
    case kRoadblock:
    case kMine:
    case kTimeBomb:
      // Mines and bombs lie the way their user faces; a roadblock along the road.
      item = PlaceItem(kind,
                       kind == kRoadblock ? cITEM::kPlaced
                       : kind == kMine    ? cITEM::kPlacedFacing
                                          : cITEM::kTimeBomb,
                       halvesX, halvesY, Seat, static_cast<uint32_t>(Facing), node.E);
      break;
    case kPotion:
      SetInvisible(world.Tools[kPotion].Duration);
      PlaySoundOf(kind, PixelX, PixelY);
      if (!local) PostNotice(PlayerText(ePlayerText::kPotionNotice), Name, Name);
      break;
    default:
      // The nuclear bomb and the missiles act through kinds of their own.
      break;
  }
  if (item) PlaySoundOf(kind, item->PixelX, item->PixelY);
}

}  // namespace client
