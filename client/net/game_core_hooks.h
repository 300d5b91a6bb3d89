// The entries of the game core that later parts fill (game actions, statistics, the
// loading screen, ...). An empty entry does nothing.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"

namespace client {

struct sGameCoreHooks {
  // The stock market's news handler, after MarketNews is stored.
  void (*StockNews)() = nullptr;
  // The handlers of queued and immediate events.
  void (*GameAction)(const localserver::sGameAction& record) = nullptr;
  void (*PlayerStat)(const localserver::sPlayerStat& record) = nullptr;
  void (*RelayChat)(const localserver::sRelayMessage& record) = nullptr;
  // Opens the game's loading screen once the world holds the room's seats.
  void (*EnterGameStart)() = nullptr;
  // The server loaded a saved game: the slot's summary into the world and the next screen.
  void (*SavedGameLoaded)(int slot) = nullptr;
  // Every player's clock word.
  void (*SetPlayerClocks)(uint32_t syncedTime) = nullptr;
  // True once the local player exists (in a game).
  bool (*LocalPlayerExists)() = nullptr;
  // True while the game-start task is open.
  bool (*GameStartTaskOpen)() = nullptr;
  // The tool kind in a seat's tool slot (-1 none).
  int32_t (*ToolKind)(int seat, int slot) = nullptr;
  // The single-player menu after the local room closed.
  void (*OpenSinglePlayerMenu)() = nullptr;
};

extern sGameCoreHooks gGameCoreHooks;

}  // namespace client
