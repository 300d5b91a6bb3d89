// The server player: construction, money and points, scores, conditions, team loan and energy.
#include "localserver/player/server_player.h"

#include <algorithm>
#include <cstring>

#include "engine/base/random.h"
#include "localserver/board/board_simulation.h"
#include "localserver/economy/stock_holdings.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/map_record_head.h"
#include "localserver/world/server_map.h"
#include "localserver/world/world_loading.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_common.h"
#include "mapdoc/walk_direction.h"

namespace localserver {

namespace {

// Builds a player into the game's player list, gives him a seat derived from his serial, and keeps
// his money, points, scores and energy within fixed caps. Conditions are a code plus an end time
// in the player block. SendAway is the shared path for hospital and jail: it clears his walk, bomb
// and god, then moves him to a random spot. A carried god is a slot index into the game's god
// table; SendGodAway and DetachGod write that table and announce the change. MayAct checks this
// whole state against the permission table. kIncomeCap is the ceiling that AddCapped64 keeps.
constexpr uint64_t kIncomeCap = 0xEFFFFFFFFFFFFFFEull;
constexpr int32_t kScoreCap = 0x7FFFFFFF;
constexpr int32_t kInsurancePayout = 2000;

// The sum is formed in 64 bits and only the top is capped: 2,147,483,600 plus 100 gives
// 2,147,483,647.
int32_t AddScore(int32_t score, int32_t amount) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{score} + amount, kScoreCap));
}

// Takes one player unit off the symbol word of his current cell. Nothing happens with no map or no
// cell, and a count already at zero is left alone so the word cannot underflow.
void LeaveCell(const cPLAYER& player) {
  cZANDMAP* map = gGameState->Map.get();
  uint32_t* cell = map ? map->SymAt(player.CellX, player.CellY) : nullptr;
  if (cell && mapdoc::sMapSymCell{*cell}.Players() > 0) *cell -= mapdoc::sMapSymCell::kPlayerUnit;
}

}  // namespace

// Word[4] becomes the game time elapsed since GameStartTime plus Word[5], in unsigned arithmetic.
// For example, Now 50000, start 20000 and Word[5] 6000 give 36000. A row outside the table is
// skipped, but the god is still put off the board.
void SendGodAway(cNPC* god) {
  cGameState* game = gGameState;
  if (god->KindRow >= 0 && god->KindRow < kGodRows) {
    sGodInfo& row = game->GodTable[god->KindRow];
    row.Word[4] = static_cast<int32_t>(game->Now() - static_cast<uint32_t>(game->GameStartTime) +
                                       static_cast<uint32_t>(row.Word[5]));
  }
  god->Appear(0, 0, 0, 0);
}

// Slot -1 (no god) and any slot outside the table give nullptr.
cNPC* CarriedGod(const cPLAYER& player) {
  const int32_t slot = player.PlayerBlock.God;
  return slot >= 0 && slot < kGodSlots ? gGameState->Gods[slot] : nullptr;
}

// The check compares amount with kIncomeCap minus total instead of adding first, so the sum never
// wraps. A total of cap-5 plus 10 gives exactly kIncomeCap, and a total already above the cap is
// pulled down to it.
void AddCapped64(uint64_t* total, uint64_t amount) {
  *total = *total > kIncomeCap || amount > kIncomeCap - *total ? kIncomeCap : *total + amount;
}

// Serial takes the game's counter before it is incremented. SeatIndex is that serial minus
// kPlayerSerialBase, so serial 30002 gives seat 2. GodEnd and Follower start at -1, which MayAct
// and CarriedGod treat as none.
cPLAYER::cPLAYER(int32_t index, int32_t x, int32_t y, int32_t reserved, int32_t pictureBase, const char* name)
    : mapdoc::cListMember<cPLAYER>(gGameState->PlayerList),
      ListIndex(index),
      CellX(x),
      CellY(y),
      PixelX(mapdoc::CellPictureX(x)),
      PixelY(mapdoc::CellPictureY(y)),
      Serial(gGameState->PlayerSerial++),
      RecordReserved(reserved),
      PictureBase(pictureBase) {
  SeatIndex = Serial - kPlayerSerialBase;
  ++gGameState->PlayerCount;
  PlayerBlock.LevelSteps = 40;
  PlayerBlock.GodEnd = -1;
  PlayerBlock.Follower = -1;
  mapdoc::CopyName(Name, sizeof(Name), name);
}

