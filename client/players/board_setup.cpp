// The board's set-up at the board screen's creation.
#include "client/players/board_setup.h"

#include <algorithm>
#include <cstring>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/board_view.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/core/shell_state.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/player/money_rules.h"
#include "localserver/player/server_player.h"
#include "localserver/room/seat_states.h"
#include "localserver/world/start_markers.h"

namespace client {

namespace {

using localserver::cStartMarkers;
using localserver::sStartMarker;

constexpr uint32_t kStartMarkerGroup = 4;
constexpr uint32_t kVictoryByItems = 7;
constexpr int32_t kSpareSlotMark = 99;
constexpr int32_t kDisplayCounter = 15;

engine::cLAYER* NewBoardLayer() {
  return gBoardTask ? gBoardTask->NewLayer() : nullptr;
}

bool IsSeated(const sWorldSeat& seat) {
  return seat.Kind >= localserver::kSeatTeamMember && seat.Kind <= localserver::kSeatScenarioComputer;
}

int32_t SeatCount() {
  return std::clamp(gGameWorld->RoomData.SeatCount, 0, kSeatCount);
}

// The special items of kinds 4-7 on the map's grid, in list order; the id is the item's number.
cStartMarkers MakeStartMarkers() {
  cStartMarkers markers;
  const cZANDMAP* map = gGameWorld->Map.get();
  for (const cSPEITEM* item = gGameWorld->SpecialItems.List.Head(); item; item = item->Next()) {
    if ((item->PictureBase & ~3u) != kStartMarkerGroup) continue;
    if (!map || !map->Grid.Contains(item->X, item->Y)) continue;
    markers.Add(item->X, item->Y, static_cast<int32_t>((item->Flags >> 4) & 0xFF),
                static_cast<int32_t>(item->Facing));
  }
  return markers;
}

// The room's rules, where the world kept them, over the scenario's: the server runs the game by them.
void TakeRoomRules(sMapScenario& scenario) {
  const cGameWorld& world = *gGameWorld;
  if (!world.RoomRulesKept) return;
  const localserver::sRoomRules& rules = world.RoomRules;
  scenario.GameType = rules.GameType;
  scenario.WinCondition = rules.WinCondition;
  scenario.FinishLaps = static_cast<uint32_t>(static_cast<uint8_t>(rules.FinishLaps));
  scenario.GameTimeIndex = rules.TimeLimitIndex;
  scenario.Difficulty = rules.Difficulty;
  scenario.LandFreezeTime = static_cast<uint32_t>(std::max(rules.FreezeSeconds, 0)) * 1000u;
}

// The scenario the game runs by, the map's and the world's alike: the one the world was given (a saved
// game's), else the map's; with the room's rules over it.
sMapScenario& ScenarioInUse() {
  cGameWorld& world = *gGameWorld;
  sMapScenario& scenario = world.Map->Scenario;
  if (world.Scenario.MapValid != 0) scenario = world.Scenario;
  TakeRoomRules(scenario);
  world.Scenario = scenario;
  return scenario;
}

// The world's god rows become the scenario's god times, and the stock market opens.
void CopyGodTimes(sMapScenario& scenario) {
  const cGameWorld& world = *gGameWorld;
  for (uint32_t god = 0; god < kScenarioGodCount; ++god) {
    scenario.GodEnabled[god] = 1;
    scenario.GodAppearTime[god] = static_cast<uint32_t>(world.GodTable[god].Word[4]);
    scenario.GodInterval[god] = static_cast<uint32_t>(world.GodTable[god].Word[5]);
    scenario.GodPossessDays[god] = static_cast<uint32_t>(world.GodTable[god].Word[6]);
  }
  scenario.StockMarketEnabled = 1;
}

void SetRuleMode(const sMapScenario& scenario) {
  gGameWorld->RuleMode = scenario.GameType == 0 ? 1 : 0;
}

// What every new character starts with, after its slot's values.
void SetStartValues(cPLAYER& character, int32_t slot) {
  localserver::sPlayerBlock& block = character.Block;
  block.Condition = localserver::kConditionNone;
  block.ConditionEnd = 0;
  block.LevelSteps = 40;
  block.Word76[0] = 0;
  for (int32_t& card : block.StepSlots) card = gGameWorld->FromSave ? 0 : localserver::kEmptyStepSlot;
  character.WalkCounter = 0;
  block.CardSlotsEnd = kSpareSlotMark;
  block.ToolSlotsEnd = kSpareSlotMark;
  block.Word88[0] = block.Word88[1] = kDisplayCounter;
  block.OwnTeam = -1;
  block.LastWord = slot == 0 ? 1 : 0;
  character.SetupSprites();
  character.SetupNameTag();
  character.OrderAgainstLots();
}

// The character of seat entry j on the marker, with the running slot number; the seat's map slot gives its
// money and points (and, with all, its level and hand), as the server takes them.
cPLAYER* CreateCharacter(int32_t j, const sStartMarker& marker, int32_t slot, int32_t localRow, bool all) {
  cGameWorld& world = *gGameWorld;
  sWorldSeat& seat = world.Seats[static_cast<size_t>(j)];
  if (seat.Colour > localserver::kLastSeatColour) seat.Colour = localserver::kLastSeatColour;
  const int32_t character =
      seat.Character >= 0 && seat.Character < localserver::kCharacterCount ? seat.Character : 0;
  char name[sizeof seat.Name] = {};
  std::memcpy(name, seat.Name, sizeof name - 1);
  auto* player = new cPLAYER(marker.Value, marker.X, marker.Y, 0, 4 * character, name);
  player->EnterCell();
  player->CharacterRow = world.Characters[static_cast<size_t>(character)];
  // Stamina comes back at the character's rate, as on the server.
  player->Walk.StaminaRate = player->CharacterRow.Word[localserver::kCharacterEnergyWord];
  localserver::sPlayerBlock& block = player->Block;
  // The server's seat template: no condition, god, follower or alliance, empty hands.
  localserver::MakeSeatTemplate(j, &block);
  block.ComputerFlag = seat.Kind > localserver::kSeatHost ? 1 : 0;
  block.Vehicle = world.StartVehicle;
  block.Team = seat.Team;
  block.CharacterIndex = character;
  block.Colour = seat.Colour;
  const sMapPlayerSlot& from = world.Map->Scenario.PlayerSlots[j];
  // The server's seats start with the room's amounts: they are the map slot's unless the room has its own.
  const sRoomData& room = world.RoomData;
  const bool fromRoom = room.StartMoneyGiven != 0;
  block.Cash = localserver::ClampSlotValue(
      fromRoom ? static_cast<uint32_t>(room.StartCash[static_cast<size_t>(j)]) : from.SlotCash,
      localserver::kMoneyCap);
  block.Points = localserver::ClampSlotValue(
      fromRoom ? static_cast<uint32_t>(room.StartPoints[static_cast<size_t>(j)]) : from.SlotPoints,
      localserver::kPointsCap);
  if (all) {
    block.Deposit = localserver::ClampSlotValue(from.SlotDeposit, localserver::kMoneyCap);
    block.StoredPoints = localserver::ClampSlotValue(from.SlotStoredPoints, localserver::kPointsCap);
    block.Level = localserver::ClampSlotValue(from.SlotLevel, localserver::kPointsCap);
    for (int i = 0; i < localserver::kPlayerCardSlots; ++i)
      block.CardSlots[i] = localserver::SlotKind(from.SlotCards[i], localserver::kCardKinds);
    for (int i = 0; i < localserver::kPlayerToolSlots; ++i)
      block.ToolSlots[i] = localserver::SlotKind(from.SlotTools[i], localserver::kToolKinds);
  }
  player->Seat = slot;
  // It faces the way the server's piece does (the marker's value), so that the first fork turns alike.
  player->Facing = marker.Value & 3;
  world.SeatPlayers[static_cast<size_t>(slot)] = player;
  if (seat.Seat == localRow) {
    world.LocalPlayer = player;
    world.LocalSeat = slot;
  }
  SetStartValues(*player, slot);
  return player;
}

// The scenario's god times into the god rows (a god it leaves out stays off the board) and its masks into
// the card, tool and skill tables.
void ApplyScenarioSwitches(const sMapScenario& scenario) {
  cGameWorld& world = *gGameWorld;
  for (uint32_t god = 0; god < kScenarioGodCount; ++god) {
    localserver::sGodInfo& row = world.GodTable[god];
    if (scenario.GodEnabled[god] == 1) {
      row.Word[4] = static_cast<int32_t>(scenario.GodAppearTime[god]);
      row.Word[5] = static_cast<int32_t>(scenario.GodInterval[god]);
      row.Word[6] = static_cast<int32_t>(scenario.GodPossessDays[god]);
    } else {
      row.Word[4] = -1;
    }
  }
  for (size_t k = 0; k < world.Cards.size(); ++k)
    world.Cards[k].Enabled = (scenario.DisabledCards >> k) & 1 ? 0 : 1;
  for (size_t k = 0; k < world.Tools.size(); ++k)
    world.Tools[k].Enabled = (scenario.DisabledTools >> k) & 1 ? 0 : 1;
  const uint32_t first = static_cast<uint32_t>(scenario.DisabledSkills);
  const uint32_t second = static_cast<uint32_t>(scenario.DisabledSkills >> 32);
  for (size_t k = 0; k < world.Skills.size(); ++k) {
    bool disabled = (first >> (k % 32)) & 1;
    if (k == 31 && (second & 1)) disabled = true;
    world.Skills[k].Enabled = disabled ? 0 : 1;
  }
}

}  // namespace

void CreateLotLayers() {
  for (cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) {
    lot->SetLayer(NewBoardLayer());
    lot->PlaceLayer();
  }
}

void CreateItemLayers() {
  for (cITEM* item = gGameWorld->Items.List.Head(); item; item = item->Next()) {
    if (item->Layer) continue;
    item->Layer = NewBoardLayer();
    if (!item->Layer) continue;
    ClipToBoardView(item->Layer);
    item->Layer->State |= engine::kLayerHidden;
    item->PlaceLayer();
  }
}

void CreateGodActors() {
  cGameWorld& world = *gGameWorld;
  for (uint32_t god = 0; god < kGodActors; ++god) {
    auto* actor = new cNPC(god, 0, 0, 0, 4 * god,
                           localserver::RuleText(static_cast<uint32_t>(world.GodTable[god].Word[0])));
    world.GodActors[god] = actor;
    actor->SetLayer(NewBoardLayer());
  }
}

void CreateSpecialItemLayers() {
  const bool byItems = gGameWorld->Scenario.WinCondition == kVictoryByItems;
  for (cSPEITEM* item = gGameWorld->SpecialItems.List.Head(); item; item = item->Next()) {
    const uint32_t kind = item->PictureBase;
    if (kind <= 3 || (byItems && kind >= 8 && kind <= 11)) item->PlaceLayer(NewBoardLayer());
  }
}

void PlaceCharactersAtStarts() {
  cGameWorld& world = *gGameWorld;
  if (!world.Map) return;
  sMapScenario& scenario = ScenarioInUse();
  cStartMarkers markers = MakeStartMarkers();
  CopyGodTimes(scenario);
  const int32_t localRow = world.LocalSeat;
  int32_t slot = 0;
  for (int32_t j = 0; j < SeatCount(); ++j) {
    if (!IsSeated(world.Seats[static_cast<size_t>(j)])) continue;
    // More seats than markers: the seats left over get no character, as on the server.
    const sStartMarker* marker = markers.TakeNext(static_cast<uint32_t>(world.StartSeed), j);
    if (!marker) break;
    CreateCharacter(j, *marker, slot++, localRow, false);
  }
  SetRuleMode(scenario);
}

int32_t SeatRowOfSlot(int32_t slot) {
  const cGameWorld& world = *gGameWorld;
  int32_t taken = 0;
  for (int32_t j = 0; j < SeatCount(); ++j) {
    const sWorldSeat& seat = world.Seats[static_cast<size_t>(j)];
    if (!IsSeated(seat)) continue;
    if (taken++ == slot) return seat.Seat;
  }
  return -1;
}

void PlaceCharactersBySlots() {
  cGameWorld& world = *gGameWorld;
  if (!world.Map) return;
  sMapScenario& scenario = ScenarioInUse();
  if (world.RoomData.SeatCount <= 0) {
    // No seats from a room: one per slot of the scenario, named from the character table.
    const int32_t count = std::min<int32_t>(static_cast<int32_t>(scenario.SlotsInUse), kSeatCount);
    world.Seats = {};
    for (int32_t k = 0; k < count; ++k) {
      sWorldSeat& seat = world.Seats[static_cast<size_t>(k)];
      const sMapPlayerSlot& from = scenario.PlayerSlots[k];
      seat.Seat = static_cast<uint8_t>(k);
      seat.Kind = from.SlotType == 2 ? 4 : from.SlotType == 1 ? 0 : 5;
      seat.Character = from.SlotCharacter >= 1 && from.SlotCharacter <= localserver::kCharacterCount
                           ? static_cast<int8_t>(from.SlotCharacter - 1)
                           : 0;
      seat.Team = static_cast<int8_t>(std::min<uint32_t>(from.SlotTeam, kSeatCount - 1));
      seat.Colour = static_cast<int8_t>(k);
      std::strncpy(seat.Name,
                   localserver::RuleText(
                       static_cast<uint32_t>(world.Characters[static_cast<size_t>(seat.Character)].Word[0])),
                   sizeof seat.Name - 1);
    }
    world.RoomData.SeatCount = count;
  }
  cStartMarkers markers = MakeStartMarkers();
  const int32_t localRow = world.LocalSeat;
  int32_t slot = 0;
  for (int32_t j = 0; j < SeatCount(); ++j) {
    if (!IsSeated(world.Seats[static_cast<size_t>(j)])) continue;
    const sStartMarker* marker = markers.TakeNumbered(scenario.PlayerSlots[j].SlotStartFlag, j);
    if (!marker) continue;
    CreateCharacter(j, *marker, slot, localRow, true);
    ++slot;
  }
  ApplyScenarioSwitches(scenario);
  SetRuleMode(scenario);
}

void SetUpBoard() {
  cGameWorld& world = *gGameWorld;
  if (!world.Map) return;
  CreateLotLayers();
  CreateItemLayers();
  if (world.Map->Scenario.MapSettingsUsable != 1) CopyGodTimes(world.Map->Scenario);
  CreateGodActors();
  if (world.Map->Scenario.MapSettingsUsable == 1) {
    PlaceCharactersBySlots();
  } else {
    PlaceCharactersAtStarts();
  }
  CreateSpecialItemLayers();
  LinkLotChains(static_cast<int32_t>(world.Players.Count()));
  if (cPLAYER* local = world.LocalPlayer) {
    local->FollowWithCamera();
  }
  for (cPLAYER* character = world.Players.Head(); character; character = character->Next())
    character->PlaceSprites();
}

}  // namespace client
