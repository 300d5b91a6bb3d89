// Lottery tickets and the state of the draw.
#include <algorithm>

#include "localserver/actions/action_steps.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/server_transport.h"

namespace localserver {

namespace {

constexpr int32_t kTicketPrice = 2500;
constexpr int32_t kFunTicketPrice = 1000;
constexpr int32_t kPoolGain = 5000;
constexpr int32_t kFunPoolGain = 1000;
constexpr int64_t kNewPool = 20000;

// Keeps a cash value between -kMoneyCap and kMoneyCap, so it fits the 32-bit field.
int32_t CappedCash(int64_t cash) {
  return static_cast<int32_t>(std::clamp<int64_t>(cash, -kMoneyCap, kMoneyCap));
}

}  // namespace

void BuyLotteryTicket() {
  cGameState* game = gGameState;
  const sGameActionArgs& args = game->ActionBuffer.B;
  const int32_t number = args.Args[0];
  const int32_t seat = args.Args[1];
  cPLAYER* player = ActivePlayer(seat);
  // The number must lie in 0 to kLotteryNumbers - 1, and the seat must name an active player.
  if (number < 0 || number >= kLotteryNumbers || !player) return;
  const bool fun = game->FunRules == 1;
  // The number is marked as sold whether or not it wins.
  game->Lottery.Sold[static_cast<size_t>(number)] = 1;
  int32_t& cash = player->PlayerBlock.Cash;
  const bool win = number == game->Lottery.WinningNumber;
  const int64_t prize = game->PrizePool;
  if (win) {
    // In the fun game the winning ticket is free.
    cash = CappedCash(int64_t{cash} + prize - (fun ? 0 : kTicketPrice));
  } else {
    cash = CappedCash(int64_t{cash} - (fun ? kFunTicketPrice : kTicketPrice));
    // A losing ticket grows the pool by 5000 (1000 in the fun game), kept within 0 to kMoneyCap.
    game->PrizePool = std::clamp<int64_t>(game->PrizePool + (fun ? kFunPoolGain : kPoolGain), 0, kMoneyCap);
  }
  game->ActionBuffer.Code = kLotteryTicket;
  sLotteryTicketEvent& ticket = game->ActionBuffer.LotteryTicket;
  // A winner sees the prize won; a loser sees the pool after his ticket was added to it.
  ticket.Prize = static_cast<int32_t>(win ? prize : game->PrizePool);
  ticket.Won = win ? 1 : 0;
  ticket.Cash = cash;
  ticket.Seat = static_cast<int16_t>(seat);
  // If the game state has a different generation after the send, the lottery is left untouched and
  // no state is sent.
  const uint32_t generation = game->Generation;
  SendToAll(game->ActionBuffer);
  if (!GameIsCurrent(generation)) return;
  if (win) {
    // Only after a win is the draw reset and the pool restarted at 20000, before the new state
    // goes out.
    game->Lottery.Reset();
    game->PrizePool = kNewPool;
  }
  SendLotteryState();
}

void SendLotteryState() {
  cGameState* game = gGameState;
  uint32_t low = 0;
  uint32_t high = 0;
  // Numbers 0 to 31 go into the low mask and the rest into the high mask: sold numbers 3 and 35
  // give low 8 and high 8.
  for (int n = 0; n < kLotteryNumbers; ++n) {
    if (!game->Lottery.Sold[static_cast<size_t>(n)]) continue;
    if (n < 32) {
      low |= 1u << n;
    } else {
      high |= 1u << (n - 32);
    }
  }
  // The code is set here because this also runs after a ticket, when the buffer holds the ticket's
  // code.
  game->ActionBuffer.Code = kLotteryState;
  sLotteryStateEvent& state = game->ActionBuffer.LotteryState;
  state.PrizePool = static_cast<int32_t>(game->PrizePool);
  state.SoldLow = low;
  state.SoldHigh = high;
  SendToAll(game->ActionBuffer);
}

}  // namespace localserver
