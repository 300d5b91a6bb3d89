// The bid prompt: a yes/no question whether the local player takes part in an auction (mode 1) or a kick
// vote (mode 0); yes opens the auction board or the kick-vote dialog.
#pragma once

#include <cstdint>

namespace client {

enum eBidPromptMode : int32_t { kPromptKickVote = 0, kPromptAuction = 1 };

// Mode 1 is refused while the auction board or a prompt is open, mode 0 while the kick-vote dialog or a
// prompt is open, any other mode only while a prompt is open. The text is cut to 103 bytes. True when the
// prompt opened.
bool OpenAuctionBidPrompt(int32_t mode, const char* text);
// The auction card's prompt, for the seats other than the card's user and the land's owner.
void PromptAuctionCardBid(int32_t user, int32_t owner);
void CloseAuctionBidPrompt();
// The question of the open prompt, "" while none is open.
const char* AuctionBidPromptText();
void ResetAuctionBidPrompt();

}  // namespace client
