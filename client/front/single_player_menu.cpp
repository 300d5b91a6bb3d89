// The single-player menu.
#include "client/front/single_player_menu.h"

#include "client/core/cd_player.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/custom_map_list.h"
#include "client/front/level_select.h"
#include "client/front/saved_game_list.h"
#include "client/front/title_screen.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// The trace name of the menu's slot.
constexpr const char* kClassName = "cSinglePlayerMenu";
// The ring of keyboard focus: the four buttons from 2100; the pointer goes to each in turn.
constexpr int kFocusButtons = 4;
// Focus i moves the pointer to (325, 220 + 50 * i); for example, focus 2 puts it at y 320.
constexpr int32_t kFocusX = 325, kFocusY = 220, kFocusStep = 50;
// Virtual keys of the ring.

struct sMenuButton {
  uint32_t Id;
  uint32_t Normal, Pressed;
};
// Each entry is a control id followed by its normal and pressed frames in the menu's picture list;
// the normal frame also serves as hover.
constexpr sMenuButton kButtons[] = {
    {kMenuLevelSelectId, 1, 2}, {kMenuSavedGamesId, 3, 4}, {kMenuCustomGameId, 5, 6}, {kMenuBackId, 7, 8}};
// Added only when the game world reports the expansion.
constexpr sMenuButton kExpansionButton = {kMenuExpansionId, 34, 35};

cScreenSlot<cSinglePlayerMenu> gMenu{kClassName};

// False when there is no game world.
bool Expansion() {
  return gGameWorld && gGameWorld->Expansion;
}

void AddButton(engine::cTASK* task, engine::cPICLINK* pictures, const sMenuButton& button) {
  if (engine::cLAYER* layer = task->NewLayer()) {
    engine::cPICDATA* normal = ListFrame(pictures, button.Normal);
    layer->SetButton(button.Id, normal, normal, ListFrame(pictures, button.Pressed));
  }
}

void MenuCreate(engine::cTASK* task) {
  cSinglePlayerMenu* menu = gMenu.Current();
  menu->Pictures = FetchSinglePlayerPictures();
  // Pictures is fetched here on create and freed in the destructor, so every frame of the menu
  // comes from this one list.
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(menu->Pictures, 0));
  for (const sMenuButton& button : kButtons) AddButton(task, menu->Pictures, button);
  if (Expansion()) AddButton(task, menu->Pictures, kExpansionButton);
}

// The menu closes before the title screen opens.
void BackToTitle() {
  cSinglePlayerMenu::Delete();
  cZandorTitle::New(&gLoginBank);
}

void MenuKeys() {
  // Keys are ignored while a level select, saved game list or custom map list is open, so arrows
  // used there do not move the pointer over this menu.
  if (cLevelSelect::Current() || cSavedGameList::Current() || cCustomMapList::Current()) return;
  switch (engine::gFrameKey) {
    case engine::kKeyUp:
    case engine::kKeyLeft:
      gMenu.Current()->MoveFocus(-1);
      break;
    case engine::kKeyDown:
    case engine::kKeyRight:
    case engine::kKeyTab:
      gMenu.Current()->MoveFocus(1);
      break;
    default:
      break;
  }
}

void MenuRun(engine::cTASK* task) {
  if (!gMenu.Current()) return;
  // Cancel is checked before clicks, so in the same frame it wins.
  if (task->Events & engine::kTaskCancel) {
    PlaySound(kClickSound);
    BackToTitle();
    return;
  }
  if (!(task->Events & engine::kTaskClick)) {
    MenuKeys();
    return;
  }
  switch (task->ClickId) {
    case kMenuLevelSelectId:
      PlaySound(kClickSound);
      // The expansion selection is set to 0 before the level select opens, and the menu closes
      // after it.
      gExpansionSelection = 0;
      OpenLevelSelect(0);
      cSinglePlayerMenu::Delete();
      break;
    case kMenuSavedGamesId:
      PlaySound(kClickSound);
      // The saved game list opens over the menu, and the menu stays open under it.
      OpenSavedGameList();
      break;
    case kMenuCustomGameId:
      PlaySound(kClickSound);
      // A game started from the list closes the menu; back from its room is this menu again.
      OpenCustomMapList(&cSinglePlayerMenu::Delete);
      break;
    case kMenuBackId:
      PlaySound(kClickSound);
      BackToTitle();
      break;
    case kMenuExpansionId:
      // Without the expansion this id is ignored, even though no expansion button was made.
      if (!Expansion()) break;
      PlaySound(kClickSound);
      gExpansionSelection = 1;
      OpenExpansionSelector();
      cSinglePlayerMenu::Delete();
      break;
    default:
      break;
  }
}

}  // namespace

engine::cPICLINK* FetchSinglePlayerPictures() {
  return Expansion() ? FetchPictureList(gExternBank, kExpansionMenuEntry)
                     : FetchPictureList(gRezadoZarivoBank, kSingleMenuEntry);
}

cSinglePlayerMenu::~cSinglePlayerMenu() {
  FreePictureList(&Pictures);
}

void cSinglePlayerMenu::MoveFocus(int step) {
  // From no focus, the first move always lands on 0 whatever the direction; after that it wraps,
  // so from 0 a step of -1 gives (0 + 4 - 1) % 4 = 3.
  Focus = Focus == kNoFocus ? 0 : static_cast<uint8_t>((Focus + kFocusButtons + step) % kFocusButtons);
  // With no mouse object the focus still changes but the pointer stays put.
  if (engine::gMouseObj) engine::gMouseObj->SetPos(kFocusX, kFocusY + kFocusStep * Focus);
}

cSinglePlayerMenu* cSinglePlayerMenu::New() {
  // Opening the menu clears MissionMode, so a later resume comes back to this menu rather than to
  // a mission selector.
  return gMenu.Open(
      kPopupTaskFlags, &MenuCreate, &MenuRun, [](cSinglePlayerMenu&) { gSinglePlayerState.MissionMode = 0; },
      [](cSinglePlayerMenu&) { ShellLog("single-player menu opened"); });
}

void cSinglePlayerMenu::Delete() {
  gMenu.Delete();
}

cSinglePlayerMenu* cSinglePlayerMenu::Current() {
  return gMenu.Current();
}

engine::cTASK* cSinglePlayerMenu::Task() {
  return gMenu.Task();
}

void OpenSinglePlayerMenu(int32_t resume) {
  ShellLog("single-player menu, resume %d", resume);
  PlayCdTrack(Expansion() ? kExpansionMenuTrack : kMenuTrack);
  // A resume with MissionMode set skips the menu: missions from kFirstSetMissions on open the
  // expansion selector and earlier ones open the level select.
  if (resume && gSinglePlayerState.MissionMode) {
    if (gSinglePlayerState.Mission >= kFirstSetMissions)
      OpenExpansionSelector();
    else
      OpenLevelSelect(0);
    return;
  }
  cSinglePlayerMenu::New();
}

}  // namespace client
