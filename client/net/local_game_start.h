// The starts of games on the local server: a custom game with its visible waiting room, a mission with the
// room hidden, and the developer's start of a map with computer players straight into the game.
#pragma once

#include <string>

namespace client {

// The local player's name, written by the local account screen.
extern char gLocalPlayerName[21];

void StartLocalGame(void* owner, const char* mapName, const char* playerName);
void StartSingleTaskGame(void* owner, const char* mapName);
// value: the difficulty; missionWord: seat 0's character.
void StartMissionGame(const char* mapName, int value, int missionWord);

// The developer switch "--local-game MAP [--seats N] [--time-limit C]": no movies, no title; the local room
// made hidden for the map, computer players on seats 1 to N-1, the room's time limit set to choice C (0-7:
// 15, 30, 45, 60, 90, 120 or 180 minutes, or none) when given, then the start command.
struct sDeveloperStart {
  std::string Map;
  int Seats = 1;
  int TimeLimit = -1;
  // "--load-slot S": the saved game of slot 0-9 made on the local server and played on from its start.
  int LoadSlot = -1;
};
extern sDeveloperStart gDeveloperStart;
// Reads the switch at argv[*index] (moving *index past its values); false when it is not one of ours. A
// seat count outside 1..12 is taken as 1, a time-limit choice outside 0..7 as none given.
bool ReadDeveloperSwitch(int argc, char** argv, int* index);
void StartDeveloperGame(const sDeveloperStart& start);

}  // namespace client
