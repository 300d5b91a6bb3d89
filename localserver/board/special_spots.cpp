// Special spots on the road: holding a passing walk, the payout into the deposit, points, and telling the
// clients which spot the player is on.
#include <algorithm>

#include "localserver/board/board_simulation.h"
#include "localserver/board/lot_passing.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_objects.h"
#include "mapdoc/placed_objects.h"

namespace localserver {

namespace {

constexpr int32_t kStopFlag = 4;
// A spot's type is its kind in the map file. The "由此去" (go this way) spot pays into the deposit; the
// bank spot (kind 2) opens the bank dialog like the other spots open theirs.
constexpr int32_t kPayoutSpot = static_cast<int32_t>(mapdoc::kSpotGoThisWay);

uint8_t Seat(const cPLAYER& player) {
  return static_cast<uint8_t>(player.SeatIndex);
}

// His walk waits on the spot with its steps.
void Hold(cPLAYER* player) {
  player->WalkHold = 1;
  player->NextActionTime -= static_cast<uint32_t>(kStepMilliseconds * std::max(player->StepsLeft, 0));
}

void PayOut(cPLAYER* player) {
  cGameState* game = gGameState;
  sPlayerBlock& block = player->PlayerBlock;
  // Far past the money cap already; kept inside 64 bits.
  const __int128 payout = static_cast<__int128>(game->PriceIndex) * block.FramingPoints * 100;
  player->AddDeposit(
      static_cast<int64_t>(std::clamp<__int128>(payout, -(__int128{1} << 40), __int128{1} << 40)));
  block.FramingPoints = 0;
  game->SendOrder8(block.Deposit, 0, Seat(*player), kOrderBank);
}

// The dialog order of a spot type, or 0.
uint8_t SpotOrder(int32_t type) {
  switch (type) {
    case 1:
      return kOrderInsurancePrompt;
    case 2:
      return kOrderBankPrompt;
    case 4:
      return kOrderShopPrompt;
    case 5:
      return kOrderMagicHousePrompt;
    case 7:
      return kOrderLotteryPrompt;
    case 8:
      return kOrderJailPrompt;
    case 9:
      return kOrderHospitalPrompt;
    default:
      return 0;
  }
}

void PointsAndOrder(cPLAYER* player, int32_t points, uint8_t code) {
  player->AddPoints(points);
  gGameState->SendOrder2(Seat(*player), code);
}

}  // namespace

int SpecialSpot(int landing, cSPECIAL* spot, cPLAYER* player) {
  if (player->PlayerBlock.God == kGodDeath) return 0;
  cGameState* game = gGameState;
  const bool stop = (spot->Flags & kStopFlag) != 0;
  const int32_t type = spot->PictureIndex;
  const int32_t index = static_cast<int32_t>(spot->ObjectIndex);
  switch (type) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9: {
      // Jail and hospital spots (8, 9) hold every passer.
      const bool always = type == 8 || type == 9;
      if (!landing) {
        if (!stop && !always) return 0;
        Hold(player);
      }
      game->SendOrder8(index, 0, Seat(*player), SpotOrder(type));
      return 1;
    }
    case kPayoutSpot:
      if (landing || stop) PayOut(player);
      return landing && !stop ? 1 : 0;
    case 10:
    case 11:
      if (landing || stop)
        PointsAndOrder(player, type == 10 ? 10 : 30, type == 10 ? kOrderPoints10 : kOrderPoints30);
      return landing && !stop ? 1 : 0;
    case 12:
      if (landing || stop) PointsAndOrder(player, 50, kOrderPoints50);
      return landing && !stop ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace localserver
