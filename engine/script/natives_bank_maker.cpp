// Natives 600-610: bank makers (made through the host services), entries appended from fonts, wave files
// and whole files, and the entries' names, remarks and flags.
#include "engine/banks/bank_make.h"
#include "engine/base/heap_block.h"
#include "engine/display/font.h"
#include "engine/files/file_sup.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_host.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/sound/sound_block.h"

namespace engine {
namespace {

// A maker handle (0: the current maker); else null (the call fails).
cBANKMAKE* MakerArgument(uint32_t handle) {
  auto* maker =
      handle ? static_cast<cBANKMAKE*>(IrObjectOf(handle, IrObject::kBankMaker)) : gIrScript.bankMaker;
  if (!maker) IrFail(kIrErrorNoObject);
  return maker;
}

cBANKMAKE* Current() {
  return MakerArgument(0);
}

// Appends a heap block (freed here) as a new entry, packed when packing is on; its index or -1.
uint32_t Append(cBANKMAKE* maker, void* block) {
  if (!block) return 0xFFFFFFFFu;
  const auto index = static_cast<uint32_t>(maker->Count < 0 ? 0 : maker->Count);
  const uint32_t stored = maker->SetEntry(index, block, 0, 0, gIrScript.packEntries ? kBankEntryPack : 0);
  BlockFree(block);
  return stored ? index : 0xFFFFFFFFu;
}

uint32_t Open(const uint32_t* words, uint32_t count) {
  cBANKMAKE* maker = IrHost().OpenBankMaker(IrTextArgument(IrWord(words, count, 0)));
  return IrHandleOf(maker, IrObject::kBankMaker);
}

uint32_t MakeCurrent(const uint32_t* words, uint32_t count) {
  if (cBANKMAKE* maker = MakerArgument(IrWord(words, count, 0))) gIrScript.bankMaker = maker;
  return 0;
}

// Saving the bank: the maker writes it as it goes.
uint32_t Close(const uint32_t* words, uint32_t count) {
  cBANKMAKE* maker = MakerArgument(IrWord(words, count, 0));
  if (!maker) return 0;
  if (gIrScript.bankMaker == maker) gIrScript.bankMaker = nullptr;
  IrForgetObject(maker);
  delete maker;
  return 0;
}

// (font, 0: the default font)
uint32_t StoreFont(const uint32_t* words, uint32_t count) {
  cBANKMAKE* maker = Current();
  cFONT* font = maker ? IrFontArgument(IrWord(words, count, 0)) : nullptr;
  return font ? Append(maker, MakeBitmapFontRecord(kBitmapFontHeader, font)) : 0;
}

uint32_t StoreWave(const uint32_t* words, uint32_t count) {
  cBANKMAKE* maker = Current();
  return maker ? Append(maker, MakeSoundBlock(36, IrTextArgument(IrWord(words, count, 0)))) : 0;
}

// A picture file by its extension becomes a picture; any other file is stored as its bytes.
uint32_t StoreFile(const uint32_t* words, uint32_t count) {
  cBANKMAKE* maker = Current();
  if (!maker) return 0;
  const char* name = IrTextArgument(IrWord(words, count, 0));
  if (cPICDATA* picture = LoadPictureFile(name)) return Append(maker, picture);
  uint32_t size = 0;
  return Append(maker, ReadWholeFile(name, nullptr, &size));
}

// (index, text)
template <uint32_t (cBANKMAKE::*kSet)(uint32_t, const char*)>
uint32_t SetText(const uint32_t* words, uint32_t count) {
  cBANKMAKE* maker = Current();
  return maker ? (maker->*kSet)(IrWord(words, count, 0), IrTextArgument(IrWord(words, count, 1))) : 0;
}

uint32_t Packing(const uint32_t* words, uint32_t count) {
  gIrScript.packEntries = IrWord(words, count, 0) != 0;
  return 0;
}

// (index, flags word)
uint32_t SetFlags(const uint32_t* words, uint32_t count) {
  cBANKMAKE* maker = Current();
  return maker
             ? maker->SetEntryMode(IrWord(words, count, 0), static_cast<int32_t>(IrWord(words, count, 1)), -1)
             : 0;
}

// 603 stores the capture list, which is not made here: the call fails with error 32.
constexpr IrNative kFunctions[] = {
    &Open,
    &MakeCurrent,
    &Close,
    nullptr,
    &StoreFont,
    &StoreWave,
    &StoreFile,
    &SetText<&cBANKMAKE::SetName>,
    &SetText<&cBANKMAKE::SetRemark>,
    &Packing,
    &SetFlags,
};
static_assert(sizeof kFunctions / sizeof kFunctions[0] == 11);

}  // namespace

const sIrNativeModule kIrBankMakerNatives = {600, 11, kFunctions};

}  // namespace engine