// The loop ends only because removing the head unlinks it and moves HoldingsHead on.
cPLAYER::~cPLAYER() {
  while (HoldingsHead) RemoveStockHolding(HoldingsHead);
}

// The direction is masked to 0-3. The two blocks are copied raw, and the static_asserts stop the
// build if their sizes drift from the record.
void cPLAYER::Read(const mapdoc::cPLAYER& record) {
  ListIndex = static_cast<int32_t>(record.cellIndex);
  ReadRecordHead(record, Name, &CellX, &CellY, &Direction, &PictureBase);
  Direction &= 3;
  RecordReserved = static_cast<int32_t>(record.reserved);
  static_assert(sizeof(PlayerBlock) == sizeof(record.playerBlock));
  static_assert(sizeof(CharacterRow) == sizeof(record.characterBlock));
  std::memcpy(&PlayerBlock, record.playerBlock, sizeof(PlayerBlock));
  std::memcpy(&CharacterRow, record.characterBlock, sizeof(CharacterRow));
}

int cPLAYER::AddStockHolding(int32_t company, uint32_t shares, uint32_t averagePrice) {
  return AppendStockHolding(*this, company, shares, averagePrice) ? 1 : 0;
}

void cPLAYER::RemoveStockHolding(sStockHolding* node) {
  DeleteStockHolding(*this, node);
}

void cPLAYER::AddCash(int64_t amount) {
  ChangeMoney(&PlayerBlock.Cash, &PlayerBlock.Deposit, amount);
}

void cPLAYER::AddDeposit(int64_t amount) {
  ChangeMoney(&PlayerBlock.Deposit, &PlayerBlock.Cash, amount);
}

void cPLAYER::AddPoints(int32_t n) {
  ChangePoints(&PlayerBlock.Points, &PlayerBlock.StoredPoints, n);
}

void cPLAYER::AddStoredPoints(int32_t n) {
  AddToPointsReserve(&PlayerBlock.StoredPoints, n);
}

// An inactive player gains nothing and sends nothing. The other seat's word for this seat is
// changed only when other names a present player and this seat is in range; otherwise 0 is
// announced. A seat of -1 is sent as 255.
void cPLAYER::AddScores(int32_t amount, int32_t other) {
  if (!Active) return;
  cGameState* game = gGameState;
  PlayerBlock.FramingPoints = AddScore(PlayerBlock.FramingPoints, amount);
  PlayerBlock.FramingScore = AddScore(PlayerBlock.FramingScore, amount);
  int32_t otherWord = 0;
  cPLAYER* otherPlayer = other >= 0 && other < kMaxSeats ? game->Players[other] : nullptr;
  if (otherPlayer && SeatIndex >= 0 && SeatIndex < kMaxSeats) {
    int32_t& word = otherPlayer->PlayerBlock.SeatScores[SeatIndex];
    word = AddScore(word, amount);
    otherWord = word;
  }
  game->SendOrder15(PlayerBlock.FramingPoints, PlayerBlock.FramingScore, otherWord,
                    static_cast<uint8_t>(SeatIndex), static_cast<uint8_t>(other), kOrderScores);
}

