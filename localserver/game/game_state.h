// The server's whole game: room seats, scenario, connections, step deck, clock, record blocks and rule
// tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "localserver/board/timed_effects.h"
#include "localserver/economy/kick_votes.h"
#include "localserver/player/player_block.h"
#include "localserver/player/teams.h"
#include "localserver/protocol/game_records.h"
#include "localserver/room/seat_states.h"
#include "localserver/world/news_database.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/object_list.h"
#include "mapdoc/scenario_block.h"
#include "mapdoc/spot_lists.h"

namespace localserver {

class cPLAYER;
class cBUILDIN;
class cSPECIAL;
class cSCENERY;
class cITEM;
class cNPC;
class cSPEITEM;
class cZANDMAP;
class cTHEME;

constexpr int kMaxSeats = 12;
constexpr int kTeamPlaces = 3;
constexpr int kSeatNameBytes = 21;
constexpr int kSeatNameKept = 15;
constexpr int kStepDeckSize = 300;
constexpr int kGodSlots = 10;

// Game modes.
enum : int32_t { kModeRoom = 0, kModeRunning = 1, kModeStarting = 2 };

#pragma pack(push, 1)

// The settings of the start, saved with a game. The scenario in use is named by ScenarioRef (the design held
// a pointer here).
struct sGameSettings {
  int32_t One;
  int32_t SeatCount;
  int32_t LocalRow;
  int32_t StartClock;
  int32_t StartVehicle;
  int32_t Zero20;
  uint32_t ScenarioRef;  // kScenarioNone, kScenarioRoom or kScenarioSaved
  char MapFile[256];
};

// One seat of the running game as frozen at the start.
struct sSeatRow {
  int32_t Row;
  int32_t State;
  int32_t Character;
  int32_t Colour;
  int32_t Team;
  char Name[20];
};

#pragma pack(pop)

enum : uint32_t { kScenarioNone = 0, kScenarioRoom = 1, kScenarioSaved = 2 };

static_assert(sizeof(sGameSettings) == 284 && offsetof(sGameSettings, MapFile) == 28);
static_assert(sizeof(sSeatRow) == 40 && offsetof(sSeatRow, Name) == 20);

struct cLottery {
  int32_t WinningNumber = 0;
  std::array<uint8_t, kLotteryNumbers> Sold{};

  // A new winning number from the engine generator; no ticket sold.
  void Reset();
};

class cGameState {
 public:
  cGameState();
  ~cGameState();
  cGameState(const cGameState&) = delete;
  cGameState& operator=(const cGameState&) = delete;

  // Milliseconds of game clock: the system clock minus ClockBase, wrapping.
  uint32_t Now() const;
  // The countdown of the time limit and the calendar, from the game clock.
  void UpdateCountdown();

  void AddHospitalSpot(int32_t x, int32_t y, int32_t kind) { HospitalSpots.push_back({x, y, kind}); }
  void AddJailSpot(int32_t x, int32_t y, int32_t kind) { JailSpots.push_back({x, y, kind}); }

  // The scenario the game settings name: the room's, or the one saved with a save slot.
  sMapScenario& GameScenario() {
    return GameSettings.ScenarioRef == kScenarioSaved ? SavedScenario : Scenario;
  }
  // The running game's scenario: the board's copy once the world is loaded, else the game's.
  const sMapScenario& BoardScenario();

  // Board orders to everybody (seat -1) or to one seat.
  void SendOrder2(uint8_t target, uint8_t code, int seat = -1);
  void SendOrder8(int32_t value, int16_t cell, uint8_t target, uint8_t code, int seat = -1);
  void SendOrder15(int32_t value1, int32_t value2, int32_t value3, uint8_t target, uint8_t secondTarget,
                   uint8_t code);
  void SendOrder9(int32_t time, int32_t position, uint8_t godSlot);
  void SendOrder20(int32_t value1, int32_t value2, int32_t value3, int32_t value4, uint8_t target,
                   uint8_t secondTarget, uint8_t code, uint8_t extra);

