// Picture blocks: allocation, accessors, the unpacked-copy registry, checks and in-place format changes.
#include "engine/pictures/pic_data.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/pictures/encoded_picture.h"
#include "engine/pixels/conversion_table.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

// Unpacked copies of packed pictures, addressed by the 4-byte handle a picture keeps (index + 1).
std::vector<void*>& UnpackCaches() {
  // Allocates pictures as single heap blocks (a 32-byte header, then data, then an optional
  // 1024-byte palette at the very end) and gives access to their pixels, palettes and sizes.
  // Packed data is unpacked on demand by GetPixels into a separate block kept in a file-wide
  // registry. The picture stores only a 1-based handle into that registry, which ClonePicData
  // clears and FreeUnpackCache releases, so a copied picture never shares another's unpacked
  // block. GetPalette hands out palette objects from a ring of eight that ReleasePicPalettes
  // empties. CheckPicData vets blocks from outside before use, and SetPixelFormat rewrites pixels
  // in place.
  static std::vector<void*> caches;
  return caches;
}

uint32_t KeepUnpackCache(void* block) {
  std::vector<void*>& caches = UnpackCaches();
  // The first freed slot is reused before the vector grows; e.g. with slots [A, null, C], a new
  // block goes to index 1 and gets handle 2.
  const auto slot = std::find(caches.begin(), caches.end(), nullptr);
  if (slot != caches.end()) {
    *slot = block;
    return static_cast<uint32_t>(slot - caches.begin()) + 1;
  }
  caches.push_back(block);
  return static_cast<uint32_t>(caches.size());
}

void* FindUnpackCache(uint32_t handle) {
  const std::vector<void*>& caches = UnpackCaches();
  // Handle 0 means none, and a handle past the end or of a freed slot gives null, so a stale or
  // foreign handle never indexes out of range.
  return handle && handle <= caches.size() ? caches[handle - 1] : nullptr;
}

// Palette objects handed out by GetPalette; each age counts the GetPalette calls since that
// palette was made.
struct PaletteRing {
  cPALETTE* palette[8] = {};
  uint32_t age[8] = {};
  uint32_t used = 0;
};
PaletteRing& Ring() {
  static PaletteRing ring;
  return ring;
}

// Walks an encoded block without writing anything.
class NullVisitor final : public EncodedRunVisitor {
 public:
  void Copy(uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t) override {}
  void Fill(uint32_t, uint32_t, uint32_t, uint32_t) override {}
};

// The largest data a picture of this size and form can need, so that a packed block claiming more is refused
// before memory is taken for it. Encoded: head, row table, an op with argument per pixel, every pixel a
// copy pixel and a symbol of its own.
uint64_t DataLimit(const cPICDATA& picture) {
  // Computed in 64 bits so a 0xFFFF by 0xFFFF picture cannot wrap. Example: 10 by 10 at 2 bytes
  // gives 200 bytes plain, or 64 + 80 + 100 * 14 = 1544 encoded.
  const uint64_t pixels = uint64_t{picture.Width} * picture.Height;
  const uint32_t bytes = PixelBytes(picture.PixelType);
  if (picture.WorkFlag & kPicPlain) return pixels * bytes;
  return 64 + uint64_t{picture.Height} * 8 + pixels * (10 + 2 * uint64_t{bytes});
}

// The unpacked size a packed block claims, if it fits what the picture can need.
bool PackedSizeFits(const cPICDATA& picture, const uint8_t* data, uint32_t dataSize) {
  if (dataSize < kPackHeaderSize || !IsPackedBlock(data, dataSize)) return false;
  sPackHeader pack;
  // Copied out rather than cast, since the data has no alignment guarantee.
  std::memcpy(&pack, data, sizeof(pack));
  // The stored size must fit in the bytes really there, and the claimed unpacked size must be
  // within the limit.
  return pack.storedSize <= dataSize && pack.unpackedSize <= DataLimit(picture);
}

}  // namespace

cPICDATA* NewPicData(uint32_t headerBytes, uint32_t dataBytes) {
  // The header must cover at least the 32-byte cPICDATA, and the total must fit in 32 bits.
  if (headerBytes < kPicHeaderSize || dataBytes > 0xFFFFFFFFu - headerBytes) return nullptr;
  auto* picture = static_cast<cPICDATA*>(BlockAlloc(headerBytes + dataBytes));
  if (!picture) return nullptr;
  // Only the fixed header is zeroed, so UnpackCache starts at 0; extra header bytes and data keep
  // whatever the allocator left. With no form bit set, CheckPicData counts the picture as empty.
  std::memset(picture, 0, kPicHeaderSize);
  picture->WorkFlag = kPicTag;
  picture->Size = headerBytes + dataBytes;
  return picture;
}

