// The extern bank's entries of the system menu, its dialogs and the options panel, and the frames of each.
#pragma once

#include <cstdint>

namespace client {

namespace system_pictures {

inline constexpr uint32_t kSystemMenuEntry = 5;
inline constexpr uint32_t kGameInfoEntry = 6;
inline constexpr uint32_t kOptionsEntry = 8;
inline constexpr uint32_t kSaveDialogEntry = 9;
inline constexpr uint32_t kLoadDialogEntry = 10;
inline constexpr uint32_t kQuitEntry = 11;

// The menu: per entry normal, hover, pressed and inactive; then the drag bar.
inline constexpr int kMenuEntries = 9;
inline constexpr int32_t kMenuDragFrame = 4 * kMenuEntries;

// A slot dialog: the frame with its title (one frame), the row button (normal, hover), scroll up, down and
// thumb, confirm and cancel (normal, pressed).
enum eSlotFrame : int32_t {
  kSlotBackground = 0,
  kSlotRow,
  kSlotRowHover,
  kSlotUp,
  kSlotDown,
  kSlotThumb,
  kSlotConfirm,
  kSlotConfirmPressed,
  kSlotCancel,
  kSlotCancelPressed,
};

// The game information: the frame, close (normal, pressed), scroll up, down, thumb and the drag bar.
enum eGameInfoFrame : int32_t {
  kInfoBackground = 0,
  kInfoClose,
  kInfoClosePressed,
  kInfoUp,
  kInfoDown,
  kInfoThumb,
  kInfoDrag,
};

// The options panel and its sub-dialogs.
enum eOptionsFrame : int32_t {
  kOptionsBackground = 0,
  kOptionsDrag,
  kOptionsSave,  // and pressed
  kOptionsLoad = kOptionsSave + 2,
  kOptionsQuit = kOptionsLoad + 2,
  kOptionsPause = kOptionsQuit + 2,
  kOptionsClose = kOptionsPause + 2,
  kOptionsNotices = kOptionsClose + 2,  // off, on
  kOptionsLabel = kOptionsNotices + 2,
  kOptionsMusic,                        // off, on
  kOptionsEffects = kOptionsMusic + 2,  // off, on
  kOptionsSong = kOptionsEffects + 2,   // and pressed
  kOptionsMinus = kOptionsSong + 2,     // and pressed
  kOptionsPlus = kOptionsMinus + 2,     // and pressed
  kOptionsJukebox = kOptionsPlus + 2,   // and pressed
  kOptionsMenu = kOptionsJukebox + 2,   // off, on
  kOptionsDigits = kOptionsMenu + 2,    // 0-4
  kOptionsSubBackground = kOptionsDigits + 5,
  kOptionsRow,  // and hover
  kOptionsUp = kOptionsRow + 2,
  kOptionsDown,
  kOptionsThumb,
  kOptionsConfirm,                              // and pressed
  kOptionsCancel = kOptionsConfirm + 2,         // and pressed
  kOptionsQuitBackground = kOptionsCancel + 2,  // the quit sub-dialog's, with its question
  kOptionsFrames,
};

}  // namespace system_pictures

}  // namespace client
