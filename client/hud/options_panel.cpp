// The options panel and its sub-dialogs.
#include "client/hud/options_panel.h"

#include <algorithm>

#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/system_pictures.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/hud/interface_hooks.h"
#include "client/hud/jukebox.h"
#include "client/hud/slot_rows.h"
#include "client/hud/system_menu.h"
#include "client/info/notice_panel.h"
#include "client/net/game_action_sends.h"
#include "client/play/board_frames.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_words.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

using namespace system_pictures;

constexpr int32_t kLinesWord = 0, kNoticesWord = 1, kTimeWord = 2, kMenuWord = 5;
// The upper bound of the time and lines words, and of the digit frames SetDigit shows.
constexpr int32_t kMessageMaximum = 4;
// Each volume click moves the volume by this amount.
constexpr int32_t kVolumeStep = 4;
// Geometry of the volume bars. Their step buttons sit 2 above each bar's y.
constexpr int32_t kBarX = 90, kMusicBarY = 133, kEffectsBarY = 163, kBarHeight = 14;
constexpr int32_t kTimeRowY = 74, kLinesRowY = 94;

// kNone is only the default; OpenSub sets the real kind.
enum class eSub { kNone, kJukebox, kSave, kLoad, kQuit };

// The controls ShowWords redraws after each click. The layers that are always shown the same way
// are not kept here.
struct sOptionsPanel {
  engine::sTextStyle Style{};
  engine::cLAYER* Notices = nullptr;
  engine::cLAYER* Music = nullptr;
  engine::cLAYER* Effects = nullptr;
  engine::cLAYER* Menu = nullptr;
  engine::cLAYER* Song = nullptr;
  engine::cLAYER* TimeDigit = nullptr;
  engine::cLAYER* LinesDigit = nullptr;
  engine::cLAYER* MusicBar = nullptr;
  engine::cLAYER* EffectsBar = nullptr;
  std::array<engine::cLAYER*, 2> TimeButtons{};
  std::array<engine::cLAYER*, 2> MusicButtons{};
  std::array<engine::cLAYER*, 2> EffectsButtons{};
};
// gOptions is allocated in OpenOptionsPanel before its task exists. gOptionsTask is set only once
// OptionsCreate runs. OptionsClose clears both.
sOptionsPanel* gOptions = nullptr;
engine::cTASK* gOptionsTask = nullptr;

// State shared by all four sub-dialogs. First is the scroll offset that Range moves. SongsShownFor
// is the offset the song rows last showed, so SubRun redraws them only after a scroll.
struct sOptionsSub {
  eSub Kind = eSub::kNone;
  cSlotRows Rows;
  engine::sTextStyle Style{};
  engine::sScrollRange Range{};
  int32_t First = 0;
  std::array<engine::cLAYER*, cSlotRows::kRows> Songs{};
  int32_t SongsShownFor = -1;
};
// Only one sub-dialog's state exists at a time.
sOptionsSub* gSub = nullptr;
engine::cTASK* gSubTask = nullptr;

// Returns a reference so callers can write through it. With no profile, reads and writes go to a
// static that keeps the last value written.
int32_t& ProfileWord(int32_t word) {
  static int32_t none = 0;
  return gCurrentProfile ? gCurrentProfile->Word[static_cast<size_t>(word)] : none;
}

bool LocalPlay() {
  return gTransportMode == kTransportLocal;
}

void* Picture(engine::cTASK* task, int32_t frame) {
  // Every picture of the panel and its sub-dialogs comes from the kOptionsEntry entry of the
  // extern bank, selected by frame.
  return DialogPicture(task, gExternBank, kOptionsEntry, frame);
}

engine::cLAYER* Button(engine::cTASK* task, uint32_t id, int32_t frame) {
  // Uses the frame for the normal and hover states and frame + 1 for pressed.
  return AddButton(task, gExternBank, kOptionsEntry, id, frame, frame, frame + 1);
}

