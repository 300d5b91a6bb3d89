// The check of step-card requests, transactions and board commands before they act.
#include "localserver/cards/request_check.h"

#include "localserver/cards/board_command.h"
#include "localserver/cards/step_card_deal.h"
#include "localserver/cards/tool_use.h"
#include "localserver/game/game_state.h"
#include "localserver/protocol/transaction_codes.h"

namespace localserver {

int ValidateRequest(int mode) {
  cGameState* game = gGameState;
  // Without a game, or while in the room, every mode is refused.
  if (!game || game->Mode == kModeRoom) return 0;
  switch (mode) {
    case kCheckStepCards:
      return DealStepCards(&game->Request7);
    case kCheckTransaction:
      // A seat beyond the player count is refused before the tool check can index it.
      if (game->TransactionIn.Seat >= game->PlayerCount) return 0;
      // Only tool transactions get a further check; every other kind is accepted as it stands.
      return game->TransactionIn.TransactionKind == kTransactionTool ? UseToolTransaction() : 1;
    case kCheckBoardCommand:
      return BoardCommand();
    default:
      return 0;
  }
}

}  // namespace localserver
