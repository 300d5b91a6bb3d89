// The kinds and codes of the transaction record (kind 17): the game program's requests of money, items,
// shares, auctions and kick votes, and the server's own transactions. The server answers a request with the
// record as it now stands; every game program applies a transaction of kind kTransactionGameEvent as a game
// event named after its code.
#pragma once

#include <cstdint>

namespace localserver {

enum eTransactionKind : uint8_t {
  // A card, tool or skill use (a tool use goes through the server's check first).
  kTransactionCard = 1,
  kTransactionTool = 2,
  kTransactionSkill = 3,
  // Applied by the server when allowed and played by every game program as a game event.
  kTransactionGameEvent = 7,
};

enum eTransactionCode : uint8_t {
  // Money from the deposit to cash and back: answered with the deposit and the cash.
  kWithdraw = 1,
  kDeposit = 2,
  // The shop: card and tool slots sold back (bit masks), card and tool kinds bought (digits of base 27 and
  // 17, one more than the kind), and the points the player keeps.
  kSellToShop = 3,
  kBuyCards = 4,
  kBuyTools = 5,
  kSetPoints = 6,
  // Shares sold and bought; a purchase the market refused.
  kSellShares = 7,
  kBuyShares = 8,
  kBuyRefused = 9,
  // Auctions: one cancelled, a lot, tool or card put up, a bid.
  kCancelAuction = 11,
  kAuctionLot = 12,
  kAuctionTool = 13,
  kAuctionCard = 14,
  kBid = 15,
  // A kick vote opened against a seat, and a vote cast.
  kOpenKickVote = 16,
  kKickVote = 17,
  // The server's: an auction sold, a kick vote's result.
  kAuctionSold = 19,
  kKickVoteEnds = 20,
  // A lot given up for another seat, a tool or card given to another seat, two card or tool slots swapped.
  kGiveLotUp = 31,
  kGiveTool = 32,
  kGiveCard = 33,
  kReorderCards = 37,
  kReorderTools = 38,
  // The server's: a company's trading halted, its price at the upper or lower limit; the shop's stock of a
  // card or tool kind.
  kTradingHalt = '[',
  kLimitUp = '\\',
  kLimitDown = ']',
  kCardStock = '^',
  kToolStock = '_',
};

}  // namespace localserver