  // Which made game this is; a nested record may replace the game while a handler still runs.
  const uint32_t Generation;

  // The waiting room's seats.
  std::array<uint8_t, kMaxSeats> SeatTaken{};
  std::array<uint8_t, kMaxSeats> TeamUsed{};
  std::array<int8_t, kMaxSeats> TeamSize{};
  std::array<std::array<int8_t, kTeamPlaces>, kMaxSeats> TeamMembers{};
  std::array<uint8_t, kMaxSeats> ColourUsed{};
  int32_t SeatCount = 0;
  int32_t StartVehicle = 0;
  int32_t FreezeSeconds = 0;
  std::array<int32_t, kMaxSeats> SeatState{};
  std::array<int32_t, kMaxSeats> SeatTeam{};
  std::array<std::array<char, kSeatNameBytes>, kMaxSeats> SeatName{};
  std::array<int32_t, kMaxSeats> SeatCharacter{};
  std::array<int32_t, kMaxSeats> SeatColour{};
  std::array<uint8_t, kMaxSeats> SeatReady{};

  sMapScenario Scenario{};
  char MapName[32] = {};

  cLottery Lottery;
  int32_t Mode = kModeRoom;

  // Connections, indexed by the running game's seat index.
  std::array<int32_t, kMaxSeats> SeatKey{};
  std::array<int32_t, kMaxSeats> SeatConnected{};
  std::array<uint8_t, kMaxSeats> SeatQuit{};
  int32_t LeavingValue = -1;

  int32_t DeckSeed = 0;
  std::array<int32_t, kStepDeckSize> StepDeck{};
  int32_t StepDeckCount = 0;
  int32_t StepDeckPos = 0;

  int32_t FreeItems = 0;

  sGameSettings SavedSettings{};
  std::array<sSeatRow, kMaxSeats> SavedSeatRows{};
  sMapScenario SavedScenario{};
  uint8_t LoadedFromSave = 0;

  // Clock and calendar.
  int32_t StartTimeCopy = 0;
  int32_t GameStartTime = 0;
  int32_t ClockStart = 0;
  int32_t ElapsedSeconds = 0;
  int32_t HourOfDay = 0;
  int32_t Weekday = 0;
  int32_t FunRules = 0;
  int32_t LandFreezeUntil = 0;
  int32_t NumCompanies = 0;
  int32_t NewsCount = 0;
  int32_t CurrentPlayerIndex = 0;

  int64_t PrizePool = 20000;
  std::array<int32_t, 8> TimeLimitChoices = {900, 1800, 2700, 3600, 5400, 7200, 10800, -999};
  int32_t TimeLimitEnd = 0;
  std::array<int32_t, 5> Countdown{};  // seconds, minutes, hours, days, weekday
  std::array<uint8_t, 4> DirectionBits = {1, 2, 4, 8};
  int32_t GameRunning = 0;
  std::array<int32_t, kMaxSeats> ReadyMark{};
  std::array<int32_t, kMaxSeats> ReadyAnnounced{};

  uint8_t HumanCount = 0;
  uint8_t ComputerCount = 0;
  std::array<uint8_t, kMaxSeats> ComputerHost{};

  // Players by seat index and the board gods by god kind.
  cPLAYER* CurrentPlayer = nullptr;
  std::array<cPLAYER*, kMaxSeats> Players{};
  std::array<cNPC*, kGodSlots> Gods{};
  int32_t CurrentNews = -1;

  // Object lists (their counts are the lists' counts) and next serials. The list members that stand on the
  // board (lots, special spots, scenery) belong to Map; the others belong to their lists.
  int32_t LotSerial = 40000;
  mapdoc::cObjectList<cBUILDIN> LotList;
  int32_t ItemSerial = 50000;
  mapdoc::cObjectList<cITEM> ItemList;
  int32_t NpcSerial = 60000;
  mapdoc::cObjectList<cNPC> NpcList;
  int32_t PlayerCount = 0;
  int32_t PlayerSerial = 30000;
  mapdoc::cObjectList<cPLAYER> PlayerList;
  mapdoc::cObjectList<cSCENERY> SceneryList;
  mapdoc::cObjectList<cSPECIAL> SpecialList;
  int32_t MapFinishLaps = 0;
  int32_t SpeItemSerial = 90000;
  mapdoc::cObjectList<cSPEITEM> SpeItemList;

