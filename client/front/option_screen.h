// The options screen: music and effects switches and volumes, the screen resolution, and clearing the
// single-player records. It changes the options record in memory; the record is written at exit.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// Control ids.
constexpr uint32_t kOptionClearId = 11350;
constexpr uint32_t kOptionBackId = 11351;
constexpr uint32_t kOptionMusicSwitchId = 11360;
constexpr uint32_t kOptionMusicDownId = 11361;
constexpr uint32_t kOptionMusicUpId = 11362;
constexpr uint32_t kOptionEffectsSwitchId = 11370;
constexpr uint32_t kOptionEffectsDownId = 11371;
constexpr uint32_t kOptionEffectsUpId = 11372;
constexpr uint32_t kOptionFirstResolutionId = 11380;
constexpr int32_t kOptionResolutions = 3;

class cOption {
 public:
  // Opens the screen on the bank, or returns the open one.
  static cOption* New(engine::cBANKREAD* bank);
  static void Delete();
  static cOption* Current();
  static engine::cTASK* Task();

  // The layers of one sound: its switch, its two steps and its bar.
  struct sSoundLayers {
    engine::cLAYER* Switch = nullptr;
    engine::cLAYER* Down = nullptr;
    engine::cLAYER* Up = nullptr;
    engine::cLAYER* Bar = nullptr;
  };

  engine::cBANKREAD* Bank = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  engine::sTextStyle ResolutionStyle{};
  engine::sTextStyle CaptionStyle{};
  int32_t Waiting = 0;  // for the answer of the clear question
  std::array<bool, kOptionResolutions> Available{};
  sSoundLayers Music, Effects;
  std::array<engine::cLAYER*, kOptionResolutions> ResolutionLayers{};
  engine::cLAYER* Preview = nullptr;
  ~cOption();
};

}  // namespace client
