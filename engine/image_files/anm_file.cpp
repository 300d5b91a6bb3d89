// Multi-frame images: opening by kind, ANM and FLI/FLC frame tables, decoding, copies and frame names.
#include "engine/image_files/anm_file.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/files/file.h"
#include "engine/files/file_sup.h"
#include "engine/files/path_extension.h"
#include "engine/image_files/image_bytes.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

constexpr uint32_t kAnmWidth = 320;
constexpr uint32_t kAnmHeight = 200;
constexpr uint32_t kAnmPaletteOffset = 256;
constexpr uint32_t kAnmPageTable = 1280;
constexpr uint32_t kAnmPages = 256;
constexpr uint32_t kAnmFirstPage = 2816;
constexpr uint32_t kAnmPageSize = 65536;
constexpr uint32_t kFliMagic = 0xAF11;
constexpr uint32_t kFlcMagic = 0xAF12;
constexpr uint32_t kFliFirstFrame = 128;
constexpr uint32_t kFlicFrameType = 0xF1FA;
constexpr uint64_t kFlicPixelsPerByte = 128;

// Extensions are matched without regard to case; 0 means the name is not opened at all.
uint32_t KindOf(const char* extension) {
  if (strcasecmp(extension, ".ANM") == 0) return kAnmKindAnm;
  if (strcasecmp(extension, ".FLI") == 0) return kAnmKindFli;
  if (strcasecmp(extension, ".FLC") == 0) return kAnmKindFlc;
  if (strcasecmp(extension, ".PSD") == 0) return kAnmKindPsd;
  for (const char* image : {".BMP", ".GIF", ".JPG", ".LBM", ".PCX", ".TGA", ".TIF"}) {
    if (strcasecmp(extension, image) == 0) return kAnmKindImage;
  }
  return 0;
}

// The palette sits in the last kPicPaletteBytes of the picture block, whose Size counts the whole
// block.
uint8_t* PaletteOf(cPICDATA* picture) {
  return reinterpret_cast<uint8_t*>(picture) + picture->Size - kPicPaletteBytes;
}

}  // namespace

cANMFILE::cANMFILE(const char* name) {
  if (!name) return;
  Name = name;
  const uint32_t kind = KindOf(PathExtension(name));
  // The name is kept even for an unknown kind or a missing file, while Kind stays 0 so that Decode
  // refuses every frame.
  if (kind == 0 || !FileExists(name)) return;
  // Still images are not mapped here; each frame is loaded from its own numbered file in Decode.
  if (kind == kAnmKindImage) {
    Kind = kind;
    OpenNumbered();
    return;
  }
  File = new cFILE(name, kFileReadOnly | kFileOpenExisting | kFileSequential);
  const int64_t size = File->GetSize();
  // Only files whose size fits 32 bits are mapped; otherwise AnmPtr stays null and the object is
  // left empty.
  if (File->IsOpen() && size > 0 && size <= UINT32_MAX) AnmPtr = static_cast<const uint8_t*>(File->Map(0));
  if (!AnmPtr) return;
  mFileSize = static_cast<uint32_t>(size);
  if (kind == kAnmKindPsd) {
    OpenPsd(AnmPtr, mFileSize);
    // Photoshop files are read whole at opening.
    AnmPtr = nullptr;
    delete File;
    File = nullptr;
    return;
  }
  // ANM and FLI/FLC frames are decoded straight from the mapping, which stays open until
  // destruction.
  OpenAnimation(mFileSize);
}

cANMFILE::~cANMFILE() {
  // Each PSD layer owns its channel pictures, freed here along with the working picture and the
  // file.
  for (sPsdLayer& layer : PSDLayer) {
    for (cPICDATA* channel : layer.PicData) FreePicData(channel);
  }
  FreePicData(PicData);
  delete File;
}

