// The options screen.
#include "client/front/option_screen.h"

#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/front_texts.h"
#include "client/front/title_screen.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/ui/question_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/display.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

constexpr const char* kClassName = "cOption";
constexpr uint32_t kEntry = 0;
// Each step moves the volume by 4 within 0 to kMaximumVolume.
constexpr int32_t kVolumeStep = 4;
constexpr int32_t kBarX = 149, kMusicBarY = 173, kEffectsBarY = 203, kBarHeight = 14;
constexpr uint32_t kBarFill = 16, kBarColour = 0xF4F9;
constexpr uint32_t kStepRepeatMs = 100;
constexpr int32_t kCaptionX = -176, kCaptionY = 4;
// Refusal texts sit at x 346, 20 pixels apart from y 300.
constexpr int32_t kResolutionTextX = 346, kResolutionTextY = 300, kResolutionTextSpacing = 20;
// The preview shows frame 21, 22 or 23 for resolution 0, 1 or 2.
constexpr uint32_t kPreviewFrame = 21;

struct sResolution {
  uint32_t Width, Height;
  eFrontText Refusal;
};
// Index j is the resolution's button id offset from kOptionFirstResolutionId and its slot in
// Available.
constexpr sResolution kResolutions[kOptionResolutions] = {{640, 480, eFrontText::kNo640x480},
                                                          {800, 600, eFrontText::kNo800x600},
                                                          {1024, 768, eFrontText::kNo1024x768}};

// The frames of one sound's controls: switch off and on (normal, pressed), down and up.
struct sSoundFrames {
  // The switch frames and each step frame also use the next frame as their pressed picture. For
  // music, off is 1 and 2, on is 3 and 4.
  uint32_t SwitchId, DownId, UpId;
  uint32_t Off, On, Down, Up;
  int32_t BarY;
};
constexpr sSoundFrames kMusicFrames = {
    kOptionMusicSwitchId, kOptionMusicDownId, kOptionMusicUpId, 1, 3, 5, 7, kMusicBarY};
constexpr sSoundFrames kEffectsFrames = {
    kOptionEffectsSwitchId, kOptionEffectsDownId, kOptionEffectsUpId, 10, 12, 14, 16, kEffectsBarY};

cScreenSlot<cOption> gOption{kClassName};

// This reads the open screen's pictures, so it is valid only while the options screen exists.
engine::cPICDATA* Frame(uint32_t frame) {
  return ListFrame(gOption.Current()->Pictures, frame);
}

// A null layer is skipped, so callers may pass NewLayer's result directly.
void SetButtonFrames(engine::cLAYER* layer, uint32_t id, uint32_t normal) {
  if (layer) layer->SetButton(id, Frame(normal), Frame(normal), Frame(normal + 1));
}

// The volume moved by delta, clamped to 0-127, and its bar redrawn.
void VolumeStep(int32_t* volume, engine::cLAYER* bar, int32_t barY, int32_t delta) {
  *volume += delta;
  // Volume 125 plus 4 becomes 127, and 2 minus 4 becomes 0. The bar is then drawn at the clamped
  // value.
  if (*volume > kMaximumVolume) *volume = kMaximumVolume;
  if (*volume <= 0) *volume = 0;
  if (bar) bar->SetBox(kBarX, barY, VolumeBarWidth(*volume), kBarHeight, kBarFill, kBarColour);
}

// On shows the steps and the bar, off hides them.
void ShowSwitch(const cOption::sSoundLayers& layers, const sSoundFrames& frames, int32_t on) {
  // The switch keeps its id; only its frames change with the state.
  SetButtonFrames(layers.Switch, frames.SwitchId, on ? frames.On : frames.Off);
  // Off hides the steps and the bar, so the volume cannot be changed while the sound is off.
  for (engine::cLAYER* layer : {layers.Down, layers.Up, layers.Bar}) {
    if (layer) layer->Show(on != 0);
  }
}

