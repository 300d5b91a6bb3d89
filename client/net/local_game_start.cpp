// The starts of games on the local server.
#include "client/net/local_game_start.h"

#include <cstdlib>
#include <cstring>

#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/map/map_files.h"
#include "client/map/map_preview.h"
#include "client/net/game_core_hooks.h"
#include "client/net/local_client_listener.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/players/player_hooks.h"
#include "client/world/end_screen_modes.h"
#include "client/world/game_world.h"
#include "localserver/protocol/game_records.h"

namespace client {
namespace {

using namespace localserver;

constexpr uint8_t kCreateMissionWorld = 3;
constexpr int kExpansionTrack = 20;
constexpr int kBaseTrack = 15;
// The player name of the hidden mission room.
constexpr const char* kMissionRoomPlayer = "Tovi";
constexpr int kSaveSlotCount = 10;

// The link, the room made and the player's seat asked for, the room opened (hidden or not) with its screens
// when an owner of their pictures is given, then its setup sent: the screens' rows stand before the answers.
void OpenLocalGame(void* owner, const char* mapName, const char* playerName, bool join, bool hidden) {
  cLocalClientListener::New();
  CreateLocalGame(mapName);
  if (join) JoinLocalGame();
  OpenLocalRoom(mapName, hidden);
  if (owner && gGameCoreHooks.OpenLocalRoomScreens) gGameCoreHooks.OpenLocalRoomScreens(owner, hidden);
  SendLocalRoomSetup(playerName);
}

}  // namespace

char gLocalPlayerName[21] = "Player";
sDeveloperStart gDeveloperStart;

void StartLocalGame(void* owner, const char* mapName, const char* playerName) {
  ShellLog("Create local server...");
  PlayCdTrack(gGameWorld && gGameWorld->Expansion ? kExpansionTrack : kBaseTrack);
  OpenLocalGame(owner, mapName, playerName, true, false);
}

void StartSingleTaskGame(void* owner, const char* mapName) {
  ShellLog("Create single task game...");
  OpenLocalGame(owner, mapName, kMissionRoomPlayer, false, true);
}

void StartMissionGame(const char* mapName, int value, int missionWord) {
  StartSingleTaskGame(&gLoginBank, mapName);
  const std::string previewPath = MissionMapPath(mapName);
  if (!previewPath.empty()) gMapPreview.Load(previewPath.c_str());
  sCreateGame& create = gSendRecords.CreateGame;
  create.Type = kCreateMissionWorld;
  create.Argument = static_cast<uint8_t>(value);
  CopyNameField(create.MapName, sizeof create.MapName, mapName);
  SendToLocalServer(sCreateGame::kKind, &create);
  sRoomSeat& seat = gLocalRoom.Seats[0];
  seat.Character = static_cast<int8_t>(missionWord);
  if (gGameWorld) gGameWorld->GameKind = 1;
  SendSeatInfo(0, 0, seat.Kind, seat.Team, gLocalPlayerName, seat.Character, seat.Colour, seat.Ready);
  RequestLocalDeckSeed(0);
  RequestDeckSeed(0);
  RequestRoomRules(0);
  SendStartGame();
}

bool ReadDeveloperSwitch(int argc, char** argv, int* index) {
  const char* name = argv[*index];
  if (std::strcmp(name, "--local-game") != 0 && std::strcmp(name, "--seats") != 0 &&
      std::strcmp(name, "--time-limit") != 0 && std::strcmp(name, "--load-slot") != 0)
    return false;
  if (*index + 1 >= argc) return true;
  const char* value = argv[++*index];
  if (std::strcmp(name, "--local-game") == 0) {
    gDeveloperStart.Map = value;
  } else if (std::strcmp(name, "--load-slot") == 0) {
    const int slot = std::atoi(value);
    gDeveloperStart.LoadSlot = value[0] >= '0' && value[0] <= '9' && slot < kSaveSlotCount ? slot : -1;
  } else if (std::strcmp(name, "--time-limit") == 0) {
    const int choice = std::atoi(value);
    gDeveloperStart.TimeLimit =
        value[0] >= '0' && value[0] <= '9' && choice <= localserver::kNoTimeLimit ? choice : -1;
  } else {
    const int seats = std::atoi(value);
    gDeveloperStart.Seats = seats >= 1 && seats <= kSeatCount ? seats : 1;
  }
  return true;
}

void StartDeveloperGame(const sDeveloperStart& start) {
  if (start.LoadSlot >= 0) {
    // As the saved-game list starts it: the end screen of a load from the menu makes the link, asks the
    // server for the slot's game and keeps the slot for the board.
    ShellLog("Load saved game %d...", start.LoadSlot);
    if (gPlayerHooks.OpenEndScreen) gPlayerHooks.OpenEndScreen(kEndScreenLoadFromMenu, start.LoadSlot);
    return;
  }
  // The local player logs in as the account screens would: its profile brings its HUD layouts.
  gGameOptions.LoadProfile(gLocalPlayerName);
  ShellLog("Create local server...");
  // No screens: the room stays state only, hidden.
  OpenLocalGame(nullptr, start.Map.c_str(), gLocalPlayerName, true, true);
  for (int seat = 1; seat < start.Seats; ++seat) SendAddComputerPlayer(seat);
  if (start.TimeLimit >= 0) {
    // The room's rules as the server answers them (copied into the send record), with the time limit.
    RequestRoomRules(0);
    const sRoomRules& rules = gSendRecords.RoomRules;
    SendRoomRules({rules.GameType, rules.StartCash, rules.StartPoints, rules.StartVehicle, start.TimeLimit,
                   rules.WinCondition, rules.FinishLaps, rules.Difficulty, rules.FreezeSeconds});
  }
  SendStartGame();
}

}  // namespace client