// A pair of step buttons at (x, y) and (x + 36, y).
std::array<engine::cLAYER*, 2> StepButtons(engine::cTASK* task, uint32_t downId, int32_t x, int32_t y) {
  // The minus button takes downId and the plus button takes downId + 1.
  std::array<engine::cLAYER*, 2> buttons{Button(task, downId, kOptionsMinus),
                                         Button(task, downId + 1, kOptionsPlus)};
  MoveControlTo(buttons[0], x, y);
  MoveControlTo(buttons[1], x + 36, y);
  return buttons;
}

// Null layers are skipped.
void ShowAll(std::initializer_list<engine::cLAYER*> layers, bool shown) {
  for (engine::cLAYER* layer : layers) {
    if (layer) layer->Show(shown);
  }
}

// A toggle button's picture by its state.
void SetToggle(engine::cTASK* task, engine::cLAYER* layer, uint32_t id, int32_t offFrame, bool on) {
  // The off picture is offFrame and the on picture is offFrame + 1. All three button states share
  // it.
  if (!layer) return;
  void* picture = Picture(task, offFrame + (on ? 1 : 0));
  layer->SetButton(id, picture, picture, picture);
}

void SetDigit(engine::cTASK* task, engine::cLAYER* layer, int32_t value) {
  // Out-of-range words are shown clamped. For example, a word of 7 shows frame kOptionsDigits + 4,
  // and -1 shows kOptionsDigits.
  if (layer) layer->SetPicture(Picture(task, kOptionsDigits + std::clamp(value, 0, kMessageMaximum)));
}

void SetBar(engine::cLAYER* bar, int32_t y, int32_t volume) {
  if (bar) bar->SetBox(kBarX, y, VolumeBarWidth(volume), kBarHeight, 0x10, 0xF4F9);
}

// Every control from the current words.
void ShowWords(engine::cTASK* task) {
  // Assumes the panel state exists; callers run it only while gOptions is set.
  sOptionsPanel& panel = *gOptions;
  const bool notices = ProfileWord(kNoticesWord) != 0;
  SetToggle(task, panel.Notices, kOptNoticesId, kOptionsNotices, notices);
  SetDigit(task, panel.TimeDigit, ProfileWord(kTimeWord));
  SetDigit(task, panel.LinesDigit, ProfileWord(kLinesWord));
  // The time digit and its buttons are shown only while notices are on. The lines digit is always
  // shown.
  ShowAll({panel.TimeDigit, panel.TimeButtons[0], panel.TimeButtons[1]}, notices);
  const bool music = gGameOptions.MusicOn != 0, effects = gGameOptions.EffectsOn != 0;
  SetToggle(task, panel.Music, kOptMusicId, kOptionsMusic, music);
  SetToggle(task, panel.Effects, kOptEffectsId, kOptionsEffects, effects);
  SetBar(panel.MusicBar, kMusicBarY, gGameOptions.MusicVolume);
  SetBar(panel.EffectsBar, kEffectsBarY, gGameOptions.EffectsVolume);
  // Each volume bar and its two buttons follow their own sound switch.
  ShowAll({panel.MusicBar, panel.MusicButtons[0], panel.MusicButtons[1]}, music);
  ShowAll({panel.EffectsBar, panel.EffectsButtons[0], panel.EffectsButtons[1]}, effects);
  SetToggle(task, panel.Menu, kOptMenuId, kOptionsMenu, ProfileWord(kMenuWord) != 0);
}

void ShowSongTitle() {
  // Shows the no-song text when no CD player or no game track is playing.
  if (gOptions && gOptions->Song)
    gOptions->Song->SetCaption(kOptSongId, 64, 4, TrackTitle(CurrentTrack(), LastGameTrack()));
}

