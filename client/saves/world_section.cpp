// The world section of a client save slot.
#include "client/saves/world_section.h"

#include <algorithm>
#include <cstring>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/cell_label.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "localserver/protocol/game_records.h"
#include "localserver/save/slot_stream.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

// The first reason a reading refused the section.
const char* gRefusal = nullptr;

// Only the first reason is kept, because later failures usually follow from it. Every call still
// marks the stream bad. TransferWorld clears the reason at its start.
void Refuse(localserver::cSlotStream& stream, const char* why) {
  if (!gRefusal) gRefusal = why;
  stream.Refuse();
}

// Far more than any map holds; a count above it cannot come from a saved game.
constexpr int32_t kMaxObjects = 20000;
// Limits on one object's pending events and on one player's stock holdings.
constexpr int32_t kMaxEvents = 4096;
constexpr int32_t kMaxHoldings = 1024;
// Event kinds whose third data word is a clock value.
constexpr uint8_t kTimedEventKinds[] = {1, 18, 60, 61, 79, 86, 87, 88, 89, 90, 91};
constexpr uint8_t kWaitEventKind = 16;

// The subtraction is unsigned and wraps, so a clock before now becomes negative. For example,
// value 900 and now 1000 store -100; Absolute with a later now of 1500 gives 1400, still 100
// before the clock.
int32_t Relative(uint32_t value, uint32_t now) {
  return static_cast<int32_t>(value - now);
}
int32_t Absolute(int32_t stored, uint32_t now) {
  return static_cast<int32_t>(static_cast<uint32_t>(stored) + now);
}
// 0 stays 0 both ways.
int32_t RelativeOrZero(int32_t value, uint32_t now) {
  // Zero means "not set", so it is stored as 0 and given back as 0 rather than being shifted.
  return value == 0 ? 0 : Relative(static_cast<uint32_t>(value), now);
}
int32_t AbsoluteOrZero(int32_t stored, uint32_t now) {
  return stored == 0 ? 0 : Absolute(stored, now);
}

// High word first. 0x0000000500000003 gives {5, 3}, and JoinWide puts it back together.
void SplitWide(uint64_t value, int32_t* words) {
  words[0] = static_cast<int32_t>(value >> 32);
  words[1] = static_cast<int32_t>(value & 0xFFFFFFFFu);
}
uint64_t JoinWide(const int32_t* words) {
  // The low word is cast to unsigned first, so a low word with its top bit set does not spread
  // into the high half.
  return uint64_t{static_cast<uint32_t>(words[0])} << 32 | static_cast<uint32_t>(words[1]);
}

// Which clock words of an event's data are clock values: the third word for the timed kinds, the second
// for a wait on a clock.
bool ThirdIsTime(const sSavedEventNode& e) {
  // Kind is held as int32_t and is compared against the byte entries of the table.
  return std::find(std::begin(kTimedEventKinds), std::end(kTimedEventKinds), e.Kind) !=
         std::end(kTimedEventKinds);
}
bool SecondIsTime(const sSavedEventNode& e) {
  return e.Kind == kWaitEventKind && e.C == 4;
}

std::vector<sSavedEventNode> CaptureEvents(const cEventList& list, uint32_t now) {
  std::vector<sSavedEventNode> events;
  // Walks the active nodes in list order and stops at the first free node or at the end.
  for (const sCharacterEvent* node = list.ActiveHead(); node && !node->IsFree(); node = node->Next) {
    sSavedEventNode e{node->Ready, node->Stamp, node->Step,  node->Kind,     node->A,     node->B, node->C,
                      node->D,     node->Seat,  node->Other, node->KindCopy, node->Extra, node->E, node->X,
                      node->Y,     node->F1,    node->F2,    node->F3,       node->F4};
    // Only the clock words picked by kind are made relative; all other words are stored as they
    // stand.
    if (ThirdIsTime(e)) e.C = Relative(static_cast<uint32_t>(e.C), now);
    if (SecondIsTime(e)) e.B = Relative(static_cast<uint32_t>(e.B), now);
    events.push_back(e);
  }
  return events;
}

void ApplyEvents(cEventList& list, const std::vector<sSavedEventNode>& events, uint32_t now) {
  // The list is emptied first, and each saved event takes a fresh node of its kind, so the saved
  // order becomes the new list order.
  list.Clear();
  for (sSavedEventNode e : events) {
    // The clock words are turned back before they are stored in the node; the same kind tests pick
    // the same words as when saving.
    if (ThirdIsTime(e)) e.C = Absolute(e.C, now);
    if (SecondIsTime(e)) e.B = Absolute(e.B, now);
    sCharacterEvent* node = list.Take(static_cast<uint8_t>(e.Kind));
    // When the list can give no more nodes, the rest of the saved events are dropped without a
    // refusal.
    if (!node) return;
    node->Ready = e.Ready;
    node->Stamp = e.Stamp;
    node->Step = e.Step;
    node->A = e.A;
    node->B = e.B;
    node->C = e.C;
    node->D = e.D;
    node->Seat = e.Seat;
    node->Other = e.Other;
    node->KindCopy = e.KindCopy;
    node->Extra = e.Extra;
    node->E = e.E;
    node->X = e.X;
    node->Y = e.Y;
    node->F1 = e.F1;
    node->F2 = e.F2;
    node->F3 = e.F3;
    node->F4 = e.F4;
  }
}

