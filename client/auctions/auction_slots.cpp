// What the auction windows read of the players' auction slots.
#include "client/auctions/auction_slots.h"

#include <algorithm>
#include <cstdio>

#include "client/auctions/auction_texts.h"
#include "client/board/lot.h"
#include "client/core/shell_log.h"
#include "client/net/game_action_sends.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/protocol/transaction_codes.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

// Reads the players' auction slots out of the game world for the auction windows, and sends the
// local player's auction transactions. Each reader gives an empty list, "", 0 or false when the
// world, the local player or the item is missing. SendAuctionAction wraps the local player's
// auction transaction in SendPlayerAction with a fixed argument byte.
constexpr uint8_t kNoArgument = 255;

}  // namespace

// Walks the world's linked player list and keeps only players in the game.
std::vector<cPLAYER*> PlayersInGame() {
  std::vector<cPLAYER*> players;
  if (!gGameWorld) return players;
  for (cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    if (p->InGame) players.push_back(p);
  }
  return players;
}

const char* AuctionItemName(const localserver::sAuctionSlot& slot) {
  if (!gGameWorld) return "";
  const auto item = static_cast<size_t>(slot.Item);
  switch (slot.Kind) {
    case localserver::kAuctionKindLot: {
      const cBUILDIN* lot = LotAt(slot.Item);
      return lot ? lot->Name : "";
    }
    case localserver::kAuctionKindTool:
      // A negative index or one past the table gives "" rather than a lookup.
      return slot.Item >= 0 && item < gGameWorld->Tools.size()
                 ? localserver::RuleText(gGameWorld->Tools[item].Name)
                 : "";
    case localserver::kAuctionKindCard:
      return slot.Item >= 0 && item < gGameWorld->Cards.size()
                 ? localserver::RuleText(gGameWorld->Cards[item].Name)
                 : "";
    default:
      return "";
  }
}

int32_t AuctionLotLevel(const localserver::sAuctionSlot& slot) {
  const cBUILDIN* lot = slot.Kind == localserver::kAuctionKindLot ? LotAt(slot.Item) : nullptr;
  return lot ? static_cast<int32_t>(std::min<uint32_t>(lot->Level, localserver::cBUILDIN::kMaxLevel)) : 0;
}

void FormatAuctionBid(char* out, size_t size, int32_t bid) {
  // The divisions truncate: 2,500,000 shows as 2 M, exactly 1,000,000 as 1000 K, 1,001 as 1 K and
  // 1,000 as plain 1000.
  if (bid > 1000000) {
    std::snprintf(out, size, AuctionText(eAuctionText::kBidMillions), bid / 1000000);
  } else if (bid <= 1000) {
    std::snprintf(out, size, AuctionText(eAuctionText::kBidPlain), bid);
  } else {
    std::snprintf(out, size, AuctionText(eAuctionText::kBidThousands), bid / 1000);
  }
}

void FormatHoursLeft(char* out, size_t size, int32_t hours) {
  std::snprintf(out, size, AuctionText(eAuctionText::kHoursLeft), hours);
}

bool LocalAuctionSlotFree() {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  // False without a local player; true as soon as one slot is empty.
  return local && std::any_of(local->AuctionSlots.begin(), local->AuctionSlots.end(),
                              [](const auto& slot) { return slot.Kind == localserver::kAuctionEmpty; });
}

void SendAuctionAction(int32_t action, int32_t a, int32_t b) {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (!local) return;
  // Sent under the local player's seat, with the action code, the fixed argument byte, then a and
  // b.
  SendPlayerAction(localserver::kTransactionGameEvent, local->Seat, action, kNoArgument, a, b);
  ShellLog("auction action %d %d %d", action, a, b);
}

}  // namespace client
