// The bank dialog and the number pad.
#include "client/dialogs/bank_dialog.h"

#include <algorithm>
#include <new>

#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/net/game_action_sends.h"
#include "client/play/money_text.h"
#include "client/play/play_dialogs.h"
#include "client/play/play_messages.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_words.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

constexpr const char* kBankName = "cBankDialog";
constexpr const char* kPadName = "cNumberPad";
constexpr int kPadSlot = 0, kBankSlot = 1;
constexpr int64_t kMoneyCap = 1000000000;
constexpr uint8_t kModeWithdraw = 0, kModeDeposit = 1, kModeNone = 255;
constexpr uint8_t kPadModeBank = 35;

struct sBank {
  int32_t Done = 0;
  uint8_t Mode = kModeNone;
  int32_t Amount = 0;
};
sBank* gBank = nullptr;

struct sNumberPad {
  int32_t Shown = -1;
  engine::sScrollRange Range{};
  int32_t* Amount = nullptr;
  int32_t* Done = nullptr;
  int32_t* Cancelled = nullptr;
  // What the range and the digits read once the caller let the pad go.
  int32_t Orphan = 0;
  engine::cLAYER* Digits = nullptr;
  uint8_t Mode = kPadModeBank;
  engine::sTextStyle Style{};
  cMoneyText ReadOuts[2]{cMoneyText(0, 1), cMoneyText(0, 1)};
  engine::cLAYER* ReadOutLayers[2]{};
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

// The house and card entries have no read-outs.
bool IsEntryMode(uint8_t mode) {
  return mode == kPadHouseEntry || mode == kPadCardEntry;
}

// The read-outs: for the bank cash and deposit as they will stand, for a bid the balance it is paid from
// before and after.
void ShowReadOuts(sNumberPad& pad) {
  const cPLAYER* local = Local();
  if (!local || !pad.Amount) return;
  const int64_t cash = local->Block.Cash, deposit = local->Block.Deposit, amount = *pad.Amount;
  if (pad.Mode == kPadModeBank) {
    if (!gBank) return;
    const bool withdraw = gBank->Mode == kModeWithdraw;
    pad.ReadOuts[0].SetValue(withdraw ? cash + amount : cash - amount);
    pad.ReadOuts[1].SetValue(withdraw ? deposit - amount : deposit + amount);
  } else if (pad.Mode == kPadBidCash || pad.Mode == kPadBidPoints) {
    const int64_t held = pad.Mode == kPadBidCash ? cash : local->Block.Points;
    pad.ReadOuts[0].SetValue(held);
    pad.ReadOuts[1].SetValue(held - amount);
  } else {
    pad.Shown = *pad.Amount;
    return;
  }
  for (int side = 0; side < 2; ++side) {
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
  const bool over = cash + deposit > kMoneyCap;
  const int64_t limit = gBank->Mode == kModeWithdraw ? (over ? kMoneyCap - cash : deposit)
                                                     : (over ? kMoneyCap - deposit : cash);
  return static_cast<int32_t>(std::clamp<int64_t>(limit, 0, kMoneyCap));
}

void PadCreate(engine::cTASK* task) {
  sNumberPad& pad = *gPad;
  gPlayDialogTasks[kPadSlot] = task;
  PlaceDialogTask(185, 120, task);
  InitPlainTextStyle(&pad.Style, 11, 11, 0xFFFFFF);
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
  // The two entries start from 0 and show no header.
  if (entry) {
    *pad.Amount = 0;
  } else if (engine::cLAYER* header =
                 AddButton(task, gCaculatorBank, list, kPadTitleId, pad.Mode, pad.Mode, pad.Mode)) {
    header->ControlId = kPadTitleId;
  }
  if (engine::cLAYER* digits = pad.Digits = task->NewLayer())
    digits->SetDigits(55, entry ? 20 : 30, 15, DialogPicture(task, gCaculatorBank, kDigitsEntry, -1),
                      pad.Amount, "%10d");
  for (engine::cLAYER*& layer : pad.ReadOutLayers) {
    layer = task->NewLayer();
    if (layer) layer->NormalStyle = &pad.Style;
  }
  ShowReadOuts(pad);
}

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

void PadRun(engine::cTASK* task) {
  sNumberPad& pad = *gPad;
  // Without its caller the pad has nothing to write.
  if (!pad.Amount) return CloseDialog(task, false);
  int32_t& amount = *pad.Amount;
  const int32_t limit = pad.Range.Maximum;
  const int64_t wide = amount;
  int32_t digit = 0;
  bool enter = false;
  bool key = true;
  if (TakeDigit(&digit)) {
    amount = static_cast<int32_t>(std::min<int64_t>(wide * 10 + digit, limit));
  } else if (TakeKey(kScanBackspace)) {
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
  if (enter) {
    if (pad.Done) *pad.Done = 1;
    return CloseDialog(task);
  }
  if (amount != pad.Shown) ShowReadOuts(pad);
  if (Cancelled(task)) {
    // The bank has no cancel word; the two entries hear of a cancel as of an answer too.
    if (pad.Cancelled) *pad.Cancelled = 1;
    if (IsEntryMode(pad.Mode) && pad.Done) *pad.Done = 1;
    CloseDialog(task);
  }
}

void PadClose(engine::cTASK*) {
  TraceDelete(kPadName, true);
  delete gPad;
  gPad = nullptr;
  gPlayDialogTasks[kPadSlot] = nullptr;
  --gOpenDialogCount;
}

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

void StartEntry(uint8_t mode, int32_t limit) {
  gBank->Mode = mode;
  gBank->Amount = 0;
  PlayClick();
  OpenNumberPad(limit);
}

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
  if (gPad && gPad->Amount == &bank.Amount) SetLimit(*gPad, BankLimit());
  if (Cancelled(task)) CloseBankDialog();
}

void BankClose(engine::cTASK*) {
  TraceDelete(kBankName, true);
  if (gBank) ReleaseNumberPad(&gBank->Amount);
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
  OpenDialogOnce(gPad, kPadClass, [limit](sNumberPad& pad) {
    pad.Amount = &gBank->Amount;
    pad.Done = &gBank->Done;
    InitScrollRange(&pad.Range, 0, 0, 1, 2, 0, 145, 0, 0, pad.Amount);
    SetLimit(pad, limit);
  });
}

bool OpenNumberPadFor(const sNumberPadCaller& caller, int32_t limit) {
  if (!caller.Amount) return false;
  return OpenDialogOnce(gPad, kPadClass, [&caller, limit](sNumberPad& pad) {
    pad.Amount = caller.Amount;
    pad.Done = caller.Ready;
    pad.Cancelled = caller.Cancelled;
    pad.Mode = caller.Mode;
    InitScrollRange(&pad.Range, 0, 0, 1, 2, 0, 145, 0, 0, pad.Amount);
    SetLimit(pad, limit);
  });
}

void ReleaseNumberPad(const int32_t* amount) {
  if (!gPad || gPad->Amount != amount || !amount) return;
  gPad->Amount = nullptr;
  gPad->Done = gPad->Cancelled = nullptr;
  gPad->Range.Value = &gPad->Orphan;
  if (gPad->Digits) gPad->Digits->Show(false);
  CloseDialog(gPlayDialogTasks[kPadSlot], false);
}

void CloseBankDialog() {
  if (gPad) CloseDialog(gPlayDialogTasks[kPadSlot], false);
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

const char* NumberPadReadOut(int side) {
  return gPad && (side == 0 || side == 1) ? gPad->ReadOuts[side].GetText() : "";
}

}  // namespace client
