// The game program's player of a seat (cPLAYER): its board part (cBoardCharacter), money, points, cards and
// tools, auction slots and stock holdings, and the pool of its character event nodes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "client/board/board_character.h"
#include "client/core/team_colours.h"
#include "client/players/ai_turn_state.h"
#include "client/players/character_banks.h"
#include "client/world/character_events.h"
#include "engine/display/text_style.h"
#include "localserver/player/player_block.h"
#include "localserver/player/server_player.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_list.h"

namespace engine {
class cBANKREAD;
class cLAYER;
struct cPICLINK;
}  // namespace engine

namespace client {

class cBUILDIN;

constexpr int32_t kPlayerIdBase = 30000;
// The card and tool words of the player block: the hand's slots 0-13 and one more.
constexpr int kBlockItemSlots = localserver::kPlayerCardSlots + 1;
// How long a ride to hospital that a character event starts takes, in ms.
constexpr uint32_t kHospitalRideMs = 2000;

// A bank entry the player owns.
struct sOwnedEntry {
  struct sFree {
    void operator()(void* block) const;
  };
  std::unique_ptr<void, sFree> Block;
};

class cPLAYER final : public cBoardCharacter, public mapdoc::cListMember<cPLAYER> {
 public:
  // Takes the world's next player id, joins its player list and takes its picture lists from the
  // character's bank.
  cPLAYER(int32_t mapValue, int32_t x, int32_t y, int32_t mapValue2, int32_t pictureBase, const char* name);
  // Frees the holdings, the event nodes, the sprites, the pictures and the bank.
  ~cPLAYER() override;

  // The map's or a saved game's record through the world's stream; reading with flag 0 (the map's list)
  // takes the record's picture from theme bank G and clears both blocks afterwards. Card and tool words
  // naming no kind read as empty.
  void Serialize(int flag);

  // Board looks: the body, name tag and mark sprites on the board task (none without one).
  void SetupSprites();
  // Deletes the sprites' layers (the board task's) and forgets them.
  void ReleaseSprites();
  void SetupNameTag();
  void SetFacing(int32_t facing) override;
  void SetPose(char letter) override;
  void ShowComaPose(int show);
  void SetConditionLook(int32_t condition);
  void SetMark(int32_t code);
  // The seconds to the condition's end on the label, shown; or only its text brought up to date.
  void ShowTimeLeft();
  void RefreshTimeLeft();

  // Conditions as the server set them: the condition with its end or count (and the time copy of it) and
  // its look.
  void SetDriving(int32_t value);
  void SetInvincible(int32_t value);
  void SetFloating(int32_t value);
  void SetRoadHog(int32_t value);
  // Off the board (its cell left, its movement finished, its sprites hidden, its pending events cut).
  void SetMissing(int32_t value);
  void SetComa(int32_t end);
  void SetSleepwalk(int32_t value);
  void SetFrozen(int32_t end);
  void SetHooligan(int32_t value);
  void SetInvisible(int32_t value);
  void ClearCondition();
  // The sprites' draw effects cleared, unless the player is invisible.
  void ClearDrawEffects();
  // The draw effects cleared and the extra marks hidden, unless the player is invisible.
  void HideStateMarks();
  // The look of the current condition again (after a load or a re-placement).
  void RefreshConditionLook();

  // The ride to the hospital or the jail (times are the server's): the insurance pays price index x 2,000,
  // the condition starts and an ambulance or police car carries the player to cell (x, y).
  void SendToHospital(int32_t releaseTime, int32_t startTime, int32_t x, int32_t y, int32_t vehicleId);
  void SendToJail(int32_t releaseTime, int32_t startTime, int32_t x, int32_t y, int32_t vehicleId);
  // The ride's end: the stay's picture, time-left text, line and sound.
  void ArriveAtHospital();
  void ArriveAtJail();
  // The stay ends (a ride still going is finished first): the player stands on its cell again.
  void Discharge();
  void ReleaseFromJail();

  // The target is put on the road one cell ahead of this player and stunned until the end.
  void PullNextTo(cPLAYER* target, int32_t stunEnd);
  // The first open exit of the player's cell from its facing on, turning right; back only as the last one.
  int32_t PickRoadDirection() const;
  void MoveToCell(int32_t x, int32_t y);
  // A time bomb's loss: a card and a tool from the slots the cell index points at go back to the stock.
  void DropItemsByCell();
  // The player takes the leader's team until the end (its own team kept to come back to), and leaves it.
  void JoinTeamOf(const cPLAYER& leader, int32_t end);
  void LeaveAlliance();
  // Whatever movement the player is in ends at once, at rest on its cell.
  void FinishMovement();
  void PlaceView() override;

