// The board screen's started frames.
#include "client/play/board_frames.h"

#include "client/core/cd_player.h"
#include "client/core/game_world.h"
#include "client/core/shell_state.h"
#include "client/front/front_services.h"
#include "client/net/game_action_sends.h"
#include "client/players/player.h"
#include "localserver/world/start_markers.h"

namespace client {

sBoardFrameHooks gBoardFrameHooks;

namespace {

constexpr int32_t kFirstRunDue = 1;
constexpr int32_t kFirstRunDone = 10;
constexpr int32_t kFirstMusicTrack = 2;
// A clock record with a seat code from this one on sets the server's clock.
constexpr uint8_t kClockSetCode = 180;
constexpr int8_t kAskForCard = 15;

struct sBoardFrames {
  int32_t FirstRun = kFirstRunDue;
};
sBoardFrames gFrames;

bool HasNoMoveCards(const cPLAYER& player) {
  for (int32_t slot : player.Block.StepSlots) {
    if (slot != localserver::kEmptyStepSlot) return false;
  }
  return true;
}

// The local character's and every computer player's run here that has no move cards.
void RequestMissingMoveCards(const cGameWorld& world) {
  const cPLAYER* local = world.LocalPlayer;
  if (local && HasNoMoveCards(*local)) RequestMoveCards(local->Seat);
  for (const cPLAYER* player = world.Players.Head(); player; player = player->Next()) {
    if (player != local && player->HostedHere() && HasNoMoveCards(*player)) RequestMoveCards(player->Seat);
  }
}

void FirstStartedFrame(cGameWorld& world) {
  const uint32_t freeze = world.Scenario.LandFreezeTime;
  world.FreezeEnd = freeze ? static_cast<uint32_t>(world.GameStartTime) + freeze : 0;
  const bool loadedHere = gTransportMode == 0 && world.FromSave;
  // The end screen that loaded the game hands over to the server.
  if (loadedHere) {
    if (const cGameEndScreen* screen = cGameEndScreen::Current()) {
      SendBoardTick(screen->Argument);
      cGameEndScreen::Delete();
    }
  }
  RequestMissingMoveCards(world);
  const uint32_t startClock = static_cast<uint32_t>(world.Messages.GameStartRecord.GameStartTime);
  if (!loadedHere) {
    uint32_t position = 0;
    for (cPLAYER* player = world.Players.Head(); player; player = player->Next())
      player->Walk.Seed = startClock + position++;
  }
  if (world.LocalPlayer) PlayCdTrack(world.LocalPlayer->Block.CharacterIndex + kFirstMusicTrack);
  if (gTransportMode != 0) {
    localserver::sClockSync& sync = world.Messages.ClockSync;
    sync.SenderValue = static_cast<int32_t>(world.Now());
    sync.SyncCode = static_cast<uint8_t>(kClockSetCode + world.LocalSeat);
    SendWorldBlock(localserver::sClockSync::kKind);
  }
  gFrames.FirstRun = kFirstRunDone;
}

void Pump(eBoardPump pump, void (*run)()) {
  if (gBoardFrameHooks.PumpTrace) gBoardFrameHooks.PumpTrace(pump);
  if (run) run();
}

void RunPumps() {
  const sBoardFrameHooks& hooks = gBoardFrameHooks;
  Pump(eBoardPump::kClockFields, [] { gGameWorld->UpdateClockFields(); });
  Pump(eBoardPump::kInfoText, hooks.ShowBoardInfoText);
  Pump(eBoardPump::kObjectEvents, &ObjectEventTick);
  Pump(eBoardPump::kItemEvents, hooks.ItemEventTick);
  Pump(eBoardPump::kCharacters, &UpdateCharacters);
  Pump(eBoardPump::kGods, hooks.UpdateGodActors);
  Pump(eBoardPump::kLotFlashes, hooks.TickLotFlashes);
  Pump(eBoardPump::kObjectEvents, &ObjectEventTick);
  Pump(eBoardPump::kItemEvents, hooks.ItemEventTick);
  Pump(eBoardPump::kPlayUi, hooks.PlayUiTick);
}

}  // namespace

void RunStartedFrame(engine::cTASK*) {
  cGameWorld& world = *gGameWorld;
  if (world.Messages.GameStartRecord.GameStartTime == 0 || world.GameStartTime == 0) return;
  if (gFrames.FirstRun == kFirstRunDue) FirstStartedFrame(world);
  RunPumps();
}

void ResetBoardFrames() {
  gFrames = {};
}

void RequestMoveCards(int32_t seat) {
  localserver::sCheckedRequest7& request = gGameWorld->Messages.Dice;
  request.DeckPositionAndSeat = static_cast<uint32_t>(seat) << 24;
  for (int8_t& slot : request.Slots) slot = kAskForCard;
  SendWorldBlock(localserver::sCheckedRequest7::kKind);
}

}  // namespace client
