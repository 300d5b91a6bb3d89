// The server's game actions (kind 23), player statistics (kind 6) and relayed chat lines (kind 52) brought
// into the client world. Seats, slots, kinds, lots, person rows and voice numbers outside their ranges
// change nothing.
#pragma once

#include <cstdint>

#include "localserver/protocol/game_records.h"

namespace client {

class cPLAYER;

// Copies the record into the send layer's game-action record and acts on it there.
void OnGameAction(const localserver::sGameAction& record);
void OnPlayerStat(const localserver::sPlayerStat& record);
// Copies the record into the send layer's chat record; shown when it is addressed to the local seat.
void OnRelayChat(const localserver::sRelayMessage& record);

// What the panels, dialogs and saved games of the game fill. An empty entry does nothing (a panel that is
// not open).
struct sGameActionHooks {
  // Skill, card and tool results and refusals (codes 60, 61, 70, 71 and 80).
  void (*ItemResult)(const localserver::sGameAction& record) = nullptr;
  // The client half of a saved game: written (110) or read (127) for the slot.
  void (*SavedGame)(uint8_t code, int32_t slot) = nullptr;
  // The open lottery dialog shows the numbers again.
  void (*LotteryNumbers)() = nullptr;
  // A player's result of the game is recorded.
  void (*AddPlayerResult)(cPLAYER* player, int32_t value) = nullptr;
  // A line for the chat panel and for the notice panel.
  void (*ChatLine)(const char* text) = nullptr;
  void (*NoticeLine)(const char* text) = nullptr;
};

extern sGameActionHooks gGameActionHooks;

}  // namespace client
