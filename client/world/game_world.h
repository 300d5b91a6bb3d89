// The game program's world object (gGameWorld): clocks and step counters, the time limit, the copies of
// the static rule tables, the board (scenario, theme, map, lists of board objects), the players, the
// message blocks of the server's records, the event lists, the kick votes and the market's tables.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "client/world/board_lists.h"
#include "client/world/character_events.h"
#include "client/world/made_pointer.h"
#include "client/world/world_market.h"
#include "client/world/world_messages.h"
#include "client/world/world_words.h"
#include "engine/display/text_style.h"
#include "localserver/economy/kick_votes.h"
#include "localserver/protocol/game_records.h"
#include "localserver/world/news_database.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/object_list.h"
#include "mapdoc/scenario_block.h"
#include "mapdoc/spot_lists.h"

namespace client {

class cBoardEventQueue;
class cBUILDIN;
class cCellLabel;
class cITEM;
class cNPC;
class cPLAYER;
class cSCENERY;
class cSPECIAL;
class cSPEITEM;
class cTHEME;
class cThemeBanks;
class cZANDMAP;

// One seat of the game as the room hands it to the world.
struct sWorldSeat {
  uint8_t Seat;
  int8_t Character;
  int8_t Colour;
  int8_t Team;
  int8_t Kind;
  uint8_t Ready;
  char Name[21];
  uint8_t Unused[13];
};
static_assert(sizeof(sWorldSeat) == 40);

constexpr int kSeatCount = 12;

// What the room hands the world when the game starts.
struct sRoomData {
  int32_t SeatCount;
  char MapFile[40];
  int32_t TimeLimitChoice;
  int32_t TimeLimitMs;
  // 1 from the room's start until the board screen's waiting frames let the seat records go.
  int32_t SeatsHeld;
  // 1 when the room's rules gave each seat's starting cash and points, which the server's seats start
  // with (a room without the map's own seats gives every seat the room's amount).
  int32_t StartMoneyGiven;
  std::array<int32_t, kSeatCount> StartCash;
  std::array<int32_t, kSeatCount> StartPoints;
};

// The lottery: the winning number (0-35), the tickets sold by number and the closing word.
struct sLottery {
  int32_t Number = 0;
  std::array<uint8_t, localserver::kLotteryNumbers> Sold{};
  int32_t Closing = 0;

