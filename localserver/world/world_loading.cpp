// World loading: the files of the game, the spots, gods and players, the scenario's settings and the lots.
#include "localserver/world/world_loading.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/files/file_sup.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/room/computer_hosts.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/header_readers.h"
#include "localserver/world/news_database.h"
#include "localserver/world/server_map.h"
#include "localserver/world/start_markers.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/spot_lists.h"

namespace localserver {

namespace {

// A text field of the scenario, which need not end with a zero, as a plain file name ("" when it names a
// folder).
template <size_t N>
void PlainName(const char (&field)[N], char (&name)[N + 1]) {
  // name is one byte longer than field, so zeroing it first leaves a terminator even when the
  // field is full.
  std::memset(name, 0, sizeof(name));
  std::memcpy(name, field, N);
  // A field that is not a plain map name becomes the empty string.
  if (!IsPlainMapName(name)) name[0] = 0;
}

bool LoadTheme(cGameState* game) {
  char theme[sizeof(sMapScenario::ThemeName) + 1];
  PlainName(game->GameScenario().ThemeName, theme);
  char path[64];
  std::snprintf(path, sizeof(path), ".\\PicData\\Themes\\%s.ytd", theme);
  // An empty name or a missing file falls back to the Normal theme. That path has no extension
  // because cTHEME::Load replaces it anyway.
  if (!theme[0] || !engine::FileExists(path)) std::snprintf(path, sizeof(path), ".\\PicData\\Themes\\Normal");
  return game->Theme->Load(path) != 0;
}

bool LoadMap(cGameState* game) {
  const char* file = game->GameSettings.MapFile;
  // The field must hold a zero within its size, be nonempty and pass IsMapFileName; otherwise no
  // file is opened.
  if (!std::memchr(file, 0, sizeof(game->GameSettings.MapFile)) || !file[0] || !IsMapFileName(file))
    return false;
  // The 16 extra bytes cover the ".\MapData\" prefix, so a field-length name always fits with its
  // terminator.
  char path[sizeof(game->GameSettings.MapFile) + 16];
  std::snprintf(path, sizeof(path), ".\\MapData\\%s", file);
  return game->Map->Load(path) != 0;
}

void RegisterSpots(cGameState* game) {
  const cZANDMAP& map = *game->Map;
  // Each cell reports its special object's picture index, or -1 when it has none, and ListSpots
  // fills the jail and hospital spot lists from the grid.
  mapdoc::ListSpots(
      map.Grid,
      [&map](int32_t x, int32_t y) {
        const cBoardObject* object = map.ObjectAt(x, y);
        return object && object->Kind() == mapdoc::kKindSpecial
                   ? static_cast<int32_t>(static_cast<const cSPECIAL*>(object)->PictureIndex)
                   : -1;
      },
      &game->JailSpots, &game->HospitalSpots);
}

void ApplyGodDefaults(cGameState* game) {
  sMapScenario& scenario = game->Map->Scenario;
  // Every scenario god is switched on with the appear, pause and stay words of the game's god
  // table, and the stock market is switched on too.
  for (uint32_t k = 0; k < kScenarioGodCount; ++k) {
    scenario.GodEnabled[k] = 1;
    scenario.GodAppearTime[k] = static_cast<uint32_t>(game->GodTable[k].Word[4]);
    scenario.GodInterval[k] = static_cast<uint32_t>(game->GodTable[k].Word[5]);
    scenario.GodPossessDays[k] = static_cast<uint32_t>(game->GodTable[k].Word[6]);
  }
  scenario.StockMarketEnabled = 1;
}

// God k's serial is always god 0's + k, made or not.
void CreateBoardGods(cGameState* game) {
  for (int k = 0; k < kGodSlots; ++k) {
    // A god that is off leaves Gods[k] null but still uses up a serial from NpcSerial.
    if (game->Map->Scenario.GodEnabled[k] != 1) {
      game->Gods[k] = nullptr;
      TakeSerial(&game->NpcSerial, kNpcSerialBase);
      continue;
    }
    auto* god = new cNPC(k, 0, 0, 0, 4 * k, RuleText(static_cast<uint32_t>(game->GodTable[k].Word[0])));
    god->LoadGodRow();
    game->Gods[k] = god;
  }
}

cStartMarkers MakeStartSpots(cGameState* game) {
  cStartMarkers spots;
  // Only the first StartFlagCount start flags in list order become markers; any later flags are
  // ignored.
  const uint32_t count = game->Map->Scenario.StartFlagCount;
  for (const cSPEITEM* item = game->SpeItemList.Head(); item && spots.Count() < count; item = item->Next()) {
    if (item->Group() != cSPEITEM::kGroupStartFlag) continue;
    // The item's facing becomes the marker value, whose low two bits later set the player's
    // direction.
    spots.Add(item->X, item->Y, item->Number(), item->Facing);
  }
  return spots;
}

// The parts of a new player that both placements share: the player at the spot, counted on its cell, with
// the seat's template, character, side, vehicle and names.
cPLAYER* MakeGamePlayer(cGameState* game, const sSeatRow& row, int seatRow, const sStartMarker& spot,
                        int number) {
  // A seat that never chose a character plays the first one.
  const int character = row.Character >= 0 && row.Character < kCharacterCount ? row.Character : 0;
  // The seat name need not end with a zero, so it is copied into a buffer one byte longer.
  char name[sizeof(row.Name) + 1] = {};
  std::memcpy(name, row.Name, sizeof(row.Name));
  auto* player = new cPLAYER(number, spot.X, spot.Y, 0, character * 4, name);
  // Players is indexed by the running player number, not the seat row.
  game->Players[static_cast<size_t>(number)] = player;
  player->Direction = spot.Value & 3;
  // The cell's player count in MapSym grows by one unit, so several players on one marker are all
  // counted. A spot off the board is not counted.
  if (uint32_t* cell = game->Map->SymAt(spot.X, spot.Y)) *cell += mapdoc::sMapSymCell::kPlayerUnit;
  player->PlayerBlock = game->SeatTemplates[static_cast<size_t>(seatRow)];
  player->CharacterRow = game->CharacterTable[static_cast<size_t>(character)];
  // The player made from the local machine's seat row becomes the current player.
  if (seatRow == game->GameSettings.LocalRow) {
    game->CurrentPlayer = player;
    game->CurrentPlayerIndex = number;
  }
  // States from team member to host clear the computer flag, and the two computer states set it.
  // Any other state keeps the template's flag.
  if (row.State >= kSeatTeamMember && row.State <= kSeatHost) player->PlayerBlock.ComputerFlag = 0;
  if (row.State == kSeatRoomComputer || row.State == kSeatScenarioComputer)
    player->PlayerBlock.ComputerFlag = 1;
  player->PlayerBlock.Vehicle = game->GameSettings.StartVehicle;
  sPlayerBlock& block = player->PlayerBlock;
  block.Team = row.Team;
  std::memset(block.Name, 0, sizeof(block.Name));
  // One byte less than the block name is copied, so the zeroed last byte stays a terminator.
  std::memcpy(block.Name, row.Name, sizeof(block.Name) - 1);
  block.CharacterIndex = character;
  // For example, colour 14 is stored as 11.
  block.Colour = row.Colour > kLastSeatColour ? kLastSeatColour : row.Colour;
  block.Condition = kConditionNone;
  block.ConditionEnd = 0;
  block.LevelSteps = 40;
  // A game loaded from a save starts every step slot at 0; a new game marks each one empty with
  // kEmptyStepSlot.
  for (int32_t& slot : block.StepSlots) slot = game->LoadedFromSave ? 0 : kEmptyStepSlot;
  block.CardSlotsEnd = 99;
  block.ToolSlotsEnd = 99;
  // The last word of the block is the first-player mark.
  block.LastWord = number == 0 ? 1 : 0;
  return player;
}

void CreateGamePlayer(cGameState* game, int seatRow, const sStartMarker& spot, int number) {
  sSeatRow& row = game->SeatRows[static_cast<size_t>(seatRow)];
  // The seat row is capped as well, so readers of the row and of the block see the same colour.
  if (row.Colour > kLastSeatColour) row.Colour = kLastSeatColour;
  cPLAYER* player = MakeGamePlayer(game, row, seatRow, spot, number);
  const sMapPlayerSlot& slot = game->Map->Scenario.PlayerSlots[seatRow];
  sPlayerBlock& block = player->PlayerBlock;
  // Money fields are capped at kMoneyCap, and points, stored points and level at kPointsCap.
  block.Cash = ClampSlotValue(slot.SlotCash, kMoneyCap);
  block.Deposit = ClampSlotValue(slot.SlotDeposit, kMoneyCap);
  block.Points = ClampSlotValue(slot.SlotPoints, kPointsCap);
  block.StoredPoints = ClampSlotValue(slot.SlotStoredPoints, kPointsCap);
  block.Level = ClampSlotValue(slot.SlotLevel, kPointsCap);
  // A slot byte of 3 gives kind 2. Byte 0, or a byte above the table's kind count, gives -1.
  for (int i = 0; i < kPlayerCardSlots; ++i) block.CardSlots[i] = SlotKind(slot.SlotCards[i], kCardKinds);
  for (int i = 0; i < kPlayerToolSlots; ++i) block.ToolSlots[i] = SlotKind(slot.SlotTools[i], kToolKinds);
}

void ApplyScenarioRules(cGameState* game) {
  const sMapScenario& scenario = game->Map->Scenario;
  // Game type 0 turns FunRules on; any other type turns it off.
  game->FunRules = scenario.GameType == 0 ? 1 : 0;
}

void ApplyScenarioSwitches(cGameState* game) {
  const sMapScenario& scenario = game->Map->Scenario;
  for (uint32_t k = 0; k < kScenarioGodCount; ++k) {
    sGodInfo& row = game->GodTable[k];
    // An enabled god takes the scenario's timings into the game's table. A disabled god gets -1 as
    // its next appearance.
    if (scenario.GodEnabled[k] == 1) {
      row.Word[4] = static_cast<int32_t>(scenario.GodAppearTime[k]);
      row.Word[5] = static_cast<int32_t>(scenario.GodInterval[k]);
      row.Word[6] = static_cast<int32_t>(scenario.GodPossessDays[k]);
    } else {
      row.Word[4] = -1;
    }
  }
  // Bit k of each mask switches kind k off. For example, DisabledCards 0b101 disables cards 0 and
  // 2 and enables every other card.
  for (int k = 0; k < kCardKinds; ++k) game->CardTable[k].Enabled = (scenario.DisabledCards >> k) & 1 ? 0 : 1;
  for (int k = 0; k < kToolKinds; ++k) game->ToolTable[k].Enabled = (scenario.DisabledTools >> k) & 1 ? 0 : 1;
  for (int k = 0; k < kSkillCount; ++k)
    game->SkillTable[k].Enabled = (scenario.DisabledSkills >> k) & 1 ? 0 : 1;
}

void PlacePlayersFromScenario(cGameState* game) {
  // The game's scenario replaces the map's before markers are made, so StartFlagCount and the
  // player slots come from the game.
  game->Map->Scenario = game->GameScenario();
  cStartMarkers spots = MakeStartSpots(game);
  int number = 0;
  for (size_t k = 0; k < game->SeatRows.size() && k < kMaxSeats; ++k) {
    // The state is read as unsigned, so negative states also count as above kSeatScenarioComputer
    // and get no player.
    if (static_cast<uint32_t>(game->SeatRows[k].State) > kSeatScenarioComputer) continue;
    const uint32_t flag = game->Map->Scenario.PlayerSlots[k].SlotStartFlag;
    // A seat whose start flag is missing or already taken gets no player, and the numbers of later
    // players close up.
    if (const sStartMarker* spot = spots.TakeNumbered(flag, static_cast<int32_t>(k)))
      CreateGamePlayer(game, static_cast<int>(k), *spot, number++);
  }
  // God timings and kind switches come from the scenario only on this path. The random path uses
  // ApplyGodDefaults and leaves the kind tables as they were copied.
  ApplyScenarioSwitches(game);
  ApplyScenarioRules(game);
}

// False when the map has no start flag to place on.
bool PlacePlayersRandomly(cGameState* game) {
  game->Map->Scenario = game->GameScenario();
  // The defaults are set again because the scenario copy just above brings back the game
  // scenario's god settings.
  ApplyGodDefaults(game);
  cStartMarkers spots = MakeStartSpots(game);
  if (spots.Count() == 0) return false;
  // Every seat passes the same clock as seed; the picks differ only through the position TakeNext
  // remembers.
  const uint32_t clock = static_cast<uint32_t>(game->GameSettings.StartClock);
  int number = 0;
  for (size_t j = 0; j < game->SeatRows.size() && j < kMaxSeats; ++j) {
    const sSeatRow& row = game->SeatRows[j];
    if (static_cast<uint32_t>(row.State) > kSeatScenarioComputer) continue;
    // More seats than flags: the seats left over get no player.
    const sStartMarker* spot = spots.TakeNext(clock, static_cast<int32_t>(j));
    if (!spot) break;
    cPLAYER* player = MakeGamePlayer(game, row, static_cast<int>(j), *spot, number++);
    const sMapPlayerSlot& slot = game->Map->Scenario.PlayerSlots[j];
    // Only cash and points come from the map slot here. Deposit, stored points, level and the card
    // and tool slots keep the seat template's values.
    player->PlayerBlock.Cash = ClampSlotValue(slot.SlotCash, kMoneyCap);
    player->PlayerBlock.Points = ClampSlotValue(slot.SlotPoints, kPointsCap);
    // Only the player of seat row 0 is first.
    player->PlayerBlock.LastWord = j == 0 ? 1 : 0;
  }
  ApplyScenarioRules(game);
  return true;
}

void BuildLotGroups(cGameState* game) {
  std::vector<cBUILDIN*> groups;
  // Lots with the same name form one group, and groups are numbered in the order their first lot
  // appears.
  for (cBUILDIN* lot = game->LotList.Head(); lot; lot = lot->Next()) {
    lot->SetPixelPosition();
    size_t index = 0;
    // Names are compared only up to the field's size, so they need not end with a zero.
    while (index < groups.size() && std::strncmp(groups[index]->Name, lot->Name, sizeof(lot->Name)) != 0)
      ++index;
    lot->Group = static_cast<int32_t>(index);
    if (index == groups.size()) {
      groups.push_back(lot);
      // The first lot of a new group is both its first and its last member.
      lot->GroupFirst = lot->GroupLast = lot;
      continue;
    }
    cBUILDIN* first = groups[index];
    cBUILDIN* last = first->GroupLast;
    last->GroupNext = lot;
    lot->GroupPrevious = last;
    lot->GroupFirst = first;
    // Every member's GroupLast moves to the new lot by walking the chain from the first member, so
    // adding a lot costs the group's current size.
    for (cBUILDIN* member = first; member; member = member->GroupNext) member->GroupLast = lot;
  }
  for (cBUILDIN* lot = game->LotList.Head(); lot; lot = lot->Next()) {
    if (lot->Owner == -1) continue;
    // An owner outside 0 to kMaxSeats - 1, or one with no player in Players, is cleared to -1.
    cPLAYER* owner = lot->Owner >= 0 && lot->Owner < kMaxSeats ? game->Players[lot->Owner] : nullptr;
    if (!owner) {
      lot->Owner = -1;
      continue;
    }
    ++owner->LotsOwned;
    // Levels 9 and 10 are counted separately, and levels 0 to kMaxHouseLevel add to HouseLevels.
    // Any other level only counts as an owned lot.
    if (lot->Level == 9) {
      ++owner->Level9Count;
    } else if (lot->Level == 10) {
      ++owner->Level10Count;
    } else if (lot->Level >= 0 && lot->Level <= cBUILDIN::kMaxHouseLevel) {
      owner->HouseLevels += lot->Level;
    }
  }
}

bool FindSpot(const std::vector<mapdoc::sSpotNode>& spots, uint32_t seed, int32_t kind, int32_t* x,
              int32_t* y) {
  // A zero seed is replaced by the game's clock.
  return mapdoc::FindSpotOfKind(spots, seed ? seed : gGameState->Now(), kind, x, y);
}

}  // namespace

bool LoadWorld() {
  cGameState* game = gGameState;
  // A call while a map is already loaded returns false, and so does a failed news database read.
  if (game->Map || !ReadNewsDatabase()) return false;
  game->Map = std::make_unique<cZANDMAP>();
  game->Theme = std::make_unique<cTHEME>();
  // The theme has to load before SetTheme and the map, because cZANDMAP::Load refuses to run
  // without a theme.
  if (!LoadTheme(game)) return false;
  game->Map->SetTheme(game->Theme.get());
  if (!LoadMap(game)) return false;
  RegisterSpots(game);
  for (cITEM* item = game->ItemList.Head(); item; item = item->Next()) item->SetPixelPosition();
  const bool useScenario = game->Map->Scenario.MapSettingsUsable == 1;
  // Without usable map settings, the defaults are set before the gods are made, so CreateBoardGods
  // finds every slot enabled.
  if (!useScenario) ApplyGodDefaults(game);
  CreateBoardGods(game);
  for (cSPEITEM* item = game->SpeItemList.Head(); item; item = item->Next()) item->PlaceOnBoard();
  if (useScenario) {
    PlacePlayersFromScenario(game);
  } else if (!PlacePlayersRandomly(game)) {
    return false;
  }
  BuildLotGroups(game);
  game->PriceIndex = 1;
  game->Level9Price = 500;
  game->Level9Fine = 500;
  game->Level10Price = 1000;
  game->Level10Fine = 10;
  // The generation is taken before the computer hosts run, so the check below can see a game that
  // ended during AssignComputerPlayers.
  const uint32_t generation = game->Generation;
  // Computer players are assigned in every case except a game loaded from a save while the network
  // mode is 0.
  if (!(game->LoadedFromSave == 1 && gNetworkMode == 0)) AssignComputerPlayers();
  // The hosts' records may have ended the game.
  if (!GameIsCurrent(generation)) return true;
  // The seat rows are freed only while the game is still current, and shrink_to_fit asks the
  // vector to release its storage as well.
  game->SeatRows.clear();
  game->SeatRows.shrink_to_fit();
  return true;
}

bool RandomHospitalSpot(uint32_t seed, int32_t* x, int32_t* y) {
  return FindSpot(gGameState->HospitalSpots, seed, mapdoc::kSpotHospitalMain, x, y);
}

bool RandomJailSpot(uint32_t seed, int32_t* x, int32_t* y) {
  return FindSpot(gGameState->JailSpots, seed, mapdoc::kSpotJailMain, x, y);
}

}  // namespace localserver