// Columns 0-11 are indexed by condition, so a jailed player (6) needs row[6]. Any condition other
// than -1 outside 0-11 denies. Columns 12-21 each gate one extra state: god, follower, team loan,
// Status128, insurance, moving, angel, and a pending action. The first failing column refuses.
int cPLAYER::MayAct(int action) const {
  if (action < 0 || action >= kPermissionRows || !Active) return 0;
  const auto& row = kActionPermissions[static_cast<size_t>(action)];
  const int32_t condition = PlayerBlock.Condition;
  if (condition != kConditionNone) {
    if (condition < kConditionConstruction || condition > kConditionInvisible) return 0;
    if (!row[static_cast<size_t>(condition)]) return 0;
  }
  if (PlayerBlock.God != -1 && !row[12]) return 0;
  if (PlayerBlock.Follower != -1 && !row[13]) return 0;
  if (PlayerBlock.OwnTeam != -1 && !row[14]) return 0;
  if (PlayerBlock.Status128 != 0 && !row[15]) return 0;
  if (PlayerBlock.InsuranceEnd != 0 && !row[16]) return 0;
  if (Walking == 1 && WalkHold == 0 && !row[17]) return 0;
  if (PlayerBlock.God == kGodAngel && !row[20]) return 0;
  if (ActionState != -1 && !row[21]) return 0;
  return 1;
}

// KnockCount restarts with every new condition.
void cPLAYER::StartCondition(int32_t condition, int32_t until) {
  KnockCount = 0;
  PlayerBlock.Condition = condition;
  PlayerBlock.ConditionEnd = until;
}

void cPLAYER::StopWalk() {
  Walking = 0;
  StepsLeft = 0;
  WalkHold = 0;
}

// The walk stops before the condition starts. A cause of -1 keeps the previous CauseSeat.
void cPLAYER::StartFaint(int32_t until, int32_t cause) {
  StopWalk();
  StartCondition(kConditionFaint, until);
  if (cause != -1) CauseSeat = cause;
}

void cPLAYER::StartFrozen(int32_t until, int32_t cause) {
  StopWalk();
  StartCondition(kConditionFrozen, until);
  if (cause != -1) CauseSeat = cause;
}

// Clients are told first. Then the first item with the bomb's serial is unlinked before it is
// deleted. CarriedBomb is cleared even when no item matched.
void cPLAYER::DropCarriedBomb() {
  if (CarriedBomb == -1) return;
  cGameState* game = gGameState;
  game->SendOrder8(CarriedBomb, 0, static_cast<uint8_t>(SeatIndex), kOrderBombRemoved);
  for (cITEM* item = game->ItemList.Head(); item; item = item->Next()) {
    if (item->Serial != CarriedBomb) continue;
    UnlinkItem(item);
    delete item;
    break;
  }
  CarriedBomb = -1;
}

// His god is announced and sent away before the slot is cleared, because CarriedGod reads
// PlayerBlock.God. His cell then becomes kOffBoardCell.
void cPLAYER::StartMissing(int32_t until) {
  cGameState* game = gGameState;
  StartCondition(kConditionMissing, until);
  StopWalk();
  ActionState = -1;
  DropCarriedBomb();
  if (cNPC* god = CarriedGod(*this)) {
    game->SendOrder2(static_cast<uint8_t>(PlayerBlock.God), kOrderGodLeaves);
    SendGodAway(god);
    PlayerBlock.God = -1;
  }
  CellX = CellY = kOffBoardCell;
  SetPixelPosition();
}

int32_t cPLAYER::SendToHospital(int32_t until, int32_t* x, int32_t* y, uint32_t seed) {
  return SendAway(kConditionHospital, until, x, y, seed);
}

int32_t cPLAYER::SendToJail(int32_t until, int32_t* x, int32_t* y, uint32_t seed) {
  return SendAway(kConditionJail, until, x, y, seed);
}