  int32_t PriceIndex = 0;
  int32_t Level9Price = 0;
  int32_t Level9Fine = 0;
  int32_t Level10Price = 0;
  int32_t Level10Fine = 0;

  std::vector<mapdoc::sSpotNode> HospitalSpots;
  std::vector<mapdoc::sSpotNode> JailSpots;

  // Read from the news database when the world is loaded.
  std::vector<sCompany> Companies;
  std::vector<sNewsItem> NewsItems;

  // Incoming and outgoing record blocks.
  sCheckedRequest7 Request7{};
  sCheckedRequest19 Request19{};
  int32_t Request19Result = 0;
  sBoardOrder15 Order15{};
  sComputerHosts ComputerHosts{};
  sBoardOrder8 Order8{};
  sBoardOrder20 Order20{};
  sBoardOrder2 Order2{};
  sBoardOrder9 Order9{};
  sTransaction TransactionOut{};
  sTransaction TransactionIn{};
  sReadyMark ReadyRecord{};

  sGameSettings GameSettings{};
  std::vector<sSeatRow> SeatRows;

  // Copies of the rule tables that the game changes.
  std::array<sCharacterInfo, kCharacterCount> CharacterTable = kCharacterTable;
  std::array<sPlayerBlock, kMaxSeats> SeatTemplates{};
  std::array<sGodInfo, kGodRows> GodTable = kGodTable;
  std::array<sSkillInfo, kSkillCount> SkillTable = kSkillTable;
  std::array<sCardInfo, kCardKinds> CardTable = kCardTable;
  std::array<sToolInfo, kToolKinds> ToolTable = kToolTable;
  std::array<sStepCardInfo, kStepCardKinds> StepCardTable = kStepCardTable;
  std::array<sFateOutcome, kFateOutcomes> FateTable = kFateTable;

  // Made by world loading; the board is destroyed before the theme it uses.
  std::unique_ptr<cTHEME> Theme;
  std::unique_ptr<cZANDMAP> Map;

  // The economy's game hours: processed, and processed when the clock last started counting.
  uint32_t HourBase = 0;
  uint32_t HourCounter = 0;
  sMarketNews MarketRecord{};
  // The stock market besides its companies; while MarketClosedTime is not 0 no trading day opens.
  int32_t IndexBase = 0;
  int32_t MarketIndex = 0;
  int32_t MarketTrend = 0;
  int64_t WealthBase = 0;
  int32_t MarketClosedTime = 0;
  // Set by news effects and sent to the clients; the server reads them nowhere else.
  int32_t MarketSettingA = 0;
  int32_t MarketSettingB = 0;
  std::vector<sKickVote> KickVotes;

  std::vector<cTeam> Teams;

  // The players who acted in this tick, by next-action time (null from the first empty place).
  std::vector<cPLAYER*> DrawOrder;
  // The gods' shared generator, seeded once from the game clock.
  uint32_t GodSeed = 0;
  bool GodSeeded = false;
  std::vector<sTimedEffect> TimedEffects;
  std::vector<sLotMark> LotMarks;
  // The one game-action record in which every kind-23 event is built.
  sGameAction ActionBuffer{};

  int32_t NextPoll = 0;
  int32_t Paused = 0;
  uint32_t ClockBase = 0;
  uint32_t PauseStart = 0;
};

// The one game, null while there is none. The destructor clears it.
extern cGameState* gGameState;

// Destroys the current game, if any (for a fresh start, e.g. between tests).
void DestroyGameState();

// True while the game made as `generation` is still the current one.
bool GameIsCurrent(uint32_t generation);

}  // namespace localserver
