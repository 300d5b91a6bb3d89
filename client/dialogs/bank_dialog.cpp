// The bank dialog and the number pad.
#include "client/dialogs/bank_dialog.h"

#include <algorithm>
#include <new>

#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/players/money_text.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_words.h"
#include "engine/tasks/task.h"
#include "localserver/player/money_rules.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

constexpr const char* kBankName = "cBankDialog";
constexpr const char* kPadName = "cNumberPad";
// Indices into gPlayDialogTasks, the shared table of open dialog tasks.
constexpr int kPadSlot = 0, kBankSlot = 1;
// The bank's own mode, separate from the pad's mode. It stays kModeNone until withdraw or deposit
// is chosen.
constexpr uint8_t kModeWithdraw = 0, kModeDeposit = 1, kModeNone = 255;

// The pad writes Amount and sets Done to 1 through its pointers when Enter or OK is taken; BankRun
// acts on Done in a later frame.
struct sBank {
  int32_t Done = 0;
  uint8_t Mode = kModeNone;
  int32_t Amount = 0;
};
sBank* gBank = nullptr;

// Shown and Sides start at -1, so the first ShowReadOuts writes both read-outs.
struct sNumberPad {
  int32_t Shown = -1;
  engine::sScrollRange Range{};
  int32_t* Amount = nullptr;
  int32_t* Done = nullptr;
  uint8_t Mode = kPadModeBank;
  sNumberPadCaller Caller{};
  // The amount once the caller has gone, for the frames until the pad's task is deleted.
  int32_t Kept = 0;
  engine::cLAYER* Digits = nullptr;
  engine::sTextStyle Style{};
  cMoneyText ReadOuts[2]{cMoneyText(0, 1), cMoneyText(0, 1)};
  engine::cLAYER* ReadOutLayers[2]{};
  int64_t Sides[2] = {-1, -1};
};
sNumberPad* gPad = nullptr;

cPLAYER* Local() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

// Bank pictures and the pad's.
constexpr uint32_t kBankEntry = 3, kPadEntry = 0, kDigitsEntry = 1, kEntryPadEntry = 12;
constexpr uint32_t kBankTitleId = 1000, kWithdrawId = 1001, kDepositId = 1002, kLeaveId = 1003;
constexpr uint32_t kPadTitleId = 1010, kOkId = 1011, kClearId = 1012, kMaximumId = 1013, kDeleteId = 1014;
constexpr uint32_t kStepDownId = 1015, kStepUpId = 1016, kThumbId = 1017, kDigitIds = 1020;

// Step is a twentieth of the limit and page a fifth: a limit of 1000 gives 50 and 200. Below 20
// the step would be 0, so 1 and 2 are used instead. A negative limit becomes 0, and an amount
// above the limit is cut down to it.
void SetLimit(sNumberPad& pad, int32_t limit) {
  limit = std::max(limit, 0);
  int32_t step = limit / 20, page = limit / 5;
  if (step == 0) {
    step = 1;
    page = 2;
  }
  pad.Range.Maximum = limit;
  pad.Range.Step = step;
  pad.Range.PageStep = page;
  if (pad.Amount && *pad.Amount > limit) *pad.Amount = limit;
}

// The bank's read-outs: cash and deposit as they will stand.
void BankReadOuts(int32_t amount, int64_t* left, int64_t* right) {
  const cPLAYER* local = Local();
  if (!local || !gBank) return;
  const int64_t cash = local->Block.Cash, deposit = local->Block.Deposit;
  const bool withdraw = gBank->Mode == kModeWithdraw;
  *left = withdraw ? cash + amount : cash - amount;
  *right = withdraw ? deposit - amount : deposit + amount;
}

bool BankOpen() {
  return gBank != nullptr;
}

// The caller's read-outs for the amount now typed.
void ShowReadOuts(sNumberPad& pad) {
  if (!pad.Amount || !pad.Caller.ReadOuts) return;
  int64_t sides[2] = {0, 0};
  pad.Caller.ReadOuts(*pad.Amount, &sides[0], &sides[1]);
  for (int side = 0; side < 2; ++side) {
    if (sides[side] == pad.Sides[side] && pad.Shown == *pad.Amount) continue;
    pad.Sides[side] = sides[side];
    pad.ReadOuts[side].SetValue(sides[side]);
    if (engine::cLAYER* layer = pad.ReadOutLayers[side])
      layer->SetText(side ? 155 : 55, 210, pad.ReadOuts[side].GetText());
  }
  pad.Shown = *pad.Amount;
}

