// The mission briefing over the selector: the mission's lines, its victory condition, game time and
// opponents, the difficulty choice, back and start.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

constexpr uint32_t kBriefingBackgroundId = 2360;
constexpr uint32_t kBriefingBackId = 2350;
constexpr uint32_t kBriefingStartId = 2351;
constexpr uint32_t kBriefingDifficultyId = 2352;  // to 2354: difficulty 0 to 2

class cMissionBriefing {
 public:
  // On the current mission of gSinglePlayerState.
  static cMissionBriefing* New();
  static void Delete();
  static cMissionBriefing* Current();
  static engine::cTASK* Task();
  // Shows the chosen difficulty's button in its second picture, the others in their first.
  void ShowDifficulty();

  int32_t Difficulty = 1;
  int32_t Mission = -1;
  engine::sTextStyle Style{};
  engine::cPICLINK* Pictures = nullptr;  // the selector's
  engine::cPICLINK* Portraits = nullptr;
  std::array<engine::cLAYER*, 3> DifficultyLayers{};
  ~cMissionBriefing();
};

}  // namespace client
