// The game-action dispatcher, with the insurance, the points roll, quitting, closing and the pause.
#include "localserver/actions/game_actions.h"

#include <algorithm>

#include "localserver/actions/action_steps.h"
#include "localserver/cards/aimed_tools.h"
#include "localserver/cards/card_use.h"
#include "localserver/cards/skill_use.h"
#include "localserver/game/game_clock.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_action_codes.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/save/save_slots.h"

namespace localserver {

namespace {

// Args[0] is the price, Args[1] the number of insurance steps and Args[2] the seat.
void TakeInsurance() {
  cGameState* game = gGameState;
  const sGameActionArgs& args = game->ActionBuffer.B;
  const int32_t seat = args.Args[2];
  cPLAYER* player = ActivePlayer(seat);
  if (!player) return;
  const int64_t price = args.Args[0];
  // The price goes into the prize pool, which is kept between 0 and kMoneyCap.
  game->PrizePool = std::clamp<int64_t>(game->PrizePool + price, 0, kMoneyCap);
  sPlayerBlock& block = player->PlayerBlock;
  // The sum is taken in uint32_t, so the end time wraps the same way the game clock does.
  block.InsuranceEnd =
      static_cast<int32_t>(game->Now() + static_cast<uint32_t>(args.Args[1]) * kInsuranceStepMs);
  // Cash first, then the deposit; what neither covers leaves the deposit at 0 and the cash below it.
  int64_t cash = int64_t{block.Cash} - price;
  int64_t deposit = block.Deposit;
  if (cash < 0 && deposit > 0) {
    // Example: with cash 100, deposit 150 and price 300, cash is -200, so 150 is taken and the
    // result is deposit 0 and cash -50.
    const int64_t taken = std::min(deposit, -cash);
    deposit -= taken;
    cash += taken;
  }
  block.Cash = static_cast<int32_t>(std::clamp<int64_t>(cash, -kMoneyCap, kMoneyCap));
  block.Deposit = static_cast<int32_t>(std::clamp<int64_t>(deposit, -kMoneyCap, kMoneyCap));
  // The answer is written into the action buffer, after every argument has been read from it.
  sInsuranceEvent& taken = game->ActionBuffer.Insurance;
  taken.PrizePool = static_cast<int32_t>(game->PrizePool);
  taken.InsuranceEnd = block.InsuranceEnd;
  taken.Cash = block.Cash;
  taken.Deposit = block.Deposit;
  taken.Seat = static_cast<int16_t>(seat);
  SendToAll(game->ActionBuffer);
}

void RollPoints() {
  cGameState* game = gGameState;
  const sGameActionArgs& args = game->ActionBuffer.B;
  // Here Args[0] is the points and Args[1] the seat.
  const int32_t seat = args.Args[1];
  cPLAYER* player = ActivePlayer(seat);
  if (!player) return;
  player->AddPoints(args.Args[0]);
  sPointsRollEvent& rolled = game->ActionBuffer.PointsRoll;
  rolled.Seat = seat;
  rolled.Points = player->PlayerBlock.Points;
  rolled.StoredPoints = player->PlayerBlock.StoredPoints;
  SendToAll(game->ActionBuffer);
}

void Quit() {
  cGameState* game = gGameState;
  // The seat is read through the seat-event layout, and only its range is checked, not whether a
  // player exists there.
  const int32_t seat = game->ActionBuffer.SeatEvent.Seat;
  // Any seat of the room: while the game is starting its players are not made yet.
  if (seat < 0 || seat >= kMaxSeats) return;
  EndGame(game->SeatKey[seat], -1);
}

}  // namespace

cPLAYER* ActivePlayer(int32_t seat) {
  const cGameState* game = gGameState;
  // A seat must be below both kMaxSeats and PlayerCount, and its entry must exist and be active.
  if (seat < 0 || seat >= kMaxSeats || seat >= game->PlayerCount) return nullptr;
  cPLAYER* player = game->Players[static_cast<size_t>(seat)];
  return player && player->Active ? player : nullptr;
}

void HandleGameAction(int32_t, const sGameAction& request) {
  cGameState* game = gGameState;
  // Nothing is handled in room mode.
  if (game->Mode == kModeRoom) return;
  // A network host has no save slots and no pause.
  const uint8_t code = request.Code;
  // In network mode 1, saving, loading, closing for a load, pausing and resuming are dropped
  // before the request is copied.
  if (gNetworkMode == 1 && (code == kSaveGame || code == kLoadGame || code == kCloseForLoad ||
                            code == kPauseGame || code == kResumeGame))
    return;
  // Every step reads its arguments from this copy and writes its answer back over it.
  game->ActionBuffer = request;
  switch (code) {
    case kLotteryTicket:
      BuyLotteryTicket();
      break;
    case kLotteryState:
      SendLotteryState();
      break;
    case kSendToJail:
      SendAwayAction(kConditionJail);
      break;
    case kSendToHospital:
      SendAwayAction(kConditionHospital);
      break;
    case kLengthenJail:
      LengthenStay(kConditionJail);
      break;
    case kLengthenHospital:
      LengthenStay(kConditionHospital);
      break;
    case kBailOut:
      EndStay(kConditionJail);
      break;
    case kDischarge:
      EndStay(kConditionHospital);
      break;
    case kInsurance:
      TakeInsurance();
      break;
    case kMagicHouse:
      MagicHouse();
      break;
    case kPointsRoll:
      RollPoints();
      break;
    case kUseSkill:
      UseSkill();
      break;
    case kUseCard:
      UseCard();
      break;
    case kUseTool:
      UseAimedTool();
      break;
    case kQuitGame:
      Quit();
      break;
    case kSaveGame:
      // Saving and loading send on the request itself, not the action buffer.
      SaveSlot(request.SaveSlot.Slot);
      SendToAll(request);
      break;
    case kLoadGame:
      // A damaged slot leaves the game as it was.
      LoadSlot(request.SaveSlot.Slot);
      SendToAll(request);
      break;
    case kCloseForLoad:
      // The game state is destroyed before the echo goes out; the echo uses the request parameter.
      DestroyGameState();
      SendToAll(request);
      break;
    case kPauseGame:
    case kResumeGame:
      // 1 pauses the clock, 0 resumes it.
      PauseClock(request.Code == kPauseGame ? 1 : 0);
      SendToAll(request);
      break;
    default:
      break;
  }
}

}  // namespace localserver
