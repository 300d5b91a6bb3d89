// Items of the board: set-up by kind, timed animations, effect transitions, layers and pending events.
#include "client/board/board_item.h"

#include <cstring>

#include "client/board/board_character.h"
#include "client/board/board_map.h"
#include "client/board/board_view.h"
#include "client/board/cell_label.h"
#include "client/board/item_hooks.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/core/team_colours.h"
#include "client/map/map_objects.h"
#include "client/map/theme_banks.h"
#include "client/world/game_world.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/player/server_player.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_drawing.h"

namespace client {

namespace {

// Event animation entries and sounds of the effects.
constexpr uint32_t kConstructionEntry = 0;
// Entries in gEventAnimBank, passed to ShowEventEntry.
constexpr uint32_t kBurstEntry = 2;
constexpr uint32_t kDisarmEntry = 4;
constexpr uint32_t kTimeBombEntry = 5;
constexpr uint32_t kExplosionEntry = 6;
constexpr uint32_t kCatchEntry = 14;
// Sound numbers, passed to PlaySoundAt at the item's pixel position.
constexpr int32_t kBurstSound = 54;
constexpr int32_t kCatchSound = 102;
constexpr int32_t kDisarmSound = 56;
constexpr int32_t kAttachSound = 52;
constexpr int32_t kExplosionSound = 57;
// Set as the time bomb's list FrameTime in Start.
constexpr uint32_t kTimeBombFramePeriod = 1200;

// Given as the caught player's BodyState by CatchPlayer.
constexpr char kCaughtState = 'y';

// The item's own events.
constexpr uint8_t kRemoveNamed = 21;
// kSweeperDone and kRemoveItself, once queued on an item, make Ending report true.
constexpr uint8_t kSweeperDone = 22;
constexpr uint8_t kRemoveItself = 100;
// A kRemoveNamed value carries two ids: the low 16 bits name the item to remove, the high 16 bits
// the item that receives the event.
constexpr uint32_t kIdMask = 0xFFFF;

// Label of a bomb that follows its player, from its main layer.
constexpr int32_t kLabelDx = 65;
constexpr int32_t kAttachLabelDy = 18;

cBUILDIN* LotOf(uint32_t objectIndex) {
  // An index above INT32_MAX gives null instead of turning into a negative lot index.
  return objectIndex <= INT32_MAX ? LotAt(static_cast<int32_t>(objectIndex)) : nullptr;
}

}  // namespace

cITEM::cITEM(uint32_t cellIndex, int32_t x, int32_t y, uint32_t word, uint32_t kind, const char* name,
             uint32_t id)
    : mapdoc::cListMember<cITEM>(gGameWorld->Items.List),
      CellIndex(cellIndex),
      X(x),
      Y(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      Kind(kind),
      Id(id ? id : gGameWorld->Items.TakeId()),
      Word(word) {
  mapdoc::CopyName(Name, sizeof Name, name);
}

cITEM::~cITEM() {
  // Counting -1 takes the item out of its cell's count only when it was counted. The labels go
  // next, and then both layers.
  CountInCell(-1);
  RemoveTransferLabels();
  for (engine::cLAYER* layer : {LabelLayer, Layer}) {
    if (layer) layer->Task->DeleteLayer(layer);
  }
}

void cITEM::Read(const mapdoc::cITEM& record) {
  // CellIndex is taken from the record as it stands and is not worked out again from x and y.
  CellIndex = record.cellIndex;
  std::memcpy(Name, record.name, sizeof Name);
  X = record.x;
  Y = record.y;
  PixelX = mapdoc::CellPictureX(X);
  PixelY = mapdoc::CellPictureY(Y);
  Word = record.reserved;
  Facing = static_cast<int32_t>(record.facing);
  Kind = record.pictureBase;
}

cBoardCharacter* cITEM::SeatPlayer() const {
  return CharacterAtSeat(Seat);
}

void cITEM::PlaceOnCell(int32_t x, int32_t y) {
  X = x;
  Y = y;
  PixelX = mapdoc::CellPictureX(x);
  PixelY = mapdoc::CellPictureY(y);
  const cZANDMAP* map = gGameWorld->Map.get();
  // Off the grid the position changes but CellIndex keeps its old value.
  if (map && map->Grid.Contains(x, y)) CellIndex = map->Grid.CellIndex(x, y);
}

void cITEM::CountInCell(int join) {
  cZANDMAP* map = gGameWorld->Map.get();
  uint32_t* word = map ? map->SymAt(X, Y) : nullptr;
  if (join > 0) {
    // Joining adds one item unit unless the cell's item bits are already full, and it leaves
    // Counted as it is; Start sets Counted itself.
    if (word && ((*word & mapdoc::sMapSymCell::kItemMask) != mapdoc::sMapSymCell::kItemMask)) {
      *word += mapdoc::sMapSymCell::kItemUnit;
    }
    return;
  }
  // Leaving works only once per count: Counted is cleared first, so a second call does nothing. A
  // cell whose item bits are zero is not lowered.
  if (!Counted) return;
  Counted = 0;
  if (word && (*word & mapdoc::sMapSymCell::kItemMask)) *word -= mapdoc::sMapSymCell::kItemUnit;
}

bool cITEM::Start(int32_t x, int32_t y, uint32_t kind, int32_t seat, uint32_t argument, uint32_t time,
                  int restoring) {
  cZANDMAP* map = gGameWorld->Map.get();
  // Only these ten kinds start. Any other kind, a cell off the grid, a construction without a lot,
  // or a carrier whose object is missing returns false before any field changes.
  switch (kind) {
    case kConstruction:
    case kWalker:
    case kTransfer:
    case kCarrier:
    case kPlaced:
    case kPlacedFacing:
    case kTimeBomb:
    case kDog:
    case kAmbulance:
    case kPoliceCar:
      break;
    default:
      return false;
  }
  if (!map || !map->Grid.Contains(x, y)) return false;
  if (kind == kConstruction && !LotOf(argument)) return false;
  if (kind == kCarrier && (argument >= map->ObjectCount || !map->Objects[argument])) return false;
  Kind = kind;
  Seat = seat;
  Argument = argument;
  EndTime = gGameWorld->ClockOffset + time;
  // The board task creates the layer only once, so a second Start reuses the item's layer.
  if (!Layer && gBoardTask) {
    Layer = gBoardTask->NewLayer();
    ClipToBoardView(Layer);
  }
  PlaceOnCell(x, y);
  OrderAgainstLots(Layer, X, Y);
  const uint32_t now = gGameWorld->Now();
  // CellIndex is valid here: PlaceOnCell set it for a cell the check above found on the grid.
  const mapdoc::sMapDataCell cell{map->MapData[CellIndex]};
  // Placed items lie along the road: picture 2 for a road running up-right, else 1.
  const uint32_t roadAxis = (cell.RoadExits() & 0x5) ? 2 : 1;
  switch (kind) {
    case kConstruction: {
      ShowEventEntry(kConstructionEntry, 0, 0);
      Life = 0;
      StartTime = now;
      // Only a fresh start counts a floor for the owner and raises the lot's level, capped at
      // kMaxFloors; a restoring start leaves both as they are.
      if (!restoring) {
        cBUILDIN* lot = LotOf(argument);
        if (cBoardCharacter* owner = CharacterAtSeat(lot->Owner)) ++owner->HouseFloors;
        // The building shows at the effect point (SetLevel); until then only the level counts.
        if (lot->Level < cBUILDIN::kMaxFloors) ++lot->Level;
      }
      AnimateByTime();
      break;
    }
    case kWalker:
    case kDog:
      StartWalker(restoring);
      break;
    case kTransfer:
    case kPlaced:
    case kPlacedFacing:
      Life = kLifeIdle;
      if (kind == kPlacedFacing) Facing = static_cast<int32_t>(argument & 3);
      // When restoring, the cell is not counted again, but Counted is still set, so a later
      // removal lowers the count.
      if (!restoring) CountInCell(1);
      Counted = 1;
      // Entry = kind * 4 plus the facing (0 to 3) or the road axis (1 or 2). A kind of value 5 on
      // an up-right road, for example, picks entry 22.
      ShowEntry(WorldThemeBank(kThemeBankItems), kind * 4 + (kind == kPlacedFacing ? argument & 3 : roadAxis),
                0);
      if (kind == kTransfer) MakeTransferLabels();
      break;
    case kCarrier:
      StartCarrier(restoring);
      break;
    case kTimeBomb:
      if (!restoring) CountInCell(1);
      Counted = 1;
      Facing = static_cast<int32_t>(argument & 3);
      Life = kLifeIdle;
      ShowEventEntry(kTimeBombEntry, 0, 0);
      if (engine::cPICLINK* list = Picture.List()) {
        list->FrameTime = kTimeBombFramePeriod;
        // A range of frame 0 to 0 holds the bomb on its first frame.
        list->SetFrameRange(0, 0);
      }
      break;
    default:
      // Only kAmbulance and kPoliceCar reach this case, since every other accepted kind has its
      // own case.
      StartRide(restoring);
      break;
  }
  PlaceLayer();
  return true;
}

void cITEM::Tick() {
  // An item that plays an effect once only waits for its list to reach the end, or to be gone, and
  // then ends; its kind's own tick no longer runs.
  if (playsOnce_) {
    if (!Picture.List() || ListAtEnd()) EndAfterAnimation();
    return;
  }
  switch (Kind) {
    case kConstruction:
      AnimateByTime();
      break;
    case kTransfer:
      if (Life != kLifeIdle) AnimateByTime();
      break;
    case kWalker:
    case kDog:
      Walk();
      break;
    case kCarrier:
      Carry();
      break;
    case kTimeBomb:
      // Only an attached bomb (Life 1) follows its player.
      if (Life == 1) FollowPlayer();
      break;
    case kAmbulance:
    case kPoliceCar:
      Ride();
      break;
    default:
      break;
  }
}

void cITEM::AnimateByTime() {
  const uint32_t now = gGameWorld->Now();
  // The signed difference keeps the test right when the clock wraps.
  if (static_cast<int32_t>(now - EndTime) >= 0) {
    Finish();
    return;
  }
  engine::cPICLINK* list = Picture.List();
  const uint32_t frames = list ? list->FrameCount : 0;
  Frame = TimedAnimationFrame(frames, static_cast<int32_t>(EndTime - now));
  if (Layer && list) {
    Layer->SetButton(Id, list->Frame(Frame), nullptr, nullptr);
    Layer->Show(true);
  }
  // The layer is placed again on every tick just above the lot's building or the player's body.
  if (Kind == kConstruction) {
    if (const cBUILDIN* lot = LotOf(Argument)) OrderBeside(lot->BuildingLayer, 1);
  } else if (Kind == kTransfer) {
    if (cBoardCharacter* player = SeatPlayer()) OrderBeside(player->Body, 1);
  }
  CheckEffectPoint();
}

void cITEM::CheckEffectPoint() {
  engine::cPICLINK* list = Picture.List();
  const uint32_t frames = list ? list->FrameCount : 0;
  // The effect happens once, at two thirds of the frames: with 9 frames, at frame 6 ((2 * 9) / 3).
  if (EffectDone || Frame < (2 * frames) / 3) return;
  EffectDone = 1;
  if (Kind == kConstruction) {
    if (cBUILDIN* lot = LotOf(Argument)) lot->SetLevel(lot->Level);
  } else if (Kind == kTransfer) {
    cBoardCharacter* player = SeatPlayer();
    if (!player) return;
    // The target cell is packed into Argument: x in the high 16 bits, y in the low. 0x0003000A
    // gives cell (3, 10).
    player->CellX = static_cast<int32_t>(Argument >> 16);
    player->CellY = static_cast<int32_t>(Argument & 0xFFFF);
    player->PixelX = mapdoc::CellPictureX(player->CellX);
    player->PixelY = mapdoc::CellPictureY(player->CellY);
    player->SetFacing(player->Facing);
    player->PlaceView();
    // The player is out of sight until its arrival at the target shows it.
    for (engine::cLAYER* layer :
         {player->Body, player->NameTag, player->Label, player->SecondMark, player->StateMark}) {
      if (layer) layer->State |= engine::kLayerHidden;
    }
  }
}

void cITEM::Finish() {
  if (Kind == kConstruction) {
    // A construction whose time ran out before the effect point still gets its level shown before
    // the item ends.
    if (!EffectDone) {
      EffectDone = 1;
      if (cBUILDIN* lot = LotOf(Argument)) lot->SetLevel(lot->Level);
    }
    ended_ = true;
  } else if (Kind == kTransfer) {
    if (!EffectDone) {
      // The largest int32 value passes the two-thirds test, so CheckEffectPoint moves the player
      // even though the animation did not get that far. The transfer then goes idle and does not
      // end.
      Frame = ~0u >> 1;
      CheckEffectPoint();
    }
    Life = kLifeIdle;
  }
}

bool cITEM::CheckAnimationEnd() {
  // Only placed-facing items, time bombs and dogs end here. True means the item has just ended.
  if (Kind != kPlacedFacing && Kind != kTimeBomb && Kind != kDog) return false;
  return (ListAtEnd() || DogPlayedThrough()) && EndAfterAnimation();
}

// A list advances only while it is drawn: a dog off the view (or without pictures) has played its range
// once its walk's end time and one round of its frames have passed, so that its bite never waits on them.
bool cITEM::DogPlayedThrough() const {
  if (Kind != kDog) return false;
  const engine::cPICLINK* list = Picture.List();
  // Example: frames 2 to 5 at 100 each make a round of 400, so the dog is through once Now reaches
  // EndTime + 400.
  const uint32_t round = list ? (list->LastFrame - list->FirstFrame + 1) * list->FrameTime : 0;
  return static_cast<int32_t>(gGameWorld->Now() - (EndTime + round)) >= 0;
}

bool cITEM::ListAtEnd() const {
  const engine::cPICLINK* list = Picture.List();
  if (!list) return false;
  // A forward list ends on its last frame, a backward one on its first, and a list that moves
  // neither way only when its range is that single frame.
  if (list->WorkFlag & engine::kLinkForwards) return list->CurFrame == list->LastFrame;
  if (list->WorkFlag & engine::kLinkBackwards) return list->CurFrame == list->FirstFrame;
  return list->CurFrame == list->FirstFrame && list->FirstFrame == list->LastFrame;
}

void cITEM::Bite() {
  // A dog bites once; the hook is optional.
  if (Kind != kDog || hasBitten_) return;
  hasBitten_ = true;
  if (gItemHooks.DogBite) gItemHooks.DogBite(this);
}

bool cITEM::EndAfterAnimation() {
  // Bite does nothing for other kinds. The result is true so that CheckAnimationEnd's && reports
  // the end.
  Bite();
  Life = kLifeIdle;
  ended_ = true;
  return true;
}

void cITEM::StartTransfer(int32_t seat, uint32_t endTime) {
  Seat = seat;
  Life = 0;
  StartTime = gGameWorld->Now();
  EndTime = endTime;
  EffectDone = 0;
}

void cITEM::PlaceLayer() {
  if (!Layer) return;
  // Screen position: pixel position plus offset, less the shake and the view's top-left corner.
  Layer->X = PixelX + OffsetX - gGameWorld->ShakeX - gGameWorld->ViewLeft();
  Layer->Y = PixelY + OffsetY - gGameWorld->ShakeY - gGameWorld->ViewTop();
  if (LabelLayer) {
    LabelLayer->X = Layer->X + kLabelDx;
    LabelLayer->Y = Layer->Y + kAttachLabelDy;
  }
}

void cITEM::ShowEntry(mapdoc::cObjectBank* bank, uint32_t entry, uint32_t framePeriod) {
  Picture.Take(bank, entry);
  engine::cPICLINK* list = Picture.List();
  // A period of 0 keeps the list's own frame time. The layer shows the list when there is one,
  // else the single picture, and is hidden when there is neither.
  if (list && framePeriod) list->FrameTime = framePeriod;
  void* content = list ? static_cast<void*>(list) : static_cast<void*>(Picture.Picture());
  if (!Layer) return;
  Layer->SetButton(Id, content, nullptr, nullptr);
  Layer->Show(content != nullptr);
}

void cITEM::ShowEventEntry(uint32_t entry, int sound, int32_t soundEffect) {
  mapdoc::cDisplayObjectBank bank(gEventAnimBank);
  // The bank wrapper lives only for this call; without gEventAnimBank a null bank is passed.
  ShowEntry(gEventAnimBank ? &bank : nullptr, entry, 0);
  if (sound) PlaySoundAt(soundEffect, PixelX, PixelY);
}

void cITEM::PlayEffectOnce(uint32_t entry, int sound, int32_t soundEffect) {
  ShowEventEntry(entry, sound, soundEffect);
  // Forward and hold: the list stops on its last frame, which ListAtEnd then reports, and
  // playsOnce_ makes Tick end the item there.
  if (engine::cPICLINK* list = Picture.List()) list->SetPlayMode(engine::kLinkForwards | engine::kLinkHold);
  playsOnce_ = true;
}

void cITEM::OrderLast() {
  if (Layer) Layer->PlaceBeside(Layer->Task->LastLayer, 1);
}

void cITEM::OrderBeside(engine::cLAYER* other, uint32_t above) {
  if (Layer && other) Layer->PlaceBeside(other, above);
}

void cITEM::SetLabelStyle(int32_t seat) {
  const cBoardCharacter* player = CharacterAtSeat(seat);
  LabelStyle = engine::sTextStyle{12, 12, 0, 0, 39, 0, 0, 0, 0, 0, 0, 0, 0};
  // The label box takes the player's team colour; without a player, team 11's colour.
  LabelStyle.BoxColor = static_cast<int32_t>(TeamColour(player ? player->Block.Team : 11));
  LabelStyle.Color2 = 0xF7F7F7;
}

void cITEM::MakeTransferLabels() {
  RemoveTransferLabels();
  using cLabels = decltype(gGameWorld->CellLabels);
  // The first label stands on the item's cell and carries the offset of its own id from kFirstId.
  // The second, on the target cell, carries the same number, which ties the pair together. Neither
  // pointer is kept: RemoveTransferLabels finds both by id.
  auto* first = new cCellLabel(X, Y, Layer, 0, nullptr);
  FirstLabel = static_cast<int32_t>(first->Id - cLabels::kFirstId);
  first->Number = FirstLabel;
  new cCellLabel(static_cast<int32_t>(Argument >> 16), static_cast<int32_t>(Argument & 0xFFFF), Layer,
                 FirstLabel, nullptr);
}

// The second label took the id after the first's, also where the ids start again at the low end.
void cITEM::RemoveTransferLabels() {
  // -1 means there are no labels.
  if (FirstLabel < 0) return;
  using cLabels = decltype(gGameWorld->CellLabels);
  const uint32_t first = static_cast<uint32_t>(FirstLabel) + cLabels::kFirstId;
  for (uint32_t id : {first, cLabels::IdAfter(first)}) delete FindCellLabel(id);
  FirstLabel = -1;
}

void cITEM::ShowBurst(uint32_t endTime, int sound) {
  // Timed like a transfer: Life 0, started now, ended at endTime, with the effect point armed
  // again. The layer goes just above the player's body.
  ShowEventEntry(kBurstEntry, sound, kBurstSound);
  Life = 0;
  StartTime = gGameWorld->Now();
  EndTime = endTime;
  EffectDone = 0;
  if (cBoardCharacter* player = SeatPlayer()) OrderBeside(player->Body, 1);
}

void cITEM::CatchPlayer(int32_t x, int32_t y, cBoardCharacter* player, uint32_t argument, int sound) {
  // The item takes the cell but is drawn at the player's pixel position when there is a player.
  PlaceOnCell(x, y);
  Argument = argument;
  if (player) {
    PixelX = player->PixelX;
    PixelY = player->PixelY;
  }
  PlayEffectOnce(kCatchEntry, sound, kCatchSound);
  Life = 2;
  // The player disappears under the effect: body hidden, caught state, hospital condition, and
  // walk and lift counters set to zero.
  if (player) {
    OrderBeside(player->Body, 1);
    if (player->Body) player->Body->Show(false);
    player->BodyState = kCaughtState;
    player->Block.Condition = localserver::kConditionHospital;
    player->WalkCounter = 0;
    player->Lifted = 0;
    player->Landing = 0;
  }
  SecondsLeft = static_cast<int32_t>(gGameWorld->Items.TakeId());
  PlaceLayer();
}

void cITEM::ShowDisarm(int sound) {
  PlayEffectOnce(kDisarmEntry, sound, kDisarmSound);
  // The disarm effect is drawn after every other layer of its task, and the bomb leaves its cell's
  // count.
  OrderLast();
  Life = 2;
  CountInCell(-1);
}

void cITEM::AttachToPlayer(cBoardCharacter* player, uint32_t time, int sound, int restoring) {
  if (!player) return;
  Seat = player->Seat;
  EndTime = gGameWorld->ClockOffset + time;
  // The player's Follower names this item; Explode sets it back to -1.
  player->Block.Follower = static_cast<int32_t>(Id);
  CountInCell(-1);
  SetLabelStyle(Seat);
  SecondsLeft = BombSecondsLeft(EndTime, gGameWorld->Now());
  // The label layer is made only once. It shows SecondsLeft through its address and sits just
  // above the main layer.
  if (!LabelLayer && Layer) LabelLayer = Layer->Task->NewLayer();
  if (LabelLayer) {
    LabelLayer->SetNumber(0, 0, &SecondsLeft, "%d");
    LabelLayer->NormalStyle = &LabelStyle;
    LabelLayer->PlaceBeside(Layer, 1);
  }
  // Life 1 makes Tick call FollowPlayer. A restoring attach plays no sound.
  Life = 1;
  if (sound && !restoring) PlaySoundAt(kAttachSound, PixelX, PixelY);
  FollowPlayer();
}

void cITEM::Explode(int sound) {
  PlayEffectOnce(kExplosionEntry, sound, kExplosionSound);
  CountInCell(-1);
  if (LabelLayer) LabelLayer->Show(false);
  Life = 2;
  if (cBoardCharacter* player = SeatPlayer()) player->Block.Follower = -1;
}

void cITEM::ExplodeOnCell(int sound) {
  PlayEffectOnce(kExplosionEntry, sound, kExplosionSound);
  OrderLast();
  Life = 2;
  CountInCell(-1);
}

sCharacterEvent* cITEM::AddEvent(uint8_t kind, int32_t argument1, int32_t argument2, int32_t time) {
  // Null when Events gives no node; the caller then has no event to fill.
  sCharacterEvent* node = Events.Take(kind);
  if (!node) return nullptr;
  node->A = argument1;
  node->B = argument2;
  node->E = time;
  return node;
}

void cITEM::FinishEvent(sCharacterEvent* node) {
  if (!node) return;
  Events.Release(node);
  // Each finished event advances the world's play step.
  gGameWorld->AdvancePlayStep();
}

bool cITEM::Ending() const {
  if (ended_) return true;
  // The search stops at the first free node, since only the nodes before it are in use.
  for (const sCharacterEvent* node = Events.Head(); node && !node->IsFree(); node = node->Next) {
    if (node->Kind == kRemoveItself || node->Kind == kSweeperDone) return true;
  }
  return false;
}

namespace {

// The item's own events due now, in list order, each finished (the play step advances) before the item it
// names goes. True when the item removed itself. *next, the item the pass visits next, moves on when that is
// the one removed.
bool PlayOwnEvents(cITEM* item, cITEM** next) {
  // The step is read once: FinishEvent advances PlayStep, yet every node stamped with the step
  // seen on entry still plays in this pass.
  const int32_t step = gGameWorld->PlayStep;
  for (sCharacterEvent* node = item->Events.Head(); node && !node->IsFree();) {
    // The next node is saved before FinishEvent releases this one.
    sCharacterEvent* after = node->Next;
    if (node->Step == step) {
      cITEM* named = node->Kind == kRemoveItself ? item : FindItem(static_cast<uint32_t>(node->A));
      item->FinishEvent(node);
      if (named == item) {
        delete item;
        return true;
      }
      if (named) {
        // The outer pass moves on to the item after the one deleted, so it never visits a deleted
        // item.
        if (named == *next) *next = named->Next();
        delete named;
      }
    }
    node = after;
  }
  return false;
}

}  // namespace

void TickBoardItems() {
  mapdoc::cObjectList<cITEM>& items = gGameWorld->Items.List;
  // Two passes: first every item's due events, then every item's tick. An item that ends during
  // its tick is deleted at once, after its next item has been saved.
  for (cITEM* item = items.Head(); item;) {
    cITEM* next = item->Next();
    PlayOwnEvents(item, &next);
    item = next;
  }
  for (cITEM* item = items.Head(); item;) {
    cITEM* next = item->Next();
    item->Tick();
    if (item->Ended()) delete item;
    item = next;
  }
}

bool HandToItem(const sCharacterEvent& order) {
  const auto value = static_cast<uint32_t>(order.A);
  cITEM* item = nullptr;
  uint32_t named = value;
  switch (order.Kind) {
    case kRemoveNamed:
      // Example: value 0x00070003 gives item 7 an event naming item 3. Item 7 gets it only when
      // item 3 exists.
      named = value & kIdMask;
      item = FindItem(named) ? FindItem(value >> 16) : nullptr;
      break;
    case kSweeperDone:
      // For kSweeperDone and kRemoveItself, the same id names both the receiver and the item that
      // goes.
      item = FindItem(value);
      break;
    case kRemoveItself:
      item = FindItem(value);
      // An item that already has a removal queued, or has ended, gets no second one.
      if (item && item->Ending()) item = nullptr;
      break;
    default:
      break;
  }
  // Other kinds, items that are missing, and items that have ended take nothing and return false.
  if (!item || item->Ended()) return false;
  sCharacterEvent* own = item->AddEvent(order.Kind, static_cast<int32_t>(named), 0, 0);
  if (!own) return false;
  // The order's step is kept, so PlayOwnEvents plays the event when PlayStep reaches it.
  own->Step = order.Step;
  return true;
}

cITEM* FindItem(uint32_t id) {
  if (!gGameWorld) return nullptr;
  // A linear search in list order; null without a world or when no item has the id.
  for (cITEM* item = gGameWorld->Items.List.Head(); item; item = item->Next()) {
    if (item->Id == id) return item;
  }
  return nullptr;
}

}  // namespace client
