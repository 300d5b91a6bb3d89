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

// A caller of the pad other than the bank: the words the pad writes (the caller keeps them until it closes
// the pad or the pad closes) and its mode: 38 a bid in cash, 39 a bid in points (both with read-outs of the
// balance before and after), 255 and 254 the house and the card entries (no read-outs, amount from 0).
struct sNumberPadCaller {
  int32_t* Amount;
  int32_t* Ready;
  int32_t* Cancelled;
  uint8_t Mode;
};
inline constexpr uint8_t kPadBidCash = 38, kPadBidPoints = 39, kPadHouseEntry = 255, kPadCardEntry = 254;
// Opens the pad for the caller with the amount's limit, unless a pad is open; true when it opened. Enter or
// OK sets Ready; frame event 8 sets Cancelled (and Ready too for the two entries).
bool OpenNumberPadFor(const sNumberPadCaller& caller, int32_t limit);
// The pad closes when it serves the caller of this amount word, and writes to it no more.
void ReleaseNumberPad(const int32_t* amount);
// The bank closes, with its number pad.
void CloseBankDialog();

engine::cTASK* BankDialogTask();
engine::cTASK* NumberPadTask();
uint8_t NumberPadMode();
// The bank's amount and mode (0 withdraw, 1 deposit, 255 none yet); the pad's limit; -1 while closed.
int32_t BankAmount();
int32_t BankMode();
int32_t NumberPadLimit();
// The two read-outs of the pad (before and after), "" while closed.
const char* NumberPadReadOut(int side);

}  // namespace client