// The player block's clock words, made relative (sign 1) or turned back (sign -1).
void ShiftBlockTimes(localserver::sPlayerBlock& block, uint32_t now, bool saving) {
  auto shift = [&](int32_t& word) {
    word = saving ? Relative(static_cast<uint32_t>(word), now) : Absolute(word, now);
  };
  // The choice of words rests on Condition and God, which are never shifted. Saving and loading
  // therefore pick the same words.
  const int32_t condition = block.Condition;
  // With condition 4, a ConditionEnd of -1 is left as it stands and is not treated as a clock.
  const bool timedCondition = condition == 5 || condition == 6 || condition == 7 || condition == 9 ||
                              (condition == 4 && block.ConditionEnd != -1) ||
                              block.God == localserver::kGodDeath;
  if (timedCondition) shift(block.ConditionEnd);
  if (block.God == localserver::kGodDeath) shift(block.GodEnd);
  // These three words are shifted in every case.
  shift(block.Word116);
  shift(block.JoinedTeamUntil);
  shift(block.Status128);
  block.InsuranceEnd =
      saving ? RelativeOrZero(block.InsuranceEnd, now) : AbsoluteOrZero(block.InsuranceEnd, now);
}

void ShiftWalkTimes(sCharacterWalk& walk, sAiTurnState& ai, uint32_t now, bool saving) {
  // The walk and AI times are unsigned, so they pass through the signed helpers and come back
  // unsigned with the same bits.
  auto shift = [&](uint32_t& word) {
    word = saving ? static_cast<uint32_t>(Relative(word, now))
                  : static_cast<uint32_t>(Absolute(static_cast<int32_t>(word), now));
  };
  shift(walk.Start);
  shift(walk.End);
  shift(walk.StaminaTick);
  for (uint32_t* time : {&ai.LastDecision, &ai.LastCardTry, &ai.LastSkillTry, &ai.LastToolTry,
                         &ai.LastTradeTry, &ai.LastBidTry})
    shift(*time);
}

sPlayerImage CapturePlayer(const cPLAYER& p, uint32_t now) {
  sPlayerImage image;
  sSavedPlayer& f = image.Fields;
  f.StepPhase = p.StepPhase;
  f.MotionFlags = p.MotionFlags;
  // Char fields are saved as their unsigned byte, 0 to 255; ApplyPlayer casts them back to char.
  f.BodyState = static_cast<uint8_t>(p.BodyState);
  f.EventsChanged = p.EventsChanged;
  f.MarkLetter = static_cast<uint8_t>(p.MarkLetter);
  // The 64-bit totals are each split into two words of Stats.
  SplitWide(p.RoadIncome, &f.Stats[0]);
  SplitWide(p.StockIncome, &f.Stats[2]);
  SplitWide(static_cast<uint64_t>(p.StockValue), &f.Stats[4]);
  SplitWide(p.StockSpent, &f.Stats[6]);
  f.StockPerformance = p.StockPerformance;
  f.MapValue = p.MapValue;
  f.CellX = p.CellX;
  f.CellY = p.CellY;
  f.PixelX = p.PixelX;
  f.PixelY = p.PixelY;
  f.Facing = p.Facing;
  f.InGame = p.InGame;
  f.OpeningWealth = p.OpeningWealth;
  f.WalkCounter = p.WalkCounter;
  // These four clocks are always made relative, with no zero test, unlike InsuranceEnd.
  f.ConditionEndCopy = Relative(static_cast<uint32_t>(p.ConditionEndCopy), now);
  f.MarkEnd = Relative(static_cast<uint32_t>(p.MarkEnd), now);
  f.KnockTime = Relative(static_cast<uint32_t>(p.KnockTime), now);
  f.LabelTimer = Relative(static_cast<uint32_t>(p.LabelTimer), now);
  f.LabelState = p.LabelState;
  f.HitCount = p.HitCount;
  f.LotsOwned = p.LotsOwned;
  f.HouseFloors = p.HouseFloors;
  f.Level9Count = p.Level9Count;
  f.Level10Count = p.Level10Count;
  f.SavedFacing = p.SavedFacing;
  f.ServerClockMark = p.ServerClockMark;
  f.DestinationCell = p.DestinationCell;
  f.DestinationTime = p.DestinationTime;
  f.Busy = p.Busy;
  f.Lifted = p.Lifted;
  f.Landing = p.Landing;
  f.RunningEffects = p.RunningEffects;
  f.TargetedEffects = p.TargetedEffects;
  f.RequestPending = p.RequestPending;
  f.MapValue2 = p.MapValue2;
  f.PictureBase = p.PictureBase;
  f.Id = p.Id;
  f.Walk = p.Walk;
  f.AiTurn = p.AiTurn;
  // The shift works on the copies in the record, never on the live player.
  ShiftWalkTimes(f.Walk, f.AiTurn, now, true);
  f.Block = p.Block;
  ShiftBlockTimes(f.Block, now, true);
  std::copy(p.AuctionSlots.begin(), p.AuctionSlots.end(), f.AuctionSlots);
  std::memcpy(f.HitText, p.HitText, sizeof f.HitText);
  std::memcpy(f.TimeLeftText, p.TimeLeftText, sizeof f.TimeLeftText);
  std::memcpy(f.Name, p.Name, sizeof f.Name);
  image.Events = CaptureEvents(p.Events, now);
  // Holdings are saved in their list order, and ApplyPlayer adds them back in that same order.
  for (const localserver::sStockHolding* h = p.HoldingsHead; h; h = h->Next)
    image.Holdings.push_back({h->Company, h->Shares, h->AveragePrice});
  return image;
}

