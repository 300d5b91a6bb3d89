// Tools used through a transaction (kind 17 of kind 2): vehicles, conditions, the builder, the air ticket
// and the items a tool puts on the board.
#include "localserver/cards/tool_use.h"

#include "localserver/actions/action_steps.h"
#include "localserver/board/board_simulation.h"
#include "localserver/board/lot_passing.h"
#include "localserver/cards/tool_kinds.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

using mapdoc::sMapSymCell;

using namespace tool_kind;

// Lot and object indices at or above this value are refused.
constexpr int32_t kLotIndexLimit = 20000;
// Added to Now() to give the time of a walker's item.
constexpr uint32_t kWalkerDelay = 4000;
constexpr uint32_t kFlightTime = 4000;
// The number of action ticks the jump state runs during a flight.
constexpr int32_t kFlightTicks = 8;
// Added to the record's time when the builder has raised a lot.
constexpr int32_t kBuilderShown = 1300;
constexpr int32_t kRoadblockFacing = 1;

// Every condition from Missing through Faint, and Frozen, keeps a player from using tools.
bool ConditionStopsTools(int32_t condition) {
  return (condition >= kConditionMissing && condition <= kConditionFaint) || condition == kConditionFrozen;
}

// A road cell of the board with no item on it.
bool FreeCell(int32_t x, int32_t y) {
  const cGameState* game = gGameState;
  // Without a map, or for a cell that has no data, the cell counts as not free.
  const uint32_t* data = game->Map ? game->Map->DataAt(x, y) : nullptr;
  return data && mapdoc::sMapDataCell{*data}.IsRoad() && CellItems(x, y) == 0;
}

// A cell packed as (x << 16) | y.
void Unpack(int32_t packed, int32_t* x, int32_t* y) {
  *x = static_cast<int32_t>(static_cast<uint32_t>(packed) >> 16);
  *y = static_cast<int32_t>(static_cast<uint32_t>(packed) & 0xFFFF);
}

// Gives null when there is no map or the index is outside the lot limit or the object slot count.
cBoardObject* ObjectOfIndex(int32_t index) {
  cGameState* game = gGameState;
  if (!game->Map || index < 0 || index >= kLotIndexLimit || static_cast<uint32_t>(index) >= kBoardObjectSlots)
    return nullptr;
  return game->Map->Objects[static_cast<size_t>(index)].get();
}

// The item is named after the tool table row of its kind and placed under the user's seat with the
// given value and time.
void PlaceItem(const cPLAYER& user, int32_t kind, int32_t x, int32_t y, int32_t facing, int32_t value,
               int32_t time) {
  auto* item =
      new cITEM(0, x, y, facing, kind, RuleText(gGameState->ToolTable[static_cast<size_t>(kind)].Name));
  item->Place(x, y, kind, user.SeatIndex, value, time, false);
}

// Value1 is the lot's index. The owner's house level count rises together with the lot's level,
// and one item serial is taken.
bool Builder(sTransaction& record) {
  cBUILDIN* lot = record.Value1 < kLotIndexLimit ? LotAt(record.Value1) : nullptr;
  // A lot that cannot take one more house level keeps the tool.
  if (!lot || lot->Level >= cBUILDIN::kMaxHouseLevel) return false;
  if (cPLAYER* owner = ActivePlayer(lot->Owner)) ++owner->HouseLevels;
  lot->AddLevel();
  record.Time += kBuilderShown;
  TakeSerial(&gGameState->ItemSerial, kItemSerialBase);
  return true;
}

// The target cell is one step from the player in his free direction. Value1 becomes that cell and
// direction, and the time becomes Now() plus the walker delay. The item's facing and value are
// both that direction.
bool Walker(cPLAYER& user, sTransaction& record, int32_t kind) {
  const int32_t direction = user.FreeDirection();
  const int32_t x = user.CellX + mapdoc::kDirectionDx[direction];
  const int32_t y = user.CellY + mapdoc::kDirectionDy[direction];
  if (!FreeCell(x, y)) return false;
  record.Value1 = PositionWord(x, y, direction);
  record.Time = static_cast<int32_t>(gGameState->Now() + kWalkerDelay);
  PlaceItem(user, kind, x, y, direction, direction, record.Time);
  return true;
}

