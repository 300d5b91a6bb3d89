// The start of a new game's economy.
#pragma once

namespace localserver {

// Seeds the stock market, announces the seed (kind 12, sub-code 0) and builds the teams.
void StartEconomy();

}  // namespace localserver