void ApplyPlayer(cPLAYER& p, sPlayerImage& image, uint32_t now) {
  sSavedPlayer& f = image.Fields;
  p.StepPhase = static_cast<uint8_t>(f.StepPhase);
  p.MotionFlags = static_cast<uint8_t>(f.MotionFlags);
  p.BodyState = static_cast<char>(f.BodyState);
  p.EventsChanged = static_cast<uint8_t>(f.EventsChanged);
  p.MarkLetter = static_cast<char>(f.MarkLetter);
  p.RoadIncome = JoinWide(&f.Stats[0]);
  p.StockIncome = JoinWide(&f.Stats[2]);
  p.StockValue = static_cast<int64_t>(JoinWide(&f.Stats[4]));
  p.StockSpent = JoinWide(&f.Stats[6]);
  p.StockPerformance = f.StockPerformance;
  p.MapValue = f.MapValue;
  p.CellX = f.CellX;
  p.CellY = f.CellY;
  p.PixelX = f.PixelX;
  p.PixelY = f.PixelY;
  // Only the low two bits are kept, so the facing is always 0 to 3.
  p.Facing = f.Facing & 3;
  p.InGame = f.InGame;
  p.OpeningWealth = f.OpeningWealth;
  p.WalkCounter = f.WalkCounter;
  p.ConditionEndCopy = Absolute(f.ConditionEndCopy, now);
  p.MarkEnd = Absolute(f.MarkEnd, now);
  p.KnockTime = Absolute(f.KnockTime, now);
  p.LabelTimer = Absolute(f.LabelTimer, now);
  p.LabelState = f.LabelState;
  p.HitCount = f.HitCount;
  p.LotsOwned = f.LotsOwned;
  p.HouseFloors = f.HouseFloors;
  p.Level9Count = f.Level9Count;
  p.Level10Count = f.Level10Count;
  p.SavedFacing = f.SavedFacing & 3;
  p.ServerClockMark = f.ServerClockMark;
  p.DestinationCell = f.DestinationCell;
  p.DestinationTime = f.DestinationTime;
  p.Busy = f.Busy;
  p.Lifted = f.Lifted;
  p.Landing = f.Landing;
  p.RunningEffects = f.RunningEffects;
  p.TargetedEffects = f.TargetedEffects;
  p.RequestPending = f.RequestPending;
  p.MapValue2 = f.MapValue2;
  p.PictureBase = f.PictureBase;
  p.Id = f.Id;
  // The times are turned back in the image before they are copied into the player.
  ShiftWalkTimes(f.Walk, f.AiTurn, now, false);
  p.Walk = f.Walk;
  p.AiTurn = f.AiTurn;
  ShiftBlockTimes(f.Block, now, false);
  p.Block = f.Block;
  std::copy(std::begin(f.AuctionSlots), std::end(f.AuctionSlots), p.AuctionSlots.begin());
  std::memcpy(p.HitText, f.HitText, sizeof p.HitText);
  std::memcpy(p.TimeLeftText, f.TimeLeftText, sizeof p.TimeLeftText);
  std::memcpy(p.Name, f.Name, sizeof p.Name);
  ApplyEvents(p.Events, image.Events, now);
  while (p.HoldingsHead) p.RemoveStockHolding(p.HoldingsHead);
  for (const sSavedHolding& h : image.Holdings) p.AddStockHolding(h.Company, h.Shares, h.AveragePrice);
  // The look follows the restored state.
  p.SetPose(p.Lifted == 1 && p.Landing == 0 ? cPLAYER::kWalkingPose : cPLAYER::kStandingPose);
  const int32_t condition = p.Block.Condition;
  if (condition == 7 || condition == 9 || condition == 11) p.SetConditionLook(condition);
  if (condition >= 0 && p.BodyState == cPLAYER::kAtRest) p.RefreshConditionLook();
  if (p.Block.God == localserver::kGodDeath) p.ShowComaPose(1);
  p.PlaceSprites();
}

sSavedLot CaptureLot(const cBUILDIN& lot, uint32_t now) {
  // The initializer follows sSavedLot's field order. Only FlashEnd is made relative.
  return {lot.StateFlags, lot.StateEnd,
          lot.Level,      lot.Word,
          lot.Facing,     lot.PictureIndex,
          lot.LandPrice,  lot.FineBase,
          lot.BuildCost,  lot.Owner,
          lot.Highlight,  lot.ReservationSeat,
          lot.FlashState, Relative(lot.FlashEnd, now)};
}

void ApplyLot(cBUILDIN& lot, const sSavedLot& f, uint32_t now) {
  lot.StateFlags = f.StateFlags;
  lot.StateEnd = f.StateEnd;
  lot.Level = f.Level;
  lot.Word = f.Word;
  lot.Facing = f.Facing;
  lot.PictureIndex = f.PictureIndex;
  lot.LandPrice = f.LandPrice;
  lot.FineBase = f.FineBase;
  lot.BuildCost = f.BuildCost;
  lot.Owner = f.Owner;
  lot.Highlight = f.Highlight;
  lot.ReservationSeat = f.ReservationSeat;
  lot.FlashState = f.FlashState;
  lot.FlashEnd = static_cast<uint32_t>(Absolute(f.FlashEnd, now));
  // The pictures are refreshed only after every field is set. The owner mark is shown only when
  // the lot has a highlight.
  lot.RefreshPictures();
  if (lot.Highlight != cBUILDIN::kHighlightNone) lot.ShowOwnerMark();
}

// An item caught in an effect whose look a picture list plays once: its list's frame is saved in place of
// the timed animations' frame, which these kinds do not use.
bool PlaysEffect(const cITEM& item) {
  // Only items at life 2 of the three kinds named here use their picture list's frame.
  return item.Life == 2 &&
         (item.Kind == cITEM::kPlacedFacing || item.Kind == cITEM::kTimeBomb || item.Kind == cITEM::kDog);
}