// Value1 names the airport's object. The user's unit is taken off the count of his current cell,
// and the record's time becomes his arrival time.
bool AirTicket(cPLAYER& user, sTransaction& record) {
  const cBoardObject* airport = ObjectOfIndex(record.Value1);
  if (!airport || !CellSym(airport->X, airport->Y)) return false;
  user.JumpX = airport->X;
  user.JumpY = airport->Y;
  user.ActionState = kStateJump;
  user.ActionCounter = kFlightTicks;
  user.NextActionTime = gGameState->Now() + kFlightTime;
  CountOnCell(user.CellX, user.CellY, sMapSymCell::kPlayerUnit, -1);
  record.Time = static_cast<int32_t>(user.NextActionTime);
  TakeSerial(&gGameState->ItemSerial, kItemSerialBase);
  return true;
}

bool PlaceOnFreeCell(const cPLAYER& user, const sTransaction& record, int32_t kind) {
  int32_t x = 0;
  int32_t y = 0;
  // Value1 holds the target cell packed, so (5 << 16) | 7 gives x 5 and y 7.
  Unpack(record.Value1, &x, &y);
  if (!FreeCell(x, y)) return false;
  switch (kind) {
    case kTeleporter:
      PlaceItem(user, kind, x, y, user.Direction, record.Value2, record.Time);
      break;
    case kRoadblock:
      // A roadblock always faces 1 and keeps the packed cell as its value.
      PlaceItem(user, kind, x, y, kRoadblockFacing, record.Value1, record.Time);
      break;
    default:
      PlaceItem(user, kind, x, y, user.Direction, user.Direction, record.Time);
      break;
  }
  return true;
}

// Returns whether the use took effect. Only then is the tool spent. Kinds without a case, such as
// the missiles and the nuclear, are refused here.
bool Apply(cPLAYER& user, sTransaction& record, int32_t kind) {
  sPlayerBlock& block = user.PlayerBlock;
  const int32_t duration = gGameState->ToolTable[static_cast<size_t>(kind)].Duration;
  switch (kind) {
    case kMotorbike:
    case kCar:
      block.Vehicle = kind == kMotorbike ? kVehicleMotorbike : kVehicleCar;
      return true;
    case kTruck:
    case kPotion:
      block.Condition = kind == kTruck ? kConditionConstruction : kConditionInvisible;
      // The end is the table row's duration as it stands; it is not added to the current time.
      block.ConditionEnd = duration;
      return true;
    case kBuilder:
      return Builder(record);
    case kSweeper:
    case kDog:
      return Walker(user, record, kind);
    case kAirTicket:
      return AirTicket(user, record);
    case kTeleporter:
    case kRoadblock:
    case kMine:
    case kTimeBomb:
      return PlaceOnFreeCell(user, record, kind);
    default:
      return false;
  }
}

}  // namespace

// Code is the index of the tool slot. The tool is taken from that slot, checked against the user's
// state, and then applied.
int UseToolTransaction() {
  cGameState* game = gGameState;
  sTransaction& record = game->TransactionIn;
  cPLAYER* user = ActivePlayer(record.Seat);
  // Code is checked against the slot count before it indexes the slots.
  if (!user || record.Code >= kPlayerToolSlots) return 0;
  sPlayerBlock& block = user->PlayerBlock;
  int32_t& slot = block.ToolSlots[record.Code];
  const int32_t kind = slot;
  if (kind < 0 || kind >= kToolKinds) return 0;
  // A moving user, one with an action state other than -1, one with a stopping condition, or one
  // under the death god is refused.
  if (user->IsMoving() || ConditionStopsTools(block.Condition) || user->ActionState != -1 ||
      block.God == kGodDeath)
    return 0;
  if (!Apply(*user, record, kind)) return 0;
  record.ToolKind = static_cast<uint8_t>(kind);
  // With free items on, the tool stays in its slot and the shop gets nothing back.
  if (!game->FreeItems) {
    RestockToolQuietly(kind, 0);
    slot = -1;
  }
  return 1;
}

}  // namespace localserver
