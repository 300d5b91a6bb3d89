// The rides to the hospital and the jail: the stay starts with the insurance's payment and a vehicle that
// carries the player to the destination cell; the arrival shows the stay; the release puts the player back.
#include <cstdio>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/players/character_banks.h"
#include "client/players/character_lines.h"
#include "client/players/event_texts.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/players/player_texts.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

using namespace localserver;

// The insurance payout scales with the world's price index: an index of 3 pays 3 × 2000 = 6000
// into cash.
constexpr int64_t kInsurancePerPriceIndex = 2000;
constexpr int kNoteFrame = 0;
// MarkLetter values: ArriveAt sets the stay mark, and EndStay clears it back to no mark.
constexpr char kNoMark = 0;
constexpr char kStayMark = 'g';

// Sprite layers may be null, so every show or hide goes through this check.
void Show(engine::cLAYER* sprite, bool shown) {
  if (sprite) sprite->Show(shown);
}

// The vehicle of the kind carrying the seat, or null.
cITEM* VehicleOf(int32_t seat, uint32_t kind) {
  // Walks the whole item list and returns the first live match; ended items are skipped, so a
  // finished ride is never taken for the current one.
  for (cITEM* item = gGameWorld->Items.List.Head(); item; item = item->Next()) {
    if (item->Kind == kind && item->Seat == seat && !item->Ended()) return item;
  }
  return nullptr;
}

}  // namespace

void cPLAYER::SendAway(int32_t condition, uint32_t vehicleKind, int32_t releaseTime, int32_t startTime,
                       int32_t x, int32_t y, int32_t vehicleId) {
  cGameWorld& world = *gGameWorld;
  const bool local = this == world.LocalPlayer;
  // Dialogs close before the stay starts, and only on the local player's screen.
  if (local && gPlayerHooks.CloseDialogs) gPlayerHooks.CloseDialogs();
  GodFollows(0);
  // The payout only comes while the insurance end is set, and it is added through ChangeCash like
  // any other cash change.
  if (Block.InsuranceEnd != 0) {
    const int64_t amount = int64_t{world.PriceIndex} * kInsurancePerPriceIndex;
    ChangeCash(amount);
    if (local) {
      char text[64];
      std::snprintf(text, sizeof text, PlayerText(ePlayerText::kInsurancePaid), static_cast<int>(amount));
      ShowPopupNote(gShareBank, text, kNoteFrame, 0);
    }
  }
  // The cell is left only when the player is not in the air and has no destination cell set.
  if (!(Lifted && !Landing) && DestinationCell == -1) LeaveCell();
  Block.Vehicle = kVehicleNone;
  Block.Condition = condition;
  HideStateMarks();
  ServerClockMark = static_cast<int32_t>(world.SyncedTime);
  // The release time arrives in server time and is kept in local time.
  Block.ConditionEnd = static_cast<int32_t>(world.LocalTime(releaseTime));
  HitCount = 0;
  Lifted = Landing = 0;
  EventsChanged = 1;
  MotionFlags = 0;
  SavedFacing = Facing;
  WalkCounter = 0;
  StepPhase = 0;
  // Without a vehicle the player keeps the condition; its release brings it to its cell.
  const cZANDMAP* map = world.Map.get();
  // With either the current cell or the destination off the board, no vehicle is made.
  if (!map || !map->Grid.Contains(CellX, CellY) || !map->Grid.Contains(x, y)) return;
  const char* name =
      PlayerText(vehicleKind == cITEM::kAmbulance ? ePlayerText::kAmbulance : ePlayerText::kPoliceCar);
  // A vehicle id of -1 becomes 0 for the new item.
  auto* vehicle = new cITEM(map->Grid.CellIndex(CellX, CellY), CellX, CellY, 0, vehicleKind, name,
                            vehicleId != -1 ? static_cast<uint32_t>(vehicleId) : 0);
  // x goes in the high 16 bits and y in the low: cell (5, 7) packs as 0x00050007, and EndStay
  // splits vehicle->Argument the same way.
  const uint32_t destination = static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y);
  // A refused start deletes the vehicle, and the player keeps the condition with no ride.
  if (!vehicle->Start(CellX, CellY, vehicleKind, Seat, destination, static_cast<uint32_t>(startTime), 0)) {
    delete vehicle;
  }
}

void cPLAYER::SendToHospital(int32_t releaseTime, int32_t startTime, int32_t x, int32_t y,
                             int32_t vehicleId) {
  SendAway(kConditionHospital, cITEM::kAmbulance, releaseTime, startTime, x, y, vehicleId);
}

