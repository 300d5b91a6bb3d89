// What the front end, the LAN link, the end screen and the wiring fill for the game's end: the screens that
// follow it, the lobby screens it closes, the LAN link's teardown and lobby, the reset of the game's state,
// and the end screen's steps that the board and the saves take. An empty entry does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sGameEndHooks {
  // The level select (music 255: the menu's track first) and the restart of the chosen mission.
  void (*OpenLevelSelect)(int32_t music) = nullptr;
  void (*StartMission)() = nullptr;
  // Every lobby screen of the LAN and the Internet left and closed.
  void (*CloseLobbyScreens)() = nullptr;
  // The LAN link: the lobby deleted, the game connection destroyed, the lobby made again for the player's
  // name (port 8000, id 1001), its chat room entered and the LAN screens shown.
  void (*DeleteLanLobby)() = nullptr;
  void (*DestroyLanClient)() = nullptr;
  void (*NewLanLobby)(const char* playerName) = nullptr;
  void (*EnterLanChatRoom)() = nullptr;
  void (*ShowLanClient)(int32_t show) = nullptr;
  // Every module of one game's state back to its start, the program's kept (app/'s one reset).
  void (*ResetGameState)() = nullptr;
  // The end screen's refusals of a game from a save slot and of a local game's start (RefuseLoad,
  // RefuseGameStart).
  void (*RefuseLoad)() = nullptr;
  void (*RefuseGameStart)() = nullptr;
  // The open end screen's mode (eEndScreenMode); -1 while none is open.
  int32_t (*EndScreenMode)() = nullptr;
  // The end screen that loaded the game here hands over to the server and closes with the loading picture.
  void (*HandOverLoadedGame)() = nullptr;
};
extern sGameEndHooks gGameEndHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kGameEndHooksStillEmpty{};
std::array<sHookEntry, 13> HookEntries(const sGameEndHooks& hooks);

}  // namespace client
