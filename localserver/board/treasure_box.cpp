// Special items met on a cell: finish flags count laps, treasure boxes give their prizes in turn.
#include <cstdint>

#include "localserver/board/board_simulation.h"
#include "localserver/board/treasure_prizes.h"
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_list_objects.h"

namespace localserver {

namespace {

// The Group() value that marks a finish flag; PassSpecialItems compares each special item's group
// against it.
constexpr int32_t kGroupFinishFlag = 8;

// A match needs both coordinates equal, so an item on a neighbouring cell does not count.
bool OnCell(const cSPEITEM& item, const cPLAYER& player) {
  return item.X == player.CellX && item.Y == player.CellY;
}

}  // namespace

// Each finish flag on the player's cell sends one finish-flag order and adds one event. The
// treasure box step runs afterwards, whether or not any flag was found.
void PassSpecialItems(cPLAYER* player) {
  cGameState* game = gGameState;
  for (const cSPEITEM* item = game->SpeItemList.Head(); item; item = item->Next()) {
    if (item->Group() != kGroupFinishFlag || !OnCell(*item, *player)) continue;
    game->SendOrder2(static_cast<uint8_t>(player->SeatIndex), kOrderFinishFlag);
    // The count stops at INT32_MAX instead of overflowing.
    if (player->PlayerBlock.EventCount < INT32_MAX) ++player->PlayerBlock.EventCount;
  }
  OpenTreasureBox(player);
}

// Only the first open treasure box on the player's cell gives a prize, one prize per call.
void OpenTreasureBox(cPLAYER* player) {
  cGameState* game = gGameState;
  cSPEITEM* box = game->SpeItemList.Head();
  while (box && !(box->Group() == cSPEITEM::kGroupTreasureBox && box->Open == 1 && OnCell(*box, *player)))
    box = box->Next();
  if (!box) return;
  // A count outside the list's five places is taken as the whole list.
  const int32_t count =
      box->CardCount >= 1 && box->CardCount <= kSpeItemCardChoices ? box->CardCount : kSpeItemCardChoices;
  // A stored index outside the usable range starts the box over from its first prize.
  if (box->PrizeIndex < 0 || box->PrizeIndex >= count) box->PrizeIndex = 0;
  const int32_t prize = box->CardChoices[box->PrizeIndex];
  bool emptied = false;
  // The index moves on after the prize is read. For example, with count 3 and PrizeIndex 2, the
  // box gives CardChoices[2], the index wraps to 0, and the box is closed as emptied.
  if (++box->PrizeIndex >= count) {
    box->PrizeIndex = 0;
    box->SetOpen(0);
    emptied = true;
  }
  const uint32_t now = game->Now();
  bool tool = false;
  int32_t kind = -1;
  int32_t code = prize;
  // The parity of the clock picks tool or card, and the clock modulo the kind count picks the
  // kind. For example, now 1002 is even, so a card: 1002 % 25 = 2 and code 3, which
  // DecodeTreasurePrize reads back as card 2.
  if (prize == kRandomPrize) {
    tool = (now & 1) != 0;
    kind = tool ? static_cast<int32_t>(now % kToolKinds) : GivenCard(static_cast<int32_t>(now % kCardKinds));
    code = tool ? kRandomToolCode + kind : kind + 1;
  } else if (prize <= kLastCardPrize) {
    kind = GivenCard(prize - 1);
  } else if (prize - kFirstToolPrize < kToolKinds) {
    tool = true;
    kind = prize - kFirstToolPrize;
  }
  int slot = -1;
  if (kind >= 0) {
    slot = tool ? player->FreeToolSlot() : player->FreeCardSlot();
    // With no free slot nothing is stored, slot stays -1, and the code becomes the matching
    // slot-full code.
    if (slot < 0) {
      code = tool ? kNoToolSlot : kNoCardSlot;
    } else if (tool) {
      player->PlayerBlock.ToolSlots[slot] = kind;
    } else {
      player->PlayerBlock.CardSlots[slot] = kind;
    }
  }
  // The prize code goes in the high 16 bits and the box number in the low 16. A slot of -1 goes
  // out as 0xFF, or as 19 when the box was emptied.
  game->SendOrder15(
      box->X, box->Y,
      static_cast<int32_t>((static_cast<uint32_t>(code) << 16) + static_cast<uint32_t>(box->Number())),
      static_cast<uint8_t>(player->SeatIndex), static_cast<uint8_t>(slot + (emptied ? kEmptiedSlot : 0)),
      kOrderTreasure);
}

}  // namespace localserver