sItemImage CaptureItem(const cITEM& item, uint32_t now) {
  sItemImage image;
  sSavedItem& f = image.Fields;
  f.CellIndex = item.CellIndex;
  f.X = item.X;
  f.Y = item.Y;
  f.Facing = item.Facing;
  f.Kind = item.Kind;
  f.Seat = item.Seat;
  f.Argument = item.Argument;
  f.EndTime = Relative(item.EndTime, now);
  f.Id = item.Id;
  f.StartTime = Relative(item.StartTime, now);
  f.ArrivalTime = Relative(item.ArrivalTime, now);
  f.SwitchTime = Relative(item.SwitchTime, now);
  // A StayEnd of 0 means "none" and stays 0.
  f.StayEnd = RelativeOrZero(item.StayEnd, now);
  f.PixelX = item.PixelX;
  f.PixelY = item.PixelY;
  f.SecondsLeft = item.SecondsLeft;
  const engine::cPICLINK* list = item.Picture.List();
  // When the item has no picture list, the item's own frame is saved instead.
  f.Frame = PlaysEffect(item) && list ? list->CurFrame : item.Frame;
  f.PathX = item.PathX;
  f.PathY = item.PathY;
  f.RemainingX = item.RemainingX;
  f.RemainingY = item.RemainingY;
  f.StartPixelX = item.StartPixelX;
  f.StartPixelY = item.StartPixelY;
  f.CellsLeft = item.CellsLeft;
  f.OffsetX = item.OffsetX;
  f.OffsetY = item.OffsetY;
  f.FirstLabel = item.FirstLabel;
  f.Word = item.Word;
  f.Bitten = item.Bitten;
  f.HospitalX = item.HospitalX;
  f.HospitalY = item.HospitalY;
  f.Phase = item.Phase;
  f.Life = item.Life;
  f.EffectDone = item.EffectDone;
  f.Counted = item.Counted;
  std::memcpy(f.Name, item.Name, sizeof f.Name);
  image.Events = CaptureEvents(item.Events, now);
  return image;
}

// The look of an item caught in an effect, shown again without sound.
void ShowEffectAgain(cITEM& item, const sSavedItem& f, uint32_t endTime) {
  if (f.Life == 1 && f.Kind == cITEM::kTimeBomb) {
    // The player's end time is taken in the same offset form MakeItem gives to Start.
    item.AttachToPlayer(PlayerAtSeat(f.Seat), endTime - gGameWorld->ClockOffset, 0, 1);
  } else if (f.Life == 2 && f.Kind == cITEM::kPlacedFacing) {
    item.ShowDisarm(0);
  } else if (f.Life == 2 && f.Kind == cITEM::kTimeBomb) {
    // A counted bomb is shown exploding on its cell; any other bomb uses the plain explosion.
    if (f.Counted) {
      item.ExplodeOnCell(0);
    } else {
      item.Explode(0);
    }
  } else if (f.Life == 2 && f.Kind == cITEM::kDog) {
    item.CatchPlayer(f.StartPixelX, f.StartPixelY, PlayerAtSeat(f.Seat), static_cast<uint32_t>(f.ArrivalTime),
                     0);
  }
}

// What an item's effect sets on the player it holds, as the player was restored: the effect's look is
// shown again over a player whose saved state stands (a dog's catch may still show after the player left).
struct sHeldPlayerState {
  // A null player, for an item with no player at its seat, records nothing, and PutBack then does
  // nothing.
  explicit sHeldPlayerState(cPLAYER* player) : Player(player) {
    if (!player) return;
    Condition = player->Block.Condition;
    Follower = player->Block.Follower;
    BodyState = player->BodyState;
    WalkCounter = player->WalkCounter;
    Lifted = player->Lifted;
    Landing = player->Landing;
    // The body counts as shown only when it exists and its layer is not hidden.
    BodyShown = player->Body && !(player->Body->State & engine::kLayerHidden);
  }
  void PutBack() const {
    if (!Player) return;
    Player->Block.Condition = Condition;
    Player->Block.Follower = Follower;
    Player->BodyState = BodyState;
    Player->WalkCounter = WalkCounter;
    Player->Lifted = Lifted;
    Player->Landing = Landing;
    if (Player->Body) Player->Body->Show(BodyShown);
  }
  cPLAYER* Player;
  int32_t Condition = 0;
  int32_t Follower = 0;
  char BodyState = 0;
  decltype(cPLAYER::WalkCounter) WalkCounter{};
  decltype(cPLAYER::Lifted) Lifted{};
  decltype(cPLAYER::Landing) Landing{};
  bool BodyShown = false;
};

// The effect's look with the saved state put over what the effect sets right after.
void RestoreLook(cITEM& item, const sSavedItem& f, uint32_t endTime) {
  // The player is snapshotted before the effect runs and put back after it. The effect's look
  // stays, while the state it would set on the player is undone.
  const sHeldPlayerState held(PlayerAtSeat(f.Seat));
  ShowEffectAgain(item, f, endTime);
  held.PutBack();
}

// Made anew on its cell, started in restoring mode to end at its saved time left, then given its state.
void MakeItem(sItemImage& image, uint32_t now) {
  const sSavedItem& f = image.Fields;
  char name[mapdoc::kNameBytes];
  std::memcpy(name, f.Name, sizeof name);
  // The last byte is forced to zero, so a damaged name cannot run past its buffer.
  name[sizeof name - 1] = 0;
  auto* item = new cITEM(gGameWorld->Map->Grid.CellIndex(f.X, f.Y), f.X, f.Y, f.Word, f.Kind, name, f.Id);
  const uint32_t end = static_cast<uint32_t>(Absolute(f.EndTime, now));
  // When Start fails the item is deleted and skipped. The load goes on without it and no refusal
  // is made.
  if (!item->Start(f.X, f.Y, f.Kind, f.Seat, f.Argument, end - gGameWorld->ClockOffset, 1)) {
    delete item;
    return;
  }
  // The look is shown before the fields below are set, so the saved values overwrite whatever
  // Start and the effect changed on the item.
  RestoreLook(*item, f, end);
  item->CellIndex = f.CellIndex;
  item->X = f.X;
  item->Y = f.Y;
  item->Facing = f.Facing;
  item->Seat = f.Seat;
  item->Argument = f.Argument;
  item->EndTime = end;
  item->StartTime = static_cast<uint32_t>(Absolute(f.StartTime, now));
  item->ArrivalTime = static_cast<uint32_t>(Absolute(f.ArrivalTime, now));
  item->SwitchTime = static_cast<uint32_t>(Absolute(f.SwitchTime, now));
  item->StayEnd = AbsoluteOrZero(f.StayEnd, now);
  item->PixelX = f.PixelX;
  item->PixelY = f.PixelY;
  item->SecondsLeft = f.SecondsLeft;
  item->Frame = f.Frame;
  item->PathX = f.PathX;
  item->PathY = f.PathY;
  item->RemainingX = f.RemainingX;
  item->RemainingY = f.RemainingY;
  item->StartPixelX = f.StartPixelX;
  item->StartPixelY = f.StartPixelY;
  item->CellsLeft = f.CellsLeft;
  item->OffsetX = f.OffsetX;
  item->OffsetY = f.OffsetY;
  item->FirstLabel = f.FirstLabel;
  item->Bitten = f.Bitten;
  item->HospitalX = f.HospitalX;
  item->HospitalY = f.HospitalY;
  item->Phase = static_cast<uint8_t>(f.Phase);
  item->Life = static_cast<uint8_t>(f.Life);
  item->EffectDone = static_cast<uint8_t>(f.EffectDone);
  item->Counted = static_cast<uint8_t>(f.Counted);
  // The events and the walk are resumed only once every field holds its saved value.
  ApplyEvents(item->Events, image.Events, now);
  item->ResumeWalk();
  if (PlaysEffect(*item)) {
    // The saved frame is used only when it lies within the list's frames; otherwise the frame the
    // list has now is kept.
    if (engine::cPICLINK* list = item->Picture.List(); list && f.Frame <= list->LastFrame)
      list->CurFrame = f.Frame;
  }
  item->PlaceLayer();
}

