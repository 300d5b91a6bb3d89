// The HUD's hot keys: one table of keys and what each does.
#include "client/hud/hud_keys.h"

#include <algorithm>
#include <iterator>

#include "client/auctions/bulletin_menu.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/dialogs/play_dialogs.h"
#include "client/hud/gift_menu.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/net/game_action_sends.h"
#include "client/net/room_sends.h"
#include "client/panels/card_panel.h"
#include "client/panels/skill_dialog.h"
#include "client/play/board_task.h"
#include "client/players/player.h"
#include "client/stock/stock_panel.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/task.h"
#include "platform/key_numbers.h"

namespace client {

namespace {

// The gPlayDialogTasks entry checked by the grave key, which does nothing while that entry is set.
constexpr int kTargetPickerSlot = 23;
// Offset of the options panel from the board task. With no board task it opens at (237, 195).
constexpr int32_t kOptionsDx = 237, kOptionsDy = 195;
constexpr int32_t kDetailDx = 68, kDetailDy = 80;

// True when any entry in gPlayDialogTasks is set.
bool PlayDialogOpen() {
  return std::any_of(gPlayDialogTasks.begin(), gPlayDialogTasks.end(), [](engine::cTASK* t) { return t; });
}

// False when there is no local player. gGameWorld itself is dereferenced without a check.
bool LocalReady() {
  const cPLAYER* local = gGameWorld->LocalPlayer;
  return local && local->IsReadyToAct();
}

// 0 when there is no board task, so the panels placed from these open at their bare offsets.
int32_t BoardX() {
  return gBoardTask ? *gBoardTask->XPointer : 0;
}
int32_t BoardY() {
  return gBoardTask ? *gBoardTask->YPointer : 0;
}

// Opens when the condition holds; true (the click sound) only then.
bool OpenWhen(bool condition, void (*open)()) {
  if (!condition) return false;
  open();
  return true;
}

void VoiceLine(int32_t line) {
  SendVoiceLine(gGameWorld->LocalSeat, line);
}

// Each key's action; true when the click sound plays.
using tHotKeyAction = bool (*)(cHudManager& hud);

// Key indexes keyboard->KeyState. Name is used only in the log line.
struct sHotKey {
  uint32_t Key;
  const char* Name;
  tHotKeyAction Act;
};

// Keys are scanned in table order, so several keys down in one frame each act in this order.
const sHotKey kHotKeys[] = {
    {platform::kKeyTab, "Tab",
     [](cHudManager& hud) {
       // Tab clicks even when a play dialog is open and the focus stays where it is.
       if (!PlayDialogOpen()) hud.CycleFocus(false);
       return true;
     }},
    {platform::kKeyGrave, "grave",
     [](cHudManager& hud) {
       // -1 makes HidePanels toggle the panels.
       if (!gPlayDialogTasks[kTargetPickerSlot]) hud.HidePanels(-1);
       return true;
     }},
    // C clicks even when the character may not act.
    {platform::kKeyLetterC, "C",
     [](cHudManager&) {
       // The result of OpenWhen is dropped, so C always returns true.
       OpenWhen(LocalReady(), &OpenCardPanel);
       return true;
     }},
    {platform::kKeyLetterK, "K", [](cHudManager&) { return OpenWhen(LocalReady(), &OpenSkillDialog); }},
    {platform::kKeyLetterW, "W", [](cHudManager&) { return OpenWhen(!PlayDialogOpen(), &OpenStockPanel); }},
    {platform::kKeyLetterT, "T",
     [](cHudManager&) {
       cInterfaceManager::OpenChatPanel();
       return true;
     }},
    {platform::kKeyLetterH, "H",
     [](cHudManager&) {
       cInterfaceManager::OpenHelpDialog();
       return true;
     }},
    {platform::kKeyLetterS, "S",
     [](cHudManager&) {
       cInterfaceManager::OpenOptionsPanel(BoardX() + kOptionsDx, BoardY() + kOptionsDy);
       return true;
     }},
    {platform::kKeyLetterG, "G", [](cHudManager&) { return OpenWhen(LocalReady(), &OpenGiftMenu); }},
    {platform::kKeyLetterF, "F",
     [](cHudManager&) {
       // F and R open the same player detail at the same place, differing only in the last
       // argument (0 or 1).
       cInterfaceManager::OpenPlayerDetail(BoardX() + kDetailDx, BoardY() + kDetailDy, 0);
       return true;
     }},
    {platform::kKeyLetterR, "R",
     [](cHudManager&) {
       cInterfaceManager::OpenPlayerDetail(BoardX() + kDetailDx, BoardY() + kDetailDy, 1);
       return true;
     }},
    {platform::kKeyLetterX, "X",
     [](cHudManager&) {
       OpenBulletinBoardMenu();
       return true;
     }},
    {platform::kKeyFunction1, "F1",
     [](cHudManager&) {
       VoiceLine(0);
       return false;
     }},
    {platform::kKeyFunction1 + 1, "F2",
     [](cHudManager&) {
       VoiceLine(1);
       return false;
     }},
    {platform::kKeyFunction1 + 2, "F3",
     [](cHudManager&) {
       VoiceLine(2);
       return false;
     }},
    {platform::kKeyFunction1 + 3, "F4",
     [](cHudManager&) {
       VoiceLine(3);
       return false;
     }},
    // Only the local server pauses.
    {platform::kKeyLetterP, "P",
     [](cHudManager&) {
       if (gTransportMode == kTransportLocal && gGameWorld->Paused == 0) SendPauseGame();
       return false;
     }},
};

// True when either Control, Shift or Alt key is held.
bool ModifierHeld() {
  using namespace platform;
  for (uint32_t key :
       {kKeyLeftControl, kKeyRightControl, kKeyLeftShift, kKeyRightShift, kKeyLeftAlt, kKeyRightAlt}) {
    if (engine::KeyHeld(key)) return true;
  }
  return false;
}

}  // namespace

int ReadHudKeys(cHudManager& hud) {
  engine::cKEYBOARD* keyboard = engine::gKeyboardObj;
  // A zero LastKey means no key went down since the last frame, so the table is not scanned.
  if (!keyboard || keyboard->LastKey == 0) return 0;
  // LastKey is cleared even when the checks below refuse, so a key pressed with a modifier or a
  // dialog open is not acted on in a later frame.
  keyboard->LastKey = 0;
  if (ModifierHeld() || gFocusKind == kFocusChatPanel || gOpenDialogCount > 0) return 0;
  int clicks = 0;
  for (const sHotKey& key : kHotKeys) {
    // Bit 0x80 marks a key that is down. Clearing the state makes a held key act once rather than
    // every frame.
    if (!(keyboard->KeyState[key.Key] & 0x80)) continue;
    keyboard->KeyState[key.Key] = 0;
    const bool click = key.Act(hud);
    ShellLog("hud key %s%s", key.Name, click ? ", click" : "");
    if (!click) continue;
    PlaySound(kClickSound);
    ++clicks;
  }
  return clicks;
}

}  // namespace client
