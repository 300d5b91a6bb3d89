// The bank dialog (cash to deposit and back) and the number pad, the one amount-entry panel.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

// Opens the bank unless it is open.
void OpenBankDialog();

// The pad's mode bytes: the bank, a share purchase and sale, a bid in cash and in points (all with the
// header frame of the pad's list, the amount at (55, 30) and two read-outs), the card and the house entries
// (the auction entries' pad list, the amount set to 0 first and drawn at (55, 20), no read-outs).
inline constexpr uint8_t kPadModeBank = 35, kPadBuyShares = 36, kPadSellShares = 37, kPadBidCash = 38,
                         kPadBidPoints = 39, kPadCardEntry = 254, kPadHouseEntry = 255;

// Who the number pad types for: the amount and done words, the mode byte, the read-outs for an amount,
// what frame event 8 does, and whether the caller is still open (the pad closes without it).
struct sNumberPadCaller {
  int32_t* Amount = nullptr;
  int32_t* Done = nullptr;
  uint8_t Mode = kPadModeBank;
  void (*ReadOuts)(int32_t amount, int64_t* left, int64_t* right) = nullptr;
  void (*Cancel)() = nullptr;
  bool (*Open)() = nullptr;
};

// Opens the number pad for the open bank with the amount's limit, unless it is open.
void OpenNumberPad(int32_t limit);
// Opens the number pad for another caller, unless it is open; true when it opened.
bool OpenNumberPadFor(const sNumberPadCaller& caller, int32_t limit);
// The open pad's limit (step and page step with it); the amount is kept within it.
void SetNumberPadLimit(int32_t limit);
// The pad closes and writes to its caller's words no more; given an amount word, only while it types into it.
void CloseNumberPad(const int32_t* amount = nullptr);
// The bank closes, with its number pad.
void CloseBankDialog();

engine::cTASK* BankDialogTask();
engine::cTASK* NumberPadTask();
// The open pad's mode byte, 0 while closed.
uint8_t NumberPadMode();
// The bank's amount and mode (0 withdraw, 1 deposit, 255 none yet); the pad's limit; -1 while closed.
int32_t BankAmount();
int32_t BankMode();
int32_t NumberPadLimit();
// The two read-outs of the pad (before and after), "" while closed.
const char* NumberPadReadOut(int side);

}  // namespace client
