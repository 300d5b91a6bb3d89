// The entries of the game core that later parts fill (the loading screen, the market's news, the rooms'
// screens, ...). An empty entry does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sGameCoreHooks {
  // The stock market's news handler, after MarketNews is stored.
  void (*StockNews)() = nullptr;
  // Opens the game's loading screen once the world holds the room's seats.
  void (*EnterGameStart)() = nullptr;
  // The server loaded a saved game: the slot's summary into the world and the next screen.
  void (*SavedGameLoaded)(int slot) = nullptr;
  // Every player's clock word.
  void (*SetPlayerClocks)(uint32_t syncedTime) = nullptr;
  // The single-player menu after the local room closed.
  void (*OpenSinglePlayerMenu)() = nullptr;
  // The local room's screens around its open state (hidden for a mission), before its setup is sent; and
  // their closing (the room's Leave), when the room closes or its game starts.
  void (*OpenLocalRoomScreens)(void* owner, bool hidden) = nullptr;
  void (*LeaveLocalRoom)() = nullptr;
  // The open room of the current transport after a seat record changed the seat's row.
  void (*UpdateSeatRow)(int seat) = nullptr;
  // The current transport's open message list after the room took a chat line of the seat.
  void (*AddLine)(int seat, const char* text) = nullptr;
  // The open team and colour choice panels after the server's table came; the open game information panel
  // after the rules came.
  void (*UpdateSeatButtons)() = nullptr;
  void (*UpdateColorButtons)() = nullptr;
  void (*RefreshGameInfo)() = nullptr;
  // The server refused to make the game: a load waiting for it and a local game starting end.
  void (*CreateGameRefused)() = nullptr;
  // True while the end screen is open.
  bool (*EndScreenOpen)() = nullptr;
};

extern sGameCoreHooks gGameCoreHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kGameCoreHooksStillEmpty{};
std::array<sHookEntry, 14> HookEntries(const sGameCoreHooks& hooks);

// The send layer's entries in the hooks of the folders below.
void InstallNetHooks();

}  // namespace client
