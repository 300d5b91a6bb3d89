// The entries of the client player that later parts fill (the local player's dialogs and panels, the
// notice panel). An empty entry does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

class cPLAYER;
struct sCharacterEvent;

struct sPlayerHooks {
  // The local player's automatic walk sends the move command with the selected move cards.
  void (*SendMoveCommand)(cPLAYER* player) = nullptr;
  // A computer player hosted here takes its thinking step at the game clock.
  void (*Think)(cPLAYER* player, uint32_t now) = nullptr;
  // The local player's event dialogs and play dialogs close.
  void (*CloseDialogs)() = nullptr;
  // The HUD's open sub-menus close.
  void (*CloseHudSubMenus)() = nullptr;
  // The command panel's card bar is drawn again.
  void (*RedrawCardBar)() = nullptr;
  // True while a popup of the local player is open or the dice display is busy.
  bool (*LocalPlayBusy)() = nullptr;
  // The notice panel takes a line.
  void (*PostNotice)(const char* line) = nullptr;
  // The local player's points-roll dialog opens with the points drawn.
  void (*OpenPointsRoll)(int32_t points) = nullptr;
  // A computer player hosted here answers an event dialog's prompt at once (the node's kind names it).
  void (*DecidePrompt)(cPLAYER& player, const sCharacterEvent& node) = nullptr;
  // The local player's event dialog that the node's kind names opens (28 and 34 name none); true while an
  // event dialog is open afterwards.
  bool (*OpenEventDialog)(const sCharacterEvent& node) = nullptr;
  // The world's block of the kind goes out by the transport; a record goes to the local server.
  void (*SendWorldBlock)(int kind) = nullptr;
  void (*SendToLocalServer)(int kind, void* record) = nullptr;
  // The board screen's view moves to board pixel (x, y).
  void (*ScrollBoardView)(int32_t x, int32_t y) = nullptr;
  // A player's result of the game is recorded; the player's recorded result wins the game (none: false).
  void (*AddPlayerResult)(cPLAYER* player, int32_t value) = nullptr;
  bool (*HasWinningResult)(const cPLAYER* player) = nullptr;
  // The end screen opens in the mode (eEndScreenMode) with its argument, unless one is open.
  void (*OpenEndScreen)(int mode, int argument) = nullptr;
};

extern sPlayerHooks gPlayerHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 0> kPlayerHooksStillEmpty{};
std::array<sHookEntry, 16> HookEntries(const sPlayerHooks& hooks);

// The players' entries in the hooks of the folders below: a ride's arrival.
void InstallPlayerHooks();

// When the player is the local one: the HUD's open sub-menus and the play dialogs close.
void CloseMenusOfLocal(const cPLAYER& player);

// A notice line, formatted (at most 255 bytes), to the notice panel.
void PostNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace client
