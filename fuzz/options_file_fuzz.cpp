// Fuzzes the options file's reader: any file bytes give the record read whole with every value in its range,
// or the record as it was.
#include <cstdint>
#include <cstdlib>

#include "client/core/game_options.h"
#include "client/core/mission_progress.h"
#include "client/hud/options_panel.h"
#include "game_file_input.h"

namespace {

bool IsSwitch(int32_t value) {
  return value == 0 || value == 1;
}

bool IsVolume(int32_t value) {
  return value >= 0 && value <= client::kMaximumVolume;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz_support::cGameFileRun run("options_file");
  if (!fuzz_support::WriteGameFile(client::kOptionsFile, data, size)) return 0;
  client::cGameOptions& options = client::gGameOptions;
  options.SetDefaults();
  client::gMissionProgress = {};
  options.Load();
  if (!IsSwitch(options.MusicOn) || !IsSwitch(options.EffectsOn) || !IsSwitch(options.ShowTips) ||
      !IsSwitch(options.ShowLobbyTips))
    std::abort();
  if (!IsVolume(options.MusicVolume) || !IsVolume(options.EffectsVolume)) std::abort();
  if (options.Resolution < 0 || options.Resolution >= client::kResolutionCount) std::abort();
  if (options.TipIndex < -1 || options.LobbyTipIndex < -1) std::abort();
  if (options.IntroAlternate < -1 || options.IntroAlternate > 1) std::abort();
  if (client::SelectHudLayout() != &options.HudLayouts[static_cast<size_t>(options.Resolution)]) std::abort();
  // The panels step the volumes read.
  if (!IsVolume(client::StepVolume(options.MusicVolume, 1)) ||
      !IsVolume(client::StepVolume(options.EffectsVolume, -1)))
    std::abort();
  return 0;
}