sNpcImage CaptureNpc(const cNPC& npc, uint32_t now) {
  sNpcImage image;
  // The list must follow sSavedNpc's field order. Only WalkEnd is made relative.
  image.Fields = {npc.CellIndex,
                  npc.X,
                  npc.Y,
                  npc.PixelX,
                  npc.PixelY,
                  npc.Id,
                  npc.Number,
                  npc.Facing,
                  npc.Holder,
                  npc.Shown,
                  npc.OnCell,
                  npc.WalkActive,
                  npc.StepsLeft,
                  Relative(npc.WalkEnd, now),
                  npc.WalkDuration,
                  npc.TotalX,
                  npc.TotalY,
                  npc.CoveredX,
                  npc.CoveredY,
                  npc.ToBoundaryX,
                  npc.ToBoundaryY,
                  npc.StartPixelX,
                  npc.StartPixelY,
                  npc.Moving,
                  npc.CountedX,
                  npc.CountedY,
                  npc.GodRow};
  image.Events = CaptureEvents(npc.Events, now);
  return image;
}

void ApplyNpc(cNPC& npc, const sNpcImage& image, uint32_t now) {
  const sSavedNpc& f = image.Fields;
  npc.CellIndex = f.CellIndex;
  npc.X = f.X;
  npc.Y = f.Y;
  npc.PixelX = f.PixelX;
  npc.PixelY = f.PixelY;
  npc.Id = f.Id;
  npc.Facing = f.Facing & 3;
  npc.Holder = f.Holder;
  npc.Shown = f.Shown;
  npc.OnCell = f.OnCell;
  npc.WalkActive = f.WalkActive;
  npc.StepsLeft = f.StepsLeft;
  npc.WalkEnd = static_cast<uint32_t>(Absolute(f.WalkEnd, now));
  npc.WalkDuration = f.WalkDuration;
  npc.TotalX = f.TotalX;
  npc.TotalY = f.TotalY;
  npc.CoveredX = f.CoveredX;
  npc.CoveredY = f.CoveredY;
  npc.ToBoundaryX = f.ToBoundaryX;
  npc.ToBoundaryY = f.ToBoundaryY;
  npc.StartPixelX = f.StartPixelX;
  npc.StartPixelY = f.StartPixelY;
  npc.Moving = f.Moving;
  npc.CountedX = f.CountedX;
  npc.CountedY = f.CountedY;
  npc.GodRow = f.GodRow;
  ApplyEvents(npc.Events, image.Events, now);
  // The layer's visibility follows Shown. The picture and its placement are refreshed only for an
  // NPC that is shown.
  if (npc.Layer) npc.Layer->Show(npc.Shown != 0);
  if (npc.Shown) {
    npc.ShowPicture(npc.Moving);
    npc.PlaceLayer();
  }
}

sSavedSpecialItem CaptureSpecialItem(const cSPEITEM& item) {
  // The two empty braces are filled by the copies just below.
  sSavedSpecialItem f{item.Flags,
                      item.Facing,
                      item.GateSwitchTime,
                      item.RedTime,
                      item.YellowTime,
                      item.GreenTime,
                      item.CardCount,
                      {},
                      {},
                      item.Visible};
  std::copy(std::begin(item.CardChoices), std::end(item.CardChoices), f.CardChoices);
  std::copy(std::begin(item.Reserved), std::end(item.Reserved), f.Reserved);
  return f;
}

void ApplySpecialItem(cSPEITEM& item, const sSavedSpecialItem& f) {
  item.Flags = f.Flags;
  item.Facing = f.Facing;
  item.GateSwitchTime = f.GateSwitchTime;
  item.RedTime = f.RedTime;
  item.YellowTime = f.YellowTime;
  item.GreenTime = f.GreenTime;
  item.CardCount = f.CardCount;
  std::copy(std::begin(f.CardChoices), std::end(f.CardChoices), item.CardChoices);
  std::copy(std::begin(f.Reserved), std::end(f.Reserved), item.Reserved);
  // SetVisible is called only when PictureBase is below 4; Visible takes the saved value in every
  // case.
  if (item.PictureBase < 4) item.SetVisible(static_cast<int>(f.Visible));
  item.Visible = f.Visible;
}

