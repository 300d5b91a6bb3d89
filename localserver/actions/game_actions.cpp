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
#include "localserver/protocol/message_dispatch.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/save/save_slots.h"

namespace localserver {

namespace {

enum : int8_t {
  kBuyTicket = 2,
  kLotteryState = 3,
  kSendToJail = 11,
  kLengthenJail = 12,
  kBail = 13,
  kSendToHospital = 21,
  kLengthenHospital = 22,
  kDischarge = 23,
  kInsurance = 31,
  kMagicHouse = 40,
  kPointsRoll = 50,
  kUseSkill = 60,
  kUseCard = 70,
  kUseAimedTool = 80,
  kQuit = 100,
  kSave = 110,
  kCloseForLoading = 120,
  kPause = 121,
  kResume = 122,
  kLoad = 127,
};

constexpr uint32_t kInsuranceDay = 120000;

void TakeInsurance() {
  cGameState* game = gGameState;
  sGameActionArgs& args = game->ActionBuffer.B;
  const int32_t seat = args.Args[2];
  cPLAYER* player = ActivePlayer(seat);
  if (!player) return;
  const int64_t price = args.Args[0];
  game->PrizePool = std::clamp<int64_t>(game->PrizePool + price, 0, kMoneyCap);
  sPlayerBlock& block = player->PlayerBlock;
  block.InsuranceEnd =
      static_cast<int32_t>(game->Now() + static_cast<uint32_t>(args.Args[1]) * kInsuranceDay);
  // Cash first, then the deposit; what neither covers leaves the deposit at 0 and the cash below it.
  int64_t cash = int64_t{block.Cash} - price;
  int64_t deposit = block.Deposit;
  if (cash < 0 && deposit > 0) {
    const int64_t taken = std::min(deposit, -cash);
    deposit -= taken;
    cash += taken;
  }
  block.Cash = static_cast<int32_t>(std::clamp<int64_t>(cash, -kMoneyCap, kMoneyCap));
  block.Deposit = static_cast<int32_t>(std::clamp<int64_t>(deposit, -kMoneyCap, kMoneyCap));
  args.Args[0] = static_cast<int32_t>(game->PrizePool);
  args.Args[1] = block.InsuranceEnd;
  args.Args[2] = block.Cash;
  args.Args[3] = block.Deposit;
  args.LastArg = static_cast<int16_t>(seat);
  SendToAll(game->ActionBuffer);
}

void RollPoints() {
  cGameState* game = gGameState;
  sGameActionArgs& args = game->ActionBuffer.B;
  cPLAYER* player = ActivePlayer(args.Args[1]);
  if (!player) return;
  player->AddPoints(args.Args[0]);
  args.Args[0] = args.Args[1];
  args.Args[1] = player->PlayerBlock.Points;
  args.Args[2] = player->PlayerBlock.StoredPoints;
  SendToAll(game->ActionBuffer);
}

void Quit() {
  cGameState* game = gGameState;
  const int32_t seat = game->ActionBuffer.B.LastArg;
  // Any seat of the room: while the game is starting its players are not made yet.
  if (seat < 0 || seat >= kMaxSeats) return;
  EndGame(game->SeatKey[seat], -1);
}

}  // namespace

cPLAYER* ActivePlayer(int32_t seat) {
  const cGameState* game = gGameState;
  if (seat < 0 || seat >= kMaxSeats || seat >= game->PlayerCount) return nullptr;
  cPLAYER* player = game->Players[static_cast<size_t>(seat)];
  return player && player->Active ? player : nullptr;
}

void HandleGameAction(int32_t, const sGameAction& request) {
  cGameState* game = gGameState;
  if (game->Mode == kModeRoom) return;
  // A network host has no save slots and no pause.
  const int8_t code = static_cast<int8_t>(request.Code);
  if (gNetworkMode == 1 &&
      (code == kSave || code == kLoad || code == kCloseForLoading || code == kPause || code == kResume))
    return;
  game->ActionBuffer = request;
  switch (code) {
    case kBuyTicket:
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
    case kBail:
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
    case kUseAimedTool:
      UseAimedTool();
      break;
    case kQuit:
      Quit();
      break;
    case kSave:
      SaveSlot(request.B.Args[0]);
      SendToAll(request);
      break;
    case kLoad:
      // A damaged slot leaves the game as it was.
      LoadSlot(request.B.Args[0]);
      SendToAll(request);
      break;
    case kCloseForLoading:
      DestroyGameState();
      SendToAll(request);
      break;
    case kPause:
    case kResume:
      PauseClock(request.Code == kPause ? 1 : 0);
      SendToAll(request);
      break;
    default:
      break;
  }
}

}  // namespace localserver
