// Natives 640-653: the settings the next captures take and edits of the pictures already captured.
#include <vector>

#include "engine/pictures/pic_data.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"

namespace engine {
namespace {

constexpr uint32_t kConvertKindMask = 0xFF;

// The captured pictures an index selects: -1 every one, with fewer than two the first; an index past the
// list selects none.
std::vector<sIrCapture*> Selected(int32_t index) {
  std::vector<sIrCapture>& pictures = gIrScript.capture.pictures;
  std::vector<sIrCapture*> selected;
  if (pictures.size() < 2 && index != -1) index = 0;
  for (size_t i = 0; i < pictures.size(); ++i) {
    if (index == -1 || static_cast<size_t>(index) == i) selected.push_back(&pictures[i]);
  }
  return selected;
}

uint32_t PixelFormat(const uint32_t* words, uint32_t count) {
  gIrScript.capture.pixelFormat = IrWord(words, count, 0);
  return 0;
}

// (on): trim the captured pictures when stored.
uint32_t Trim(const uint32_t* words, uint32_t count) {
  uint32_t& flags = gIrScript.capture.flags[0];
  flags = IrWord(words, count, 0) ? flags | kConvertTrim : flags & ~kConvertTrim;
  return 0;
}

// (kind): 0 stored unpacked, 1 packed by runs, any other packed by the general method.
uint32_t ConvertKind(const uint32_t* words, uint32_t count) {
  const uint32_t kind = IrWord(words, count, 0);
  const uint32_t packing = kind == 0 ? kConvertUnpacked : kind == 1 ? kConvertPackRle : kConvertPack;
  uint32_t& flags = gIrScript.capture.flags[0];
  flags = (flags & ~kConvertKindMask) | packing;
  return 0;
}

// (index, dx, dy)
uint32_t Move(const uint32_t* words, uint32_t count) {
  for (sIrCapture* captured : Selected(IrInt(words, count, 0))) {
    captured->picture->OffsetX = static_cast<int16_t>(captured->picture->OffsetX + IrInt(words, count, 1));
    captured->picture->OffsetY = static_cast<int16_t>(captured->picture->OffsetY + IrInt(words, count, 2));
  }
  return 0;
}

// (index, x, y)
uint32_t SetOffset(const uint32_t* words, uint32_t count) {
  for (sIrCapture* captured : Selected(IrInt(words, count, 0))) {
    captured->picture->OffsetX = static_cast<int16_t>(IrInt(words, count, 1));
    captured->picture->OffsetY = static_cast<int16_t>(IrInt(words, count, 2));
  }
  return 0;
}

// (index, flags word)
uint32_t SetFlags(const uint32_t* words, uint32_t count) {
  for (sIrCapture* captured : Selected(IrInt(words, count, 0))) captured->flags[0] = IrWord(words, count, 1);
  return 0;
}

// (index): mirrored or turned upside down when stored.
template <uint32_t kBit>
uint32_t Toggle(const uint32_t* words, uint32_t count) {
  for (sIrCapture* captured : Selected(IrInt(words, count, 0))) captured->flags[0] ^= kBit;
  return 0;
}

// (index, pixel format)
uint32_t SetPixelFormat(const uint32_t* words, uint32_t count) {
  for (sIrCapture* captured : Selected(IrInt(words, count, 0))) captured->pixelFormat = IrWord(words, count, 1);
  return 0;
}

// The encoding type and the further flag words are kept as given and answered; which flag bits they stand
// for is not known, so the conversion does not read them.

// (type): the encoding type of the next captures.
uint32_t EncodingType(const uint32_t* words, uint32_t count) {
  return gIrScript.capture.encodingType = IrWord(words, count, 0);
}

// (index, type)
uint32_t SetEncodingType(const uint32_t* words, uint32_t count) {
  const uint32_t type = IrWord(words, count, 1);
  for (sIrCapture* captured : Selected(IrInt(words, count, 0))) captured->encodingType = type;
  return type;
}

// (index, word): the further flag word n.
template <uint32_t kWord>
uint32_t SetFurtherFlags(const uint32_t* words, uint32_t count) {
  const uint32_t value = IrWord(words, count, 1);
  for (sIrCapture* captured : Selected(IrInt(words, count, 0))) captured->furtherFlags[kWord] = value;
  return value;
}

constexpr IrNative kCaptureSettingsFunctions[] = {
    &PixelFormat,
    &Trim,
    &ConvertKind,
    &EncodingType,
    &Move,
    &SetOffset,
    &SetFlags,
    &Toggle<kConvertMirror>,
    &Toggle<kConvertFlip>,
    &SetPixelFormat,
    &SetFurtherFlags<0>,
    &SetFurtherFlags<1>,
    &SetFurtherFlags<2>,
    &SetEncodingType,
};
static_assert(sizeof kCaptureSettingsFunctions / sizeof kCaptureSettingsFunctions[0] == 14);

}  // namespace

const sIrNativeModule kIrCaptureSettingNatives = {640, 14, kCaptureSettingsFunctions};

}  // namespace engine