void OptionsCreate(engine::cTASK* task) {
  // Runs when the dialog task is created. By then OpenOptionsPanel has already allocated gOptions.
  sOptionsPanel& panel = *gOptions;
  gOptionsTask = task;
  InitPlainTextStyle(&panel.Style, 16, 16, 0x080808);
  AddButton(task, gExternBank, kOptionsEntry, kOptBackgroundId, kOptionsBackground, kOptionsBackground,
            kOptionsBackground);
  AddDragBar(task, gExternBank, kOptionsEntry, kOptDragId, kOptionsDrag);
  // Save, load and pause exist only in local play, so their ids can be clicked only there.
  if (LocalPlay()) {
    Button(task, kOptSaveId, kOptionsSave);
    Button(task, kOptLoadId, kOptionsLoad);
    Button(task, kOptPauseId, kOptionsPause);
  }
  Button(task, kOptQuitId, kOptionsQuit);
  Button(task, kOptCloseId, kOptionsClose);
  Button(task, kOptJukeboxId, kOptionsJukebox);
  if (engine::cLAYER* label = task->NewLayer()) label->SetPicture(Picture(task, kOptionsLabel));
  // The four toggles start as empty layers; ShowWords gives them their pictures.
  panel.Notices = task->NewLayer();
  panel.Music = task->NewLayer();
  panel.Effects = task->NewLayer();
  panel.Menu = task->NewLayer();
  panel.Song = Button(task, kOptSongId, kOptionsSong);
  // The song button's caption uses the panel's text style in all three states.
  if (panel.Song) panel.Song->NormalStyle = panel.Song->HoverStyle = panel.Song->PressedStyle = &panel.Style;
  panel.TimeButtons = StepButtons(task, kOptTimeDownId, 100, kTimeRowY);
  panel.TimeDigit = task->NewLayer();
  MoveControlTo(panel.TimeDigit, 119, kTimeRowY);
  // The lines buttons are not kept, because ShowWords never hides them.
  StepButtons(task, kOptLinesDownId, 100, kLinesRowY);
  panel.LinesDigit = task->NewLayer();
  MoveControlTo(panel.LinesDigit, 119, kLinesRowY);
  panel.MusicButtons = StepButtons(task, kOptMusicDownId, 72, kMusicBarY - 2);
  // StepButtons put the plus button at x 108 (72 + 36). It moves to 218, right of the volume bar.
  // The same applies to the effects row.
  MoveControlTo(panel.MusicButtons[1], 218, kMusicBarY - 2);
  panel.EffectsButtons = StepButtons(task, kOptEffectsDownId, 72, kEffectsBarY - 2);
  MoveControlTo(panel.EffectsButtons[1], 218, kEffectsBarY - 2);
  panel.MusicBar = task->NewLayer();
  panel.EffectsBar = task->NewLayer();
  // The first draw of every control from the saved words.
  ShowWords(task);
  ShowSongTitle();
}

// Declared ahead because HandleClick opens sub-dialogs and comes first.
void OpenSub(eSub kind);

