// Items that move: walkers and dogs along the roads, the carrier, the ambulance and police car rides, and a
// time bomb following its player.
#include "client/board/board_character.h"
#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_view.h"
#include "client/board/item_hooks.h"
#include "client/board/item_timing.h"
#include "client/board/lot.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/map/map_objects.h"
#include "client/map/theme_banks.h"
#include "client/world/game_world.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_drawing.h"

namespace client {

namespace {

constexpr uint32_t kCarrierEntry = 3;
constexpr uint32_t kAmbulanceEntry = 16;
constexpr uint32_t kPoliceCarEntry = 17;
constexpr uint32_t kDogEntries = 36;
constexpr uint32_t kVehicleFramePeriod = 100;
constexpr int32_t kCarrierArrivalSound = 55;
constexpr int32_t kAmbulanceSound = 65;
constexpr int32_t kPoliceCarSound = 66;
constexpr char kAmbulanceState = 'w';
constexpr char kPoliceCarState = 'x';
constexpr uint8_t kRiding = 0x02;
// Off the board: where a carried player waits.
constexpr int32_t kOffBoard = 500;
// The carrier's flight: 240 px to the side and 82 px up per 2000 ms; it flashes in its last 800 ms.
constexpr int64_t kCarrierDx = 240;
constexpr int64_t kCarrierDy = 82;
constexpr int64_t kCarrierLegMs = 2000;
constexpr uint32_t kCarrierFlashMs = 800;
constexpr uint32_t kFlashPeriodMs = 100;
// A bomb beside its player by the player's facing, and its label.
constexpr int32_t kBombDx[4] = {-30, -29, 40, 35};
constexpr int32_t kBombDy[4] = {3, -25, -27, 6};
constexpr int32_t kBombLabelDx = 65;
constexpr int32_t kBombLabelDy = 13;

// Only a player with a body layer is moved on screen; its body goes to its pixel less the view's
// origin, so it stays put on the board when the view scrolls.
void PlaceSprites(cBoardCharacter* player) {
  if (player->Body) {
    player->Body->X = player->PixelX - gGameWorld->ViewLeft();
    player->Body->Y = player->PixelY - gGameWorld->ViewTop();
  }
}

// Cell and pixel are set together, with the pixel taken from the cell's picture position.
// kOffBoard is passed here as a cell, so a parked player sits at the picture position of cell
// (500, 500).
void PutPlayer(cBoardCharacter* player, int32_t x, int32_t y) {
  player->CellX = x;
  player->CellY = y;
  player->PixelX = mapdoc::CellPictureX(x);
  player->PixelY = mapdoc::CellPictureY(y);
  PlaceSprites(player);
}

// A carried player goes where its carrier's pixel is.
void PutPlayerAt(cBoardCharacter* player, int32_t pixelX, int32_t pixelY) {
  player->PixelX = pixelX;
  player->PixelY = pixelY;
  PlaceSprites(player);
}

// The player units of the player's cell, up (1) or down (-1).
void CountPlayer(const cBoardCharacter* player, int change) {
  cZANDMAP* map = gGameWorld->Map.get();
  uint32_t* word = map ? map->SymAt(player->CellX, player->CellY) : nullptr;
  if (!word) return;
  // The count sits in the bits of kPlayerMask from bit 16 and saturates: at 15 an increase is
  // skipped and at 0 a decrease is skipped, so unmatched calls never spill into the neighbouring
  // bits of the word.
  const uint32_t count = (*word & mapdoc::sMapSymCell::kPlayerMask) >> 16;
  if (change > 0 && count < 15) *word += mapdoc::sMapSymCell::kPlayerUnit;
  if (change < 0 && count > 0) *word -= mapdoc::sMapSymCell::kPlayerUnit;
}

// The directions a walker may leave cell (x, y) in: its road's exits not forbidden, towards cells of the map.
uint32_t AllowedDirections(const cZANDMAP& map, int32_t x, int32_t y) {
  // A cell outside the grid allows nothing, and WalkDirection then sends the walker back the way
  // it came.
  if (!map.Grid.Contains(x, y)) return 0;
  const mapdoc::sMapDataCell cell{map.MapData[map.Grid.CellIndex(x, y)]};
  uint32_t allowed = 0;
  for (uint32_t d = 0; d < mapdoc::kDirectionCount; ++d) {
    int32_t nx, ny;
    // A direction is kept only when the road lets it leave that way and Neighbour finds a cell
    // there, so a walker never steps off the map's edge.
    if (cell.CanLeave(d) && map.Grid.Neighbour(x, y, d, &nx, &ny)) allowed |= 1u << d;
  }
  return allowed;
}

// The cell of a placed object of the map.
bool ObjectCell(const cZANDMAP& map, uint32_t index, int32_t* x, int32_t* y) {
  // An index past ObjectCount, or an empty slot, returns false and leaves x and y untouched.
  // StartCarrier depends on this by presetting its target to (0, 0).
  const cMapObject* object = index < map.ObjectCount ? map.Objects[index].get() : nullptr;
  if (!object) return false;
  // The static_casts rely on Kinds[index] naming the class the object really has.
  switch (map.Kinds[index]) {
    case mapdoc::kKindSpecial:
      *x = static_cast<const cSPECIAL*>(object)->X;
      *y = static_cast<const cSPECIAL*>(object)->Y;
      return true;
    case mapdoc::kKindScenery:
      *x = static_cast<const cSCENERY*>(object)->X;
      *y = static_cast<const cSCENERY*>(object)->Y;
      return true;
    case mapdoc::kKindWScene:
      *x = static_cast<const cWSCENE*>(object)->X;
      *y = static_cast<const cWSCENE*>(object)->Y;
      return true;
    case mapdoc::kKindBuildin:
      *x = static_cast<const cBUILDIN*>(object)->X;
      *y = static_cast<const cBUILDIN*>(object)->Y;
      return true;
    default:
      return false;
  }
}

bool Reached(uint32_t now, uint32_t time) {
  // The difference is read as signed 32 bits, so a time just before the clock's wrap still counts
  // as reached after it. For example, now 5 and time 0xFFFFFFF0 give 21, which is reached.
  return static_cast<int32_t>(now - time) >= 0;
}

}  // namespace

void cITEM::StartWalker(int restoring) {
  const uint32_t now = gGameWorld->Now();
  // When restoring, Life, CellsLeft and Facing keep their saved values. A fresh walker takes its
  // facing from Argument's top two bits, and WalkDirection replaces that facing when the road
  // forbids it.
  if (!restoring) {
    Life = 1;
    CellsLeft = kWalkCells;
    Facing = static_cast<int32_t>(Argument >> 30);
    Facing = static_cast<int32_t>(
        WalkDirection(static_cast<uint32_t>(Facing), CellIndex, AllowedDirections(*gGameWorld->Map, X, Y)));
  }
  // The path is measured along X only, one kCellStepX per cell left; Walk derives Y from X by the
  // step ratio.
  PathX = CellsLeft * mapdoc::kCellStepX;
  PathY = CellsLeft * mapdoc::kCellStepY;
  RemainingX = PathX;
  RemainingY = PathY;
  StartPixelX = PixelX;
  StartPixelY = PixelY;
  StartTime = now;
  // The duration is kept at least 1 ms so that Walk's division never divides by zero. An EndTime
  // already reached gives 1 ms, so the whole path is done on the next Walk.
  duration_ = Reached(now, EndTime) ? 1 : EndTime - now;
  walkedCells_ = 0;
  Picture.Take(nullptr, 0);
  TakeWalkerPicture();
}

void cITEM::ResumeWalk() {
  if (Kind != kWalker && Kind != kDog) return;
  // This rebuilds the duration and the cells already walked from the saved fields. For example, a
  // path of 5 steps with 2 cells left gives walkedCells_ 3, so Walk does not step over the same
  // cells again.
  duration_ = Reached(StartTime, EndTime) ? 1 : EndTime - StartTime;
  const int32_t cells = PathX / mapdoc::kCellStepX;
  walkedCells_ = cells > CellsLeft ? static_cast<uint32_t>(cells - CellsLeft) : 0;
  // Facing the way it walks; a dog's catch keeps the picture its load showed again.
  if (Life != 2) TakeWalkerPicture();
}

void cITEM::TakeWalkerPicture() {
  // Walkers take four entries per kind in the items theme bank (Kind*4 + facing); dogs take
  // entries 36-39 of the NPC bank, one per facing.
  const uint32_t facing = static_cast<uint32_t>(Facing) & 3;
  if (Kind == kDog) {
    mapdoc::cDisplayObjectBank bank(gNpcAnimBank);
    ShowEntry(gNpcAnimBank ? &bank : nullptr, facing + kDogEntries, 0);
  } else {
    ShowEntry(WorldThemeBank(kThemeBankItems), Kind * 4 + facing, 0);
  }
  // The frame range spans the whole list, so the picture cycles through every frame.
  if (engine::cPICLINK* list = Picture.List()) list->SetFrameRange(0, list->FrameCount - 1);
}

void cITEM::Walk() {
  const cZANDMAP* map = gGameWorld->Map.get();
  if (!map) return;
  // A dog at the end of its walk waits for its picture list's end, frame after frame.
  if (CellsLeft <= 0) {
    if (Kind == kDog) CheckAnimationEnd();
    return;
  }
  const uint32_t now = gGameWorld->Now();
  // Progress is PathX scaled by the elapsed share of the duration and capped at PathX. For
  // example, a 4-cell path over 4000 ms at 2500 ms gives 2.5 steps: the loop moves two cells, and
  // inX is half a step.
  const int64_t progress =
      Reached(now, EndTime) ? PathX : int64_t{PathX} * int64_t{now - StartTime} / int64_t{duration_};
  const int64_t done = progress < PathX ? progress : PathX;
  // One call can cross several cells when frames come late. Each crossing moves the item a whole
  // cell, re-sorts its layer against the lots, and restarts the in-cell interpolation from the new
  // cell's picture.
  while (CellsLeft > 0 && int64_t{walkedCells_ + 1} * mapdoc::kCellStepX <= done) {
    int32_t nx, ny;
    // A missing neighbour ends the walk where the item stands.
    if (!map->Grid.Neighbour(X, Y, static_cast<uint32_t>(Facing), &nx, &ny)) {
      CellsLeft = 0;
      break;
    }
    PlaceOnCell(nx, ny);
    OrderAgainstLots(Layer, X, Y);
    StartPixelX = PixelX;
    StartPixelY = PixelY;
    ++walkedCells_;
    --CellsLeft;
    // The walker turns only when cells remain, so its last picture keeps the facing it arrived
    // with.
    if (CellsLeft > 0) {
      const uint32_t turned =
          WalkDirection(static_cast<uint32_t>(Facing), CellIndex, AllowedDirections(*map, X, Y));
      if (turned != static_cast<uint32_t>(Facing)) {
        Facing = static_cast<int32_t>(turned);
        TakeWalkerPicture();
      }
    }
  }
  RemainingX = static_cast<int32_t>(PathX - done);
  RemainingY = static_cast<int32_t>(int64_t{RemainingX} * mapdoc::kCellStepY / mapdoc::kCellStepX);
  if (CellsLeft > 0) {
    // inX is the distance into the current cell. The pixel moves along the facing's unit direction
    // by that distance, with the Y distance scaled by the step ratio.
    const int32_t inX = static_cast<int32_t>(done - int64_t{walkedCells_} * mapdoc::kCellStepX);
    const int32_t inY = inX * mapdoc::kCellStepY / mapdoc::kCellStepX;
    PixelX = StartPixelX + mapdoc::kDirectionDx[Facing] * inX;
    PixelY = StartPixelY + mapdoc::kDirectionDy[Facing] * inY;
  }
  // Once the whole path is covered the walk ends, even if CellsLeft was still above zero.
  if (RemainingX == 0) CellsLeft = 0;
  PlaceLayer();
  // A bitten player rides at the dog's pixel as long as the seat in Bitten resolves to a
  // character.
  if (cBoardCharacter* bitten = Kind == kDog ? CharacterAtSeat(Bitten) : nullptr)
    PutPlayerAt(bitten, PixelX, PixelY);
  if (CellsLeft > 0) return;
  // A finished walker hides its layer. A finished dog checks its picture list's end here and then
  // once per call from the early return above.
  if (Kind == kWalker) {
    if (Layer) Layer->Show(false);
  } else {
    CheckAnimationEnd();
  }
}

void cITEM::CarryToHospital(cBoardCharacter* player, int32_t x, int32_t y, int32_t stayEnd) {
  // Only a dog can carry a player. This records the seat, the hospital cell and the stay's end,
  // and takes the player off its cell. The carry itself happens in Walk.
  if (!player || Kind != kDog) return;
  Bitten = player->Seat;
  HospitalX = x;
  HospitalY = y;
  StayEnd = stayEnd;
  player->LeaveCell();
  player->Walk.Carried = 1;
}

void cITEM::StartCarrier(int restoring) {
  Life = 1;
  int32_t targetX = 0, targetY = 0;
  // The target is the cell of the map object at index Argument, or (0, 0) when that lookup fails.
  ObjectCell(*gGameWorld->Map, Argument, &targetX, &targetY);
  StartPixelX = targetX;
  StartPixelY = targetY;
  if (!restoring) {
    const uint32_t now = gGameWorld->Now();
    const bool passed = Reached(now, EndTime);
    StartTime = now;
    // On a fresh start the end is at least now + 1 ms. The switch comes 2000 ms before the end; an
    // end already reached sets the switch time to 0.
    EndTime = CarrierEnd(EndTime, now);
    SwitchTime = passed ? 0 : CarrierSwitch(EndTime);
    if (cBoardCharacter* player = SeatPlayer()) {
      // A carried player leaves its cell's player count and is flagged as riding. Carry undoes
      // both when it lands.
      CountPlayer(player, -1);
      player->MotionFlags |= kRiding;
      player->Walk.RideState = sCharacterWalk::kMovedByItem;
    }
  }
  Phase = 0;
  ShowEventEntry(kCarrierEntry, 0, 0);
}

void cITEM::Carry() {
  const uint32_t now = gGameWorld->Now();
  cBoardCharacter* player = SeatPlayer();
  // The carrier works in three stages. Past the end, the player lands at the target. Before the
  // switch, the carrier flies off. Between the switch and the end, it flies in.
  if (Reached(now, EndTime)) {
    if (player) {
      PutPlayer(player, StartPixelX, StartPixelY);
      player->SetPose(cBoardCharacter::kStandingPose);
      CountPlayer(player, 1);
      player->PlaceView();
      player->MotionFlags &= static_cast<uint8_t>(~kRiding);
      // On foot again, so that its events run (a character moved by an item is passed over).
      player->Walk.RideState = sCharacterWalk::kOnFoot;
    }
    ended_ = true;
    return;
  }
  if (!Reached(now, SwitchTime)) {
    if (player) PutPlayer(player, kOffBoard, kOffBoard);
    const int64_t flown = int64_t{now - StartTime};
    // Flying off, the offset grows from 0 toward (-240, -82) per 2000 ms; 1000 ms into the flight
    // gives (-120, -41).
    OffsetX = static_cast<int32_t>(-kCarrierDx * flown / kCarrierLegMs);
    OffsetY = static_cast<int32_t>(-kCarrierDy * flown / kCarrierLegMs);
    if (Layer) {
      // In the last 800 ms before the switch, the layer is hidden during every odd 100 ms period,
      // which makes it flash.
      const bool flashing = SwitchTime - now <= kCarrierFlashMs && (now / kFlashPeriodMs) % 2;
      Layer->Show(!flashing);
    }
  } else {
    // Phase 0 marks the first call past the switch. It places the carrier on the target, shows it
    // and plays the arrival sound once.
    if (Phase == 0) {
      Phase = 1;
      PlaceOnCell(StartPixelX, StartPixelY);
      if (Layer) Layer->Show(true);
      PlaySoundAt(kCarrierArrivalSound, PixelX, PixelY);
    }
    const int64_t left = int64_t{EndTime - now};
    // Flying in, the offset shrinks from (240, -82) with 2000 ms left to 0 at the end; 500 ms left
    // gives (60, -20).
    OffsetX = static_cast<int32_t>(kCarrierDx * left / kCarrierLegMs);
    OffsetY = static_cast<int32_t>(-kCarrierDy * left / kCarrierLegMs);
  }
  PlaceLayer();
  OrderLast();
  // The player's follower comes in with the carrier.
  if (Phase == 1 && player && player->Block.Follower >= 0 && Layer) {
    // Every item whose Id matches the follower and that has a layer is put on the carrier's layer
    // position, on each call after landing begins.
    for (cITEM* item = gGameWorld->Items.List.Head(); item; item = item->Next()) {
      if (item->Id != static_cast<uint32_t>(player->Block.Follower) || !item->Layer) continue;
      item->Layer->X = Layer->X;
      item->Layer->Y = Layer->Y;
    }
  }
}

void cITEM::StartRide(int restoring) {
  Life = 1;
  Phase = 0;
  Facing = 0;
  // The times restart from now even when restoring; a restore only skips the body state and the
  // sound.
  const sRideTimes ride = RideTimes(gGameWorld->Now());
  StartTime = ride.Start;
  ArrivalTime = ride.Arrival;
  EndTime = ride.End;
  mapdoc::cDisplayObjectBank bank(gEventAnimBank);
  ShowEntry(gEventAnimBank ? &bank : nullptr, Kind == kAmbulance ? kAmbulanceEntry : kPoliceCarEntry,
            kVehicleFramePeriod);
  OrderLast();
  if (restoring) return;
  if (cBoardCharacter* player = SeatPlayer())
    player->BodyState = Kind == kAmbulance ? kAmbulanceState : kPoliceCarState;
  PlaySoundAt(Kind == kAmbulance ? kAmbulanceSound : kPoliceCarSound, PixelX, PixelY);
}

void cITEM::Ride() {
  const uint32_t now = gGameWorld->Now();
  const sRideTimes ride{StartTime, ArrivalTime, EndTime};
  cBoardCharacter* player = SeatPlayer();
  // Argument packs the target cell: x in the high 16 bits and y in the low 16.
  const int32_t targetX = static_cast<int32_t>(Argument >> 16);
  const int32_t targetY = static_cast<int32_t>(Argument & 0xFFFF);
  if (Phase == 0) {
    Phase = 1;
    if (player) PutPlayer(player, kOffBoard, kOffBoard);
  }
  // At the arrival, the player and the vehicle are put on the target. An arrival of 0, set near
  // the clock's wrap, counts as reached on the first call.
  if (now >= ride.Arrival && Phase == 1) {
    Phase = 2;
    if (player) {
      PutPlayer(player, targetX, targetY);
      player->PlaceView();
    }
    PlaceOnCell(targetX, targetY);
  }
  // Half a ride after the arrival, the player rests on the target, the RideArrived entry runs if
  // it is filled, and the item ends.
  if (Phase == 2 && now - ride.Arrival >= RideHalf(ride)) {
    if (player) {
      PutPlayer(player, targetX, targetY);
      player->BodyState = cBoardCharacter::kAtRest;
      if (gItemHooks.RideArrived) gItemHooks.RideArrived(this, player);
    }
    ended_ = true;
    return;
  }
  // For a ride of 0/1000/2000, 500 ms gives an offset of -80 and 1500 ms gives 80.
  OffsetX = RideOffset(ride, now);
  PlaceLayer();
}

void cITEM::FollowPlayer() {
  cBoardCharacter* player = SeatPlayer();
  if (!player) return;
  // The bomb is placed beside its seat's player on each call by the facing tables, and its label
  // layer sits 65 px right and 13 px down of the bomb's layer.
  SecondsLeft = BombSecondsLeft(EndTime, gGameWorld->Now());
  const uint32_t facing = static_cast<uint32_t>(player->Facing) & 3;
  PixelX = player->PixelX + kBombDx[facing];
  PixelY = player->PixelY + kBombDy[facing];
  OffsetX = OffsetY = 0;
  PlaceLayer();
  // The ordering argument is 1 for facings 0 and 3 and 0 for facings 1 and 2.
  OrderBeside(player->Body, facing == 0 || facing == 3 ? 1 : 0);
  if (LabelLayer && Layer) {
    LabelLayer->X = Layer->X + kBombLabelDx;
    LabelLayer->Y = Layer->Y + kBombLabelDy;
    LabelLayer->PlaceBeside(Layer, 1);
  }
}

}  // namespace client