void SelectResolution(int32_t chosen) {
  gGameOptions.Resolution = chosen;
  // The resolution is stored first, even when the preview layer is missing.
  if (gOption.Current()->Preview)
    gOption.Current()->Preview->SetPicture(Frame(kPreviewFrame + static_cast<uint32_t>(chosen)));
  for (int32_t j = 0; j < kOptionResolutions; ++j) {
    engine::cLAYER* layer = gOption.Current()->ResolutionLayers[j];
    if (!layer) continue;
    // Each resolution owns four frames from 24: 24, 28 and 32 for its normal pair, plus 2 for its
    // chosen pair. Chosen resolution 1 uses frames 30 and 31.
    const uint32_t first = 24 + 4 * static_cast<uint32_t>(j);
    const uint32_t id = kOptionFirstResolutionId + static_cast<uint32_t>(j);
    // The chosen check comes before Available, so the chosen resolution always shows as a button.
    if (j == chosen) {
      SetButtonFrames(layer, id, first + 2);
    } else if (gOption.Current()->Available[j]) {
      SetButtonFrames(layer, id, first);
    } else {
      layer->SetText(kResolutionTextX, kResolutionTextY + kResolutionTextSpacing * j,
                     FrontText(kResolutions[j].Refusal));
      // Control id 0 turns an unavailable resolution into plain text that gives no click.
      layer->ControlId = 0;
      layer->FixedStyle = &gOption.Current()->ResolutionStyle;
      layer->State |= engine::kLayerFixedStyle;
    }
  }
}

// Only the steps get their frames here. The switch gets them from ShowSwitch and the bar from
// VolumeStep.
void MakeSoundLayers(engine::cTASK* task, cOption::sSoundLayers* layers, const sSoundFrames& frames) {
  layers->Switch = task->NewLayer();
  layers->Down = task->NewLayer();
  layers->Up = task->NewLayer();
  layers->Bar = task->NewLayer();
  SetButtonFrames(layers->Down, frames.DownId, frames.Down);
  SetButtonFrames(layers->Up, frames.UpId, frames.Up);
  for (engine::cLAYER* step : {layers->Down, layers->Up}) {
    if (!step) continue;
    // A held step repeats every 100 milliseconds.
    step->ClickMode = engine::kClickRepeat;
    step->RepeatDelay = kStepRepeatMs;
  }
}

void OptionCreate(engine::cTASK* task) {
  cOption* option = gOption.Current();
  InitTextStyle(&option->ResolutionStyle, 12, 12, 0x0808FF, 0x080808, 0, 0, 0, 0);
  InitTextStyle(&option->CaptionStyle, 16, 16, 0x080808, 0x080808, 0, 0, 0, 0);
  // The pictures must be fetched before any Frame call below.
  option->Pictures = FetchPictureList(option->Bank, kEntry);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(Frame(0));
  if (engine::cLAYER* clear = task->NewLayer()) {
    SetButtonFrames(clear, kOptionClearId, 19);
    SetButtonCaption(clear, kCaptionX, kCaptionY, FrontText(eFrontText::kClearRecordsCaption),
                     &option->CaptionStyle);
  }
  SetButtonFrames(task->NewLayer(), kOptionBackId, 36);
  MakeSoundLayers(task, &option->Music, kMusicFrames);
  MakeSoundLayers(task, &option->Effects, kEffectsFrames);
  for (engine::cLAYER*& layer : option->ResolutionLayers) layer = task->NewLayer();
  option->Preview = task->NewLayer();
  // A zero step clamps the saved volume and draws its bar.
  VolumeStep(&gGameOptions.MusicVolume, option->Music.Bar, kMusicBarY, 0);
  VolumeStep(&gGameOptions.EffectsVolume, option->Effects.Bar, kEffectsBarY, 0);
  // The switches come after the bars so that an off sound hides its bar.
  ShowSwitch(option->Music, kMusicFrames, gGameOptions.MusicOn);
  ShowSwitch(option->Effects, kEffectsFrames, gGameOptions.EffectsOn);
  // This comes last because it needs the resolution layers and the preview.
  SelectResolution(gGameOptions.Resolution);
}

void Toggle(int32_t* on, const cOption::sSoundLayers& layers, const sSoundFrames& frames) {
  *on = *on ? 0 : 1;
  ShowSwitch(layers, frames, *on);
  // The new on or off state takes effect at once through ApplyVolumeOptions.
  ApplyVolumeOptions();
}

