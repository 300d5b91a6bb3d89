// The reset lists: a module with state of its own adds its reset to the list of its scope (one game, or the
// whole program), not a field to the world.
#include "client/app/client_state.h"

#include "client/ai/computer_ai.h"
#include "client/app/game_hooks.h"
#include "client/auctions/auction_hooks.h"
#include "client/auctions/kick_vote.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/sound_upkeep.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_ui_state.h"
#include "client/effects/board_effects.h"
#include "client/front/internet_create_game.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/join_game.h"
#include "client/front/lan_hosting.h"
#include "client/front/lobby_screens.h"
#include "client/front/network_check.h"
#include "client/hud/hud_manager.h"
#include "client/hud/hud_panel_hooks.h"
#include "client/hud/system_menu.h"
#include "client/info/info_hooks.h"
#include "client/net/internet_client_listener.h"
#include "client/net/internet_screens.h"
#include "client/net/lan_client_listener.h"
#include "client/net/lan_lobby.h"
#include "client/net/map_download.h"
#include "client/net/message_queue.h"
#include "client/net/send_records.h"
#include "client/net/waiting_rooms.h"
#include "client/panels/panel_hooks.h"
#include "client/pickers/picker_hooks.h"
#include "client/play/board_frames.h"
#include "client/play/item_uses.h"
#include "client/play/world_trace.h"
#include "client/results/game_end_screen.h"
#include "client/saves/save_slot.h"
#include "client/saves/save_summary.h"
#include "client/stock/announced_lots.h"
#include "client/stock/stock_hooks.h"
#include "client/ui/dialog_counts.h"
#include "client/world/stock_phase.h"
#include "engine/base/random.h"

namespace client {
namespace {

// The modules that hold one game's state: the board, the play interface, the HUD and its panels, the
// computer players. Their screens are closed by the game's end before this runs.
constexpr void (*kGameResets[])() = {
    &ClearMessageQueue,
    &ResetBoardFrames,
    &ResetStockPhase,
    &ResetAnnouncedLots,
    &ResetComputerAi,
    &ResetPendingUse,
    &ResetWorldTrace,
    &ClearBoardEffects,
    &ResetPickers,
    &ResetStockWindows,
    &ResetKickVoteDialog,
    &ResetPanels,
    &ResetAuctions,
    &ResetHud,
    &ResetHudPanels,
    &ResetInfoState,
    &ResetSaveSummary,
    &ResetSystemMenu,
    [] { gPlayDialogTasks = {}; },
    [] { gPlayUiState = {}; },
    // A game torn down before its ready screen closed: the start's hold on input goes with it.
    &ReleaseStartHold,
    // A local game's room went with its server: its records go too. A LAN or Internet room outlives the game.
    [] {
      if (gTransportMode == kTransportLocal) ResetSendRecords();
    },
};

// The modules whose state outlives a game: the shell's, sound, the profile's missions, the front end's
// screens, the rooms and links the next game is made in, the end screen itself and the hooks.
constexpr void (*kProgramResets[])() = {
    &ResetShellState,
    &ResetSoundUpkeep,
    &ResetPlaySerial,
    [] {
      gMissionProgress = {};
      gSinglePlayerState = {};
    },
    &ResetSendRecords,
    &ResetWaitingRooms,
    &ResetMapDownload,
    &ResetInternetLink,
    &ResetLanLink,
    &ResetLanLobby,
    &ResetLobbyScreens,
    &ResetInternetLobbyScreens,
    &ResetInternetCreateGame,
    &ResetLanHosting,
    &ResetJoinGame,
    [] { gInternetScreens = {}; },
    &ResetGameEndScreen,
    &ResetUiState,
    &ResetSaveSlots,
    &ResetNetworkCheck,
    &ResetGameHooks,
    // Tests start each case from the program's first seed; the program mixes the clock in at start-up.
    [] { engine::gRandomSeed = engine::kRandomStartSeed; },
};

}  // namespace

void ResetGameState() {
  for (void (*reset)() : kGameResets) reset();
}

void ResetClientState() {
  ResetGameState();
  for (void (*reset)() : kProgramResets) reset();
}

}  // namespace client
