// The in-game options panel: notice settings, music and sound switches and volumes, the system menu's
// toggle, and the jukebox, save, load, pause and quit sub-dialogs. The options file is written when it
// closes.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

enum eOptionsId : uint32_t {
  kOptSaveId = 6750,
  kOptLoadId = 6751,
  kOptQuitId = 6752,
  kOptNoticesId = 6753,
  kOptLabelId = 6754,
  kOptMusicId = 6757,
  kOptEffectsId = 6758,
  kOptSongId = 6759,
  kOptTimeDownId = 6760,
  kOptTimeUpId = 6761,
  kOptLinesDownId = 6762,
  kOptLinesUpId = 6763,
  kOptMusicDownId = 6764,
  kOptMusicUpId = 6765,
  kOptEffectsDownId = 6766,
  kOptEffectsUpId = 6767,
  kOptJukeboxId = 6768,
  kOptPauseId = 6769,
  kOptMenuId = 6770,
  kOptCloseId = 6790,
  kOptDragId = 6798,
  kOptBackgroundId = 6799,
};

// The panel at (x, y) from the board screen, once.
void OpenOptionsPanel(int32_t x, int32_t y);
engine::cTASK* OptionsPanelTask();
engine::cTASK* OptionsSubDialogTask();
// The words' steps: a message word by one within 0-4, a volume by four within 0-127.
int32_t StepMessageWord(int32_t word, int32_t step);
int32_t StepVolume(int32_t volume, int32_t step);
void ResetOptionsPanel();

}  // namespace client
