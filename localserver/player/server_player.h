// The server's player on the board: actor state, player block, character row, auction slots and stock
// holdings, with his money, points, energy, conditions and team loan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "localserver/player/money_rules.h"
#include "localserver/player/player_block.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_list.h"

namespace mapdoc {
class cPLAYER;
}  // namespace mapdoc

namespace localserver {

class cBUILDIN;

constexpr int32_t kPlayerSerialBase = 30000;
// The cell of a player who has left the board.
constexpr int32_t kOffBoardCell = 5000;
// One step of a walk.
constexpr int32_t kStepMilliseconds = 500;
// A day of game time, and the longest stay in the hospital or jail from now.
constexpr uint32_t kGameDay = 24000;
constexpr uint32_t kLongestStay = 72000;
// The seed of SendToHospital and SendToJail that asks for no random offset.
constexpr uint32_t kNoSeed = 0xCDCDCDCD;

// WalkFlags: bits 0 and 4 stop at once; jump (all steps at once after a short pause); walk backwards; nothing
// to walk.
constexpr uint8_t kWalkStopMask = 0x11;
constexpr uint8_t kWalkJump = 0x02;
constexpr uint8_t kWalkBackwards = 0x04;
constexpr uint8_t kWalkNothing = 32;

// ActionState besides -1 (idle).
constexpr int32_t kStatePause = 2;
constexpr int32_t kStateJump = 64;
constexpr int32_t kStateTeleport = 79;
constexpr int32_t kEnergyCap = 255;
constexpr int kAuctionSlots = 3;
constexpr int kPermissionRows = 69;
constexpr int kPermissionWords = 22;

// Conditions of a player, with the end time in the word after them.
enum : int32_t {
  kConditionNone = -1,
  kConditionConstruction = 0,
  kConditionInvincible = 1,
  kConditionFloating = 2,
  kConditionRoadHog = 3,
  kConditionMissing = 4,
  kConditionHospital = 5,
  kConditionJail = 6,
  kConditionFaint = 7,
  kConditionSleepwalk = 8,
  kConditionFrozen = 9,
  kConditionRogue = 10,
  kConditionInvisible = 11,
};

// One node of a player's stock holdings.
struct sStockHolding {
  int32_t Company = 0;
  uint32_t Shares = 0;
  uint32_t AveragePrice = 0;
  sStockHolding* Previous = nullptr;
  sStockHolding* Next = nullptr;
};

// One of a player's auction slots; empty as made.
struct sAuctionSlot {
  int32_t Kind = -1;  // -1 empty, 0 lot, 1 tool, 2 card
  int32_t Item = 0;
  int32_t TimeLeft = 0;
  int32_t Price = 0;
  int32_t Bid = 0;
  int32_t Bidder = -1;
  int32_t Owner = -1;

  void Clear() { *this = sAuctionSlot{}; }
};
static_assert(sizeof(sAuctionSlot) == 28 && offsetof(sAuctionSlot, Owner) == 24);

// Adds an amount to a 64-bit income total that stops at high word 0xEFFFFFFF, low word 0xFFFFFFFE.
void AddCapped64(uint64_t* total, uint64_t amount);

class cPLAYER final : public mapdoc::cListMember<cPLAYER> {
 public:
  // Made for the current game (gGameState): takes the next player serial and joins PlayerList.
  cPLAYER(int32_t index, int32_t x, int32_t y, int32_t reserved, int32_t pictureBase, const char* name);
  // Frees the holdings; leaves PlayerList.
  ~cPLAYER();
  // The fields of a map's player record after the first: name, cell, map words, direction, blocks.
  void Read(const mapdoc::cPLAYER& record);

  void SetFacing(int32_t direction) { Direction = direction; }
  void SetPixelPosition() {
    PixelX = mapdoc::CellPictureX(CellX);
    PixelY = mapdoc::CellPictureY(CellY);
  }

  // 0 when out of memory (nothing recorded), else 1.
  int AddStockHolding(int32_t company, uint32_t shares, uint32_t averagePrice);
  void RemoveStockHolding(sStockHolding* node);
  // Shares times the day's price over his holdings (in money units); StockCost and StockValue recomputed.
  int64_t HoldingsValue() const;
  void UpdateStockTotals();