cPICDATA* NewPicDataImage(uint32_t headerBytes, uint32_t width, uint32_t height, uint32_t pixelType) {
  const uint64_t bytes = uint64_t{width} * height * PixelBytes(pixelType);
  // The 64-bit product catches width * height * bytes overflowing before it is narrowed.
  if (bytes > 0xFFFFFFFFu - kPicHeaderSize) return nullptr;
  cPICDATA* picture = NewPicData(headerBytes, static_cast<uint32_t>(bytes));
  if (!picture) return nullptr;
  picture->WorkFlag = kPicTag | kPicPlain;
  picture->Width = width;
  picture->Height = height;
  picture->PixelType = pixelType;
  return picture;
}

cPICDATA* NewPicDataPal8(uint32_t headerBytes, uint32_t width, uint32_t height, const void* palette) {
  const uint64_t bytes = uint64_t{width} * height + kPicPaletteBytes;
  if (bytes > 0xFFFFFFFFu - kPicHeaderSize) return nullptr;
  cPICDATA* picture = NewPicData(headerBytes, static_cast<uint32_t>(bytes));
  if (!picture) return nullptr;
  picture->WorkFlag = kPicTag | kPicPalette | kPicPlain;
  picture->Width = width;
  picture->Height = height;
  picture->PixelType = PT_PAL_8;
  // The palette takes the last 1024 bytes, where GetPalette and DataSize expect it; a null palette
  // leaves all entries zero.
  uint8_t* entries = reinterpret_cast<uint8_t*>(picture) + picture->Size - kPicPaletteBytes;
  if (palette) {
    std::memcpy(entries, palette, kPicPaletteBytes);
  } else {
    std::memset(entries, 0, kPicPaletteBytes);
  }
  return picture;
}

cPICDATA* ClonePicData(const cPICDATA* picture) {
  if (!picture) return nullptr;
  auto* copy = static_cast<cPICDATA*>(BlockAlloc(picture->Size));
  if (!copy) return nullptr;
  std::memcpy(copy, picture, picture->Size);
  // The copy must not share the original's unpacked block, or freeing either would free it under
  // the other; the copy unpacks afresh on first use.
  copy->UnpackCache = 0;
  return copy;
}

cPICDATA* ResizePicData(cPICDATA* picture, uint32_t dataBytes) {
  if (!picture || dataBytes > 0xFFFFFFFFu - kPicHeaderSize) return nullptr;
  const uint32_t size = kPicHeaderSize + dataBytes;
  // An unchanged size returns the same block without reallocating.
  if (size == picture->Size) return picture;
  auto* resized = static_cast<cPICDATA*>(BlockRealloc(picture, size));
  if (!resized) return nullptr;
  resized->Size = size;
  return resized;
}

void FreeUnpackCache(cPICDATA* picture) {
  if (!picture || !picture->UnpackCache) return;
  std::vector<void*>& caches = UnpackCaches();
  // A handle beyond the registry is only cleared, not freed.
  if (picture->UnpackCache <= caches.size()) {
    BlockFree(caches[picture->UnpackCache - 1]);
    caches[picture->UnpackCache - 1] = nullptr;
  }
  picture->UnpackCache = 0;
}

void FreePicData(cPICDATA* picture) {
  FreeUnpackCache(picture);
  BlockFree(picture);
}

uint32_t cPICDATA::DataSize() const {
  // Example: with a palette, a Size of 32 + 400 + 1024 gives 400; a Size too small for header and
  // palette gives 0 instead of wrapping.
  const uint32_t fixed = kPicHeaderSize + ((WorkFlag & kPicPalette) ? kPicPaletteBytes : 0);
  return Size > fixed ? Size - fixed : 0;
}

uint32_t cPICDATA::PixelsSize() {
  if (!(WorkFlag & kPicPacked)) return DataSize();
  // GetPixels unpacks and registers the copy first, so the lookup that follows finds it; that
  // block's size is the unpacked size.
  return GetPixels() ? BlockSize(FindUnpackCache(UnpackCache)) : 0;
}