void cANMFILE::OpenAnimation(uint32_t size) {
  const ImageBytes in{AnmPtr, size};
  // Besides "ANIM" at byte 16, the whole page table and palette, all within the first 2816 bytes,
  // must be present before any of it is read.
  if (in.Has(16, 4) && std::memcmp(AnmPtr + 16, "ANIM", 4) == 0 && in.Has(0, kAnmFirstPage)) {
    const uint32_t records = in.U16(8);
    AnmOffset.assign(records, 0);
    AnmSize.assign(records, 0);
    // Each of the 256 table entries holds the first record number, the record count and a byte
    // count, and the first entry with a zero count or zero bytes ends the table. Page p starts at
    // 2816 + 65536 p with an 8-byte header and one 16-bit size per record, then the records: page
    // 1 with three records starts at 68352 and its first record at 68366.
    for (uint32_t page = 0; page < kAnmPages; ++page) {
      const uint64_t entry = kAnmPageTable + page * 6;
      const uint32_t first = in.U16(entry), count = in.U16(entry + 2), bytes = in.U16(entry + 4);
      if (count == 0 || bytes == 0) break;
      const uint64_t start = kAnmFirstPage + uint64_t{kAnmPageSize} * page;
      uint64_t offset = start + 8 + 2 * uint64_t{count};
      for (uint32_t r = 0; r < count; ++r) {
        const uint32_t recordSize = in.U16(start + 8 + 2 * r);
        // Records lying outside the file stay empty.
        if (first + r < records && in.Has(offset, recordSize)) {
          AnmOffset[first + r] = static_cast<uint32_t>(offset);
          AnmSize[first + r] = recordSize;
        }
        // The offset advances even past a refused record, so the following records keep their
        // places.
        offset += recordSize;
      }
    }
    uint32_t entries[256];
    for (uint32_t i = 0; i < 256; ++i) {
      const uint8_t* e = AnmPtr + kAnmPaletteOffset + i * 4;
      // Each 4-byte entry is read with its first byte as the high colour byte and its third as the
      // low one; the fourth is unused.
      entries[i] = e[2] | uint32_t{e[1]} << 8 | uint32_t{e[0]} << 16;
    }
    PicData = NewPicDataPal8(kPicHeaderSize, kAnmWidth, kAnmHeight, entries);
    if (!PicData) return;
    std::memset(PicData->GetPixels(), 0, kAnmWidth * kAnmHeight);
    Kind = kAnmKindAnm;
    FrameCount = records ? records - 1 : 0;  // the last record closes the loop and is not a frame
    return;
  }
  const uint32_t magic = in.U16(4);
  // FLI and FLC share this header: the magic at byte 4, the frame count at 6, the width at 8 and
  // the height at 10.
  if (!in.Has(0, kFliFirstFrame) || (magic != kFliMagic && magic != kFlcMagic)) return;
  const uint32_t frames = in.U16(6), width = in.U16(8), height = in.U16(10);
  if (!ImageSizeAllowed(width, height, 1)) return;
  // No chunk paints more than 128 pixels per byte of frame data (a black chunk paints what is black already),
  // so a canvas larger than the file's data can fill is refused before it is made and copied per frame.
  if (uint64_t{width} * height > uint64_t{size - kFliFirstFrame} * kFlicPixelsPerByte) return;
  AnmOffset.assign(frames, 0);
  AnmSize.assign(frames, 0);
  // FLI frames start straight after the 128-byte header; FLC files give the first frame's offset
  // as a 32-bit value at byte 80.
  uint64_t at = magic == kFliMagic ? kFliFirstFrame : in.U32(80);
  for (uint32_t f = 0; f < frames && in.Has(at, 6); ++f) {
    const uint32_t chunkSize = in.U32(at);
    if (chunkSize < 6 || !in.Has(at, chunkSize)) break;
    // Only frame-type chunks are recorded, pointing at their type word so that DecodeFlicFrame
    // finds type and chunk count at 0 and 2; other chunks keep size 0 and Decode passes over them.
    if (in.U16(at + 4) == kFlicFrameType) {
      AnmOffset[f] = static_cast<uint32_t>(at + 4);
      AnmSize[f] = chunkSize - 4;
    }
    at += chunkSize;
  }
  PicData = NewPicDataPal8(kPicHeaderSize, width, height, nullptr);
  if (!PicData) return;
  std::memset(PicData->GetPixels(), 0, size_t{width} * height);
  Kind = magic == kFliMagic ? kAnmKindFli : kAnmKindFlc;
  FrameCount = frames;
}