  // The number drawn with the engine's RandomBelow(36), no ticket sold, the closing word 0.
  void Reset();
};
constexpr int kGodActors = 10;
constexpr int kDrawPileCapacity = 300;  // the server's deck size

// The world's clocks and step counters, the game's end and its time limit.
struct sWorldClock {
  int32_t GameStartTime = 0;
  int32_t GameHours = 0;
  int32_t HourOfDay = 0;
  int32_t Weekday = 0;
  uint32_t GameEndTime = 0;
  // The game clock at which the opening land-trade freeze ends; 0 without one.
  uint32_t FreezeEnd = 0;
  std::array<int32_t, 8> TimeLimits{900, 1800, 2700, 3600, 5400, 7200, 10800, -999};
  int32_t TimeLimitEnd = 0;
  // Seconds, minutes, hours, days left, then further words; [4] the weekday of the end.
  std::array<int32_t, 9> TimeLeft{};
  int32_t EventStamp = 0;
  int32_t PlayStep = 0;
  int32_t Paused = 0;
  uint32_t ClockBase = 0;
  uint32_t PauseStart = 0;
  // The clock of the game's start as the server gave it, and the local clock's share of a network's delay.
  uint32_t SyncedTime = 0;
  uint32_t ClockOffset = 0;
};

// The economy: prices, fines and insurance costs times the price index; the unit price and fine of a
// level-9 building (chain store) and a level-10 one (amusement park, its fine in points). Then the setting
// that used cards and tools stay in their slots.
struct sWorldEconomy {
  int32_t PriceIndex = 1;
  int32_t Level9Price = 500;
  int32_t Level9Fine = 500;
  int32_t Level10Price = 1000;
  int32_t Level10Fine = 10;
  int32_t NoConsumption = 0;
};

// The lottery's pool and its draw.
struct sWorldLottery {
  uint64_t LotteryPool = 20000;
  sLottery Lottery{};
};

// The room's seats and the game's start as the world holds them, and the players on the seats.
struct sWorldSeats {
  // The local seat: its room index until the board's set-up, then its slot number.
  int32_t LocalSeat = 0;
  // The server's start clock, which seeds the start placement, and the vehicle every character starts in.
  int32_t StartSeed = 0;
  int32_t StartVehicle = 0;
  // 1 when the scenario's rule switch is 0.
  int32_t RuleMode = 0;
  // 1 in a single-player mission.
  int32_t GameKind = 0;
  // 1 for a game the server loaded from a save slot.
  int32_t FromSave = 0;
  std::array<int32_t, 3> PendingChoice{-1, -1, -1};
  int32_t StartSignal = 0;
  std::array<int32_t, 12> ReadyFlags{};
  sRoomData RoomData{};
  // The room's rules the game started with, by which the server's game runs (its type, victory, difficulty
  // and land-trade freeze); RoomRulesKept 0 when no room gave them (nor the save the game was made from).
  // The board's set-up writes them over the world's Scenario, which every reader of the rules reads.
  localserver::sRoomRules RoomRules{};
  int32_t RoomRulesKept = 0;
  std::array<sWorldSeat, kSeatCount> Seats{};
  // Per seat: a request of the play panels waits for its answer; the clock of the last voice line sent.
  std::array<uint8_t, kSeatCount> RequestPending{};
  std::array<uint8_t, kSeatCount> VoiceLineSent{};
  std::array<uint32_t, kSeatCount> VoiceLineTime{};
  // The next player id (from 30000), each seat's player and the local one.
  int32_t NextPlayerId = 30000;
  std::array<cPLAYER*, kSeatCount> SeatPlayers{};
  // Per seat the seat whose machine runs it as a computer player, once the server's assignment has played.
  std::array<uint8_t, kSeatCount> HostSeats{};
  int32_t HostsAssigned = 0;
  cPLAYER* LocalPlayer = nullptr;
};

// The move cards in draw order (indexes into MoveCards).
struct sWorldDrawPile {
  std::array<int32_t, kDrawPileCapacity> DrawPile{};
  int32_t DrawPileCount = 0;
  int32_t DrawPilePosition = 0;
};

// The camera's memory: the pixel position of the character it last followed, so that it scrolls the board
// view only when that position changed.
struct sCameraFollow {
  int32_t FollowedX = INT_MIN;
  int32_t FollowedY = INT_MIN;
};

// The world's values are grouped by topic, each group with its starting values, so that a reset assigns them.
// The world owns the board's objects and the players, whose classes are defined in the folders above it:
// their lists and owners delete them by their makers' functions.
class cGameWorld : public sWorldClock,
                   public sWorldEconomy,
                   public sWorldLottery,
                   public sWorldSeats,
                   public sWorldDrawPile,
                   public sWorldMarket,
                   public sWorldWords {
 public:
  cGameWorld();
  ~cGameWorld();
  cGameWorld(const cGameWorld&) = delete;
  cGameWorld& operator=(const cGameWorld&) = delete;

  void Reset();
  // Lets the board go: map, theme and banks, the objects made on the board, the spot lists and the scenario.
  void ReleaseBoard();
  // The game clock in ms.
  uint32_t Now() const;
  // Only while the board screen exists and the transport is the local server.
  void PauseClock(int pause);
  // PauseClock(1) with the pause begun at an earlier reading of the platform clock (the moment the
  // server's clock stopped); a time ahead of now counts as now.
  void PauseClockSince(uint32_t since);
  void UpdateClockFields();
  void LoadStaticTables();
  void AdvanceEventStamp();
  void AdvancePlayStep();
  // A server clock value on the game clock.
  uint32_t LocalTime(int32_t serverTime) const { return ClockOffset + static_cast<uint32_t>(serverTime); }

  // The world's file access: the engine's save stream.
  int OpenFile(const char* name, int mode);
  int CloseFile();
  void TransferInt(int32_t* value);
  void TransferString(char* text, uint32_t capacity);
  void TransferBlock(void* data, uint32_t size);

  int32_t Expansion = 1;
  uint8_t FirstReset = 1;
  sWorldMessages Messages{};

  // Every player of the game (ids from 30000); each seat's player and the local one are in sWorldSeats.
  mapdoc::cObjectList<cPLAYER> Players;
  // The god actors by god row, made at the board's set-up and held in Npcs; each keeps its own orders.
  std::array<cNPC*, kGodActors> GodActors{};
  // The board orders of the board's objects and the game events; each played when the play step reaches it.
  cEventList ObjectEvents;
  cEventList GameEvents;
  // The running kick votes, in order of creation; their vote columns are by seat.
  std::vector<localserver::sKickVote> KickVotes;
  // A seat's column emptied in every running vote; the other seats keep their columns.
  void ClearKickVoteColumn(int32_t seat);
  // The companies of the stock market and the news items, from the news database.
  std::vector<localserver::sCompany> Companies;
  std::vector<localserver::sNewsItem> News;
  int32_t StockCount() const { return static_cast<int32_t>(Companies.size()); }

  // Copies of the static rule tables; a game may change them, the second and later Reset restore them.
  std::array<localserver::sCharacterInfo, localserver::kCharacterCount> Characters{};
  std::array<localserver::sGodInfo, localserver::kGodRows> GodTable{};
  std::array<localserver::sSkillInfo, localserver::kSkillCount> Skills{};
  std::array<localserver::sCardInfo, localserver::kCardKinds> Cards{};
  std::array<localserver::sToolInfo, localserver::kToolKinds> Tools{};
  std::array<localserver::sStepCardInfo, localserver::kStepCardKinds> MoveCards{};
  std::array<localserver::sFateOutcome, localserver::kFateOutcomes> FateOutcomes{};

  // The map's scenario as the game uses it.
  sMapScenario Scenario{};
  // The board, from its loading to the next Reset: the map first, which frees the objects, then the theme
  // and its banks.
  tMadePointer<cZANDMAP> Map;
  tMadePointer<cTHEME> Theme;
  tMadePointer<cThemeBanks> ThemeBanks;
  sBoardList<cBUILDIN, 40000, 49999> Lots;
  sBoardList<cITEM, 50000, 59999> Items;
  sBoardList<cNPC, 60000, 69999> Npcs;
  sBoardList<cSPEITEM, 90000, 99999> SpecialItems;
  // The board view's origin (the camera's), the free-scroll offset the player added to it and the board's
  // shake offset, in map pixels. Board objects stand at their pixel less ViewLeft and ViewTop.
  int32_t ViewX = 0;
  int32_t ViewY = 0;
  int32_t FreeScrollX = 0;
  int32_t FreeScrollY = 0;
  int32_t ViewLeft() const { return ViewX + FreeScrollX; }
  int32_t ViewTop() const { return ViewY + FreeScrollY; }
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  sCameraFollow CameraFollow{};
  sBoardList<cCellLabel, 100000, 109999> CellLabels;
  // The style every cell label is drawn in.
  engine::sTextStyle LabelStyle{};
  // The board's own moves, from the game's start to the next Reset.
  tMadePointer<cBoardEventQueue> BoardEvents;
  // The map's finish-flag lap count, carried by every special item read.
  int32_t FinishLaps = 0;
  mapdoc::cObjectList<cSCENERY> Sceneries;
  mapdoc::cObjectList<cSPECIAL> Specials;
  // The board's hospital spots (spot list A) and jail spots (spot list B), registered by the board screen.
  std::vector<mapdoc::sSpotNode> HospitalSpots;
  std::vector<mapdoc::sSpotNode> JailSpots;
};

extern cGameWorld* gGameWorld;

}  // namespace client
