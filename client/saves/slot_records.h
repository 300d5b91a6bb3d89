// The fixed records of a client save slot's world section, one per board object, written whole. Clock values
// are held as the time left (value - the game clock at saving) and turned back on loading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/board/character_walk.h"
#include "client/players/ai_turn_state.h"
#include "localserver/player/player_block.h"
#include "localserver/player/server_player.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/object_common.h"

namespace client {

// A marker word between groups; written and checked on loading.
constexpr int32_t kSlotMarker = 0x0FFFCDCD;

#pragma pack(push, 1)

// A pending event of a player, an item or an NPC: its three sequencing words and its data.
struct sSavedEventNode {
  int32_t Ready, Stamp, Step;
  int32_t Kind;  // a byte
  int32_t A, B, C, D;
  uint8_t Seat, Other, KindCopy, Extra;
  int32_t E;
  int16_t X, Y;
  uint8_t F1, F2, F3, F4;
};
static_assert(sizeof(sSavedEventNode) == 48 && offsetof(sSavedEventNode, A) == 16 &&
              offsetof(sSavedEventNode, F1) == 44);

struct sSavedPlayer {
  int32_t StepPhase, MotionFlags, BodyState, EventsChanged, MarkLetter;  // bytes
  int32_t Stats[8];  // road income, stock income, stock value, stock spent: high word, low word
  int32_t StockPerformance;
  int32_t MapValue, CellX, CellY, PixelX, PixelY, Facing, InGame, OpeningWealth, WalkCounter;
  int32_t ConditionEndCopy, MarkEnd, KnockTime, LabelTimer;  // relative
  int32_t LabelState, HitCount, LotsOwned, HouseFloors, Level9Count, Level10Count, SavedFacing;
  int32_t ServerClockMark, DestinationCell, DestinationTime, Busy, Lifted, Landing;
  int32_t RunningEffects, TargetedEffects, RequestPending, MapValue2, PictureBase, Id;
  sCharacterWalk Walk;              // Start, End and StaminaTick relative
  sAiTurnState AiTurn;              // the six decision times relative
  localserver::sPlayerBlock Block;  // timing words relative as SavedPlayerTimes says
  localserver::sAuctionSlot AuctionSlots[localserver::kAuctionSlots];
  char HitText[32];
  char TimeLeftText[32];
  char Name[16];
};
static_assert(sizeof(sSavedPlayer) == 900 && offsetof(sSavedPlayer, Stats) == 20);

struct sSavedHolding {
  int32_t Company;
  uint32_t Shares;
  uint32_t AveragePrice;
};
static_assert(sizeof(sSavedHolding) == 12);

struct sSavedLot {
  uint32_t StateFlags;
  int32_t StateEnd;
  uint32_t Level, Word, Facing, PictureIndex, LandPrice, FineBase, BuildCost;
  int32_t Owner, Highlight, ReservationSeat, FlashState;
  int32_t FlashEnd;  // relative
};
static_assert(sizeof(sSavedLot) == 56);

struct sSavedItem {
  uint32_t CellIndex;
  int32_t X, Y, Facing;
  uint32_t Kind;
  int32_t Seat;
  uint32_t Argument;
  int32_t EndTime;  // relative
  uint32_t Id;
  int32_t StartTime, ArrivalTime, SwitchTime, StayEnd;  // relative
  int32_t PixelX, PixelY, SecondsLeft;
  uint32_t Frame;
  int32_t PathX, PathY, RemainingX, RemainingY, StartPixelX, StartPixelY, CellsLeft, OffsetX, OffsetY;
  int32_t FirstLabel;
  uint32_t Word;
  int32_t Bitten, HospitalX, HospitalY;
  int32_t Phase, Life, EffectDone, Counted;  // bytes
  char Name[mapdoc::kNameBytes];
};
static_assert(sizeof(sSavedItem) % 4 == 0 && offsetof(sSavedItem, Id) == 32);

struct sSavedNpc {
  uint32_t CellIndex;
  int32_t X, Y, PixelX, PixelY;
  uint32_t Id, Number, Facing;
  int32_t Holder;
  uint32_t Shown, OnCell;
  int32_t WalkActive, StepsLeft;
  int32_t WalkEnd;  // relative
  uint32_t WalkDuration;
  int32_t TotalX, TotalY, CoveredX, CoveredY, ToBoundaryX, ToBoundaryY, StartPixelX, StartPixelY;
  int32_t Moving, CountedX, CountedY;
  localserver::sGodInfo GodRow;
};
static_assert(sizeof(sSavedNpc) == 144 && offsetof(sSavedNpc, GodRow) == 104);

struct sSavedSpecialItem {
  uint32_t Flags, Facing, GateSwitchTime, RedTime, YellowTime, GreenTime, CardCount;
  uint32_t CardChoices[mapdoc::kSpeItemCardSlots];
  uint8_t Reserved[4];
  uint32_t Visible;
};
static_assert(sizeof(sSavedSpecialItem) == 36 + 4 * mapdoc::kSpeItemCardSlots);

struct sSavedCellLabel {
  int32_t X, Y, Number;
  uint32_t Id;
};
static_assert(sizeof(sSavedCellLabel) == 16);

// The world's own words: clocks relative where they count down, the economy, the seats' hosts.
struct sSavedWorldWords {
  int32_t TimeLimitEnd;  // relative unless the time limit is unlimited
  int32_t FreezeEnd;     // relative; 0 none
  int32_t LotteryPool[2];
  int32_t PendingChoice[3];
  int32_t PriceIndex, Level9Price, Level9Fine, Level10Price, Level10Fine;
  int32_t MarketClosed, StockIndexBase, StockIndex, MarketTrend, StockWords[2];
  uint8_t HostSeats[12];
  int32_t HostsAssigned;
  uint8_t RequestPending[12];
  uint8_t VoiceLineSent[12];
  int32_t VoiceLineTime[12];  // relative
  int32_t NewsWord;
};
static_assert(sizeof(sSavedWorldWords) == 164 && offsetof(sSavedWorldWords, HostSeats) == 72);

// The board view and the step counters.
struct sSavedView {
  int32_t ViewX, ViewY, FreeScrollX, FreeScrollY;
  int32_t PlayStep, EventStamp;
};
static_assert(sizeof(sSavedView) == 24);

#pragma pack(pop)

}  // namespace client