  // A tool use the server accepted (kind 72): the tool of the node's slot leaves the hand (unless the game
  // keeps used tools) and counts as used, and its effect starts: a vehicle, a condition or an item on the
  // board, with its sound and, for the other seats' uses, a notice line. A slot outside the hand does
  // nothing.
  void ApplyToolUse(const sCharacterEvent& node);
  // The price of a lot operation for this player (see localserver::LotPriceOf).
  int64_t LotPrice(const cBUILDIN& lot, int32_t kind) const;
  // The land value of the player's lots and the total assets, as the server reckons them (see
  // localserver::LotLandValue and localserver::TotalAssetsOf).
  uint64_t GetLandValue() const;
  int64_t GetTotalAssets() const;
  // In the game, free to act and at rest, with no dialog, popup or dice of the local player busy.
  bool IsReadyToAct() const;
  // 1 when the action's row of the server's permission table allows the player's condition and state.
  int MayAct(int action) const;

  // The player's auctions end, his bids are withdrawn and his votes leave the kick votes.
  void LeavePlay();
  // The lot goes into the first free auction slot (20 hours, the price, no bid) with its owner as seller,
  // who loses it from his counts; the lot shows the auction sign without an owner. 0 when every slot is in
  // use or there is no lot (nothing changes).
  int PutLotUpForAuction(cBUILDIN* lot, int32_t price);

  // The bank file the player's pictures come from.
  const std::string& BankPath() const { return bankPath_; }
  // Entry index of the character bank (owned; null when the bank lacks it).
  void* BankEntry(uint32_t index);

  // Money: the one-way gains (never below the lowest debt), the payments that take a shortfall from the
  // other word, and the two-way changes of the board's money events.
  void AddCash(int64_t amount);
  void AddDeposit(int64_t amount);
  // Return the word's value less the amount, as it stood before.
  int64_t SubtractCash(int32_t amount);
  int64_t SubtractDeposit(int32_t amount);
  void ChangeCash(int64_t amount);
  void ChangeDeposit(int64_t amount);
  void AddPoints(int32_t amount);
  void SubtractPoints(int32_t amount);
  void ChangePoints(int32_t amount);
  void AddToPointsReserve(int32_t amount);

  // Card and tool words 0-14 of the block; null outside.
  int32_t* CardSlot(int slot);
  int32_t* ToolSlot(int slot);

  // Holdings, appended at the tail; false when out of memory.
  bool AddStockHolding(int32_t company, uint32_t shares, uint32_t averagePrice);
  void RemoveStockHolding(localserver::sStockHolding* node);
  void UpdateStockTotals();
  // A third of every holding of three shares or more passes to other.
  void ShareHoldingsWith(cPLAYER* other);

  // The event executor: one pass over the list; the head at once when it is urgent (1: skip this frame's
  // walk step); one due node of a character out of play; the stale instant nodes before a step.
  void ExecuteEvents();
  int RunUrgentEvent();
  void DrainEventsOutOfPlay();
  void CutPendingEvents(int32_t step);
  // Finishes a node of the character's list.
  void FinishEvent(sCharacterEvent* node);

  // The occupancy count of the character's cell; the cell and pixel position taken from a pixel position.
  void LeaveCell() override;
  void EnterCell();
  void SnapTo(int32_t pixelX, int32_t pixelY);
  // A computer player that this machine runs.
  bool HostedHere() const;

  // The attached god, if any, follows (1), stops (0) or hides (-1).
  void GodFollows(int follow);

  // The walk: the direction at the cell by the server's rule (reversing walkers face back), one step, the
  // timed advance, the arrival on a cell (count 1 also counts the cell), the jump through the remaining
  // steps, and the cell counter (40 again after 0).
  void ChooseDirection();
  void ChooseDirectionBack();
  void ChooseWalkDirection();
  void StepOneCell();
  void AdvanceWalk();
  // A walk still on its way is carried to its end at once (its end time put in the past for the step), so
  // that it counts on its last cell as a walk does; the snap before a position the server sends is taken.
  void RunWalkToEnd();
  void ArriveAtCell(int count);
  void JumpRemainingSteps();
  int32_t TickCellCounter();
  // The frame's walk step of a walking character on foot and of a jumping one; the stamina gauge.
  void WalkFrame();
  void JumpFrame(uint32_t now);
  void TickStamina(uint32_t now);
  // The camera follows the character; its sprites follow the view; its layers stand against the buildings
  // of the cells around it, the marks and name tag in front of the body.
  void FollowWithCamera();
  void PlaceSprites();
  void OrderAgainstLots();

  // Presentation bytes.
  uint8_t StepPhase = 0;
  uint8_t EventsChanged = 1;
  char MarkLetter = 0;  // 'g' coma stars, 'h' hit count