sSavedWorldWords CaptureWords(const cGameWorld& w, uint32_t now) {
  sSavedWorldWords f{};
  // When the time limit is unlimited the word is not a clock, so it is stored as it stands.
  f.TimeLimitEnd = w.RoomData.TimeLimitChoice >= localserver::kNoTimeLimit
                       ? w.TimeLimitEnd
                       : Relative(static_cast<uint32_t>(w.TimeLimitEnd), now);
  // A freeze already over is kept as none.
  f.FreezeEnd = w.FreezeEnd == 0 ? 0 : std::max(Relative(w.FreezeEnd, now), 0);
  SplitWide(w.LotteryPool, f.LotteryPool);
  std::copy(w.PendingChoice.begin(), w.PendingChoice.end(), f.PendingChoice);
  f.PriceIndex = w.PriceIndex;
  f.Level9Price = w.Level9Price;
  f.Level9Fine = w.Level9Fine;
  f.Level10Price = w.Level10Price;
  f.Level10Fine = w.Level10Fine;
  f.MarketClosed = w.MarketClosed;
  f.StockIndexBase = w.StockIndexBase;
  f.StockIndex = w.StockIndex;
  f.MarketTrend = w.MarketTrend;
  std::copy(w.StockWords.begin(), w.StockWords.end(), f.StockWords);
  std::copy(w.HostSeats.begin(), w.HostSeats.end(), f.HostSeats);
  f.HostsAssigned = w.HostsAssigned;
  std::copy(w.RequestPending.begin(), w.RequestPending.end(), f.RequestPending);
  std::copy(w.VoiceLineSent.begin(), w.VoiceLineSent.end(), f.VoiceLineSent);
  // Each seat's voice-line time is made relative on its own.
  for (size_t seat = 0; seat < w.VoiceLineTime.size(); ++seat)
    f.VoiceLineTime[seat] = Relative(w.VoiceLineTime[seat], now);
  f.NewsWord = w.NewsWord;
  return f;
}

void ApplyWords(cGameWorld& w, const sSavedWorldWords& f, uint32_t now) {
  w.TimeLimitEnd = w.RoomData.TimeLimitChoice >= localserver::kNoTimeLimit ? f.TimeLimitEnd
                                                                           : Absolute(f.TimeLimitEnd, now);
  // A stored value of 0 or below means no freeze. For example, a freeze ending at 900 saved at now
  // 1000 gives -100, is stored as 0, and loads as no freeze.
  w.FreezeEnd = f.FreezeEnd <= 0 ? 0 : static_cast<uint32_t>(Absolute(f.FreezeEnd, now));
  w.LotteryPool = JoinWide(f.LotteryPool);
  std::copy(std::begin(f.PendingChoice), std::end(f.PendingChoice), w.PendingChoice.begin());
  w.PriceIndex = f.PriceIndex;
  w.Level9Price = f.Level9Price;
  w.Level9Fine = f.Level9Fine;
  w.Level10Price = f.Level10Price;
  w.Level10Fine = f.Level10Fine;
  w.MarketClosed = f.MarketClosed;
  w.StockIndexBase = f.StockIndexBase;
  w.StockIndex = f.StockIndex;
  w.MarketTrend = f.MarketTrend;
  std::copy(std::begin(f.StockWords), std::end(f.StockWords), w.StockWords.begin());
  std::copy(std::begin(f.HostSeats), std::end(f.HostSeats), w.HostSeats.begin());
  w.HostsAssigned = f.HostsAssigned;
  std::copy(std::begin(f.RequestPending), std::end(f.RequestPending), w.RequestPending.begin());
  std::copy(std::begin(f.VoiceLineSent), std::end(f.VoiceLineSent), w.VoiceLineSent.begin());
  for (size_t seat = 0; seat < w.VoiceLineTime.size(); ++seat)
    w.VoiceLineTime[seat] = static_cast<uint32_t>(Absolute(f.VoiceLineTime[seat], now));
  w.NewsWord = f.NewsWord;
}

// A record of fixed size through the stream.
template <class T>
void Record(localserver::cSlotStream& stream, T* record) {
  // Every record's size must be a multiple of 4; sSavedLot, for example, is 56 bytes.
  static_assert(sizeof(T) % 4 == 0);
  stream.Block(record, sizeof(T));
}

void Marker(localserver::cSlotStream& stream) {
  int32_t marker = kSlotMarker;
  stream.Int(&marker);
  // Gives the world section's reason, which ReadFile adds to its refusal text.
  if (!stream.Saving() && marker != kSlotMarker) Refuse(stream, "a marker is missing");
}

// A list of records: its count, then each; reading refuses a count above the limit.
template <class T>
void Records(localserver::cSlotStream& stream, std::vector<T>* records, int32_t limit) {
  // Saving writes the list's size. Reading takes the count from the stream with the given limit as
  // its bound.
  const int32_t count = stream.Count(static_cast<int32_t>(records->size()), limit);
  // When reading, the list is resized to zeroed records, and the loop below reads into them.
  if (!stream.Saving()) records->assign(static_cast<size_t>(count), T{});
  for (T& record : *records) Record(stream, &record);
}

// The objects loaded from the map must be the saved game's: the same count, read in list order.
template <class T>
void SameCount(localserver::cSlotStream& stream, std::vector<T>* records, int32_t worldCount,
               const char* what) {
  const int32_t count = stream.Count(static_cast<int32_t>(records->size()), kMaxObjects);
  // A shape with kAnyCount, as CheckSaveSlot builds it, skips the comparison. The caller's loop
  // then fills the resized list.
  if (!stream.Saving() && worldCount != sWorldShape::kAnyCount && count != worldCount) Refuse(stream, what);
  if (!stream.Saving()) records->resize(static_cast<size_t>(count));
}

bool Seat(int32_t seat) {
  // -1 is allowed as well as the seats 0 to kSeatCount-1.
  return seat >= -1 && seat < kSeatCount;
}

bool EventsSound(const std::vector<sSavedEventNode>& events) {
  return std::all_of(events.begin(), events.end(), [](const sSavedEventNode& e) {
    return e.Kind >= 0 && e.Kind <= sCharacterEvent::kLastKind;
  });
}

