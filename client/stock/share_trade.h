// The share trade pads: the number pad typing a number of shares to buy or sell within the order books,
// the deposit and the daily limit, and the trade sent to the server.
#pragma once

#include <cstdint>

#include "localserver/world/news_database.h"

namespace engine {
class cTASK;
}

namespace client {

struct sShareTrade {
  int32_t Direction = 0;  // 1 buy, 0 sell
  int32_t Done = 0;       // set by the number pad's OK
  int32_t Shares = 0;     // the pad's amount
  localserver::sCompany* Company = nullptr;
  int32_t CompanyNumber = -1;
};

extern sShareTrade* gShareTrade;
// 1 from sending a trade until its answer: the buy and sell keys of the stock windows are inert meanwhile.
extern int32_t gShareTradePending;

// The most shares the pad allows: buying up to the sell orders and what the deposit pays at the current
// price, nothing at the up limit; selling up to the holding and the buy orders, nothing at the down limit.
int32_t ShareBuyLimit(const localserver::sCompany& company, int64_t deposit);
int32_t ShareSellLimit(const localserver::sCompany& company, uint32_t held);

// Unless a trade is open: the trade of the company at the list position, and the number pad.
void OpenBuyPad(int32_t position);
void OpenSellPad(int32_t position);
// The open trade closes when it is of the company (-1: any).
void CloseShareTrade(int32_t company);
// The answer to the local player's trade came (or the market refused it): the keys work again.
void ShareTradeAnswered();
engine::cTASK* ShareTradeTask();
void ResetShareTrade();

}  // namespace client
