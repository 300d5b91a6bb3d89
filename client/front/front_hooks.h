// What the Internet and LAN screens fill for the front end's menus: the Internet login that the multiplayer
// menu opens and the LAN lobby that the LAN account list logs in to. An empty entry does nothing.
#pragma once

#include <array>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sFrontHooks {
  // Opens the Internet login screens (server choice, account entry); the message box shown while they
  // prepare is closed by them.
  void (*OpenInternetLogin)() = nullptr;
  // Makes the LAN lobby for the player's name and opens its screens.
  void (*OpenLanLobby)(const char* playerName) = nullptr;
};
extern sFrontHooks gFrontHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 2> kFrontHooksStillEmpty{"OpenInternetLogin", "OpenLanLobby"};
std::array<sHookEntry, 2> HookEntries(const sFrontHooks& hooks);

}  // namespace client
