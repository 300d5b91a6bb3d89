// The bank dialog (cash to deposit and back) and the number pad, the one amount-entry panel.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

// Opens the bank unless it is open.
void OpenBankDialog();
// Who the number pad types for: the amount and done words, the mode byte (35-39: the header frame of the
// pad's list, the amount at (55, 30) with two read-outs; 254 and 255: the amount set to 0 first and drawn at
// (55, 20), no read-outs), the read-outs for an amount, what frame event 8 does, and whether the caller is
// still open (the pad closes without it).
struct sNumberPadCaller {
  int32_t* Amount = nullptr;
  int32_t* Done = nullptr;
  uint8_t Mode = 35;
  void (*ReadOuts)(int32_t amount, int64_t* left, int64_t* right) = nullptr;
  void (*Cancel)() = nullptr;
  bool (*Open)() = nullptr;
};

// Opens the number pad for the open bank with the amount's limit, unless it is open.
void OpenNumberPad(int32_t limit);
// Opens the number pad for another caller, unless it is open.
void OpenNumberPadFor(const sNumberPadCaller& caller, int32_t limit);
// The open pad's limit (step and page step with it); the amount is kept within it.
void SetNumberPadLimit(int32_t limit);
void CloseNumberPad();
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
