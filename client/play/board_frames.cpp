// The board screen's started frames.
#include "client/play/board_frames.h"

#include <algorithm>
#include <cstring>

#include "client/board/board_item.h"
#include "client/board/board_sprites.h"
#include "client/board/floating_texts.h"
#include "client/core/cd_player.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/core/wait_settings.h"
#include "client/net/game_action_sends.h"
#include "client/net/game_actions.h"
#include "client/play/board_scroll.h"
#include "client/play/board_values.h"
#include "client/play/game_end_hooks.h"
#include "client/play/play_tick.h"
#include "client/play/slot_names.h"
#include "client/players/board_event_lists.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/game_records.h"
#include "localserver/world/start_markers.h"
#include "platform/key_numbers.h"

namespace client {

namespace {

constexpr int32_t kFirstRunDue = 1;
constexpr int32_t kFirstRunDone = 10;
constexpr int32_t kFirstMusicTrack = 2;
// A clock record with a seat code from this one on sets the server's clock.
constexpr uint8_t kClockSetCode = localserver::sClockSync::kServerClockCode;
constexpr int8_t kAskForCard = 15;

constexpr int32_t kCountdownX = 320;
constexpr int32_t kCountdownY = 400;
constexpr int32_t kCountdownAdvance = 45;
constexpr uint32_t kFreezeDigitsEntry = 0;
constexpr uint32_t kTimeLimitDigitsEntry = 1;
// The time-limit countdown shows from this many ms left.
constexpr int32_t kTimeLimitCountdownFrom = 59000;

struct sCountdown {
  engine::cLAYER* Layer = nullptr;
  int32_t Seconds = 0;
};

struct sBoardFrames {
  int32_t FirstRun = kFirstRunDue;
  // The clock reading and the engine's seed when the pumps last began.
  uint32_t PumpClock = 0;
  uint32_t PumpSeed = 0;
  sCountdown Freeze;
  sCountdown TimeLimit;
  // The local player's surrender, over once the server answers or the answer is overdue.
  cAnswerWait Surrender;
};
sBoardFrames gFrames;

void MakeCountdown(engine::cTASK* task, sCountdown* countdown, uint32_t digitsEntry, int32_t seconds) {
  countdown->Seconds = seconds;
  if (countdown->Layer || !task) return;
  void* digits = gScreenPlusBank ? task->GetPicture(gScreenPlusBank, digitsEntry, -1) : nullptr;
  countdown->Layer = task->NewLayer();
  if (countdown->Layer)
    countdown->Layer->SetDigits(kCountdownX, kCountdownY, kCountdownAdvance, digits, &countdown->Seconds,
                                "%02d");
}

void DeleteCountdown(sCountdown* countdown) {
  if (countdown->Layer) countdown->Layer->Task->DeleteLayer(countdown->Layer);
  countdown->Layer = nullptr;
}

// The land-trade freeze's seconds left; deleted once none are.
void UpdateFreezeCountdown(const cGameWorld& world) {
  if (!gFrames.Freeze.Layer) return;
  gFrames.Freeze.Seconds = static_cast<int32_t>(world.FreezeEnd - world.Now()) / 1000;
  if (gFrames.Freeze.Seconds <= 0) DeleteCountdown(&gFrames.Freeze);
}

// The time limit's last minute, for the victory conditions the limit decides.
void UpdateTimeLimitCountdown(engine::cTASK* task, const cGameWorld& world) {
  const uint8_t condition = world.Scenario.WinCondition;
  const bool limited = condition == 0 || condition == 1 || condition == 2 || condition == 6;
  if (!limited || world.Scenario.GameTimeIndex == localserver::kNoTimeLimit || world.TimeLimitEnd == 0)
    return;
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(world.TimeLimitEnd) - world.Now());
  if (left >= kTimeLimitCountdownFrom) {
    DeleteCountdown(&gFrames.TimeLimit);
    return;
  }
  const bool made = gFrames.TimeLimit.Layer != nullptr;
  MakeCountdown(task, &gFrames.TimeLimit, kTimeLimitDigitsEntry, std::max((left + 1000) / 1000, 0));
  engine::cLAYER* layer = gFrames.TimeLimit.Layer;
  if (!made && layer && layer->Task->LastLayer != layer) layer->PlaceBeside(layer->Task->LastLayer, 1);
}

// F12 saves the view as a wallpaper.
void ExportWallpaperOnKey() {
  if (!engine::KeyHeld(platform::kKeyF12)) return;
  if (gBoardFrameHooks.ExportWallpaper) gBoardFrameHooks.ExportWallpaper();
  engine::gKeyboardObj->KeyState[platform::kKeyF12] = 0;
}

bool HasNoMoveCards(const cPLAYER& player) {
  for (int32_t slot : player.Block.StepSlots) {
    if (slot != localserver::kEmptyStepSlot) return false;
  }
  return true;
}

// Every computer player run here that has no move cards.
void RequestHostedMoveCards(const cGameWorld& world) {
  for (const cPLAYER* player = world.Players.Head(); player; player = player->Next()) {
    if (player != world.LocalPlayer && player->HostedHere() && HasNoMoveCards(*player))
      RequestMoveCards(player->Seat);
  }
}

// The server's computer-host assignment takes effect when the play step reaches its stamp.
void ApplyHostAssignment(cGameWorld& world) {
  sHostAssignment& hosts = world.Messages.Hosts;
  if (!hosts.Received || hosts.Stamp != world.PlayStep) return;
  std::memcpy(world.HostSeats.data(), hosts.Host, world.HostSeats.size());
  world.HostsAssigned = 1;
  world.AdvancePlayStep();
  hosts.Received = 0;
  RequestHostedMoveCards(world);
}

void FirstStartedFrame(engine::cTASK* task, cGameWorld& world) {
  const uint32_t freeze = world.Scenario.LandFreezeTime;
  world.FreezeEnd = freeze ? static_cast<uint32_t>(world.GameStartTime) + freeze : 0;
  const bool loadedHere = gTransportMode == kTransportLocal && world.FromSave;
  // The end screen that loaded the game hands over to the server.
  if (loadedHere && gGameEndHooks.HandOverLoadedGame) gGameEndHooks.HandOverLoadedGame();
  if (world.LocalPlayer && HasNoMoveCards(*world.LocalPlayer)) RequestMoveCards(world.LocalPlayer->Seat);
  RequestHostedMoveCards(world);
  const uint32_t startClock = static_cast<uint32_t>(world.Messages.GameStartRecord.GameStartTime);
  if (!loadedHere) {
    uint32_t position = 0;
    for (cPLAYER* player = world.Players.Head(); player; player = player->Next())
      player->Walk.Seed = startClock + position++;
  }
  if (world.LocalPlayer) PlayCdTrack(world.LocalPlayer->Block.CharacterIndex + kFirstMusicTrack);
  if (gTransportMode != kTransportLocal) {
    localserver::sClockSync& sync = world.Messages.ClockSync;
    sync.SenderValue = static_cast<int32_t>(world.Now());
    sync.SyncCode = static_cast<uint8_t>(kClockSetCode + world.LocalSeat);
    SendWorldBlock(localserver::sClockSync::kKind);
  }
  gFrames.FirstRun = kFirstRunDone;
  if (!task) return;
  MakeSlotNameRow(task);
  MakeStandingLayers(task);
  const int32_t freezeLeft = static_cast<int32_t>(world.FreezeEnd - world.Now()) / 1000;
  if (world.FreezeEnd && freezeLeft > 0) MakeCountdown(task, &gFrames.Freeze, kFreezeDigitsEntry, freezeLeft);
}

void Pump(eBoardPump pump, void (*run)()) {
  if (gBoardFrameHooks.PumpTrace) gBoardFrameHooks.PumpTrace(pump);
  if (run) run();
}

void RunPumps() {
  gFrames.PumpClock = gGameWorld->Now();
  gFrames.PumpSeed = engine::gRandomSeed;
  const sBoardFrameHooks& hooks = gBoardFrameHooks;
  Pump(eBoardPump::kClockFields, [] { gGameWorld->UpdateClockFields(); });
  Pump(eBoardPump::kInfoText, hooks.ShowBoardInfoText);
  Pump(eBoardPump::kObjectEvents, &ObjectEventTick);
  Pump(eBoardPump::kItemEvents, &TickBoardItems);
  Pump(eBoardPump::kCharacters, &UpdateCharacters);
  Pump(eBoardPump::kGods, &GodEventTick);
  Pump(eBoardPump::kLotFlashes, &TickLotFlashes);
  Pump(eBoardPump::kObjectEvents, &ObjectEventTick);
  Pump(eBoardPump::kItemEvents, &TickBoardItems);
  Pump(eBoardPump::kPlayUi, &PlayUiTick);
}

}  // namespace