  // Signed amounts; money stays within -1,000,000,000 and 1,000,000,000.
  void AddCash(int64_t amount);
  void AddDeposit(int64_t amount);
  // One-way money operations: gains stop at 1,000,000,000 in the word named, the excess going to the
  // other; payments take a shortfall from the other word. Neither word falls below -1,000,000,000.
  void AddCashKeepDeposit(int64_t amount);
  void AddDepositKeepCash(int64_t amount);
  void PayCash(int64_t amount);
  void PayFromDeposit(int64_t amount);
  // Points at most 999, never below 0; the stored points are not touched.
  void AddPointsCapped(int32_t n);
  void PayPoints(int32_t n);
  // Points and stored points stay within 0 and 999.
  void AddPoints(int32_t n);
  void AddStoredPoints(int32_t n);
  // Framing points and score, and the other seat's word for this player; announced with order 15/102.
  void AddScores(int32_t amount, int32_t other);
  // 1 when the permission row of the action allows the player's state.
  int MayAct(int action) const;

  void StartConstructionVehicle(int32_t until) { StartCondition(kConditionConstruction, until); }
  void StartInvincible(int32_t until) { StartCondition(kConditionInvincible, until); }
  void StartFloating(int32_t until) { StartCondition(kConditionFloating, until); }
  void StartRoadHog(int32_t until) { StartCondition(kConditionRoadHog, until); }
  void StartSleepwalk(int32_t until) { StartCondition(kConditionSleepwalk, until); }
  void StartRogue(int32_t until) { StartCondition(kConditionRogue, until); }
  void StartInvisible(int32_t until) { StartCondition(kConditionInvisible, until); }
  void StartFaint(int32_t until, int32_t cause);
  void StartFrozen(int32_t until, int32_t cause);
  // The missing condition; with until -1 the player is out of the game and off the board.
  void StartMissing(int32_t until);
  // Both return the random offset given to the end time and write the chosen cell; seed kNoSeed is none.
  int32_t SendToHospital(int32_t until, int32_t* x, int32_t* y, uint32_t seed);
  int32_t SendToJail(int32_t until, int32_t* x, int32_t* y, uint32_t seed);

  // A team loan: the player plays for other's team until the given time.
  void JoinTeamOf(const cPLAYER& other, int32_t until);
  void RestoreTeam();

  // Energy regained by whole seconds since the energy clock.
  void RegainEnergy(uint32_t now);

  // The player's own generator: the seed word becomes the next 15-bit value, which is returned.
  uint32_t NextRandom();
  // The walk on the board, one cell a tick.
  void Walk();
  bool StepToNeighbour();
  void StepForward();
  int32_t ChooseDirection();
  int32_t ChooseDirectionBack();
  // The next walk direction by the walk flags; the facing follows.
  void ChooseWalkDirection();
  void WalkSteps();
  // A player put on a cell other than by walking; landing 1 makes its lot a forced arrival.
  void ArriveOnCell(int32_t landing);
  // Hospital, jail and the other timed conditions end; he stands on his cell again.
  void EndCondition();
  // Puts him on another cell, which he arrives on as landing.
  void MoveTo(int32_t x, int32_t y);
  // His facing if his cell lets him leave that way, else the next open direction counting up; the reverse
  // only when nothing else is open.
  int32_t FreeDirection() const;
  // The other player is put one cell from this player's cell in this player's free direction, fainted
  // until the given time, and arrives there as landing.
  void KnockDown(cPLAYER* other, int32_t until);
  // A card and a tool go back to the shop.
  void LoseCardAndTool();
  // The time bomb he carries is gone (order 8/104 to all).
  void DropCarriedBomb();
  // A kind from the shop's stock (its stock taken), or -1; the draws also tell the clients the stock.
  int32_t PickShopCard();
  int32_t PickShopTool();
  int32_t DrawRandomCard();
  int32_t DrawRandomTool();
  // The first free card or tool slot, or -1.
  int FreeCardSlot() const;
  int FreeToolSlot() const;
  // True while he is walking and the walk is not held.
  bool IsMoving() const { return Walking == 1 && WalkHold == 0; }
  bool IsAway() const {
    return PlayerBlock.Condition >= kConditionMissing && PlayerBlock.Condition <= kConditionJail;
  }

