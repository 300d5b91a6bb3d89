// The world's records: ready marks, board orders, the game start, the clock sync, market news and the
// computer-host assignment.
#include <cstring>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/net/board_order_routes.h"
#include "client/net/game_action_sends.h"
#include "client/net/game_core_hooks.h"
#include "client/net/receive_entries.h"
#include "client/net/waiting_rooms.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "localserver/protocol/game_records.h"

namespace client {
namespace {

using namespace localserver;

// Checked-request routes of the dice, player-action and player-command records.
constexpr int kDiceRoute = 5;
constexpr int kActionRoute = 2;
constexpr int kCommandRoute = 3;

// Overwrites the world's block of type T with the first sizeof(T) bytes of the record and returns
// that block, so callers read fields from the stored copy. The record must hold at least that many
// bytes.
template <typename T>
T& Store(T* block, const void* record) {
  std::memcpy(block, record, sizeof(T));
  return *block;
}

// A mark from kReadySeatBase upward, other than kReadyStart, flags one seat as ready. For example,
// kReadySeatBase + 2 sets ReadyFlags[2]. Separately, a mark equal to the local seat number may be
// echoed back, and kReadyStart raises StartSignal.
void OnReadyMark(cGameWorld& world, const void* record) {
  const uint8_t mark = Store(&world.Messages.ReadyMark, record).Value;
  if (mark >= kReadySeatBase && mark != kReadyStart) {
    const int seat = mark - kReadySeatBase;
    if (seat < kSeatCount) world.ReadyFlags[seat] = 1;  // marks past the last seat are ignored
  }
  if (mark == world.LocalSeat) {
    const bool ready =
        world.LocalSeat >= 0 && world.LocalSeat < kSeatCount && world.ReadyFlags[world.LocalSeat];
    const bool local = gTransportMode == kTransportLocal;
    const bool startTaskOpen = gGameStartTask != nullptr;
    // Sends in two cases: over the network when the local seat's flag is set, or on the local
    // transport while no game start task is open. On the local transport with that task open,
    // nothing is sent.
    if ((ready || local) && !(local && startTaskOpen)) SendWorldBlock(sReadyMark::kKind);
  } else if (mark == kReadyStart) {
    world.StartSignal = 1;
  }
}

// The test reads the start time already stored, before it is overwritten. A repeated start record
// only replaces the block and re-syncs SyncedTime. GameStartTime, the random draw and the time
// limit are left as the first record set them.
void OnGameStart(cGameWorld& world, const void* record) {
  if (world.Messages.GameStartRecord.GameStartTime != 0) {
    Store(&world.Messages.GameStartRecord, record);
    world.SyncedTime = world.Now() - world.ClockOffset;
    return;
  }
  const sGameStart& start = Store(&world.Messages.GameStartRecord, record);
  world.SyncedTime = world.Now() - world.ClockOffset;
  world.GameStartTime = static_cast<int32_t>(world.SyncedTime);
  // One draw of the engine's numbers, as every client makes it; a start record of 0 draws nothing.
  if (start.GameStartTime != 0) engine::RandomBelow(static_cast<uint32_t>(start.GameStartTime));
  const int choice = world.RoomData.TimeLimitChoice;
  // A missing choice, a negative choice or one past the table all mean no limit, which is stored
  // as TimeLimitEnd 0.
  if (choice == kNoTimeLimit || choice < 0 || choice >= static_cast<int>(world.TimeLimits.size())) {
    world.TimeLimitEnd = 0;
  } else {
    // Table values are seconds, added as milliseconds in unsigned arithmetic. For example, a start
    // of 5000 with a 300 entry gives an end of 305000.
    world.TimeLimitEnd = static_cast<int32_t>(static_cast<uint32_t>(world.GameStartTime) +
                                              static_cast<uint32_t>(world.TimeLimits[choice]) * 1000u);
  }
  world.UpdateClockFields();
  ShellLog("game clock starts, time limit %d ms",
           world.TimeLimitEnd == 0 ? 0 : world.TimeLimitEnd - world.GameStartTime);
  if (gGameCoreHooks.SetPlayerClocks) gGameCoreHooks.SetPlayerClocks(world.SyncedTime);
  if (gTransportMode == kTransportLocal) ReleaseStartHold();
}

// Once a game runs (LocalPlayer set), the record only adjusts the clock. Before that, it is kept
// only when SyncCode names the local seat. In that case the arrival time replaces its Clock, and
// half the round trip becomes ClockOffset: sent at 1000 and arriving at 1200 gives 100.
void OnClockSync(cGameWorld& world, const void* record) {
  sClockSync sync;
  std::memcpy(&sync, record, sizeof sync);
  if (world.LocalPlayer) {  // in a game
    if (gTransportMode == kTransportLocal) {
      world.ClockBase = static_cast<uint32_t>(sync.Clock);
    } else {
      const uint32_t t = world.Now();
      world.ClockOffset = (t - static_cast<uint32_t>(sync.SenderValue)) / 2;
      // For example, a start of 5000, t 1200, offset 100 and Clock 300 give 5800. Unsigned
      // subtraction keeps the result right across a wrap of Now().
      world.SyncedTime = static_cast<uint32_t>(world.Messages.GameStartRecord.GameStartTime) + t -
                         world.ClockOffset - static_cast<uint32_t>(sync.Clock);
    }
    return;
  }
  if (sync.SyncCode != world.LocalSeat) return;  // addressed to another seat
  sClockSync& block = Store(&world.Messages.ClockSync, record);
  const uint32_t arrival = world.Now();
  block.Clock = static_cast<int32_t>(arrival);
  world.ClockOffset = (arrival - static_cast<uint32_t>(sync.SenderValue)) / 2;
}

}  // namespace

// A null world or record is dropped, and unknown kinds are ignored. For the routed kinds, the
// record is stored before the route runs, because each route reads its stored block.
void OnWorldMessage(uint32_t kind, const void* record) {
  if (!gGameWorld || !record) return;
  cGameWorld& world = *gGameWorld;
  sWorldMessages& blocks = world.Messages;
  switch (kind) {
    case sReadyMark::kKind:
      OnReadyMark(world, record);
      break;
    case sBoardOrder2::kKind:
      Store(&blocks.Order2, record);
      RouteBoardOrder2();
      break;
    case sGameStart::kKind:
      OnGameStart(world, record);
      break;
    case sCheckedRequest7::kKind:
      Store(&blocks.Dice, record);
      RouteCheckedRequest(kDiceRoute);
      break;
    case sBoardOrder8::kKind:
      Store(&blocks.Order8, record);
      RouteBoardOrder8();
      break;
    case sBoardOrder9::kKind:
      Store(&blocks.Order9, record);
      RouteBoardOrder9();
      break;
    case sClockSync::kKind:
      OnClockSync(world, record);
      break;
    case sMarketNews::kKind:
      Store(&blocks.MarketNews, record);
      if (gGameCoreHooks.StockNews) gGameCoreHooks.StockNews();
      break;
    // Only the Host array is taken from the record. The block's Received and Stamp are set here,
    // and the stamp is the event stamp current before AdvanceEventStamp moves it on.
    case sComputerHosts::kKind: {
      sComputerHosts hosts;
      std::memcpy(&hosts, record, sizeof hosts);
      std::memcpy(blocks.Hosts.Host, hosts.Host, sizeof blocks.Hosts.Host);
      blocks.Hosts.Received = 1;
      blocks.Hosts.Stamp = world.EventStamp;
      world.AdvanceEventStamp();
      break;
    }
    case sBoardOrder15::kKind:
      Store(&blocks.Order15, record);
      RouteBoardOrder15();
      break;
    case sTransaction::kKind:
      Store(&blocks.ReceivedAction, record);
      RouteCheckedRequest(kActionRoute);
      break;
    case sCheckedRequest19::kKind:
      Store(&blocks.ReceivedCommand, record);
      // The flag is raised before routing, so the command route already sees it set.
      blocks.ReceivedCommandFlag = 1;
      RouteCheckedRequest(kCommandRoute);
      break;
    case sBoardOrder20::kKind:
      Store(&blocks.Order20, record);
      RouteBoardOrder20();
      break;
    default:
      break;
  }
}

}  // namespace client
