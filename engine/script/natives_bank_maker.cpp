// Natives 600-610: bank makers (made through the host services), entries appended from the capture list,
// fonts, wave files and whole files, and the entries' names, remarks and flags.
#include <string>
#include <vector>

#include "engine/banks/bank_make.h"
#include "engine/base/heap_block.h"
#include "engine/display/font.h"
#include "engine/files/file_sup.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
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

// The captured pictures converted by their settings: one picture alone, several as a picture list with the
// remembered values (-1: not set). Null when a conversion fails.
void* CapturedBlock() {
  const sIrCaptureList& capture = gIrScript.capture;
  std::vector<cPICDATA*> converted;
  for (const sIrCapture& captured : capture.pictures) {
    cPICDATA* picture = cPICDATA::Convert(captured.picture, captured.flags[0] | kConvertFormat | kConvertCopy,
                                          captured.pixelFormat, nullptr, captured.flags[1], nullptr);
    if (!picture) break;
    converted.push_back(picture);
  }
  void* block = nullptr;
  if (converted.size() == capture.pictures.size()) {
    if (converted.size() == 1) return converted[0];
    cPICLINK* list =
        NewPicLink(kPicLinkHeaderSize, converted.data(), static_cast<uint32_t>(converted.size()), nullptr);
    const int32_t* remembered = capture.remembered;
    if (list && remembered[0] != -1) list->FrameTime = static_cast<uint32_t>(remembered[0]);
    if (list && remembered[1] != -1 && remembered[2] != -1) {
      list->SetFrameRange(static_cast<uint32_t>(remembered[1]), static_cast<uint32_t>(remembered[2]));
    }
    if (list && remembered[3] != -1) list->SetPlayMode(static_cast<uint32_t>(remembered[3]));
    block = list;
  }
  for (cPICDATA* picture : converted) FreePicData(picture);
  return block;
}

// (name, remark or null: the capture label) the capture list as one entry; the list is cleared.
uint32_t StoreCaptures(const uint32_t* words, uint32_t count) {
  cBANKMAKE* maker = Current();
  if (!maker) return 0;
  const char* name = IrTextArgument(IrWord(words, count, 0));
  const uint32_t remarkAddress = IrWord(words, count, 1);
  const std::string remark = remarkAddress ? IrTextArgument(remarkAddress) : gIrScript.capture.label;
  const uint32_t index = gIrScript.capture.pictures.empty() ? 0xFFFFFFFFu : Append(maker, CapturedBlock());
  if (index != 0xFFFFFFFFu) {
    maker->SetName(index, name);
    maker->SetRemark(index, remark.c_str());
  }
  IrClearCaptures();
  return index;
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

constexpr IrNative kBankMakerFunctions[] = {
    &Open,
    &MakeCurrent,
    &Close,
    &StoreCaptures,
    &StoreFont,
    &StoreWave,
    &StoreFile,
    &SetText<&cBANKMAKE::SetName>,
    &SetText<&cBANKMAKE::SetRemark>,
    &Packing,
    &SetFlags,
};
static_assert(sizeof kBankMakerFunctions / sizeof kBankMakerFunctions[0] == 11);

}  // namespace

const sIrNativeModule kIrBankMakerNatives = {600, 11, kBankMakerFunctions};

}  // namespace engine
