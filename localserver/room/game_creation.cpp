// Kind 54: making the game as a room from a map, a one-player game from a map or a game from a save slot.
#include <cstdio>
#include <cstring>
#include <memory>

#include "localserver/game/game_state.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/room/room_seats.h"
#include "localserver/room/room_size.h"
#include "localserver/room/waiting_room.h"
#include "localserver/world/header_readers.h"
#include "localserver/world/step_deck.h"

namespace localserver {

namespace {

// The highest difficulty a one-player game accepts in its Argument.
constexpr uint32_t kMaxDifficulty = 2;

// The map name must end within its array before it is used as a string.
bool MapNameTerminated(const sCreateGame& record) {
  return std::memchr(record.MapName, 0, sizeof(record.MapName)) != nullptr;
}

// The previous game state is destroyed before the new one replaces gGameState, so no pointer to
// the old game may be kept across this call.
cGameState* NewGame(int32_t mode) {
  DestroyGameState();
  gGameState = new cGameState();
  gGameState->Mode = mode;
  return gGameState;
}

// The scenario of the named map (zeroed when it cannot be read) and the room size and freeze time from it.
void ReadRoomScenario(cGameState* game, const sCreateGame& record) {
  ReadMapScenario(record.MapName, &game->Scenario);
  std::memcpy(game->MapName, record.MapName, sizeof(game->MapName));
  game->SeatCount = RoomSeatCount(game->Scenario);
  game->StartVehicle = kVehicleNone;
  // Integer division truncates, so 24999 gives 24 seconds; StartGame multiplies back by 1000.
  game->FreezeSeconds = static_cast<int32_t>(game->Scenario.LandFreezeTime / 1000u);
}

void SeatScenarioPlayer(cGameState* game, int seat, int32_t state) {
  const sMapPlayerSlot& slot = game->Scenario.PlayerSlots[seat];
  // A slot team of kMaxSeats or more means no team.
  const int team = slot.SlotTeam < kMaxSeats ? static_cast<int>(slot.SlotTeam) : -1;
  SeatComputerPlayer(game, seat, state, team, SlotCharacterRow(slot));
  // Scenario players are ready at once.
  game->SeatReady[seat] = 1;
}

void CloseScenarioSeat(cGameState* game, int seat) {
  game->SeatState[seat] = kSeatScenarioClosed;
  // Marked taken so the seat counts as occupied and is skipped by the room's seat loop.
  game->SeatTaken[seat] = 1;
}

void ClearConnections(cGameState* game) {
  // A key of -1 marks a seat with no connection.
  game->SeatKey.fill(-1);
  game->SeatConnected.fill(0);
  game->SeatQuit.fill(0);
}

void StartDeck(cGameState* game) {
  // The deck seed comes from the clock and is set before BuildStepDeck runs; kRoomDeckSeed later
  // hands it out.
  game->LeavingValue = -1;
  game->StepDeckPos = 0;
  game->DeckSeed = static_cast<int32_t>(game->Now());
  BuildStepDeck(game);
}

void CreateOnePlayerGame(const sCreateGame& record) {
  cGameState* game = NewGame(kModeRoom);
  const uint32_t generation = game->Generation;
  game->NextPoll = 0;
  ReadRoomScenario(game, record);
  // Slot types apply only when the map's settings are usable; slots of any other type leave the
  // seat untouched.
  if (game->Scenario.MapSettingsUsable != 0) {
    for (int seat = 0; seat < game->SeatCount; ++seat) {
      const uint32_t type = game->Scenario.PlayerSlots[seat].SlotType;
      if (type == kSlotEmpty) {
        CloseScenarioSeat(game, seat);
      } else if (type == kSlotHuman || type == kSlotComputer) {
        SeatScenarioPlayer(game, seat, type == kSlotHuman ? kSeatHost : kSeatScenarioComputer);
      }
    }
  }
  ClearConnections(game);
  // Seat 0 is the one local player, connected with key 0.
  game->SeatKey[0] = 0;
  game->SeatConnected[0] = 1;
  StartDeck(game);
  for (int seat = 0; seat < game->SeatCount; ++seat) {
    SendSeatRecord(seat);
    // A receiver of a seat record may replace the game, and the difficulty is set only if this
    // game survives the sends.
    if (!GameIsCurrent(generation)) return;
  }
  // The Argument, already checked to be at most 2, becomes the difficulty only after the seat
  // records are sent.
  game->Scenario.Difficulty = record.Argument;
}

bool CreateFromSaveSlot(const sCreateGame& record) {
  auto header = std::make_unique<sSaveSlotHeader>();
  if (!ReadSaveSlotHeader(record.Argument, header.get())) {
    // Refused with an answer, so that the game program does not wait for one.
    sCreateGame refusal = record;
    refusal.Type = kCreateFailed;
    SendToSender(refusal);
    return false;
  }
  // A save goes straight to the running mode, with no room.
  cGameState* game = NewGame(kModeRunning);
  game->LoadedFromSave = 1;
  game->NextPoll = 0;
  game->SavedScenario = header->SavedScenario;
  game->SavedSettings = header->SavedSettings;
  std::memcpy(game->SavedSeatRows.data(), header->SavedSeatRows, sizeof(header->SavedSeatRows));
  game->GameSettings = header->SavedSettings;
  // The last byte is forced to 0 so the map file name always ends within its array.
  game->GameSettings.MapFile[sizeof(game->GameSettings.MapFile) - 1] = 0;
  game->GameSettings.ScenarioRef = kScenarioSaved;
  // Only the first SeatCount rows of the save become live seat rows, with SeatCount taken from the
  // saved settings.
  game->SeatRows.assign(header->SavedSeatRows, header->SavedSeatRows + game->GameSettings.SeatCount);
  game->DeckSeed = header->DeckSeed;
  std::memcpy(game->StepDeck.data(), header->StepDeck, sizeof(header->StepDeck));
  game->StepDeckCount = header->StepDeckCount;
  game->StepDeckPos = header->StepDeckPos;
  game->SeatKey[0] = 0;
  game->SeatConnected[0] = 1;
  // The accepted record is sent back unchanged as the answer.
  SendToSender(record);
  return true;
}

}  // namespace

void HandleCreateGame(const sCreateGame& record) {
  // Checked before the current game is given up, so that a refused record changes nothing.
  switch (record.Type) {
    case kCreateRoom:
      // A room needs a terminated map file name; a failing record returns before NewGame, which
      // leaves the old game in place.
      if (!MapNameTerminated(record) || !IsMapFileName(record.MapName)) return;
      NewGame(kModeRoom);
      SetUpRoomFromMap(record);
      return;
    case kCreateOnePlayer:
      if (!MapNameTerminated(record) || !IsMapFileName(record.MapName)) return;
      if (record.Argument > kMaxDifficulty) return;
      CreateOnePlayerGame(record);
      return;
    case kCreateFromSave:
      CreateFromSaveSlot(record);
      return;
    default:
      return;
  }
}

// Expects gGameState to be the fresh room that NewGame made.
void SetUpRoomFromMap(const sCreateGame& record) {
  cGameState* game = gGameState;
  const uint32_t generation = game->Generation;
  ReadRoomScenario(game, record);
  // Cleared before the answer, so that a join made from within the answer keeps its connection.
  ClearConnections(game);
  sCreateGame answer = record;
  answer.Type = kCreated;
  SendToSender(answer);
  if (!GameIsCurrent(generation)) return;

  // Whether the map's settings apply is read before the seat loop and before the defaults below
  // overwrite the scenario.
  const bool useScenario = game->Scenario.MapSettingsUsable != 0;
  for (int seat = 0; seat < game->SeatCount; ++seat) {
    if (game->SeatTaken[seat]) continue;  // joined from within the answer
    // Seats still open take a computer or close as the scenario's slot says; the rest stay open.
    if (SeatsComputerSlot(game->Scenario, seat)) {
      SeatScenarioPlayer(game, seat, kSeatScenarioComputer);
    } else if (ClosesSlot(game->Scenario, seat)) {
      CloseScenarioSeat(game, seat);
    }
  }
  StartDeck(game);
  if (!useScenario) {
    // Without usable map settings every slot gets 200000 cash and no points, with game time index
    // 3, win condition 0, 10 laps, difficulty 1 and a 24-second freeze.
    sMapScenario& scenario = game->Scenario;
    scenario.GameType = 0;
    for (sMapPlayerSlot& slot : scenario.PlayerSlots) {
      slot.SlotCash = 200000;
      slot.SlotPoints = 0;
    }
    game->StartVehicle = kVehicleNone;
    scenario.GameTimeIndex = 3;
    scenario.WinCondition = 0;
    scenario.FinishLaps = 10;
    scenario.Difficulty = 1;
    game->FreezeSeconds = 24;
  }
}

}  // namespace localserver