  uint64_t RoadIncome = 0;
  uint64_t StockIncome = 0;
  int64_t StockValue = 0;
  uint64_t StockSpent = 0;
  // The stock performance of the statistics: the holdings' cost plus the sales' proceeds less the purchases
  // (low 32 bits each), at least 0; 0 before the first purchase. Set by the market's revaluation.
  int32_t StockPerformance = 0;

  int32_t MapValue = 0;
  int32_t ControlId = 0;
  int32_t InGame = 1;
  int32_t OpeningWealth = 0;

  int32_t ConditionEndCopy = 0;
  int32_t MarkEnd = 0;
  // The label's time (game clock) and state: 103 counts the time left down, 104 starts that count once
  // the time has passed, 99 holds back a walk's end.
  int32_t LabelTimer = 0;
  int32_t LabelState = 0;
  int32_t HitCount = 0;
  int32_t SavedFacing = 0;
  int32_t KnockTime = 0;
  // The server's clock at the start of the player's stay (or as a re-placement sent it).
  int32_t ServerClockMark = 0;
  int32_t DestinationCell = -1;
  int32_t DestinationTime = 0;
  int32_t Busy = 0;

  cEventList Events;
  // The computer player's turn, when this machine runs it.
  sAiTurnState AiTurn;

  localserver::sCharacterInfo CharacterRow{};

  std::array<localserver::sAuctionSlot, localserver::kAuctionSlots> AuctionSlots{};
  localserver::sStockHolding* HoldingsHead = nullptr;
  localserver::sStockHolding* HoldingsTail = nullptr;

  int32_t RunningEffects = 0;
  int32_t TargetedEffects = 0;
  int32_t RequestPending = 0;

  int32_t MapValue2 = 0;
  int32_t PictureBase = 0;
  int32_t Id = 0;

  char HitText[32] = {};
  char TimeLeftText[32] = {};
  char NameTagText[40] = {};
  engine::sTextStyle NameTagStyle{};
  // The map record's picture (theme bank G, picture base + facing), taken when the map's list is read.
  mapdoc::cBankPicture RecordPicture;

 private:
  // The list or picture of the current condition and vehicle, by facing.
  void* StateList(uint32_t look);
  void ShowOnBody(void* picture);
  // A list of the event animation bank on the state mark (owned; null when the bank lacks it).
  engine::cPICLINK* TakeEventList(uint32_t entry);
  // Ends a walk on foot: not walking, pose to refresh, no walk end pending.
  void StopWalking();
  void LandJump(bool withPose);
  // The condition with the character bank's mark at half strength in front of the body.
  void ShowStateMark(int32_t condition, int32_t value, uint32_t entry);
  // The ride to the hospital or jail in a vehicle of the kind; the stay's picture and line at its end.
  void SendAway(int32_t condition, uint32_t vehicleKind, int32_t releaseTime, int32_t startTime, int32_t x,
                int32_t y, int32_t vehicleId);
  void ArriveAt(uint32_t picture, int32_t line);
  // The end of a stay: a ride still going ends at its destination, the player stands on its cell.
  void EndStay(uint32_t vehicleKind);
  void SetDownJump(int32_t height);
  // The label beside the body at screen position (x, y): hidden or counting down as its time and state
  // say.
  void PlaceLabel(int32_t x, int32_t y);

  std::string bankPath_;
  std::unique_ptr<engine::cBANKREAD> bank_;
  std::array<sOwnedEntry, kCharacterBankEntries> entries_{};
  sOwnedEntry eventPicture_;
};

class cSPECIAL;
// 1 when the spot acts on the character landing on it (1) or passing it (0); a passer it acts on stops.
int TriggerSpecialSpot(int landing, const cSPECIAL& spot, cPLAYER& character);

// The per-frame driver of every character: stamina, urgent heads, walks and jumps, then the event lists,
// then the sprites.
void UpdateCharacters();

// A player leaves the game: notes for the others, assets to the lottery pool, lots confiscated, off the
// board and out of play.
void RemovePlayerAssets(cPLAYER* player);

// The tool kind in the tool slot of the seat's player; -1 for none.
int32_t SeatToolKind(int seat, int slot);
// The player of seat 0-11, or null.
cPLAYER* PlayerAtSeat(int32_t seat);

class cITEM;
// The player's arrival at the end of a ride: the hospital (ambulance) or the jail (police car).
void ArriveByVehicle(cITEM* vehicle, cPLAYER* player);
// A dog's bite at the end of its walk: the player it carries rides to the hospital, and the notice panel
// tells who was bitten (and whose dog it was).
void BiteByDog(cITEM* dog);

}  // namespace client
