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
};
extern sFrontHooks gFrontHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 1> kFrontHooksStillEmpty{"OpenLanLobby"};
std::array<sHookEntry, 1> HookEntries(const sFrontHooks& hooks);

// The front end's entries in the hooks of the folders below: the title after a lost Internet connection.
void InstallFrontHooks();

}  // namespace client