// The bank keeps the receiving side under the money cap.
int32_t BankLimit() {
  const cPLAYER* local = Local();
  if (!local || !gBank) return 0;
  const int64_t cash = local->Block.Cash, deposit = local->Block.Deposit;
  const bool over = cash + deposit > localserver::kMoneyCap;
  const int64_t limit = gBank->Mode == kModeWithdraw ? (over ? localserver::kMoneyCap - cash : deposit)
                                                     : (over ? localserver::kMoneyCap - deposit : cash);
  return static_cast<int32_t>(std::clamp<int64_t>(limit, 0, localserver::kMoneyCap));
}

// The house and card entries: no header and no read-outs, the amount from 0.
bool IsEntryMode(uint8_t mode) {
  return mode == kPadHouseEntry || mode == kPadCardEntry;
}

// gPad must already hold the caller's settings here. The header is drawn only outside the entry
// modes, using pad.Mode as its frame. Read-out layers are made only when the caller supplied
// ReadOuts.
void PadCreate(engine::cTASK* task) {
  sNumberPad& pad = *gPad;
  gPlayDialogTasks[kPadSlot] = task;
  PlaceDialogTask(185, 120, task);
  InitPlainTextStyle(&pad.Style, 11, 11, 0xFFFFFF);
  // The house and card entries have a pad list of their own.
  const bool entry = IsEntryMode(pad.Mode);
  const uint32_t list = entry ? kEntryPadEntry : kPadEntry;
  AddDragBar(task, gCaculatorBank, list, kPadTitleId, 0);
  AddButton(task, gCaculatorBank, list, kOkId, 21, 21, 22);
  AddButton(task, gCaculatorBank, list, kClearId, 24, 24, 25);
  AddButton(task, gCaculatorBank, list, kMaximumId, 26, 26, 27);
  AddButton(task, gCaculatorBank, list, kDeleteId, 28, 28, 29);
  const auto picture = [task, list](int32_t frame) {
    return DialogPicture(task, gCaculatorBank, list, frame);
  };
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kStepDownId, &pad.Range, 0, picture(30), picture(30), picture(31));
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kStepUpId, &pad.Range, 1, picture(32), picture(32), picture(33));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(kThumbId, &pad.Range, picture(34), picture(34), picture(34));
  for (int k = 0; k < 10; ++k)
    AddButton(task, gCaculatorBank, list, kDigitIds + k, 2 * k + 1, 2 * k + 1, 2 * k + 2);
  if (!entry) {
    if (engine::cLAYER* header =
            AddButton(task, gCaculatorBank, list, kPadTitleId, pad.Mode, pad.Mode, pad.Mode))
      header->ControlId = kPadTitleId;
  }
  const bool readOuts = pad.Caller.ReadOuts != nullptr;
  pad.Digits = task->NewLayer();
  if (engine::cLAYER* digits = pad.Digits)
    digits->SetDigits(55, entry ? 20 : 30, 15, DialogPicture(task, gCaculatorBank, kDigitsEntry, -1),
                      pad.Amount, "%10d");
  for (engine::cLAYER*& layer : pad.ReadOutLayers) {
    layer = readOuts ? task->NewLayer() : nullptr;
    if (layer) layer->NormalStyle = &pad.Style;
  }
  ShowReadOuts(pad);
}

// Digits are tried from 0 upward on the main row and the keypad, and only one is taken per call.
// The main row assumes kScanOne onward are consecutive.
bool TakeDigit(int32_t* digit) {
  static constexpr int kPadDigits[10] = {kScanPad0, kScanPad1, kScanPad2, kScanPad3, kScanPad4,
                                         kScanPad5, kScanPad6, kScanPad7, kScanPad8, kScanPad9};
  for (int32_t d = 0; d < 10; ++d) {
    const int mainRow = d == 0 ? kScanZero : kScanOne + d - 1;
    if (TakeKey(mainRow) || TakeKey(kPadDigits[d])) {
      *digit = d;
      return true;
    }
  }
  return false;
}

