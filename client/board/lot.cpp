// Lots of the board.
#include "client/board/lot.h"

#include <cstring>

#include "client/board/board_character.h"
#include "client/board/board_map.h"
#include "client/board/board_view.h"
#include "client/board/lot_hooks.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/team_colours.h"
#include "client/map/map_objects.h"
#include "client/map/theme_banks.h"
#include "client/world/game_world.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/world/board_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_drawing.h"
#include "mapdoc/placed_objects.h"

namespace client {

namespace {

// Bank A's sign entries; the base picture bank's entry kLotSignsEntry holds the two further signs.
constexpr uint32_t kAuctionSignEntry = 1;
constexpr uint32_t kReservationSignEntry = 2;
// Any one of these four flags means the lot shows a sign; RefreshSign removes the sign when none
// is set.
constexpr uint32_t kSignFlags =
    cBUILDIN::kAuctionSign | cBUILDIN::kReservationSign | cBUILDIN::kRaisedSign | cBUILDIN::kSealedSign;
// The label style: 12 x 12 characters in a box of the team's colour, text 0xF7F7F7.
constexpr int32_t kLabelStyleCode = 39;
constexpr int32_t kLabelTextColour = 0xF7F7F7;
// The rate passed to SetCycle while the owner mark blinks.
constexpr int32_t kBlinkRate = 4;

uint32_t PictureIndexOf(uint32_t facing, uint32_t level) {
  const uint32_t index = facing + level * 4;
  // Any result below 4 (an empty lot) collapses to picture 0 whatever the facing; facing 2 at
  // level 3 gives 14.
  return index < 4 ? 0 : index;
}

// The team of a seat: its player's, or the room's before the players exist.
int32_t SeatTeam(int32_t seat) {
  if (const cBoardCharacter* player = CharacterAtSeat(seat)) return player->Block.Team;
  // Before the players exist, the team comes from the world's seat table. A bad seat, or no world,
  // gives -1.
  return gGameWorld && seat >= 0 && seat < kSeatCount ? gGameWorld->Seats[static_cast<size_t>(seat)].Team
                                                      : -1;
}

void Show(engine::cLAYER* layer) {
  if (layer) layer->Show(true);
}

}  // namespace

// The level is taken from the picture index (13 gives level 3), the id is the lot list's next one,
// and the list base joins the world's lot list.
cBUILDIN::cBUILDIN(uint32_t objectIndex, int32_t x, int32_t y, uint32_t word, uint32_t pictureIndex,
                   uint32_t landPrice, uint32_t fineBase, uint32_t buildCost, int32_t owner, const char* name,
                   const char* tooltip)
    : mapdoc::cListMember<cBUILDIN>(gGameWorld->Lots.List),
      X(x),
      Y(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      Id(gGameWorld->Lots.TakeId()),
      Level(pictureIndex / 4),
      Word(word),
      PictureIndex(pictureIndex),
      LandPrice(landPrice),
      FineBase(fineBase),
      BuildCost(buildCost),
      Owner(owner),
      ObjectIndex(objectIndex) {
  mapdoc::CopyName(Name, sizeof Name, name);
  mapdoc::CopyName(Tooltip, sizeof Tooltip, tooltip);
}

cBUILDIN::~cBUILDIN() {
  // Each layer is deleted through its own task before the lot leaves its chain.
  for (engine::cLAYER* layer : {SignLayer, BuildingLayer}) {
    if (layer) layer->Task->DeleteLayer(layer);
  }
  LeaveChain();
}

uint32_t cBUILDIN::Kind() const {
  return mapdoc::kKindBuildin;
}

void cBUILDIN::Read(const mapdoc::cBUILDIN& record) {
  // Name and Tooltip take exactly their buffer sizes from the record. The level comes from
  // buildingType and not from the picture index.
  std::memcpy(Tooltip, record.tooltip, sizeof Tooltip);
  X = record.x;
  Y = record.y;
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
  Word = record.reserved;
  Facing = record.facing;
  PictureIndex = record.pictureIndex;
  // A level or owner the board has no place for leaves the lot empty or ownerless.
  Level = record.buildingType <= localserver::cBUILDIN::kMaxLevel ? record.buildingType : 0;
  LandPrice = static_cast<uint32_t>(record.basePrice);
  FineBase = static_cast<uint32_t>(record.baseFine);
  BuildCost = static_cast<uint32_t>(record.buildCost);
  Owner = record.owner >= 0 && record.owner < kSeatCount ? record.owner : -1;
  std::memcpy(Name, record.name, sizeof Name);
  TakeBuilding();
}

void cBUILDIN::TakeBuilding() {
  Building.Take(WorldThemeBank(kThemeBankLots), PictureIndex);
}

// When this lot is its chain's first or last, the other members get the new first and last first.
// For a chain A-B-C, removing A gives first B and last C; removing a middle lot changes only the
// links. A lone lot's loop starts at null.
void cBUILDIN::LeaveChain() {
  if (ChainFirst == this || ChainLast == this) {
    cBUILDIN* first = ChainFirst == this ? ChainNext : ChainFirst;
    cBUILDIN* last = ChainLast == this ? ChainPrevious : ChainLast;
    for (cBUILDIN* lot = first; lot; lot = lot->ChainNext) {
      if (lot == this) continue;
      lot->ChainFirst = first;
      lot->ChainLast = last;
    }
  }
  if (ChainPrevious) ChainPrevious->ChainNext = ChainNext;
  if (ChainNext) ChainNext->ChainPrevious = ChainPrevious;
  ChainFirst = ChainLast = ChainPrevious = ChainNext = nullptr;
}

void cBUILDIN::SetLayer(engine::cLAYER* layer) {
  BuildingLayer = layer;
}

void cBUILDIN::PlaceLayer() {
  if (!BuildingLayer) return;
  // The lot's Id is given as the button's id.
  BuildingLayer->SetButton(Id, OwnerFrame(), nullptr, nullptr);
  ClipToBoardView(BuildingLayer);
  FollowView();
}

void cBUILDIN::FollowView() {
  if (!BuildingLayer) return;
  BuildingLayer->X = PixelX - gGameWorld->ViewLeft();
  BuildingLayer->Y = PixelY - gGameWorld->ViewTop();
  // The sign stands where the building stands, also after the view moved.
  if (SignLayer) {
    SignLayer->X = BuildingLayer->X;
    SignLayer->Y = BuildingLayer->Y;
  }
}

void cBUILDIN::StartFlash() {
  FlashState = kFlashStarting;
  FlashEnd = gGameWorld->Now() + kFlashMs;
}

void cBUILDIN::StepFlash() {
  if (FlashState == kFlashStarting) {
    Highlight = kHighlightBlink;
    ShowOwnerMark();
    FlashState = kFlashRunning;
  } else if (FlashState == kFlashRunning && static_cast<int32_t>(gGameWorld->Now() - FlashEnd) >= 0) {
    FlashState = kFlashIdle;
    Highlight = kHighlightNone;
    ShowOwnerMark();
  }
}

void* cBUILDIN::OwnerFrame() const {
  engine::cPICLINK* list = Building.List();
  // With no list, the single picture is shown. Without an owner, frame 0 is shown. Picture indexes
  // 0-3 show the whole list. Otherwise frame team + 1 is shown, or null when the owner's team is
  // unknown.
  if (!list) return Building.Picture();
  if (Owner < 0) return Building.ListFrame(0);
  if (PictureIndex <= 3) return list;
  const int32_t team = SeatTeam(Owner);
  return team >= 0 ? Building.ListFrame(static_cast<uint32_t>(team) + 1) : nullptr;
}

void cBUILDIN::ShowOwnerMark() {
  if (!BuildingLayer) return;
  if (Highlight == kHighlightNone) {
    BuildingLayer->SetButton(Id, OwnerFrame(), nullptr, nullptr);
  } else if (Highlight == kHighlightBlink) {
    BuildingLayer->SetCycle(kBlinkRate, OwnerFrame(), nullptr, nullptr);
  }
}

void cBUILDIN::SetOwnerFrame(int32_t seat) {
  Owner = seat;
  ShowOwnerMark();
}

int cBUILDIN::SetLevel(uint32_t level) {
  // The limit is the server's level maximum, and the picture is rebuilt through PictureIndexOf.
  if (level > localserver::cBUILDIN::kMaxLevel) return 0;
  Level = level;
  PictureIndex = PictureIndexOf(Facing, level);
  TakeBuilding();
  ShowOwnerMark();
  return 1;
}

int cBUILDIN::AddLevel() {
  // Levels 8, 9 and 10 refuse. Otherwise the picture index is the next level's (facing 1 at level
  // 2 gives 13) and the level rises to 3.
  if (Level + 1 > kMaxFloors) return 0;
  PictureIndex = Facing + Level * 4 + 4;
  ++Level;
  TakeBuilding();
  ShowOwnerMark();
  return 1;
}

int cBUILDIN::RemoveLevel() {
  if (Level == 0) return 0;
  // Chain stores, amusement parks and single floors are cleared entirely, which also drops the
  // owner and any auction or reservation sign.
  if (Level >= kChainStore || Level == 1) {
    Clear();
    return 1;
  }
  --Level;
  PictureIndex = PictureIndexOf(Facing, Level);
  TakeBuilding();
  ShowOwnerMark();
  return 1;
}

void cBUILDIN::Clear() {
  // The auction entry runs with the object index before the flags are reset.
  if ((StateFlags & kAuctionSign) && gLotHooks.CancelHouseAuctions)
    gLotHooks.CancelHouseAuctions(static_cast<int32_t>(ObjectIndex));
  // StateFlags is zeroed only with an auction or reservation sign; a raised or sealed sign alone
  // stays.
  if (StateFlags & (kAuctionSign | kReservationSign)) {
    StateFlags = 0;
    ReservationSeat = -1;
    RemoveSign();
  }
  Level = 0;
  Owner = -1;
  PictureIndex = 0;
  TakeBuilding();
  ShowOwnerMark();
}

void cBUILDIN::RemoveSign() {
  if (SignLayer) SignLayer->Task->DeleteLayer(SignLayer);
  SignLayer = nullptr;
  Sign.Take(nullptr, 0);
}

void cBUILDIN::RefreshPictures() {
  TakeBuilding();
  RefreshSign();
  ShowOwnerMark();
}

void cBUILDIN::RefreshSign() {
  if (!(StateFlags & kSignFlags)) {
    RemoveSign();
    return;
  }
  uint32_t frame = 0;
  if (StateFlags & (kAuctionSign | kReservationSign)) {
    // An auction sign takes precedence over a reservation sign. Raised and sealed signs come from
    // the base bank, with frame 0 for raised and frame 1 otherwise.
    Sign.Take(WorldThemeBank(kThemeBankLots),
              StateFlags & kAuctionSign ? kAuctionSignEntry : kReservationSignEntry);
  } else {
    mapdoc::cDisplayObjectBank basePictures(gBasePicBank);
    Sign.Take(gBasePicBank ? &basePictures : nullptr, kLotSignsEntry);
    frame = StateFlags & kRaisedSign ? 0 : 1;
  }
  // The sign layer is made on the building layer's task, or on the board task when the lot has no
  // layer yet.
  engine::cTASK* task = BuildingLayer ? BuildingLayer->Task : gBoardTask;
  if (!SignLayer && task) {
    SignLayer = task->NewLayer();
    // When no layer can be made, the sign picture stays taken but is not shown until the next
    // refresh.
    if (!SignLayer) return;
    ClipToBoardView(SignLayer);
    if (BuildingLayer) {
      SignLayer->X = BuildingLayer->X;
      SignLayer->Y = BuildingLayer->Y;
      SignLayer->PlaceBeside(BuildingLayer, 1);
    }
  }
  if (!SignLayer) return;
  SignLayer->SetPicture(Sign.List() ? static_cast<void*>(Sign.ListFrame(frame)) : Sign.Picture());
  // The reserver's name, in the team-coloured label, appears only for a reservation without an
  // auction; otherwise the caption gets null.
  cBoardCharacter* reserver = (StateFlags & kAuctionSign) == 0 && (StateFlags & kReservationSign)
                                  ? CharacterAtSeat(ReservationSeat)
                                  : nullptr;
  if (reserver) {
    SetLabelStyle(reserver->Block.Team);
    SignLayer->NormalStyle = &LabelStyle;
  }
  SignLayer->SetCaption(0, 0, 0, reserver ? reserver->Name : nullptr);
  Show(SignLayer);
}

void cBUILDIN::SetLabelStyle(int32_t team) {
  // The whole style is rebuilt before the box takes the team's colour.
  LabelStyle = engine::sTextStyle{12, 12, 0, 0, kLabelStyleCode, 0, 0, kLabelTextColour, 0, 0, 0, 0, 0};
  LabelStyle.BoxColor = static_cast<int32_t>(TeamColour(team));
}

cBUILDIN* LotAt(int32_t objectIndex) {
  const cZANDMAP* map = gGameWorld ? gGameWorld->Map.get() : nullptr;
  // A negative or out-of-range index, an empty slot or an object of another kind gives null.
  if (!map || objectIndex < 0 || static_cast<size_t>(objectIndex) >= map->Objects.size()) return nullptr;
  cMapObject* object = map->Objects[static_cast<size_t>(objectIndex)].get();
  return object && object->Kind() == mapdoc::kKindBuildin ? static_cast<cBUILDIN*>(object) : nullptr;
}

void CountLot(cBoardCharacter& owner, const cBUILDIN& lot, int32_t sign) {
  owner.LotsOwned += sign;
  // A sign of -1 undoes a +1 call. Level 0 adds no floors.
  if (lot.Level == cBUILDIN::kChainStore) {
    owner.Level9Count += sign;
  } else if (lot.Level == cBUILDIN::kAmusementPark) {
    owner.Level10Count += sign;
  } else {
    owner.HouseFloors += sign * static_cast<int32_t>(lot.Level);
  }
}

void LinkLotChains(int32_t seatCount) {
  cGameWorld& world = *gGameWorld;
  for (cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) {
    cBUILDIN* head = nullptr;
    // Each lot looks for an earlier chain head, which is a lot whose ChainFirst is itself, with
    // the same name over the whole name buffer. With lots P, Q, P, the third joins the first P's
    // chain, and both P lots get ChainLast set to the third.
    for (cBUILDIN* earlier = world.Lots.List.Head(); earlier != lot; earlier = earlier->Next()) {
      if (earlier->ChainFirst == earlier && std::strncmp(earlier->Name, lot->Name, sizeof lot->Name) == 0) {
        head = earlier;
        break;
      }
    }
    if (!head) {
      lot->ChainFirst = lot->ChainLast = lot;
      continue;
    }
    cBUILDIN* last = head->ChainLast;
    last->ChainNext = lot;
    lot->ChainPrevious = last;
    lot->ChainFirst = head;
    // Every member's ChainLast moves to the new tail, so each lot keeps its chain's ends.
    for (cBUILDIN* member = head; member; member = member->ChainNext) member->ChainLast = lot;
  }
  for (cBUILDIN* lot = world.Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot->Owner < 0) continue;
    // The owner is looked up before an out-of-range seat is cleared, so a lot that loses its owner
    // here is counted for no one.
    cBoardCharacter* owner = lot->Owner < seatCount ? CharacterAtSeat(lot->Owner) : nullptr;
    if (lot->Owner >= seatCount) lot->Owner = -1;
    if (owner) CountLot(*owner, *lot, 1);
  }
}

}  // namespace client
