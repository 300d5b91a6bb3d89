// The card panel in auction mode: a card or tool slot chosen (by a click or a digit) and a price typed on
// the number pad put the card or tool up for auction; Shift and two clicks still swap two slots.
#pragma once

#include <cstdint>

namespace client {

class cCardPanel;

struct sAuctionCardPanel;

// Opens the panel in auction mode unless it is open.
void OpenAuctionCardPanel();
void CloseAuctionCardPanel();
// The panel's layout and cursor (null while closed), the slot chosen (0-13 card, 20-33 tool; -1 none) and the
// price typed.
cCardPanel* AuctionCardPanel();
int32_t AuctionCardPanelSlot();
// A slot chosen for auction: an empty slot is refused; otherwise the slot is noted and the pad opens with
// the limit of 999 points. True when the pad opened.
bool SelectSlotForAuction(int32_t slot);
void ResetAuctionCardPanel();

}  // namespace client