void cPLAYER::SendToJail(int32_t releaseTime, int32_t startTime, int32_t x, int32_t y, int32_t vehicleId) {
  SendAway(kConditionJail, cITEM::kPoliceCar, releaseTime, startTime, x, y, vehicleId);
}

void cPLAYER::ArriveAt(uint32_t picture, int32_t line) {
  const cGameWorld& world = *gGameWorld;
  const bool local = this == world.LocalPlayer;
  ShowOnBody(BankEntry(picture));
  MarkLetter = kStayMark;
  // The end time is copied so ShowTimeLeft can show the stay's remaining time.
  ConditionEndCopy = Block.ConditionEnd;
  ShowTimeLeft();
  SavedFacing = Facing;
  WalkCounter = 0;
  ServerClockMark = static_cast<int32_t>(world.SyncedTime);
  if (local) ShowPopupNote(gShareBank, CharacterLine(Block.CharacterIndex, line), kNoteFrame, 0);
  PlaySoundAt(CharacterLineSound(Block.CharacterIndex, line), PixelX, PixelY);
  // The local player still sees its own body, with only the name tag hidden; other players' body,
  // tag and label are all hidden.
  if (local) {
    Show(Body, true);
    Show(NameTag, false);
  } else {
    for (engine::cLAYER* sprite : {Body, NameTag, Label}) Show(sprite, false);
  }
  Show(SecondMark, false);
  Show(StateMark, false);
}

void cPLAYER::ArriveAtHospital() {
  ArriveAt(kHospitalPicture, kLineHospitalArrival);
  // Only the hospital arrival places the view; the jail arrival does not.
  PlaceView();
}

void cPLAYER::ArriveAtJail() {
  ArriveAt(kJailPicture, kLineJailArrival);
}

void cPLAYER::EndStay(uint32_t vehicleKind) {
  // A ride still under way is cut short: the player is put on the vehicle's destination and the
  // arrival plays before the vehicle is deleted.
  if (cITEM* vehicle = VehicleOf(Seat, vehicleKind)) {
    const int32_t x = static_cast<int32_t>(vehicle->Argument >> 16);
    const int32_t y = static_cast<int32_t>(vehicle->Argument & 0xFFFF);
    CellX = x;
    CellY = y;
    PixelX = mapdoc::CellPictureX(x);
    PixelY = mapdoc::CellPictureY(y);
    BodyState = kAtRest;
    if (vehicleKind == cITEM::kAmbulance) {
      ArriveAtHospital();
    } else {
      ArriveAtJail();
    }
    PlaceView();
    delete vehicle;
  }
  // The release steps below run whether or not a vehicle was found, entering the cell the player
  // now stands on.
  EnterCell();
  Landing = Lifted = 0;
  HitCount = 0;
  WalkCounter = 0;
  ConditionEndCopy = 0;
  MarkLetter = kNoMark;
  Block.Condition = kConditionNone;
  Block.ConditionEnd = 0;
  HideStateMarks();
  Show(Body, true);
  SavedFacing = Facing;
  SetPose(kStandingPose);
}

void cPLAYER::Discharge() {
  EndStay(cITEM::kAmbulance);
}

void cPLAYER::ReleaseFromJail() {
  EndStay(cITEM::kPoliceCar);
}

// A vehicle's ride ended: its player enters the hospital (ambulance) or the jail (police car).
void ArriveByVehicle(cITEM* vehicle, cPLAYER* player) {
  if (!vehicle || !player) return;
  if (vehicle->Kind == cITEM::kAmbulance) {
    player->ArriveAtHospital();
  } else if (vehicle->Kind == cITEM::kPoliceCar) {
    player->ArriveAtJail();
  }
}

void BiteByDog(cITEM* dog) {
  // A null dog, or a seat with no player, bites no one.
  cPLAYER* bitten = dog ? PlayerAtSeat(dog->Bitten) : nullptr;
  if (!bitten) return;
  bitten->Walk.Carried = 0;
  // The hospital ride starts kHospitalRideMs after now, and -1 gives the ambulance item id 0.
  bitten->SendToHospital(dog->StayEnd, static_cast<int32_t>(gGameWorld->Now() + kHospitalRideMs),
                         dog->HospitalX, dog->HospitalY, -1);
  // The god dog bites the one it carries; a player's dog names its user.
  if (const cPLAYER* user = dog->Seat != dog->Bitten ? PlayerAtSeat(dog->Seat) : nullptr) {
    PostNotice(EventText(eEventText::kToolDogBite), user->Name, bitten->Name);
  } else {
    PostNotice(EventText(eEventText::kGodDogBite), bitten->Name);
  }
}

}  // namespace client
