// The board screen's frames from the game's start on: the first frame's work, the countdowns, F12, the
// computer-host assignment at its stamp, the per-frame pumps in their fixed order, the slot names and the
// free scrolling.
#pragma once

#include <cstdint>

#include "client/board/board_item.h"
#include "client/players/board_event_lists.h"

namespace engine {
class cTASK;
}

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

// What later parts of the game fill. An empty entry does nothing; the defaults are the parts that stand so
// far, so that every sequenced list keeps moving the play step.
struct sBoardFrameHooks {
  // Sees each pump just before it runs.
  void (*PumpTrace)(eBoardPump pump) = nullptr;
  // The information text under the pointer.
  void (*ShowBoardInfoText)() = nullptr;
  // The items' own events and their states.
  void (*ItemEventTick)() = &TickBoardItems;
  // The god actors: their holders followed and their orders played.
  void (*UpdateGodActors)() = &GodEventTick;
  void (*TickLotFlashes)() = nullptr;
  // The play interface's frame: one due game event, the game hours, auctions and kick votes.
  void (*PlayUiTick)() = &GameEventTick;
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

// One frame of the board task once the game has started.
void RunStartedFrame(engine::cTASK* task);
// The frames' state back to the first frame's (the board task closes).
void ResetBoardFrames();

// The seconds a countdown shows (0 the land-trade freeze's, 1 the time limit's); -1 while it is not shown.
int32_t CountdownSeconds(int countdown);

// A move-card request for the seat: the world's dice block with the deck position 0 and all three slots
// asked for.
void RequestMoveCards(int32_t seat);

}  // namespace client
