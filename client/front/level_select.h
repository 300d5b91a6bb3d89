// The level select and the expansion selector (one screen object for both), and the start of a mission.
#pragma once

#include <array>
#include <cstdint>

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// Control ids of the level select and of the expansion selector.
constexpr uint32_t kLevelPreviousId = 2200;
constexpr uint32_t kLevelNextId = 2201;
constexpr uint32_t kLevelBackId = 2202;
constexpr uint32_t kLevelChapterId = 2203;  // to 2207: chapters 0 to 4
constexpr uint32_t kExpansionPreviousId = 3000;
constexpr uint32_t kExpansionNextId = 3001;
constexpr uint32_t kExpansionBackId = 3002;
constexpr uint32_t kExpansionChapterId = 3003;  // and 3004: chapters 5 and 6

// 1 while the expansion selector is the current selector.
extern int32_t gExpansionSelection;
// The characters the open selector cycles through: 12, or 18 in the expansion selector.
extern int32_t gCharacterCount;

class cLevelSelect {
 public:
  static cLevelSelect* Current();
  static engine::cTASK* Task();
  static void Delete();

  bool Expansion = false;
  engine::cPICLINK* Pictures = nullptr;
  int32_t Character = 0;
  // The chapter of the open mission list, the row picked there and the flag that a row was picked.
  int32_t Chapter = -1;
  int32_t Pick = -1;
  int32_t Picked = 0;
  engine::cLAYER* Portrait = nullptr;
  std::array<engine::cLAYER*, 5> ChapterLayers{};
  ~cLevelSelect();
};

// music 255: the menu's track first. Returns the open selector, else opens the expansion selector for a
// chosen expansion mission, else the level select.
cLevelSelect* OpenLevelSelect(int32_t music);
// Closes an open selector and opens the expansion selector.
cLevelSelect* OpenExpansionSelector();
// The open selector's BACK, also on a task in front of the selector (the mission list), where it stands on
// the selector's: the list keeps it live.
void AddSelectorBack(engine::cTASK* task);
uint32_t SelectorBackId();
// BACK: the selector goes and the single-player menu opens.
void LeaveSelector();
// Starts the chosen mission (nothing for a record without an id): the selector closes, the mission's hidden
// room opens and its game starts.
void StartMission();

}  // namespace client
