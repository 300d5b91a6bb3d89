// The end of a character's game and the end screen of the local player.
#include "client/players/end_of_game_events.h"

#include "client/core/shell_log.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/character_events.h"
#include "client/world/end_screen_modes.h"
#include "client/world/game_world.h"
#include "localserver/protocol/board_order_codes.h"

namespace client {
namespace {

constexpr int32_t kMissionGame = 1;
constexpr int32_t kOutcomeLost = 1;

bool IsLocal(const cPLAYER& character) {
  return &character == gGameWorld->LocalPlayer;
}

bool InMission() {
  return gGameWorld->GameKind == kMissionGame;
}

void RecordResult(cPLAYER& character, int32_t outcome) {
  if (gPlayerHooks.AddPlayerResult) gPlayerHooks.AddPlayerResult(&character, outcome);
}

bool HasWinningResult(const cPLAYER& character) {
  return gPlayerHooks.HasWinningResult && gPlayerHooks.HasWinningResult(&character);
}

// The end kind and the outcome are logged so that a run can be checked against the mode opened.
void OpenEndScreen(const sCharacterEvent& node, bool won) {
  ShellLog("local end kind %d, %s", node.Kind, won ? "won" : "lost");
  const int mode = InMission() ? (won ? kEndScreenMissionWon : kEndScreenMissionLost)
                               : (won ? kEndScreenWon : kEndScreenLost);
  if (gPlayerHooks.OpenEndScreen) gPlayerHooks.OpenEndScreen(mode, -1);
}

// Out of the game: the result recorded, the assets to the lottery pool and the lots ownerless, out of the
// stock, vote and auction tables; an eliminated character keeps its in-play flag.
void PlayOut(cPLAYER& character, const sCharacterEvent& node) {
  RecordResult(character, 0);
  const int32_t inGame = character.InGame;
  character.LeavePlay();
  RemovePlayerAssets(&character);
  if (node.Kind == localserver::kOrderTeamFallen) character.InGame = inGame;
  if (IsLocal(character)) OpenEndScreen(node, false);
  character.CutPendingEvents(node.Step);
}

}  // namespace

bool PlayEndOfGame(cPLAYER& character, sCharacterEvent& node) {
  switch (node.Kind) {
    case localserver::kOrderPlayerOut:
    case localserver::kOrderTeamFallen:
      PlayOut(character, node);
      break;
    case localserver::kOrderTeamTarget:
    case localserver::kOrderLastTeam:
      if (IsLocal(character)) OpenEndScreen(node, true);
      break;
    case kEventTeamLoss:
      RecordResult(character, kOutcomeLost);
      if (IsLocal(character)) OpenEndScreen(node, false);
      break;
    case localserver::kOrderTimeLimit:
      if (IsLocal(character)) OpenEndScreen(node, HasWinningResult(character));
      break;
    default:
      break;
  }
  return false;
}

}  // namespace client