void cANMFILE::OpenNumbered() {
  const char* bare = PathExtension(Name.c_str());
  const auto end = static_cast<uint32_t>(bare - Name.c_str());
  uint32_t start = end;
  while (start > 0 && Name[start - 1] >= '0' && Name[start - 1] <= '9' && end - start < 9) --start;
  if (start == end) {  // no number: a single frame
    FrameCount = 1;
    return;
  }
  DigitPosition = start;
  DigitCount = end - start;
  FirstNumber = static_cast<uint32_t>(std::strtoul(Name.substr(start, DigitCount).c_str(), nullptr, 10));
  // The sequence is widened downward to the lowest number whose file exists, then counted upward
  // until a file is missing, so a gap ends it.
  while (FirstNumber > 0) {
    SetNumber(FirstNumber - 1);
    if (!FileExists(Name.c_str())) break;
    --FirstNumber;
  }
  uint32_t count = 0;
  for (;;) {
    SetNumber(FirstNumber + count);
    if (!FileExists(Name.c_str())) break;
    ++count;
  }
  FrameCount = count;
  SetNumber(FirstNumber);
}

void cANMFILE::SetNumber(uint32_t number) {
  char digits[16];
  // The number is padded to eleven digits and only its last DigitCount are kept: 7 in three digits
  // becomes "007", and 1005 in three digits becomes "005".
  std::snprintf(digits, sizeof(digits), "%.11u", number);
  const size_t length = std::strlen(digits);
  Name.replace(DigitPosition, DigitCount, digits + length - DigitCount);
}

uint32_t cANMFILE::Decode(int32_t index) {
  // Frames count from 0; a failed opening leaves Kind 0 and every index refused.
  if (index < 0 || static_cast<uint32_t>(index) >= FrameCount || Kind == 0) return 0;
  if (Kind == kAnmKindImage) {
    // Each numbered still reloads its file, replacing the previous picture, which stays null when
    // the load fails.
    FreePicData(PicData);
    if (DigitCount) SetNumber(FirstNumber + static_cast<uint32_t>(index));
    PicData = LoadPictureFile(Name.c_str());
    CurFrame = index;
    if (!PicData) return 0;
    ChangeFlags |= kAnmPixelsChanged | ((PicData->WorkFlag & kPicPalette) ? kAnmPaletteChanged : 0);
    return 1;
  }
  if (!PicData) return 0;
  if (Kind == kAnmKindPsd) {
    // A PSD frame is one layer drawn alone on a cleared canvas; the palette counts as changed only
    // for the first layer.
    if (static_cast<size_t>(index) >= PSDLayer.size()) return 0;
    std::memset(PicData->GetPixels(), 0,
                size_t{PicData->Width} * PicData->Height * PixelBytes(PicData->PixelType));
    PutLayer(PSDLayer[index], PicData, PSDLayer[index].Left, PSDLayer[index].Top);
    ChangeFlags |= kAnmPixelsChanged;
    if (index == 0 && (PicData->WorkFlag & kPicPalette)) ChangeFlags |= kAnmPaletteChanged;
    CurFrame = index;
    return 1;
  }
  // Only the pixel and palette flags are kept from earlier calls; every other bit is cleared.
  ChangeFlags &= kAnmPixelsChanged | kAnmPaletteChanged;
  if (index == CurFrame) return 1;
  // Frames are deltas on the one before, so going forward decodes each frame after the current one
  // up to index; going back, or CurFrame below 0, restarts from frame 0.
  int32_t frame = CurFrame + 1;
  if (index < CurFrame || CurFrame < 0) {
    // Starting again from the first frame: from black, as the file was made.
    frame = 0;
    std::memset(PicData->GetPixels(), 0, size_t{PicData->Width} * PicData->Height);
    ChangeFlags |= kAnmPaletteChanged;
  }
  for (; frame <= index; ++frame) {
    const uint32_t size = AnmSize[frame];
    // Records that lay outside the file, and FLIC chunks of another type, have size 0 and leave
    // the picture as it was.
    if (size == 0) continue;
    const uint8_t* data = AnmPtr + AnmOffset[frame];
    uint32_t paletteChanged = 0;
    if (Kind == kAnmKindAnm) {
      DecodeAnmRecord(data, size, PicData->GetPixels());
    } else {
      paletteChanged = DecodeFlicFrame(data, size, PicData->GetPixels(), PicData->Width, PicData->Height,
                                       PaletteOf(PicData));
    }
    ChangeFlags |= kAnmPixelsChanged | (paletteChanged ? kAnmPaletteChanged : 0);
  }
  CurFrame = index;
  return 1;
}