// One click of the panel; false when the click was none of its controls.
bool HandleClick(uint32_t id) {
  // Changes words and options only. OptionsRun plays the click sound and redraws afterwards.
  switch (id) {
    case kOptSaveId:
      OpenSub(eSub::kSave);
      return true;
    case kOptLoadId:
      OpenSub(eSub::kLoad);
      return true;
    case kOptQuitId:
      OpenSub(eSub::kQuit);
      return true;
    case kOptJukeboxId:
      OpenSub(eSub::kJukebox);
      return true;
    case kOptPauseId:
      SendPauseGame();
      return true;
    case kOptNoticesId:
      // Any nonzero word counts as on and flips to 0.
      ProfileWord(kNoticesWord) = ProfileWord(kNoticesWord) ? 0 : 1;
      return true;
    case kOptTimeDownId:
    case kOptTimeUpId:
      // For example, time 4 stepped up stays at 4, and time 0 stepped down stays at 0.
      ProfileWord(kTimeWord) = StepMessageWord(ProfileWord(kTimeWord), id == kOptTimeUpId ? 1 : -1);
      return true;
    case kOptLinesDownId:
    case kOptLinesUpId:
      ProfileWord(kLinesWord) = StepMessageWord(ProfileWord(kLinesWord), id == kOptLinesUpId ? 1 : -1);
      // Changing the number of lines deletes the notice panel's current lines.
      if (gNoticePanel) gNoticePanel->DeleteLines();
      return true;
    case kOptMusicId:
      gGameOptions.MusicOn = gGameOptions.MusicOn ? 0 : 1;
      // The sound settings are applied immediately after each switch or volume change.
      ApplyVolumeOptions();
      return true;
    case kOptEffectsId:
      gGameOptions.EffectsOn = gGameOptions.EffectsOn ? 0 : 1;
      ApplyVolumeOptions();
      return true;
    case kOptMusicDownId:
    case kOptMusicUpId:
      gGameOptions.MusicVolume = StepVolume(gGameOptions.MusicVolume, id == kOptMusicUpId ? 1 : -1);
      ApplyVolumeOptions();
      return true;
    case kOptEffectsDownId:
    case kOptEffectsUpId:
      gGameOptions.EffectsVolume = StepVolume(gGameOptions.EffectsVolume, id == kOptEffectsUpId ? 1 : -1);
      ApplyVolumeOptions();
      return true;
    case kOptMenuId: {
      // A word of 0 turns the menu on: the word becomes 1 and the system menu is shown.
      const bool shown = ProfileWord(kMenuWord) == 0;
      ProfileWord(kMenuWord) = shown ? 1 : 0;
      ShowSystemMenu(shown);
      return true;
    }
    case kOptSongId:
      // The song button takes the click, so it still plays the click sound and redraws, but does
      // nothing else.
      return true;
    default:
      return false;
  }
}

void OptionsRun(engine::cTASK* task) {
  // Cancel or the close button closes the panel before any click is handled.
  if (Cancelled(task) || Clicked(task, kOptCloseId)) return CloseDialog(task);
  if (!(task->Events & engine::kTaskClick)) return;
  // A click that matches none of the controls gets no sound and no redraw.
  if (!HandleClick(task->ClickId)) return;
  PlayClick();
  // Rechecks gOptions before redrawing, since a click can open a sub-dialog or a surrender may
  // have ended things.
  if (gOptions) ShowWords(task);
}

// Saves gGameOptions, so switch and volume changes persist when the panel closes. The decrement
// matches OpenOptionsPanel's increment.
void OptionsClose(engine::cTASK*) {
  TraceDelete("cOptionsPanel", true);
  delete gOptions;
  gOptions = nullptr;
  gOptionsTask = nullptr;
  gGameOptions.Save();
  --gOpenDialogCount;
}

// The sub-dialogs, over the panel at its position.
void ShowSongs() {
  sOptionsSub& sub = *gSub;
  // Rows show tracks First + 2 onward. For example, First 3 shows track 5 in row 0.
  sub.SongsShownFor = sub.First;
  for (int row = 0; row < cSlotRows::kRows; ++row) {
    engine::cLAYER* layer = sub.Songs[static_cast<size_t>(row)];
    if (layer)
      layer->SetCaption(cSlotRows::kFirstRowId + static_cast<uint32_t>(row), 4, 2,
                        TrackTitle(sub.First + row + kFirstGameTrack, LastGameTrack()));
  }
}

