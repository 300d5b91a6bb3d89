// The local player's use of a card, a tool or a skill: what the client can check, then the request, a play
// message, or a board target picker; the pending use the pickers read; the lot beside a player and the
// nearest player ahead.
#pragma once

#include <cstdint>

#include "localserver/protocol/transaction_codes.h"

namespace client {

// The use the pickers carry on (one at a time; the next use overwrites it).
struct sPendingUse {
  static constexpr uint8_t kCard = localserver::kTransactionCard;
  static constexpr uint8_t kTool = localserver::kTransactionTool;
  static constexpr uint8_t kSkill = localserver::kTransactionSkill;
  uint8_t ItemClass = 0;
  // Card or tool slot 0-13; for a skill the skill number.
  uint8_t Slot = 0;
  // The local player's card slot word in use (cards only).
  int32_t* SlotWord = nullptr;
  int32_t ActionNumber = -1;
  int32_t CursorIndex = 0;
  // The local player's lot chosen first (exchange card), and the cell (x * 65536 + y) a teleporter is set on.
  int32_t OwnLot = -1;
  int32_t PlacementCell = -1;
};
extern sPendingUse gPendingUse;
void ResetPendingUse();

// The board target pickers a use hands over to.
enum class ePicker : int32_t {
  kPlayer,
  kExchange,
  kStreetAddFloors,
  kStreetDestroy,
  kBuilding,
  kTurn,
  kAnyPlayer,
  kStock,
  kLot,
  kAlliance,
  kFloor,
  kTeleporter,
  kAirport,
  kRoadCell,
  kMissile,
  kItem,
  kGourd,
};

// Classes of UseActionNumber.
constexpr int32_t kActionClassCard = 0;
constexpr int32_t kActionClassTool = 1;
constexpr int32_t kActionClassSkill = 2;
// The row of the target-permission tables for a kind of the class; -1 none.
int32_t UseActionNumber(int32_t itemClass, int32_t kind);

// The lot beside the road cell under the pixel position: its lot index; -1 none, -2 under auction, -3 being
// given away.
int32_t LotBesidePlayer(int32_t pixelX, int32_t pixelY);
// The seat of the first player 1 to 3 cells ahead whom the pending action may reach; -1 none.
int32_t NearestPlayerAhead(int32_t facing, int32_t pixelX, int32_t pixelY);

// The local player's uses: card slot 0-13, tool slot 0-13, skill hot-key slot 0-4; the skill key's checks
// first.
void UseCard(int32_t slot);
void UseTool(int32_t slot);
void UseSkill(int32_t slot);
void TryUseSkillSlot(int32_t slot);

}  // namespace client
