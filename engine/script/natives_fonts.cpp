// Natives 130-148: fonts and their styles (a font word of 0 is the default font).
#include <cstring>
#include <string>

#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/display/font.h"
#include "engine/script/ir_format.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/layer.h"

namespace engine {
namespace {

// The first word is resolved by IrFontArgument; a null result means the call already failed or
// named no font.
cFONT* FontOf(const uint32_t* words, uint32_t count) {
  return IrFontArgument(IrWord(words, count, 0));
}

// A style record (52 bytes) at a script address, or false (the call fails).
bool StyleArgument(uint32_t address, sTextStyle* style) {
  // The record is copied only when IrBytesArgument yields the full sizeof(sTextStyle) bytes at the
  // address; the font then works on the copy, not on script memory.
  const uint8_t* bytes = IrBytesArgument(address, sizeof *style);
  if (bytes) std::memcpy(style, bytes, sizeof *style);
  return bytes != nullptr;
}

uint32_t NewFont(const uint32_t* words, uint32_t count) {
  const char* face = IrTextArgument(IrWord(words, count, 0));
  // An empty face text reaches the cFONT constructor as null; the new font's handle is the result.
  return IrHandleOf(new cFONT(*face ? face : nullptr, nullptr), IrObject::kFont);
}

// The default font is the engine's and stays.
uint32_t DeleteFont(const uint32_t* words, uint32_t count) {
  cFONT* font = FontOf(words, count);
  // A null font and the engine's default font are both ignored and return 0.
  if (!font || font == gDefaultFont) return 0;
  IrDeleteFont(font);
  return 0;
}

uint32_t SetFlags(const uint32_t* words, uint32_t count) {
  // Only the bits of 0xF7 come from the script, so bit 0x08 keeps its old value: flags 0x08 with
  // word 0xFF give 0xFF, and flags 0x00 with word 0xFF give 0xF7.
  constexpr uint32_t kSettable = 0xF7;
  if (cFONT* font = FontOf(words, count)) {
    font->FontFlags = (font->FontFlags & ~kSettable) | (IrWord(words, count, 1) & kSettable);
  }
  return 0;
}

// (font, wrap width, left, top, width and height variables, format, arguments...)
uint32_t Measure(const uint32_t* words, uint32_t count) {
  cFONT* font = FontOf(words, count);
  if (!font) return 0;
  // The format is word 6 and its arguments start at word 7. The count > 7 test keeps the unsigned
  // count - 7 from wrapping when fewer words arrive.
  const std::string text =
      IrFormat(IrTextArgument(IrWord(words, count, 6)), words + 7, count > 7 ? count - 7 : 0);
  // The text is already formatted, so it goes through "%s" and a % inside it is not read as a
  // format again. The four box values go to the variables named by words 2 to 5.
  const int32_t* box = font->Measure(IrInt(words, count, 1), "%s", text.c_str());
  for (uint32_t i = 0; i < 4; ++i) IrWriteInteger(IrWord(words, count, 2 + i), box[i]);
  return 0;
}

uint32_t CellSize(const uint32_t* words, uint32_t count) {
  cFONT* font = FontOf(words, count);
  if (!font) return 0;
  font->Style.CellWidth = IrInt(words, count, 1);
  font->Style.CellHeight = IrInt(words, count, 2);
  // The result is the style's Height() after the new cell size is set.
  return static_cast<uint32_t>(font->Style.Height());
}

uint32_t Gaps(const uint32_t* words, uint32_t count) {
  if (cFONT* font = FontOf(words, count)) {
    font->Style.CharGap = IrInt(words, count, 1);
    font->Style.LineGap = IrInt(words, count, 2);
  }
  return 0;
}

// (font, style code, third pass x, y)
uint32_t StyleCode(const uint32_t* words, uint32_t count) {
  if (cFONT* font = FontOf(words, count)) {
    // Bits outside kStylePassBits are dropped from the style code.
    font->Style.StyleCode = IrInt(words, count, 1) & kStylePassBits;
    font->Style.Pass3OffsetX = IrInt(words, count, 2);
    font->Style.Pass3OffsetY = IrInt(words, count, 3);
  }
  return 0;
}

// (font, colour, step) of one pass.
template <int32_t sTextStyle::*kColour, int32_t sTextStyle::*kStep>
uint32_t PassColour(const uint32_t* words, uint32_t count) {
  if (cFONT* font = FontOf(words, count)) {
    font->Style.*kColour = IrInt(words, count, 1);
    font->Style.*kStep = IrInt(words, count, 2);
  }
  return 0;
}

uint32_t SetStyle(const uint32_t* words, uint32_t count) {
  cFONT* font = FontOf(words, count);
  sTextStyle style;
  // SetStyle runs only when both the font and the whole record are readable.
  if (font && StyleArgument(IrWord(words, count, 1), &style)) font->SetStyle(style);
  return 0;
}

uint32_t UseUserStyle(const uint32_t* words, uint32_t count) {
  cFONT* font = FontOf(words, count);
  return font ? static_cast<uint32_t>(font->UseUserStyle(IrWord(words, count, 1))) : 0;
}

uint32_t PushStyle(const uint32_t* words, uint32_t count) {
  cFONT* font = FontOf(words, count);
  return font ? static_cast<uint32_t>(font->PushStyle()) : 0;
}

uint32_t PopStyle(const uint32_t* words, uint32_t count) {
  cFONT* font = FontOf(words, count);
  return font ? static_cast<uint32_t>(font->PopStyle()) : 0;
}

// User style n as a word that layers take as their style (engine memory has no script address).
uint32_t UserStyle(const uint32_t* words, uint32_t count) {
  // The pointer becomes a kStyle handle, which is the style word that the layer caption natives
  // look up.
  return IrHandleOf(const_cast<sTextStyle*>(cFONT::UserStyle(IrWord(words, count, 0))), IrObject::kStyle);
}

// (n, text)
uint32_t SetUserString(const uint32_t* words, uint32_t count) {
  return static_cast<uint32_t>(
      cFONT::SetUserString(IrWord(words, count, 0), IrTextArgument(IrWord(words, count, 1))));
}

// (n, style record)
uint32_t SetUserStyle(const uint32_t* words, uint32_t count) {
  sTextStyle style;
  // An unreadable record leaves user style n as it was and returns 0.
  if (!StyleArgument(IrWord(words, count, 1), &style)) return 0;
  return static_cast<uint32_t>(cFONT::SetUserStyle(IrWord(words, count, 0), style));
}

// Nothing fills slot 147 so that 148 keeps its number.
uint32_t Nothing(const uint32_t*, uint32_t) {
  return 0;
}

// (font, entry n of the current task's bank)
uint32_t UseBitmapFont(const uint32_t* words, uint32_t count) {
  cFONT* font = FontOf(words, count);
  // The current task's bank is only looked up once the font is known.
  cBANKREAD* bank = font ? IrCurrentBank() : nullptr;
  if (!bank) return 0;
  void* record = bank->GetEntry(IrWord(words, count, 1), kBankUnpack);
  if (!record) return 0;
  // The answer is kept before the entry is freed, and the font gets the entry's block size along
  // with it.
  const int answer = font->UseBitmapFont(record, BlockSize(record));
  FreeBankEntry(record);
  return static_cast<uint32_t>(answer);
}

// The index in this table is the native number minus 130; UserStyle at index 14 is 144.
constexpr IrNative kFontsFunctions[] = {
    &NewFont,
    &DeleteFont,
    &SetFlags,
    &Measure,
    &CellSize,
    &Gaps,
    &StyleCode,
    &PassColour<&sTextStyle::BoxColor, &sTextStyle::BoxStep>,
    &PassColour<&sTextStyle::Color2, &sTextStyle::Color2Step>,
    &PassColour<&sTextStyle::Color3, &sTextStyle::Color3Step>,
    &SetStyle,
    &UseUserStyle,
    &PushStyle,
    &PopStyle,
    &UserStyle,
    &SetUserString,
    &SetUserStyle,
    &Nothing,
    &UseBitmapFont,
};
// The assert keeps the table at the 19 entries that kIrFontNatives declares.
static_assert(sizeof kFontsFunctions / sizeof kFontsFunctions[0] == 19);

}  // namespace

// The module covers 19 natives from 130, which is 130 to 148.
const sIrNativeModule kIrFontNatives = {130, 19, kFontsFunctions};

}  // namespace engine