// At most one key is acted on per frame, in the order of the chain below; clicks are then applied
// on top.
void PadRun(engine::cTASK* task) {
  sNumberPad& pad = *gPad;
  // Without its caller the pad has nothing to write.
  if (!pad.Amount || (pad.Caller.Open && !pad.Caller.Open())) return CloseDialog(task, false);
  int32_t& amount = *pad.Amount;
  const int32_t limit = pad.Range.Maximum;
  // The amount is widened to 64 bits so amount * 10 + digit cannot overflow before it is clamped
  // to the limit.
  const int64_t wide = amount;
  int32_t digit = 0;
  bool enter = false;
  bool key = true;
  if (TakeDigit(&digit)) {
    amount = static_cast<int32_t>(std::min<int64_t>(wide * 10 + digit, limit));
  } else if (TakeKey(kScanBackspace)) {
    // Drops the last digit: 1234 becomes 123.
    amount /= 10;
  } else if (TakeKey(kScanEnter) || TakeKey(kScanPadEnter)) {
    enter = true;
  } else if (TakeKey(kScanPadPoint) || TakeKey(kScanDown)) {
    amount = 0;
  } else if (TakeKey(kScanUp)) {
    amount = limit;
  } else if (TakeKey(kScanPadMinus)) {
    amount = std::max(amount - pad.Range.Step, 0);
  } else if (TakeKey(kScanPadPlus)) {
    amount = static_cast<int32_t>(std::min<int64_t>(wide + pad.Range.Step, limit));
  } else if (TakeKey(kScanLeft)) {
    amount = std::max(amount - pad.Range.PageStep, 0);
  } else if (TakeKey(kScanRight)) {
    amount = static_cast<int32_t>(std::min<int64_t>(wide + pad.Range.PageStep, limit));
  } else {
    key = false;
  }
  if (key) PlayClick();
  if (Clicked(task, kOkId)) enter = true;
  if (Clicked(task, kClearId)) amount = 0;
  if (Clicked(task, kMaximumId)) amount = limit;
  if (Clicked(task, kDeleteId)) amount /= 10;
  for (int32_t d = 0; d < 10; ++d) {
    if (Clicked(task, kDigitIds + static_cast<uint32_t>(d)))
      amount = static_cast<int32_t>(std::min<int64_t>(int64_t{amount} * 10 + d, limit));
  }
  // Done is set before the close, so the caller sees it on its next run.
  if (enter) {
    if (pad.Done) *pad.Done = 1;
    return CloseDialog(task);
  }
  // The read-outs follow the amount and the balances behind it.
  ShowReadOuts(pad);
  // The caller's Cancel hook runs first, so it can react before the pad goes.
  if (Cancelled(task)) {
    if (pad.Caller.Cancel) pad.Caller.Cancel();
    CloseDialog(task);
  }
}

// Frees the pad's state and empties its slot; gPad is null from here on.
void PadClose(engine::cTASK*) {
  TraceDelete(kPadName, true);
  delete gPad;
  gPad = nullptr;
  gPlayDialogTasks[kPadSlot] = nullptr;
  --gOpenDialogCount;
}

// Sent as the local player's seat with the fixed 255 and -1 arguments. Nothing is sent when there
// is no local player.
void SendBankRequest(localserver::eTransactionCode code, int32_t amount) {
  const cPLAYER* local = Local();
  if (local) SendPlayerAction(localserver::kTransactionGameEvent, local->Seat, code, 255, amount, -1);
}

void BankCreate(engine::cTASK* task) {
  gPlayDialogTasks[kBankSlot] = task;
  PlaceDialogTask(235, 170, task);
  AddDragBar(task, gCaculatorBank, kBankEntry, kBankTitleId, 0);
  AddButton(task, gCaculatorBank, kBankEntry, kWithdrawId, 1, 1, 2);
  AddButton(task, gCaculatorBank, kBankEntry, kDepositId, 3, 3, 4);
  AddButton(task, gCaculatorBank, kBankEntry, kLeaveId, 5, 5, 6);
}

// The pad opens with the raw balance as its limit; BankRun narrows it to BankLimit on every later
// frame.
void StartEntry(uint8_t mode, int32_t limit) {
  gBank->Mode = mode;
  gBank->Amount = 0;
  PlayClick();
  OpenNumberPad(limit);
}

// Space, withdraw, deposit and leave are checked first and each ends the frame. A finished entry
// sends a request only for a non-zero amount, then closes the bank.
void BankRun(engine::cTASK* task) {
  sBank& bank = *gBank;
  const cPLAYER* local = Local();
  if (TakeKey(kScanSpace)) return CloseBankDialog();
  if (Clicked(task, kWithdrawId) && local) return StartEntry(kModeWithdraw, local->Block.Deposit);
  if (Clicked(task, kDepositId) && local) return StartEntry(kModeDeposit, local->Block.Cash);
  if (Clicked(task, kLeaveId)) return CloseDialog(task);
  if (bank.Done) {
    bank.Done = 0;
    if (bank.Amount != 0)
      SendBankRequest(bank.Mode == kModeWithdraw ? localserver::kWithdraw : localserver::kDeposit,
                      bank.Amount);
    return CloseBankDialog();
  }
  // The limit is adjusted only while the pad is bound to this bank's amount; a pad serving another
  // caller is left alone.
  if (gPad && gPad->Amount == &bank.Amount) SetLimit(*gPad, BankLimit());
  if (Cancelled(task)) CloseBankDialog();
}