void Step(const char* sound, int32_t* volume, engine::cLAYER* bar, int32_t barY, int32_t delta) {
  VolumeStep(volume, bar, barY, delta);
  ApplyVolumeOptions();
  ShellLog("%s volume %d, bar %d", sound, *volume, VolumeBarWidth(*volume));
}

void OptionRun(engine::cTASK* task) {
  cOption* option = gOption.Current();
  // While the question is open, -1 keeps waiting. 1 clears the records and confirms with a
  // message. Any other answer just ends the wait. No other input is handled in those frames.
  if (option->Waiting) {
    if (gQuestionAnswer == -1) return;
    if (gQuestionAnswer == 1) {
      ClearMissionProgress();
      ShowMessageBox(gShareBank, FrontText(eFrontText::kRecordsCleared), 0);
    }
    option->Waiting = 0;
    return;
  }
  // With no click the id is 0, which reaches default, where only a cancel acts.
  const uint32_t id = (task->Events & engine::kTaskClick) ? task->ClickId : 0;
  switch (id) {
    case kOptionClearId:
      option->Waiting = 1;
      ShowQuestionBox(gShareBank, FrontText(eFrontText::kClearRecordsQuestion));
      break;
    case kOptionMusicSwitchId:
      Toggle(&gGameOptions.MusicOn, option->Music, kMusicFrames);
      break;
    case kOptionEffectsSwitchId:
      Toggle(&gGameOptions.EffectsOn, option->Effects, kEffectsFrames);
      break;
    // The steps repeat while held, without the click sound.
    case kOptionMusicDownId:
    case kOptionMusicUpId:
      Step("music", &gGameOptions.MusicVolume, option->Music.Bar, kMusicBarY,
           id == kOptionMusicUpId ? kVolumeStep : -kVolumeStep);
      return;
    case kOptionEffectsDownId:
    case kOptionEffectsUpId:
      Step("effects", &gGameOptions.EffectsVolume, option->Effects.Bar, kEffectsBarY,
           id == kOptionEffectsUpId ? kVolumeStep : -kVolumeStep);
      return;
    default:
      if (id >= kOptionFirstResolutionId && id < kOptionFirstResolutionId + kOptionResolutions) {
        SelectResolution(static_cast<int32_t>(id - kOptionFirstResolutionId));
      } else if (id == kOptionBackId || (task->Events & engine::kTaskCancel)) {
        cOption::Delete();
        cZandorTitle::New(&gLoginBank);
      } else {
        return;
      }
      break;
  }
  // The click sound plays for clear, the switches, a resolution and back.
  PlaySound(kClickSound);
}

// A resolution is available when the display lists it in 15 or 16 bits per pixel.
void FindAvailableResolutions(cOption* option) {
  const engine::sScrModeData* modes = nullptr;
  // With no display object the count is 0 and no resolution is marked available. Available is only
  // ever set to true here.
  const uint32_t count = engine::gDisplayObj ? engine::gDisplayObj->GetDisplayModes(&modes) : 0;
  for (int32_t j = 0; j < kOptionResolutions; ++j) {
    for (uint32_t m = 0; m < count; ++m) {
      if (modes[m].width == kResolutions[j].Width && modes[m].height == kResolutions[j].Height &&
          (modes[m].bits == 15 || modes[m].bits == 16)) {
        option->Available[j] = true;
      }
    }
  }
}

}  // namespace

cOption::~cOption() {
  // The HUD layout is chosen again as the screen closes, before its pictures are freed.
  SelectHudLayout();
  FreePictureList(&Pictures);
}

cOption* cOption::New(engine::cBANKREAD* bank) {
  // The first lambda stores the bank and finds the available resolutions. The second resets the
  // game world when one exists.
  return gOption.Open(
      kScreenTaskFlags, &OptionCreate, &OptionRun,
      [bank](cOption& option) {
        option.Bank = bank;
        FindAvailableResolutions(&option);
      },
      [](cOption&) {
        if (gGameWorld) gGameWorld->Reset();
      });
}

void cOption::Delete() {
  gOption.Delete();
}

cOption* cOption::Current() {
  return gOption.Current();
}

engine::cTASK* cOption::Task() {
  return gOption.Task();
}

}  // namespace client
