// The computer players' book of running auctions: which seats sell at an auction, for their bids.
#pragma once

#include <cstdint>

namespace client {

// An auction starts (1) or ends (0) at the seat: the sellers' masks of every player follow it.
void UpdateAuctionSellerMask(int32_t seat, int started);

}  // namespace client
