// The game world's making, reset and release of the board. The board's objects and the players are deleted by
// the functions their classes handed their lists and owners; the board's running effects end first, by the
// world's hook.
#include "client/world/game_world.h"
#include "client/world/world_hooks.h"
#include "engine/base/random.h"

namespace client {
namespace {

constexpr engine::sTextStyle kLabelStyle = {12, 12, 0, 0, 22, 0, 0, 0xF7F7F7, 0, 0xFFFF, 0, 1, 1};

}  // namespace

void sLottery::Reset() {
  Number = static_cast<int32_t>(engine::RandomBelow(localserver::kLotteryNumbers));
  Sold = {};
  Closing = 0;
}

cGameWorld::cGameWorld() {
  Lottery.Reset();
  FirstReset = 1;
  Expansion = 1;
  Reset();
}

cGameWorld::~cGameWorld() {
  Reset();
}

void cGameWorld::ReleaseBoard() {
  if (gWorldHooks.ClearBoardEffects) gWorldHooks.ClearBoardEffects();
  // The map's objects and those made during play, before the map whose cells they leave.
  Items.List.DestroyAll();
  Npcs.List.DestroyAll();
  GodActors.fill(nullptr);
  SpecialItems.List.DestroyAll();
  // The labels left after their items.
  CellLabels.List.DestroyAll();
  Map.reset();
  Theme.reset();
  ThemeBanks.reset();
  BoardEvents.reset();
  Lots.NextId = Lots.kFirstId;
  Items.NextId = Items.kFirstId;
  Npcs.NextId = Npcs.kFirstId;
  SpecialItems.NextId = SpecialItems.kFirstId;
  CellLabels.NextId = CellLabels.kFirstId;
  LabelStyle = kLabelStyle;
  FinishLaps = 0;
  ViewX = ViewY = FreeScrollX = FreeScrollY = ShakeX = ShakeY = 0;
  CameraFollow = {};
  Scenario = {};
  HospitalSpots.clear();
  JailSpots.clear();
}

void cGameWorld::Reset() {
  ReleaseBoard();
  static_cast<sWorldClock&>(*this) = {};
  static_cast<sWorldEconomy&>(*this) = {};
  // The lottery's number is drawn once, when the world is made: a reset keeps it.
  const int32_t lotteryNumber = Lottery.Number;
  static_cast<sWorldLottery&>(*this) = {};
  Lottery.Number = lotteryNumber;
  static_cast<sWorldSeats&>(*this) = {};
  static_cast<sWorldDrawPile&>(*this) = {};
  static_cast<sWorldMarket&>(*this) = {};
  static_cast<sWorldWords&>(*this) = {};
  Messages = {};
  Players.DestroyAll();
  ObjectEvents.Clear();
  GameEvents.Clear();
  KickVotes.clear();
  Companies.clear();
  News.clear();
  // The first reset comes before the tables are loaded at start-up; later ones undo a game's changes.
  if (FirstReset == 1) {
    FirstReset = 0;
  } else {
    LoadStaticTables();
  }
}

}  // namespace client
