// The entries of the game core that later parts fill (the loading screen, ...); the game's own handlers
// of game actions, statistics and chat lines by default. An empty entry does nothing.
#pragma once

#include <cstdint>

#include "client/net/game_actions.h"
#include "localserver/protocol/game_records.h"

namespace client {

struct sGameCoreHooks {
  // The stock market's news handler, after MarketNews is stored.
  void (*StockNews)() = nullptr;
  // The handlers of queued and immediate events.
  void (*GameAction)(const localserver::sGameAction& record) = &OnGameAction;
  void (*PlayerStat)(const localserver::sPlayerStat& record) = &OnPlayerStat;
  void (*RelayChat)(const localserver::sRelayMessage& record) = &OnRelayChat;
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
