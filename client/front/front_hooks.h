// What the LAN screens fill for the front end's menus: the LAN lobby that the LAN account list logs in to.
// An empty entry does nothing.
#pragma once

#include <array>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sFrontHooks {
  // Makes the LAN lobby for the player's name and opens its screens.
  void (*OpenLanLobby)(const char* playerName) = nullptr;
  // The waiting room's seat choice panels for a seat, on the room's picture list (owner: its address); the
  // first open one closed.
  void (*OpenTeamPanel)(void* owner, int seat) = nullptr;
  void (*OpenSeatOptionPanel)(void* owner, int seat) = nullptr;
  void (*OpenCharacterPanel)(void* owner, int seat) = nullptr;
  void (*OpenColourPanel)(void* owner, int seat) = nullptr;
  void (*CloseChoicePanel)() = nullptr;
  // The map property panel's second tab: the game information panel, opened and closed; and the room's
  // leave closing the game information, game edit and property change panels.
  void (*OpenGameInfoPanel)() = nullptr;
  void (*CloseGameInfoPanel)() = nullptr;
  void (*CloseGameSettingsPanels)() = nullptr;
};
extern sFrontHooks gFrontHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kFrontHooksStillEmpty{};
std::array<sHookEntry, 9> HookEntries(const sFrontHooks& hooks);

// The front end's entries in the hooks of the folders below: the title after a lost Internet connection; the
// local waiting room's screens, their rows and message list, and the menu after the room closes; the seat
// choice and game settings panels, here and for the room's tables and rules; the screens after a game's end.
void InstallFrontHooks();

}  // namespace client
