// The pumps of the board screen's started frames and what later parts of the play interface fill in them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

// The pumps of a started frame; a frame runs them in this order, the object and item events twice:
// clock fields, information text, object events, item events, characters, gods, lot flashes, object
// events, item events, play interface.
enum class eBoardPump : uint8_t {
  kClockFields,
  kInfoText,
  kObjectEvents,
  kItemEvents,
  kCharacters,
  kGods,
  kLotFlashes,
  kPlayUi,
};

// What later parts of the game fill. An empty entry does nothing.
struct sBoardFrameHooks {
  // Sees each pump just before it runs.
  void (*PumpTrace)(eBoardPump pump) = nullptr;
  // The information text under the pointer.
  void (*ShowBoardInfoText)() = nullptr;
  // F12: the view saved as a wallpaper.
  void (*ExportWallpaper)() = nullptr;
  // The card panel's current tool and card pages (0 slots 0-6, 1 slots 7-13).
  int (*ToolPage)() = nullptr;
  int (*CardPage)() = nullptr;
  // True while the chat panel has the HUD's focus (Shift then types, it does not scroll).
  bool (*ChatHasFocus)() = nullptr;
  // True while the HUD's status bar is hidden.
  bool (*StatusBarHidden)() = nullptr;
};

extern sBoardFrameHooks gBoardFrameHooks;

// The entries that no built code fills yet (the pump trace is the tests').
inline constexpr std::array<std::string_view, 1> kBoardFrameHooksStillEmpty{"PumpTrace"};
std::array<sHookEntry, 7> HookEntries(const sBoardFrameHooks& hooks);

}  // namespace client