  // Land value, deposit, cash and stock value; 0 when negative.
  int64_t TotalAssets() const;
  uint64_t LandValue() const;
  // Gives up the holdings of a player who leaves or is out.
  void ReleaseAssets();
  // The price of a lot operation times PriceIndex, by kind: 0 land and building value, 1 land and his next
  // level-9 building, 2 land and his next level-10 building, 3 land, 4 building value, 5 his next level-9
  // building, 6 his next level-10 building; 0 for other kinds.
  int64_t LotPrice(const cBUILDIN& lot, int32_t kind) const;
  // His counts follow a lot of his, of the given level, that lost `lost` levels: a special building counts
  // one of its kind, houses count their levels.
  void LoseBuildingLevels(int32_t level, int32_t lost);
  // His lot counters gain (1) or lose (-1) a lot: one lot, and its level as house levels or a special
  // building of its kind.
  void CountLot(const cBUILDIN& lot, int32_t sign);

  // Actor bytes.
  uint8_t DirectionChoices = 0;
  uint8_t WalkFlags = 0;
  uint8_t CollisionFlag = 255;
  uint8_t QuestionResult = 99;
  int32_t FateOutcome = 0;  // the row of FateTable his last fate card drew

  uint64_t LotIncome = 0;
  uint64_t StockIncome = 0;  // what his share sales brought
  int64_t StockValue = 0;
  uint64_t StockSpending = 0;  // what his share purchases cost

  int32_t ListIndex = 0;
  int32_t CellX = 0;
  int32_t CellY = 0;
  int32_t JumpX = 0;
  int32_t JumpY = 0;
  int32_t PixelX = 0;
  int32_t PixelY = 0;
  int32_t Direction = 0;

  int32_t Serial = 0;
  int32_t SeatIndex = 0;
  int32_t Active = 1;

  uint32_t EnergyClock = 0;
  uint32_t NextActionTime = 0;
  int32_t SentAwayGameStart = 0;  // GameStartTime when last sent to hospital or jail
  int32_t KnockCount = 0;

  int32_t LotsOwned = 0;
  int32_t HouseLevels = 0;
  int32_t Level9Count = 0;
  int32_t Level10Count = 0;

  int32_t WalkDirection = 0;
  uint32_t RandomSeed = 0;
  int32_t CauseSeat = -1;
  int32_t CarriedBomb = -1;
  int32_t StepsLeft = 0;
  int32_t ActionCounter = 0;
  int32_t ActionState = -1;  // -1 idle, 2 short pause, 64 pending jump, 79 teleport
  int32_t Walking = 0;
  int32_t WalkFinished = 0;
  int32_t FirstStep = 1;
  int32_t WalkHold = 0;
  int32_t Moved = 0;

  sPlayerBlock PlayerBlock{};
  sCharacterInfo CharacterRow{};

  std::array<sAuctionSlot, kAuctionSlots> AuctionSlots{};
  sStockHolding* HoldingsHead = nullptr;
  sStockHolding* HoldingsTail = nullptr;

  int32_t RecordReserved = 0;  // the map record's given word
  int32_t PictureBase = 0;
  char Name[16] = {};

 private:
  void StartCondition(int32_t condition, int32_t until);
  void StopWalk();
  int32_t SendAway(int32_t condition, int32_t until, int32_t* x, int32_t* y, uint32_t seed);
};

// A skill's stamina and points costs, unless items are free; energy and points first cut to their caps and
// never taken below 0.
void PaySkillCost(cPLAYER* player, int32_t skill);

// A carried god leaves the player: order 15/18, its next appearance set, off the board.
void DetachGod(cPLAYER* player);

// The action permission table: 69 rows of 22 words (0 or 1).
extern const std::array<std::array<uint8_t, kPermissionWords>, kPermissionRows> kActionPermissions;

}  // namespace localserver