cPALETTE* cPICDATA::GetPalette() {
  if (!(WorkFlag & kPicPalette) || Size < kPicHeaderSize + kPicPaletteBytes) return nullptr;
  uint32_t entries[kPaletteEntries];
  // The entries are copied into an aligned local array, as the palette sits at an arbitrary offset
  // inside the block.
  std::memcpy(entries, reinterpret_cast<uint8_t*>(this) + Size - kPicPaletteBytes, kPicPaletteBytes);
  PaletteRing& ring = Ring();
  for (uint32_t i = 0; i < ring.used; ++i) ring.age[i]++;
  uint32_t slot = ring.used;
  // Until eight exist, a new slot is used. After that, the slot with the greatest age (the one
  // made longest ago) is deleted and reused, so a returned palette lasts only eight more calls.
  if (ring.used < 8) {
    ring.used++;
  } else {
    slot = 0;
    for (uint32_t i = 1; i < 8; ++i) {
      if (ring.age[i] > ring.age[slot]) slot = i;
    }
    delete ring.palette[slot];
  }
  ring.palette[slot] = new cPALETTE(entries);
  ring.age[slot] = 0;
  return ring.palette[slot];
}

void ReleasePicPalettes() {
  PaletteRing& ring = Ring();
  for (uint32_t i = 0; i < ring.used; ++i) delete ring.palette[i];
  // Resets used and all ages as well, so the next GetPalette starts again from slot 0.
  ring = PaletteRing{};
}

uint8_t* cPICDATA::GetPixels() {
  uint8_t* data = reinterpret_cast<uint8_t*>(this) + kPicHeaderSize;
  if (!(WorkFlag & kPicPacked)) return data;
  // A registered copy is reused, so only the first call unpacks.
  if (void* cached = FindUnpackCache(UnpackCache)) return static_cast<uint8_t*>(cached);
  // The claimed sizes are checked before UnpackBlock allocates anything.
  if (!PackedSizeFits(*this, data, DataSize())) return nullptr;
  void* unpacked = UnpackBlock(data, DataSize());
  if (!unpacked) return nullptr;
  // A plain picture's unpacked copy must hold all Width * Height pixels, or PixelAddress would
  // reach past it.
  if ((WorkFlag & kPicPlain) && BlockSize(unpacked) < uint64_t{Width} * Height * PixelBytes(PixelType)) {
    BlockFree(unpacked);  // the packed data is shorter than the pixels it claims
    return nullptr;
  }
  UnpackCache = KeepUnpackCache(unpacked);
  return static_cast<uint8_t*>(unpacked);
}

uint8_t* cPICDATA::PixelAddress(uint32_t x, uint32_t y) {
  uint8_t* pixels = GetPixels();
  // The caller keeps x below Width and y below Height. Example: x 3, y 2, Width 10 and 2-byte
  // pixels give offset (3 + 20) * 2 = 46.
  return pixels ? pixels + (size_t{x} + size_t{y} * Width) * PixelBytes(PixelType) : nullptr;
}

bool CheckPicData(const void* block, uint32_t blockSize) {
  if (!block || blockSize < kPicHeaderSize) return false;
  cPICDATA header;
  // The header is copied into a local, so the checks read aligned fields and DataSize runs on the
  // copy.
  std::memcpy(&header, block, kPicHeaderSize);
  // A nonzero UnpackCache is refused because a handle coming from outside would index this
  // process's registry.
  if ((header.WorkFlag & kTagMask) != kPicTag || header.Size < kPicHeaderSize || header.Size > blockSize ||
      header.UnpackCache != 0 || header.PixelType >= kPixelTypeCount || header.Width > kPicMaxSide ||
      header.Height > kPicMaxSide) {
    return false;
  }
  if ((header.WorkFlag & kPicPalette) && header.Size < kPicHeaderSize + kPicPaletteBytes) return false;
  const uint32_t bytes = PixelBytes(header.PixelType);
  const uint32_t dataSize = header.DataSize();
  const auto* data = static_cast<const uint8_t*>(block) + kPicHeaderSize;
  // The form bits are tried in this order: packed, plain, encoded; a block with none of them is
  // accepted as empty.
  if (header.WorkFlag & kPicPacked) return PackedSizeFits(header, data, dataSize);
  if (header.WorkFlag & kPicPlain) return uint64_t{header.Width} * header.Height * bytes <= dataSize;
  if (header.WorkFlag & kPicEncoded) {
    sEncodedView view;
    NullVisitor visitor;
    // Every row is walked with NullVisitor, so each op is bounds-checked without any pixel being
    // written.
    return bytes && ParseEncoded(data, dataSize, bytes, header.Width, header.Height, &view) &&
           WalkEncodedRows(view, 0, header.Height, visitor);
  }
  return true;  // an empty picture
}