cPICDATA* cANMFILE::GetFrame(int32_t index) {
  return Decode(index) ? PicData : nullptr;
}

cPICDATA* cANMFILE::CopyFrame(int32_t index) {
  // Other kinds decode into the working picture and return a clone of it, which later decoding
  // does not change.
  if (Kind != kAnmKindPsd) return Decode(index) ? ClonePicData(PicData) : nullptr;
  if (!PicData) return nullptr;
  // Index -1 draws every layer, in layer order, onto a cleared copy of the canvas.
  if (index == -1) {
    cPICDATA* canvas = ClonePicData(PicData);
    if (!canvas) return nullptr;
    std::memset(canvas->GetPixels(), 0,
                size_t{canvas->Width} * canvas->Height * PixelBytes(canvas->PixelType));
    for (const sPsdLayer& layer : PSDLayer) PutLayer(layer, canvas, layer.Left, layer.Top);
    return canvas;
  }
  if (index < 0 || static_cast<size_t>(index) >= PSDLayer.size()) return nullptr;
  const sPsdLayer& layer = PSDLayer[index];
  // A single layer is cut out at its own size, keeping its position in OffsetX and OffsetY and
  // drawn at 0, 0; palette pictures reuse the canvas palette.
  const auto width = static_cast<uint32_t>(layer.Right - layer.Left);
  const auto height = static_cast<uint32_t>(layer.Bottom - layer.Top);
  cPICDATA* picture = (PicData->WorkFlag & kPicPalette)
                          ? NewPicDataPal8(kPicHeaderSize, width, height, PaletteOf(PicData))
                          : NewImagePicture(width, height, PicData->PixelType);
  if (!picture) return nullptr;
  std::memset(picture->GetPixels(), 0, size_t{width} * height * PixelBytes(picture->PixelType));
  picture->OffsetX = static_cast<int16_t>(layer.Left);
  picture->OffsetY = static_cast<int16_t>(layer.Top);
  PutLayer(layer, picture, 0, 0);
  return picture;
}

const char* cANMFILE::FileName(int32_t index) {
  // -1 stands for the current frame. For numbered stills the shared Name is rewritten to that
  // frame's number, so the returned text follows the last frame asked for.
  if (index == -1) index = CurFrame;
  if (index < 0 || static_cast<uint32_t>(index) >= FrameCount) return nullptr;
  if (Kind == kAnmKindImage && DigitCount) SetNumber(FirstNumber + static_cast<uint32_t>(index));
  return Name.c_str();
}

const char* cANMFILE::FrameName(int32_t index) {
  if (index == -1) index = CurFrame;
  if (index < 0 || static_cast<uint32_t>(index) >= FrameCount) return nullptr;
  if (Kind == kAnmKindPsd)
    return static_cast<size_t>(index) < PSDLayer.size() ? PSDLayer[index].Name : nullptr;
  if (Kind == kAnmKindImage) return FileName(index);
  char* buffer = GetPathBuffer();
  // Animation frames are named by the file, the index and the count, for example "intro.flc
  // [3/10]".
  std::snprintf(buffer, kMaxPath, "%s [%d/%u]", Name.c_str(), index, FrameCount);
  return buffer;
}

}  // namespace engine
