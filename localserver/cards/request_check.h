// The check of the client records that change the board or the money only with the server's consent.
#pragma once

namespace localserver {

enum : int { kCheckTransaction = 2, kCheckBoardCommand = 3, kCheckStepCards = 5 };

// Checks (and, where the record is one the check carries out, applies) the game's incoming record of the
// mode: step cards (kind 7), a transaction (kind 17) or a board command (kind 19). 1 accepted, 0 refused.
int ValidateRequest(int mode);

}  // namespace localserver