void BankClose(engine::cTASK*) {
  TraceDelete(kBankName, true);
  // The pad is released before gBank is deleted, so it never keeps a pointer into freed memory.
  if (gBank) CloseNumberPad(&gBank->Amount);
  delete gBank;
  gBank = nullptr;
  gPlayDialogTasks[kBankSlot] = nullptr;
  --gOpenDialogCount;
  EndEventDialog(true);
}

constexpr sDialogClass kBankClass{kBankName, &BankCreate, &BankRun, &BankClose};
constexpr sDialogClass kPadClass{kPadName, &PadCreate, &PadRun, &PadClose};

}  // namespace

void OpenBankDialog() {
  OpenDialogOnce(gBank, kBankClass);
}

void OpenNumberPad(int32_t limit) {
  if (!gBank) return;
  // The pad is given BankOpen as its liveness check, so PadRun closes the pad itself once the bank
  // is gone. The bank supplies no Cancel hook.
  OpenNumberPadFor({&gBank->Amount, &gBank->Done, kPadModeBank, &BankReadOuts, nullptr, &BankOpen}, limit);
}

// Returns false when there is no amount to write. The entry modes reset the amount to 0; other
// modes keep the caller's value, which SetLimit then clips.
bool OpenNumberPadFor(const sNumberPadCaller& caller, int32_t limit) {
  if (!caller.Amount) return false;
  return OpenDialogOnce(gPad, kPadClass, [&caller, limit](sNumberPad& pad) {
    pad.Caller = caller;
    pad.Amount = caller.Amount;
    pad.Done = caller.Done;
    pad.Mode = caller.Mode;
    // The auction entries without read-outs start from 0.
    if (IsEntryMode(pad.Mode)) *pad.Amount = 0;
    InitScrollRange(&pad.Range, 0, 0, 1, 2, 0, 145, 0, 0, pad.Amount);
    SetLimit(pad, limit);
  });
}

// Reapplies the limit to any open pad and then redraws its read-outs.
void SetNumberPadLimit(int32_t limit) {
  if (!gPad) return;
  SetLimit(*gPad, limit);
  // The balances behind the read-outs may have moved with the limit.
  ShowReadOuts(*gPad);
}

// A null amount closes any pad; otherwise only a pad bound to that amount is closed. Amount and
// Range.Value are redirected to Kept so the layers reading through them stay valid until the task
// is deleted.
void CloseNumberPad(const int32_t* amount) {
  if (!gPad || (amount && gPad->Amount != amount)) return;
  // The caller may go before the pad's task: nothing of the pad reads the caller's words after this.
  sNumberPad& pad = *gPad;
  pad.Kept = pad.Amount ? *pad.Amount : 0;
  pad.Amount = pad.Range.Value = &pad.Kept;
  pad.Done = nullptr;
  pad.Caller = {};
  if (pad.Digits) pad.Digits->Show(false);
  CloseDialog(gPlayDialogTasks[kPadSlot], false);
}

// The pad closes first, since its caller is the bank.
void CloseBankDialog() {
  CloseNumberPad();
  if (gBank) CloseDialog(gPlayDialogTasks[kBankSlot]);
}

engine::cTASK* BankDialogTask() {
  return gBank ? gPlayDialogTasks[kBankSlot] : nullptr;
}

engine::cTASK* NumberPadTask() {
  return gPad ? gPlayDialogTasks[kPadSlot] : nullptr;
}

int32_t BankAmount() {
  return gBank ? gBank->Amount : -1;
}

int32_t BankMode() {
  return gBank ? gBank->Mode : -1;
}

uint8_t NumberPadMode() {
  return gPad ? gPad->Mode : 0;
}

int32_t NumberPadLimit() {
  return gPad ? gPad->Range.Maximum : -1;
}

// Returns an empty string with no pad or when side is neither 0 nor 1.
const char* NumberPadReadOut(int side) {
  return gPad && (side == 0 || side == 1) ? gPad->ReadOuts[side].GetText() : "";
}

}  // namespace client