void RunStartedFrame(engine::cTASK* task) {
  cGameWorld& world = *gGameWorld;
  // A surrender the server leaves unanswered (a server that stopped answering) ends the game here all the
  // same; the answer closes the board first.
  if (gFrames.Surrender.Overdue()) {
    gFrames.Surrender.Clear();
    ShellLog("surrender taken without the server's answer");
    GameOver();
    return;
  }
  if (world.Messages.GameStartRecord.GameStartTime == 0 || world.GameStartTime == 0) return;
  if (gFrames.FirstRun == kFirstRunDue) FirstStartedFrame(task, world);
  UpdateFreezeCountdown(world);
  UpdateTimeLimitCountdown(task, world);
  ExportWallpaperOnKey();
  ApplyHostAssignment(world);
  RunPumps();
  // The pumps may have ended the game.
  if (!gGameWorld->Map) return;
  UpdateSlotNameRow();
  ScrollFreely();
}

uint32_t SeedBeforePumps(uint32_t now) {
  return gFrames.PumpClock == now && gFrames.FirstRun == kFirstRunDone ? gFrames.PumpSeed
                                                                       : engine::gRandomSeed;
}

void Surrender() {
  // The local server answers within the send; only a server over a link can leave a surrender unanswered.
  if (gTransportMode != kTransportLocal) gFrames.Surrender.Ask();
  if (gGameWorld) SendQuitGame(gGameWorld->LocalSeat, -1, -1, -1, -1);
}

void ResetBoardFrames() {
  gFrames = {};
  ForgetSlotNameRow();
  ForgetStandingLayers();
  ForgetFloatingTexts();
  ResetFreeScroll();
}

int32_t CountdownSeconds(int countdown) {
  const sCountdown& shown = countdown == 0 ? gFrames.Freeze : gFrames.TimeLimit;
  return shown.Layer ? shown.Seconds : -1;
}

void RequestMoveCards(int32_t seat) {
  localserver::sCheckedRequest7& request = gGameWorld->Messages.Dice;
  request.DeckPositionAndSeat = static_cast<uint32_t>(seat) << 24;
  for (int8_t& slot : request.Slots) slot = kAskForCard;
  SendWorldBlock(localserver::sCheckedRequest7::kKind);
}

}  // namespace client
