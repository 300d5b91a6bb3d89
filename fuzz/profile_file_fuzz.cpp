// Fuzzes the player profile's reader: any file bytes give a profile whose panels stand on the screen of
// their layout, or the default layouts; the options panel steps any profile word into its range.
#include <cstdint>
#include <cstdlib>

#include "client/core/backdrop.h"
#include "client/core/game_options.h"
#include "client/hud/options_panel.h"
#include "game_file_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz_support::cGameFileRun run("profile_file");
  if (!fuzz_support::WriteGameFile(".\\Save\\Fuzz.pof", data, size)) return 0;
  client::cGameOptions& options = client::gGameOptions;
  options.SetDefaults();
  options.LoadProfile("Fuzz");
  for (int r = 0; r < client::kResolutionCount; ++r) {
    const client::sHudLayout& layout = options.HudLayouts[static_cast<size_t>(r)];
    const auto width = static_cast<int32_t>(client::kBackdropFiles[r].Width);
    const auto height = static_cast<int32_t>(client::kBackdropFiles[r].Height);
    for (int word : client::kLayoutPositions) {
      const int32_t x = layout.Word[static_cast<size_t>(word)];
      const int32_t y = layout.Word[static_cast<size_t>(word) + 1];
      if (x < 0 || y < 0 || x > width - client::kLayoutKeptShown || y > height - client::kLayoutKeptShown)
        std::abort();
    }
  }
  for (int32_t word : options.Profile.Word) {
    for (int32_t step : {-1, 1}) {
      const int32_t stepped = client::StepMessageWord(word, step);
      if (stepped < 0 || stepped > 4) std::abort();
    }
  }
  return 0;
}
