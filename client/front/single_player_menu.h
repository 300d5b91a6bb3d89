// The single-player menu: the level select, the saved games, a custom game and back to the title.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// The resume flags of the log-in, of a game's end and of a return from the local waiting room; the selectors'
// back buttons pass 0.
constexpr int32_t kResumeAfterLogIn = 255;
constexpr int32_t kResumeAfterRoom = 1;
// Control ids of the menu's buttons.
constexpr uint32_t kMenuLevelSelectId = 2100;
constexpr uint32_t kMenuSavedGamesId = 2101;
constexpr uint32_t kMenuCustomGameId = 2102;
constexpr uint32_t kMenuBackId = 2103;
constexpr uint32_t kMenuExpansionId = 2104;
// No keyboard focus yet.
constexpr uint8_t kNoFocus = 255;

class cSinglePlayerMenu {
 public:
  static cSinglePlayerMenu* New();
  static void Delete();
  static cSinglePlayerMenu* Current();
  static engine::cTASK* Task();
  // Moves the keyboard focus one button forward (+1) or back (-1) in the ring of 2100 to 2103 and places the
  // pointer on it.
  void MoveFocus(int step);

  engine::cPICLINK* Pictures = nullptr;
  uint8_t Focus = kNoFocus;
  ~cSinglePlayerMenu();
};

// The menu's picture group: the extern bank's in the expansion edition, else the RezadoZarivo bank's.
engine::cPICLINK* FetchSinglePlayerPictures();

// Starts the menu's music. With resume set and a mission chosen, opens the selector of that mission instead
// of the menu.
void OpenSinglePlayerMenu(int32_t resume);

}  // namespace client