bool KindsSound(const int32_t* slots, int count, int kinds) {
  // -1 is allowed in a card or tool slot, as well as the kinds 0 to kinds-1.
  return std::all_of(slots, slots + count, [kinds](int32_t kind) { return kind >= -1 && kind < kinds; });
}

// A player who has left the board (missing, or out of the game) stands on the off-board cell, and so does an
// NPC that followed its holder there.
bool CellSound(int32_t x, int32_t y, const mapdoc::sMapGrid& grid) {
  return grid.Contains(x, y) || (x == localserver::kOffBoardCell && y == localserver::kOffBoardCell);
}

bool PlayerSound(const sPlayerImage& p, const mapdoc::sMapGrid& grid) {
  const sSavedPlayer& f = p.Fields;
  const localserver::sPlayerBlock& b = f.Block;
  // The condition may be -1 to 11, and the god -1 or a row below kGodRows.
  return CellSound(f.CellX, f.CellY, grid) && b.Condition >= -1 && b.Condition <= 11 && b.God >= -1 &&
         b.God < localserver::kGodRows && b.CharacterIndex >= 0 &&
         b.CharacterIndex < localserver::kCharacterCount &&
         KindsSound(b.CardSlots, localserver::kPlayerCardSlots, localserver::kCardKinds) &&
         KindsSound(b.ToolSlots, localserver::kPlayerToolSlots, localserver::kToolKinds) &&
         EventsSound(p.Events);
}

// Values the rules use as indexes, checked before the world takes them.
bool ImageSound(const sWorldImage& image, const mapdoc::sMapGrid& grid) {
  // Runs on reading only. Every value the rules later use as an index must lie in range before any
  // of it reaches the world.
  for (const sPlayerImage& p : image.Players) {
    if (!PlayerSound(p, grid)) return false;
  }
  for (const sSavedLot& lot : image.Lots) {
    // A lot's level must not exceed kMaxLevel, and its owner, reservation and highlight must be
    // seats.
    if (lot.Level > localserver::cBUILDIN::kMaxLevel || !Seat(lot.Owner) || !Seat(lot.ReservationSeat) ||
        !Seat(lot.Highlight))
      return false;
  }
  for (const sItemImage& item : image.Items) {
    const sSavedItem& f = item.Fields;
    // Unlike players and NPCs, an item must stand on the grid itself; the off-board cell is not
    // allowed for it.
    if (!grid.Contains(f.X, f.Y) || !Seat(f.Seat) || !EventsSound(item.Events)) return false;
  }
  for (const sNpcImage& npc : image.Npcs) {
    const sSavedNpc& f = npc.Fields;
    // An NPC's cell index must also lie below the grid's cell count.
    if (!CellSound(f.X, f.Y, grid) || f.CellIndex >= grid.CellCount() || !Seat(f.Holder) ||
        !EventsSound(npc.Events))
      return false;
  }
  return std::all_of(image.CellLabels.begin(), image.CellLabels.end(),
                     [&grid](const sSavedCellLabel& label) { return grid.Contains(label.X, label.Y); });
}

void Cells(localserver::cSlotStream& stream, sWorldImage* image) {
  // The sizes come from the live map when saving and from the shape's grid when reading. A slot
  // made on a grid with another cell count would read its later data out of step, and the next
  // marker check would then fail.
  stream.Block(image->MapData.data(), static_cast<uint32_t>(image->MapData.size() * sizeof(uint32_t)));
  stream.Block(image->MapSym.data(), static_cast<uint32_t>(image->MapSym.size() * sizeof(uint32_t)));
}

}  // namespace

void CaptureWorld(sWorldImage* image, uint32_t now) {
  const cGameWorld& w = *gGameWorld;
  image->MapData = w.Map->MapData;
  image->MapSym = w.Map->MapSym;
  // Every list is captured in its own list order. ApplyWorld walks the same lists in the same
  // order, matching records by position.
  for (const cPLAYER* p = w.Players.Head(); p; p = p->Next())
    image->Players.push_back(CapturePlayer(*p, now));
  for (const cBUILDIN* lot = w.Lots.List.Head(); lot; lot = lot->Next())
    image->Lots.push_back(CaptureLot(*lot, now));
  for (const cITEM* item = w.Items.List.Head(); item; item = item->Next())
    image->Items.push_back(CaptureItem(*item, now));
  image->ItemNextId = w.Items.NextId;
  for (const cNPC* npc = w.Npcs.List.Head(); npc; npc = npc->Next())
    image->Npcs.push_back(CaptureNpc(*npc, now));
  for (const cSPEITEM* item = w.SpecialItems.List.Head(); item; item = item->Next())
    image->SpecialItems.push_back(CaptureSpecialItem(*item));
  for (const cCellLabel* label = w.CellLabels.List.Head(); label; label = label->Next())
    image->CellLabels.push_back({label->X, label->Y, label->Number, label->Id});
  image->LabelNextId = w.CellLabels.NextId;
  image->Companies = w.Companies;
  image->News = w.News;
  image->Words = CaptureWords(w, now);
  CapturePlayState(&image->PlayState);
  image->View = {w.ViewX, w.ViewY, w.FreeScrollX, w.FreeScrollY, w.PlayStep, w.EventStamp};
}

sWorldShape RunningWorldShape() {
  const cGameWorld& w = *gGameWorld;
  sWorldShape shape;
  shape.Grid = w.Map->Grid;
  // These counts are the ones SameCount compares against when the running world is loading.
  shape.Players = static_cast<int32_t>(w.Players.Count());
  shape.Lots = static_cast<int32_t>(w.Lots.List.Count());
  shape.Npcs = static_cast<int32_t>(w.Npcs.List.Count());
  shape.SpecialItems = static_cast<int32_t>(w.SpecialItems.List.Count());
  shape.Companies = w.Companies;
  shape.News = w.News;
  return shape;
}