void SubCreate(engine::cTASK* task) {
  sOptionsSub& sub = *gSub;
  gSubTask = task;
  // Unlike the panel, the sub-dialog counts itself here, in create. SubClose undoes the count.
  ++gOpenDialogCount;
  // The sub-dialog takes the panel's position when the panel task exists.
  if (gOptionsTask) {
    *task->XPointer = *gOptionsTask->XPointer;
    *task->YPointer = *gOptionsTask->YPointer;
  }
  // The quit confirmation uses its own background; the other kinds share one.
  const int32_t ground = sub.Kind == eSub::kQuit ? kOptionsQuitBackground : kOptionsSubBackground;
  AddButton(task, gExternBank, kOptionsEntry, kOptBackgroundId, ground, ground, ground);
  InitPlainTextStyle(&sub.Style, 16, 16, 0x080808);
  // The save, load and quit kinds all add the same confirm button.
  const auto confirm = [task] {
    return AddButton(task, gExternBank, kOptionsEntry, cSlotRows::kConfirmId, kOptionsConfirm,
                     kOptionsConfirm, kOptionsConfirm + 1);
  };
  switch (sub.Kind) {
    case eSub::kJukebox: {
      for (int row = 0; row < cSlotRows::kRows; ++row) {
        engine::cLAYER* layer =
            Button(task, cSlotRows::kFirstRowId + static_cast<uint32_t>(row), kOptionsRow);
        MoveControlTo(layer, 12, 70 + 20 * row);
        if (layer) layer->NormalStyle = layer->HoverStyle = layer->PressedStyle = &sub.Style;
        sub.Songs[static_cast<size_t>(row)] = layer;
      }
      // 12 songs, or 18 with the expansion. The scroll's largest First is the song count minus the
      // number of rows.
      const int32_t songs = LastGameTrack() - kFirstGameTrack + 1;
      sub.Range = {0, songs - cSlotRows::kRows, 1, cSlotRows::kRows, 0, 0, 0, 55, &sub.First};
      const auto picture = [task](int32_t frame) { return Picture(task, frame); };
      if (engine::cLAYER* up = task->NewLayer())
        up->SetStepButton(cSlotRows::kUpId, &sub.Range, 0, picture(kOptionsUp), picture(kOptionsUp),
                          picture(kOptionsUp));
      if (engine::cLAYER* down = task->NewLayer())
        down->SetStepButton(cSlotRows::kDownId, &sub.Range, 1, picture(kOptionsDown), picture(kOptionsDown),
                            picture(kOptionsDown));
      if (engine::cLAYER* thumb = task->NewLayer())
        thumb->SetScrollThumb(cSlotRows::kThumbId, &sub.Range, picture(kOptionsThumb), picture(kOptionsThumb),
                              picture(kOptionsThumb));
      // The first draw of the rows. SubRun redraws them only when First changes.
      ShowSongs();
      break;
    }
    case eSub::kSave:
    case eSub::kLoad: {
      const bool load = sub.Kind == eSub::kLoad;
      // Load rows start at x 72 and save rows at x 12.
      const int32_t x = load ? 72 : 12;
      sub.Rows.Build(task, gExternBank,
                     {x, 70, x - 1, 71, kOptionsEntry, kOptionsRow, kOptionsRow + 1, kOptionsUp, kOptionsDown,
                      kOptionsThumb},
                     load);
      sub.Rows.Confirm = confirm();
      // The confirm button starts hidden and is handed to cSlotRows as its Confirm.
      if (sub.Rows.Confirm) sub.Rows.Confirm->Show(false);
      sub.Rows.Refresh();
      break;
    }
    case eSub::kQuit:
      confirm();
      break;
    case eSub::kNone:
      break;
  }
  // Every kind gets a cancel button, added after its other controls.
  AddButton(task, gExternBank, kOptionsEntry, cSlotRows::kCancelId, kOptionsCancel, kOptionsCancel,
            kOptionsCancel + 1);
}