uint8_t* WeightByLuminance(uint8_t* pixel, uint32_t pixelType) {
  const uint32_t bytes = PixelBytes(pixelType);
  // 1-byte pixels are left unchanged, but the pointer still advances.
  if (bytes < 2) return pixel + bytes;
  const uint32_t value = LoadPixel(pixel, bytes);
  const uint32_t color = PixelToColor(pixelType, value, nullptr);
  const uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
  // Integer weights of 30, 59 and 11 percent. Example: red 200, green 100, blue 0 give 60 + 59 + 0
  // = 119, so the channels become 200 * 119 / 255 = 93, 46 and 0.
  const uint32_t luminance = red * 30 / 100 + green * 59 / 100 + blue * 11 / 100;
  const uint32_t weighted =
      red * luminance / 255 | (green * luminance / 255) << 8 | (blue * luminance / 255) << 16;
  // The fourth byte of 32-bit pixels (their level) is kept.
  StorePixel(pixel, ColorToPixel(pixelType, weighted, nullptr) | (bytes == 4 ? value & 0xFF000000u : 0),
             bytes);
  return pixel + bytes;
}

uint32_t cPICDATA::SetPixelFormat(uint32_t pixelType, cPALETTE* palette) {
  if (pixelType >= kPixelTypeCount || PixelType >= kPixelTypeCount) return 0;
  const uint32_t bytes = PixelBytes(PixelType);
  // Conversions are done in place only between types of the same nonzero pixel size, and never on
  // packed data.
  if ((WorkFlag & kPicPacked) || bytes != PixelBytes(pixelType) || !bytes) return 0;
  if (pixelType == PixelType) return 1;
  // GetPalette makes a fresh ring entry; the given palette, when there is one, is the target, else
  // the picture's own.
  cPALETTE* sourcePalette = GetPalette();
  cPALETTE* targetPalette = palette ? palette : sourcePalette;
  uint8_t* data = reinterpret_cast<uint8_t*>(this) + kPicHeaderSize;
  if (WorkFlag & kPicPlain) {
    if (uint64_t{Width} * Height * bytes > DataSize()) return 0;
    // Source and destination are the same buffer with the same pitch, so each row is rewritten in
    // place.
    const sRowConvert convert{PixelType, sourcePalette, data,  static_cast<int32_t>(Width * bytes),
                              pixelType, targetPalette, Width, Height,
                              0};
    if (!ConvertPixelRows(data, static_cast<int32_t>(Width * bytes), convert)) return 0;
  } else if (WorkFlag & kPicEncoded) {
    sEncodedView view;
    if (!ParseEncoded(data, DataSize(), bytes, Width, Height, &view)) return 0;
    // 1- and 2-byte pixels are remapped through a conversion table, and a PAL_8 side without a
    // palette is taken as 3-3-2. When both sides resolve to the same type, no table is used and
    // only PixelType changes.
    if (bytes <= 2) {
      const uint32_t from = PixelType == PT_PAL_8 && !sourcePalette ? PT_RGB_332 : PixelType;
      const uint32_t to = pixelType == PT_PAL_8 && !targetPalette ? PT_RGB_332 : pixelType;
      const void* table = from == to ? nullptr : cTABDATA::Get(from, to, sourcePalette, targetPalette);
      if (from != to && !table) return 0;
      if (table) {
        ForEachEncodedPixel(data, view, [&](uint8_t* pixel) {
          if (bytes == 1) {
            *pixel = static_cast<const uint8_t*>(table)[*pixel];
          } else {
            StorePixel(pixel, static_cast<const uint16_t*>(table)[LoadPixel(pixel, 2)], 2);
          }
        });
      }
    } else {
      // Any change between 3- or 4-byte types is done by swapping the first and third byte of each
      // pixel.
      ForEachEncodedPixel(data, view, [](uint8_t* pixel) { std::swap(pixel[0], pixel[2]); });
    }
  }
  PixelType = pixelType;
  // The given palette's entries are written into the trailing 1024 bytes only when the picture
  // carries a palette of its own.
  if (pixelType == PT_PAL_8 && palette && (WorkFlag & kPicPalette)) {
    std::memcpy(reinterpret_cast<uint8_t*>(this) + Size - kPicPaletteBytes, palette->GetEntries(),
                kPicPaletteBytes);
  }
  return 1;
}

}  // namespace engine