void TransferWorld(localserver::cSlotStream& stream, sWorldImage* image, const sWorldShape& shape) {
  // Each transfer starts with no reason, so WorldRefusal reports only this pass.
  gRefusal = nullptr;
  const bool saving = stream.Saving();
  if (!saving) {
    // The cell blocks are sized from the shape's grid, and the tables start from the shape's,
    // before the stream reads into them.
    image->MapData.assign(shape.Grid.CellCount(), 0);
    image->MapSym.assign(shape.Grid.CellCount(), 0);
    image->Companies = shape.Companies;
    image->News = shape.News;
  }
  // Markers frame every group, so a record list read with the wrong length is caught at the next
  // marker.
  Marker(stream);
  Cells(stream, image);
  Marker(stream);

  SameCount(stream, &image->Players, shape.Players, "the players are not the board's");
  for (sPlayerImage& p : image->Players) {
    Marker(stream);
    Record(stream, &p.Fields);
    Records(stream, &p.Events, kMaxEvents);
    Records(stream, &p.Holdings, kMaxHoldings);
  }
  Marker(stream);
  SameCount(stream, &image->Lots, shape.Lots, "the lots are not the board's");
  for (sSavedLot& lot : image->Lots) Record(stream, &lot);
  Marker(stream);

  // Items are not compared with the board's count, because ApplyWorld makes every item anew.
  const int32_t items = stream.Count(static_cast<int32_t>(image->Items.size()), kMaxObjects);
  if (!saving) image->Items.resize(static_cast<size_t>(items));
  for (sItemImage& item : image->Items) {
    Marker(stream);
    Record(stream, &item.Fields);
    Records(stream, &item.Events, kMaxEvents);
  }
  // The id counters are saved right after their lists.
  stream.Word(&image->ItemNextId);
  Marker(stream);

  SameCount(stream, &image->Npcs, shape.Npcs, "the NPCs are not the board's");
  for (sNpcImage& npc : image->Npcs) {
    Marker(stream);
    Record(stream, &npc.Fields);
    Records(stream, &npc.Events, kMaxEvents);
  }
  Marker(stream);
  SameCount(stream, &image->SpecialItems, shape.SpecialItems, "the special items are not the board's");
  for (sSavedSpecialItem& item : image->SpecialItems) Record(stream, &item);
  Marker(stream);
  Records(stream, &image->CellLabels, kMaxObjects);
  stream.Word(&image->LabelNextId);
  Marker(stream);
  // Runs on reading only, and only while the stream is good. The checks come after all object
  // lists and before the news tables.
  if (!saving && stream.Good() && !ImageSound(*image, shape.Grid)) Refuse(stream, "a value is out of range");

  // The news tables pass through their own routine, in the stream's direction, and only while the
  // stream is still good.
  if (stream.Good() && !localserver::SerializeNewsTables(saving ? 1 : 0, &image->Companies, &image->News))
    Refuse(stream, "the news tables are not the game's");
  Marker(stream);
  Record(stream, &image->Words);
  Marker(stream);
  // The play state likewise has its own transfer, which runs only on a good stream.
  if (stream.Good() && !TransferPlayState(&image->PlayState, saving))
    Refuse(stream, "the play state is damaged");
  Marker(stream);
  Record(stream, &image->View);
  Marker(stream);
}

const char* WorldRefusal() {
  return gRefusal ? gRefusal : "";
}

void ApplyWorld(sWorldImage& image, uint32_t now) {
  cGameWorld& w = *gGameWorld;
  size_t index = 0;
  // Matching by index depends on the saved counts equalling the board's. SameCount enforces this
  // on reading against RunningWorldShape.
  for (cPLAYER* p = w.Players.Head(); p; p = p->Next()) ApplyPlayer(*p, image.Players[index++], now);
  index = 0;
  for (cBUILDIN* lot = w.Lots.List.Head(); lot; lot = lot->Next()) ApplyLot(*lot, image.Lots[index++], now);
  // The items of the map are in the saved list already: every item is made anew from it.
  while (cITEM* item = w.Items.List.Head()) delete item;
  for (sItemImage& item : image.Items) MakeItem(item, now);
  // Set after the items are made, so the counter ends at its saved value whatever making them did.
  w.Items.NextId = image.ItemNextId;
  index = 0;
  for (cNPC* npc = w.Npcs.List.Head(); npc; npc = npc->Next()) ApplyNpc(*npc, image.Npcs[index++], now);
  index = 0;
  for (cSPEITEM* item = w.SpecialItems.List.Head(); item; item = item->Next())
    ApplySpecialItem(*item, image.SpecialItems[index++]);
  while (cCellLabel* label = w.CellLabels.List.Head()) delete label;
  for (const sSavedCellLabel& saved : image.CellLabels) {
    auto* label = new cCellLabel(saved.X, saved.Y, nullptr, saved.Number, nullptr);
    label->Id = saved.Id;
    if (label->Layer) label->Layer->Show(false);
  }
  w.CellLabels.NextId = image.LabelNextId;
  // The tables are moved, leaving the image's copies empty.
  w.Companies = std::move(image.Companies);
  w.News = std::move(image.News);
  ApplyWords(w, image.Words, now);
  ApplyPlayState(image.PlayState);
  w.ViewX = image.View.ViewX;
  w.ViewY = image.View.ViewY;
  w.FreeScrollX = image.View.FreeScrollX;
  w.FreeScrollY = image.View.FreeScrollY;
  w.PlayStep = image.View.PlayStep;
  w.EventStamp = image.View.EventStamp;
  // Last: the objects made anew above counted themselves into cells whose saved words already count them.
  w.Map->MapData = std::move(image.MapData);
  w.Map->MapSym = std::move(image.MapSym);
  // The clock fields are updated only after every clock value has been turned back.
  w.UpdateClockFields();
}

}  // namespace client
