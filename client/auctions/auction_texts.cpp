// The table of the auction panels' texts, converted to Big5 once.
#include "client/auctions/auction_texts.h"

#include "client/core/big5_texts.h"

namespace client {

namespace {

constexpr size_t kTexts = static_cast<size_t>(eAuctionText::kCount);

constexpr const char* kUtf8Texts[kTexts] = {
    "%s拍賣房子，是否參與競標？",                      // %s auctions a house: take part in the bidding?
    "%s拍賣道具，是否參與競標？",                      // %s auctions a tool: take part in the bidding?
    "%s拍賣卡片，是否參與競標？",                      // %s auctions a card: take part in the bidding?
    "%s使用拍賣卡，強制拍賣%s的土地，是否參與競標？",  // %s used an auction card on %s's land: bid?
    "%s正處心積慮想把%s踢出遊戲，是否參與投票？",      // %s schemes to kick %s out of the game: vote?
    "　　%2d",                                         // hours left
    "%5d　",                                           // a bid in units
    "%5d K",                                           // a bid in thousands
    "%5d M",                                           // a bid in millions
};

}  // namespace

const char* AuctionText(eAuctionText text) {
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

}  // namespace client