// The order matters. Bomb, god and insurance are settled first, and the insurance payout is
// PriceIndex times 2000 in 64 bits. The walk state and condition are reset next. LeaveCell then
// runs while CellX and CellY still hold the old cell, so that cell's count drops.
int32_t cPLAYER::SendAway(int32_t condition, int32_t until, int32_t* x, int32_t* y, uint32_t seed) {
  cGameState* game = gGameState;
  DropCarriedBomb();
  if (CarriedGod(*this)) DetachGod(this);
  if (PlayerBlock.InsuranceEnd != 0) AddCash(int64_t{game->PriceIndex} * kInsurancePayout);
  KnockCount = 0;
  Walking = 0;
  CollisionFlag = 0;
  WalkHold = 0;
  StepsLeft = 0;
  DirectionChoices = 0;
  WalkFlags = 0;
  WalkDirection = Direction;
  CauseSeat = -1;
  PlayerBlock.Vehicle = kVehicleNone;
  PlayerBlock.Condition = condition;
  PlayerBlock.ConditionEnd = until;
  SentAwayGameStart = game->GameStartTime;

  LeaveCell(*this);
  // kNoSeed is turned into seed 0 before the spot search.
  if (seed == kNoSeed) seed = 0;
  int32_t spotX = CellX;
  int32_t spotY = CellY;
  // With no spot of the kind on the map the player stays on his cell.
  if (condition == kConditionHospital) {
    RandomHospitalSpot(seed, &spotX, &spotY);
  } else {
    RandomJailSpot(seed, &spotX, &spotY);
  }
  *x = CellX = spotX;
  *y = CellY = spotY;
  PixelX = mapdoc::CellPictureX(spotX);
  PixelY = mapdoc::CellPictureY(spotY);
  // TakeSerial is handed the game's item serial counter, with kItemSerialBase as the base.
  TakeSerial(&game->ItemSerial, kItemSerialBase);
  // The offset is RandomBelow(24) minus 12. A draw of 5 gives -7, so an until of 100000 ends at
  // 99993. The addition is unsigned so it wraps instead of overflowing.
  const int32_t offset = static_cast<int32_t>(engine::RandomBelow(24)) - 12;
  PlayerBlock.ConditionEnd =
      static_cast<int32_t>(static_cast<uint32_t>(until) + static_cast<uint32_t>(offset));
  return offset;
}

// OwnTeam is saved only on the first loan, so a second loan still restores the real team.
void cPLAYER::JoinTeamOf(const cPLAYER& other, int32_t until) {
  if (PlayerBlock.OwnTeam == -1) PlayerBlock.OwnTeam = PlayerBlock.Team;
  PlayerBlock.Team = other.PlayerBlock.Team;
  PlayerBlock.JoinedTeamUntil = until;
}

void cPLAYER::RestoreTeam() {
  PlayerBlock.Team = PlayerBlock.OwnTeam;
  PlayerBlock.OwnTeam = -1;
  PlayerBlock.JoinedTeamUntil = 0;
}

// At 255 or more, energy is set to the cap and the clock jumps to now, so time spent full is not
// banked.
void cPLAYER::RegainEnergy(uint32_t now) {
  if (PlayerBlock.Energy > kEnergyCap - 1) {
    PlayerBlock.Energy = kEnergyCap;
    EnergyClock = now;
    return;
  }
  // Unsigned subtraction still counts correctly when now has wrapped past EnergyClock.
  const uint32_t seconds = (now - EnergyClock) / 1000;
  if (seconds == 0) return;
  // The 64-bit sum is clamped to 0-255, so a negative rate cannot drive energy below 0.
  const int64_t energy =
      int64_t{PlayerBlock.Energy} + int64_t{seconds} * CharacterRow.Word[kCharacterEnergyWord];
  PlayerBlock.Energy = static_cast<int32_t>(std::clamp<int64_t>(energy, 0, kEnergyCap));
  // Only whole seconds are consumed and the leftover milliseconds carry over. Energy 100, clock
  // 10000, now 13700 and rate 5 give 115 and clock 13000.
  EnergyClock += seconds * 1000;
}

void DetachGod(cPLAYER* player) {
  cGameState* game = gGameState;
  cNPC* god = CarriedGod(*player);
  if (!god) return;
  // The slot is saved before it is cleared because it indexes the god table for the order below.
  // The order is sent after SendGodAway, so it carries the new Word[4].
  const int32_t slot = player->PlayerBlock.God;
  player->PlayerBlock.God = -1;
  player->PlayerBlock.GodEnd = -1;
  SendGodAway(god);
  game->SendOrder15(0, 0, game->GodTable[slot].Word[4], static_cast<uint8_t>(slot),
                    static_cast<uint8_t>(player->SeatIndex), kOrderGodLeavesPlayer);
}

uint32_t cPLAYER::NextRandom() {
  RandomSeed = mapdoc::NextWalkSeed(RandomSeed);
  return RandomSeed;
}

}  // namespace localserver
