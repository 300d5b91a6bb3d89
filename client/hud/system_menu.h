// The system menu at the bottom-left of the board screen (save, load, pause, rankings, game information,
// quit, the music tracks, hide) and its dialogs: the save and load slot dialogs, the quit confirmation and
// the game information.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

class cSlotRows;

// The menu's entries, by control id.
enum eSystemMenuId : uint32_t {
  kMenuSaveId = 7860,
  kMenuLoadId,
  kMenuPauseId,
  kMenuRankingId,
  kMenuGameInfoId,
  kMenuQuitId,
  kMenuTrackDownId,
  kMenuTrackUpId,
  kMenuHideId,
  kMenuDragId,
};

// The menu's task (once); placed at (0, 448) at 640x480, else at (0, 480), from the board screen.
void OpenSystemMenu();
// Off: every entry inactive. On: all nine in local play, the six but save, load and pause otherwise.
void SetSystemMenuEnabled(int32_t enabled);
// The menu's task shown or hidden (the options panel's toggle and the hide entry).
void ShowSystemMenu(bool shown);
engine::cTASK* SystemMenuTask();
// The profile's switch that shows the menu (the hide entry and the options panel turn it).
bool SystemMenuSwitchedOn();
// 1 while the menu takes clicks.
int32_t SystemMenuEnabled();

// A dialog's task dx right of and dy above the menu's position; one more open dialog.
void PlaceFromSystemMenu(engine::cTASK* task, int32_t dx, int32_t dy);
// The dialogs, each opened once; placed from the menu's position.
void OpenSlotDialog(bool load);
void OpenQuitDialog();
void OpenGameInfoDialog();
engine::cTASK* SlotDialogTask(bool load);
cSlotRows* SlotDialogRows(bool load);
engine::cTASK* QuitDialogTask();
engine::cTASK* GameInfoDialogTask();
// The scroll maximum of a description of the length: with L = (length - 2) / 20 lines, L - 5 from 6 lines.
int32_t DescriptionScrollMaximum(int32_t length);

// The menu, its dialogs and the options panel end with the game's panels.
void CloseSystemPanels();
void InstallSystemMenuHooks();
void ResetSystemMenu();
void ResetGameInfoDialog();

}  // namespace client
