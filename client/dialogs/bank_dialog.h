// The bank dialog (cash to deposit and back) and the number pad, the one amount-entry panel.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

// Opens the bank unless it is open.
void OpenBankDialog();
// Opens the number pad for its caller (the open bank) with the amount's limit, unless it is open.
void OpenNumberPad(int32_t limit);
// The bank closes, with its number pad.
void CloseBankDialog();

engine::cTASK* BankDialogTask();
engine::cTASK* NumberPadTask();
// The bank's amount and mode (0 withdraw, 1 deposit, 255 none yet); the pad's limit; -1 while closed.
int32_t BankAmount();
int32_t BankMode();
int32_t NumberPadLimit();
// The two read-outs of the pad (before and after), "" while closed.
const char* NumberPadReadOut(int side);

}  // namespace client