void SubRun(engine::cTASK* task) {
  sOptionsSub& sub = *gSub;
  // Cancel closes any kind before its own handling.
  if (Clicked(task, cSlotRows::kCancelId) || Cancelled(task)) return CloseDialog(task);
  switch (sub.Kind) {
    case eSub::kJukebox:
      if (sub.First != sub.SongsShownFor) ShowSongs();
      for (int row = 0; row < cSlotRows::kRows; ++row) {
        if (!Clicked(task, cSlotRows::kFirstRowId + static_cast<uint32_t>(row))) continue;
        // Playing the clicked row's track also closes the dialog. SubClose then refreshes the
        // panel's song title.
        PlayCdTrack(sub.First + row + kFirstGameTrack);
        return CloseDialog(task);
      }
      return;
    case eSub::kSave:
    case eSub::kLoad:
      // Rows refresh every frame. A row click is consumed before confirm is checked.
      sub.Rows.Refresh();
      if (sub.Rows.TakeRowClick(task)) return;
      // Confirm needs a selected row. With an empty hook the dialog still closes, but nothing is
      // sent.
      if (Clicked(task, cSlotRows::kConfirmId) && sub.Rows.Selected >= 0) {
        if (sub.Kind == eSub::kSave) {
          if (gInterfaceHooks.ConfirmSave) gInterfaceHooks.ConfirmSave(sub.Rows.Selected);
        } else {
          if (gInterfaceHooks.ConfirmLoad) gInterfaceHooks.ConfirmLoad(sub.Rows.Selected);
        }
        return CloseDialog(task);
      }
      return;
    case eSub::kQuit:
      if (!Clicked(task, cSlotRows::kConfirmId)) return;
      Surrender();
      // The game is being left: the panel runs no more.
      if (gOptionsTask) gOptionsTask->Run = nullptr;
      return CloseDialog(task);
    case eSub::kNone:
      return;
  }
}

void SubClose(engine::cTASK*) {
  TraceDelete("cOptionsSubDialog", true);
  // Read before the delete, since gSub is cleared next. A closing jukebox may have changed the
  // track, so the song title is refreshed.
  const bool jukebox = gSub && gSub->Kind == eSub::kJukebox;
  delete gSub;
  gSub = nullptr;
  gSubTask = nullptr;
  --gOpenDialogCount;
  if (jukebox) ShowSongTitle();
}

void OpenSub(eSub kind) {
  static constexpr sDialogClass kClass{"cOptionsSubDialog", &SubCreate, &SubRun, &SubClose};
  // SubCreate reads sub.Kind, so the kind must be set on the state before the task's create step
  // runs.
  OpenDialogOnce(gSub, kClass, [kind](sOptionsSub& sub) { sub.Kind = kind; });
}

}  // namespace

int32_t StepMessageWord(int32_t word, int32_t step) {
  // A profile's word is kept as read; it is brought into its range before the step.
  return std::clamp(std::clamp(word, 0, kMessageMaximum) + step, 0, kMessageMaximum);
}

int32_t StepVolume(int32_t volume, int32_t step) {
  // Each step moves by 4. For example, volume 10 stepped up gives 14, and the result stays between
  // 0 and kMaximumVolume.
  return std::clamp(volume + step * kVolumeStep, 0, kMaximumVolume);
}

void OpenOptionsPanel(int32_t x, int32_t y) {
  static constexpr sDialogClass kClass{"cOptionsPanel", &OptionsCreate, &OptionsRun, &OptionsClose};
  // A second open while the panel exists does nothing, even at a new position.
  if (gOptions) return;
  // Allocated before the task, because OptionsCreate dereferences gOptions. If no task can be
  // made, it is freed again.
  gOptions = new sOptionsPanel;
  engine::cTASK* task = NewDialogTask(kClass);
  if (!task) {
    delete gOptions;
    gOptions = nullptr;
    return;
  }
  ++gOpenDialogCount;
  *task->XPointer = x;
  *task->YPointer = y;
  // The requested position is applied first, then kept on the screen.
  KeepOnScreen(task);
}

engine::cTASK* OptionsPanelTask() {
  return gOptionsTask;
}

engine::cTASK* OptionsSubDialogTask() {
  return gSubTask;
}

void ResetOptionsPanel() {
  // Only clears the pointers, without deleting the state they pointed to.
  gOptions = nullptr;
  gOptionsTask = nullptr;
  gSub = nullptr;
  gSubTask = nullptr;
}

}  // namespace client
