// Natives 380-384: picture banks opened by scripts, the current task's bank, pictures saved from it and
// the frames of its entries.
#include <cstring>

#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_host.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"

namespace engine {
namespace {

// Copies the first four bytes with memcpy, so the picture needs no alignment, and masks them with
// kTagMask. A null picture gives 0, which matches neither picture tag.
uint32_t TagOf(const void* picture) {
  uint32_t word = 0;
  if (picture) std::memcpy(&word, picture, 4);
  return word & kTagMask;
}

// Gives null, and fails the call with kIrErrorNoObject, when the handle names no bank object.
cBANKREAD* BankArgument(uint32_t handle) {
  auto* bank = static_cast<cBANKREAD*>(IrObjectOf(handle, IrObject::kBank));
  if (!bank) IrFail(kIrErrorNoObject);
  return bank;
}

uint32_t OpenBank(const uint32_t* words, uint32_t count) {
  return IrHandleOf(new cBANKREAD(IrTextArgument(IrWord(words, count, 0))), IrObject::kBank);
}

uint32_t UseBank(const uint32_t* words, uint32_t count) {
  cBANKREAD* bank = BankArgument(IrWord(words, count, 0));
  // The bank is set only when the handle named a bank and the task IrTaskArgument(0) gives has a
  // script record.
  sIrTask* record = bank ? IrTaskRecord(IrTaskArgument(0)) : nullptr;
  if (record) record->bank = bank;
  return 0;
}

// Null: the current task's bank.
uint32_t CloseBank(const uint32_t* words, uint32_t count) {
  const uint32_t handle = IrWord(words, count, 0);
  // A handle of 0 closes the current task's bank instead of a named one.
  cBANKREAD* bank = handle ? BankArgument(handle) : IrCurrentBank();
  if (bank) IrCloseBank(bank);
  return 0;
}

// (file name, entry n): 1 when written.
uint32_t SaveEntry(const uint32_t* words, uint32_t count) {
  cTASK* task = IrTaskArgument(0);
  // Only the low 16 bits of the reference pick the entry: 0x00030005 reads entry 5.
  void* picture = task ? IrBankPicture(task, IrWord(words, count, 1) & 0xFFFF) : nullptr;
  // Only a single picture is written. A picture list or a missing entry returns 0.
  if (TagOf(picture) != kPicTag) return 0;
  return IrHost().SavePicture(IrTextArgument(IrWord(words, count, 0)), static_cast<cPICDATA*>(picture));
}

uint32_t Frames(const uint32_t* words, uint32_t count) {
  cTASK* task = IrTaskArgument(0);
  void* picture = task ? IrBankPicture(task, IrWord(words, count, 0) & 0xFFFF) : nullptr;
  // A single picture counts as one frame, a picture list reports its FrameCount, and anything else
  // gives 0.
  switch (TagOf(picture)) {
    case kPicTag:
      return 1;
    case kPicLinkTag:
      return static_cast<cPICLINK*>(picture)->FrameCount;
    default:
      return 0;
  }
}

constexpr IrNative kPictureBanksFunctions[] = {&OpenBank, &UseBank, &CloseBank, &SaveEntry, &Frames};

}  // namespace

// The count of 5 matches the five entries of the table.
const sIrNativeModule kIrPictureBankNatives = {380, 5, kPictureBanksFunctions};

}  // namespace engine
