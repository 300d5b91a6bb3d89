// Pages (cPAGE): making, surface access, clipping and the direct operations.
#include "engine/display/page.h"

#include <algorithm>
#include <cstring>

#include "engine/base/heap_block.h"
#include "engine/display/display.h"
#include "engine/display/mouse.h"
#include "engine/display/page_draw.h"
#include "engine/pictures/encoded_picture.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/conversion_table.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/row_convert.h"

namespace engine {

// PageCount counts live pages; the last one to go deletes AllocDisplay.
uint32_t cPAGE::PageCount = 0;
// A surfaceless display made when a page is created before any display exists.
cDISPLAY* cPAGE::AllocDisplay = nullptr;

namespace {

constexpr uint32_t kPageInitialFlags = 0x208;

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
uint32_t RoundUp4(uint32_t value) {
  return (value + 3) & ~3u;
}

// Cuts [start, start + length) to [low, high); false when nothing is left.
bool Cut(int64_t* start, int64_t* length, int64_t low, int64_t high) {
  // For example, cutting start -3 and length 10 to [0, 5): end = min(7, 5) = 5, start = 0, length
  // = 5. The arithmetic is 64-bit, so int32 inputs cannot overflow.
  const int64_t end = std::min(*start + *length, high);
  *start = std::max(*start, low);
  *length = end - *start;
  return *length > 0;
}

// Moves a position by the placement flags.
void Place(uint32_t flags, int64_t width, int64_t height, int64_t* x, int64_t* y) {
  // Centring subtracts half the size. Right and bottom put the last pixel on the position: width
  // 10 placed right at x = 50 covers 41..50.
  if (flags & kPlaceCentreX) *x -= width / 2;
  if (flags & kPlaceRight) *x += 1 - width;
  if (flags & kPlaceCentreY) *y -= height / 2;
  if (flags & kPlaceBottom) *y += 1 - height;
}

bool IsPicture(const cPICDATA* picture) {
  return picture && (picture->WorkFlag & kTagMask) == kPicTag;
}

}  // namespace

platform::PixelLayout LayoutOfPixelType(uint32_t pixelType) {
  // PT_NULL or an unknown type gives an all-zero layout.
  if (pixelType == PT_NULL || pixelType >= kPixelTypeCount) return {0, 0, 0, 0};
  return {PixelBytes(pixelType) * 8, gPixelRedMask[pixelType], gPixelGreenMask[pixelType],
          gPixelBlueMask[pixelType]};
}

uint32_t PixelTypeOfLayout(const platform::PixelLayout& layout) {
  sDDPixelFormat format{};
  format.size = sizeof(format);
  // An 8-bit layout without a red mask is taken as palette-indexed; anything else as RGB. The type
  // then comes from PixelFormatFromDD.
  format.flags = layout.bitsPerPixel == 8 && layout.redMask == 0 ? kDDPixelPaletteIndexed8 : kDDPixelRgb;
  format.rgbBitCount = layout.bitsPerPixel;
  format.redMask = layout.redMask;
  format.greenMask = layout.greenMask;
  format.blueMask = layout.blueMask;
  return PixelFormatFromDD(format);
}

std::unique_ptr<platform::DisplaySurface> CreateKeyedSurface(uint32_t width, uint32_t height,
                                                             uint32_t pixelType, uint32_t capabilities) {
  auto surface = platform::DisplaySurface::Create(width, height, LayoutOfPixelType(pixelType), capabilities);
  // Every surface made here gets colour key 0.
  if (surface) surface->SetColorKey(0);
  return surface;
}

// When no display exists yet, a surfaceless one is made so that the page still has a Display. The
// span lists keep pointers to spanSurface_ and Flags, so both must stay members of this page.
cPAGE::cPAGE() {
  if (!gDisplayObj && !AllocDisplay)
    AllocDisplay = new cDISPLAY(nullptr, 0, 0, 16, kDisplaySurfaceless, nullptr);
  ++PageCount;
  Display = gDisplayObj ? gDisplayObj : AllocDisplay;
  Flags = kPageInitialFlags;
  spanLists_ = std::make_unique<cSPANLISTS>(&spanSurface_, &Flags);
  spanLists_->SetEventHook(&cPAGE::OnSpanEvent, this);
}

// The display argument is ignored: Display comes from the delegated constructor. The first page
// made for each buffer registers as the display's primary or back page; later pages do not replace
// it.
cPAGE::cPAGE(cDISPLAY* /*display: the current display's buffers are taken*/, int32_t buffer) : cPAGE() {
  Flags |= kPageDisplayBuffer;
  Buffer = buffer;
  Surface = Display->GetSurface(static_cast<uint32_t>(buffer));
  SetupFromSurface();
  cPAGE*& place = buffer == kBufferBack ? Display->BackPage : Display->PrimaryPage;
  if (!place) place = this;
  FillSurface(0, 0, 0, Width, Height, 0);
}

cPAGE* cPAGE::CreateOffscreen(uint32_t width, uint32_t height, uint32_t pixelType,
                              const void* /*description*/) {
  std::unique_ptr<cPAGE> page(new cPAGE());
  // A pixel type of 0 means the display's type. The surface width is rounded up to a multiple of
  // 4, so asking for 101 makes a page 104 wide.
  const uint32_t type = pixelType ? pixelType : page->Display->PixelType;
  page->ownSurface_ = CreateKeyedSurface(RoundUp4(width), height, type,
                                         platform::kSurfaceOffscreen | platform::kSurfaceSystemMemory);
  // On failure the unique_ptr deletes the page, which also lowers PageCount.
  if (!page->ownSurface_) return nullptr;
  page->Surface = page->ownSurface_.get();
  page->SetupFromSurface();
  page->FillSurface(0, 0, 0, page->Width, page->Height, 0);
  return page.release();
}

cPAGE* cPAGE::CreateOnMemory(void* memory, uint32_t width, uint32_t height, uint32_t pixelType) {
  // An unknown pixel type gives 0 bytes and is refused together with empty or oversized sides.
  const uint32_t bytes = PixelBytes(pixelType);
  if (bytes == 0 || width == 0 || height == 0 || width > platform::kMaxSurfaceSide ||
      height > platform::kMaxSurfaceSide) {
    return nullptr;
  }
  std::unique_ptr<cPAGE> page(new cPAGE());
  page->Flags |= kPageForeignMemory;
  // The caller's pixels are used in place, with rows exactly width x bytes apart and no rounding.
  if (memory) {
    page->ownSurface_ = platform::DisplaySurface::CreateOnMemory(
        memory, width, height, width * bytes, LayoutOfPixelType(pixelType), platform::kSurfaceSystemMemory);
    if (!page->ownSurface_) return nullptr;
    page->Surface = page->ownSurface_.get();
    page->SetupFromSurface();
    return page.release();
  }
  // Layout only: the row length stays that of the given width.
  page->PixelType = pixelType;
  page->PixelByte = bytes;
  page->Pitch = static_cast<int32_t>(width * bytes);
  page->Width = static_cast<int32_t>(RoundUp4(width));
  page->Height = static_cast<int32_t>(height);
  page->BitsPerPixel = 8 * bytes;
  page->ColorPacker = gColorToPixel[pixelType];
  page->UpdateClip();
  return page.release();
}

cPAGE* cPAGE::CreateFromPicture(cPICDATA* picture) {
  // Only plain or encoded pictures of a known pixel type with nonzero sides can become pages.
  if (!IsPicture(picture) || !(picture->WorkFlag & (kPicPlain | kPicEncoded)) || picture->Width == 0 ||
      picture->Height == 0 || PixelBytes(picture->PixelType) == 0) {
    return nullptr;
  }
  uint8_t* pixels = picture->GetPixels();
  if (!pixels) return nullptr;
  const uint32_t bytes = PixelBytes(picture->PixelType);
  std::unique_ptr<cPAGE> page(new cPAGE());
  const platform::PixelLayout layout = LayoutOfPixelType(picture->PixelType);
  // A plain picture whose width is a multiple of 4 is drawn on in place. Any other picture is
  // copied, or decoded, into a new surface of rounded width.
  const bool inPlace = (picture->WorkFlag & kPicPlain) && picture->Width % 4 == 0;
  if (inPlace) {
    page->Flags |= kPageForeignMemory;
    page->ownSurface_ = platform::DisplaySurface::CreateOnMemory(pixels, picture->Width, picture->Height,
                                                                 picture->Width * bytes, layout,
                                                                 platform::kSurfaceSystemMemory);
  } else {
    page->ownSurface_ = platform::DisplaySurface::Create(RoundUp4(picture->Width), picture->Height, layout,
                                                         platform::kSurfaceSystemMemory);
  }
  if (!page->ownSurface_) return nullptr;
  page->Surface = page->ownSurface_.get();
  if (picture->WorkFlag & kPicPalette) {
    uint32_t entries[kPaletteEntries];
    // A picture's palette occupies the last kPicPaletteBytes of its block.
    std::memcpy(entries, reinterpret_cast<const uint8_t*>(picture) + picture->Size - kPicPaletteBytes,
                kPicPaletteBytes);
    page->Palette = new cPALETTE(entries);
    page->Flags |= kPageOwnPalette;
  }
  page->SetupFromSurface();
  if (!inPlace) {
    // Memory must be current before the decode or the row conversion writes into it.
    page->RefreshSurfacePointer();
    if (picture->WorkFlag & kPicEncoded) {
      DecodePicture(pixels, picture->PixelsSize(), bytes, picture->Width, picture->Height, page->Memory,
                    page->Pitch);
    } else {
      page->PutPlainRows(pixels, static_cast<int32_t>(picture->Width), picture->PixelType, page->Palette, 0,
                         0, static_cast<int32_t>(picture->Width), static_cast<int32_t>(picture->Height), 0);
    }
  }
  return page.release();
}

cPAGE::~cPAGE() {
  // Draw lists are freed before the span lists that hold them are destroyed.
  FreeDrawLists();
  spanLists_.reset();
  if (Flags & kPageOwnPalette) delete Palette;
  // The display's page pointers are cleared, so the display never points at a deleted page.
  if (Flags & kPageDisplayBuffer) {
    if (Display->PrimaryPage == this) Display->PrimaryPage = nullptr;
    if (Display->BackPage == this) Display->BackPage = nullptr;
  }
  // The fallback display goes with the last page, whichever display the pages used.
  if (--PageCount == 0 && AllocDisplay) {
    delete AllocDisplay;
    AllocDisplay = nullptr;
  }
}

// The page takes the display's current surface for its buffer again, and shares the display's
// palette instead of owning one.
void cPAGE::AttachDisplaySurface() {
  Surface = Display->GetSurface(static_cast<uint32_t>(Buffer));
  if (Flags & kPageOwnPalette) delete Palette;
  Flags &= ~kPageOwnPalette;
  Palette = Display->Palette;
  if (Palette) Flags |= kPageDisplayPalette;
  SetupFromSurface();
  FillSurface(0, 0, 0, Width, Height, 0);
}

void cPAGE::SetupFromSurface() {
  // Every size comes from the surface again. Memory is not read here: Stale = 1 makes the next
  // access lock for it.
  Flags &= ~(kPageRowGap | kPageVideoMemory);
  if (Surface) {
    Width = static_cast<int32_t>(Surface->width());
    Height = static_cast<int32_t>(Surface->height());
    Pitch = static_cast<int32_t>(Surface->pitch());
    BitsPerPixel = Surface->layout().bitsPerPixel;
    PixelType = PixelTypeOfLayout(Surface->layout());
    if (Surface->capabilities() & (platform::kSurfaceVideoMemory | platform::kSurfacePrimary)) {
      Flags |= kPageVideoMemory;
    }
    // The primary surface is the window's own content, so its page starts at the client area's corner.
    OriginX = OriginY = 0;
  } else {
    Width = Height = Pitch = 0;
    Memory = nullptr;
  }
  PixelByte = (BitsPerPixel + 7) / 8;
  ClipRequestX = ClipRequestY = 0;
  ClipRequestWidth = Width;
  ClipRequestHeight = Height;
  // The byte offset of the origin; with the origin at 0 it is 0.
  OriginOffset = static_cast<int32_t>(PixelByte) * OriginX + Pitch * OriginY;
  // An out-of-range type falls back to packer 0.
  ColorPacker = PixelType < kPixelTypeCount ? gColorToPixel[PixelType] : gColorToPixel[0];
  Stale = Surface ? 1 : 0;
  // For example, a page 100 wide at 3 bytes per pixel with a pitch of 304 has 4 spare bytes per
  // row.
  if (Pitch != static_cast<int32_t>(PixelByte) * Width) Flags |= kPageRowGap;
  // An 8-bit paletted page without a palette gets a default one that it owns.
  if (PixelType == PT_PAL_8 && !Palette) {
    Palette = new cPALETTE();
    Flags |= kPageOwnPalette;
  }
  UpdateClip();
  // Draw lists are freed because the page's sizes may have changed.
  FreeDrawLists();
}

void cPAGE::RefreshSurfacePointer() {
  if (!Surface) return;
  // The lock only serves to read the pixel address. Clearing Stale lets later calls reuse it
  // without locking again.
  Memory = Surface->Lock();
  Surface->Unlock();
  Stale = 0;
}

void cPAGE::SetClip(int32_t x, int32_t y, int32_t width, int32_t height) {
  // A negative corner shrinks the size: x = -10 with width 50 gives a request at 0 with width 40.
  // A clip that ends up empty removes any clip, and is a no-op when none was set.
  int64_t w = width, h = height;
  if (x < 0) w += x;
  if (y < 0) h += y;
  if (w <= 0 || h <= 0) {
    if (!(Flags & kPageClipSet)) return;
    Flags &= ~kPageClipSet;
  } else {
    ClipRequestX = std::max(x, 0);
    ClipRequestY = std::max(y, 0);
    ClipRequestWidth = static_cast<int32_t>(w);
    ClipRequestHeight = static_cast<int32_t>(h);
    Flags |= kPageClipSet;
  }
  UpdateClip();
}

void cPAGE::ResetClip() {
  Flags &= ~kPageClipSet;
  UpdateClip();
}

void cPAGE::UpdateClip() {
  if (Flags & kPageClipSet) {
    // The request is clamped into the page: on a page 640 wide, x 600 with width 100 gives
    // ClipLeft 600 and ClipWidth min(100, 40) = 40.
    ClipLeft = std::max(0, std::min(ClipRequestX, Width - 1));
    ClipTop = std::max(0, std::min(ClipRequestY, Height - 1));
    ClipWidth = std::max(0, std::min(ClipRequestWidth, Width - ClipLeft));
    ClipHeight = std::max(0, std::min(ClipRequestHeight, Height - ClipTop));
    ClipOffset = ClipTop * Pitch + ClipLeft * static_cast<int32_t>(PixelByte);
  } else {
    // Without a clip, the whole page is used, less any columns or rows that a negative origin puts
    // before the surface.
    ClipLeft = OriginX < 0 ? -OriginX : 0;
    ClipTop = OriginY < 0 ? -OriginY : 0;
    ClipWidth = std::max(0, Width - ClipLeft);
    ClipHeight = std::max(0, Height - ClipTop);
    ClipOffset = 0;
  }
  ClipRight = ClipLeft + ClipWidth;
  ClipBottom = ClipTop + ClipHeight;
  // The span lists draw through spanSurface_, so it is kept in step with every clip change.
  spanSurface_.Pitch = Pitch;
  spanSurface_.Width = Width;
  spanSurface_.Height = Height;
  spanSurface_.PixelType = PixelType;
  spanSurface_.ClipLeft = ClipLeft;
  spanSurface_.ClipTop = ClipTop;
  spanSurface_.ClipRight = ClipRight;
  spanSurface_.ClipBottom = ClipBottom;
}

uint8_t* cPAGE::PixelAt(int32_t x, int32_t y) {
  // No bounds check is made here, so callers cut to the clip first. The 64-bit products keep y x
  // Pitch from overflowing.
  return Memory + OriginOffset + static_cast<int64_t>(y) * Pitch + static_cast<int64_t>(x) * PixelByte;
}

void cPAGE::FillClipped(uint32_t pixel, int32_t x, int32_t y, int32_t width, int32_t height) {
  int64_t left = x, top = y, w = width, h = height;
  if (!Cut(&left, &w, ClipLeft, ClipRight) || !Cut(&top, &h, ClipTop, ClipBottom)) return;
  for (int64_t row = top; row < top + h; ++row) {
    uint8_t* at = PixelAt(static_cast<int32_t>(left), static_cast<int32_t>(row));
    for (int64_t i = 0; i < w; ++i, at += PixelByte) StorePixel(at, pixel, PixelByte);
  }
}

void cPAGE::DrawLine(uint32_t pixel, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  // dx and dy are offsets to the far end, and longer + 1 points are drawn, each clipped on its
  // own. For dx 4 and dy 2 the points are (0,0), (1,1), (2,1), (3,2), (4,2), which ends at (x +
  // dx, y + dy).
  const int64_t adx = std::abs(static_cast<int64_t>(dx)), ady = std::abs(static_cast<int64_t>(dy));
  const int64_t stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -1 : 1;
  const int64_t longer = std::max(adx, ady), shorter = std::min(adx, ady);
  int64_t error = longer / 2, px = x, py = y;
  for (int64_t i = 0; i <= longer; ++i) {
    if (px >= ClipLeft && px < ClipRight && py >= ClipTop && py < ClipBottom) {
      StorePixel(PixelAt(static_cast<int32_t>(px), static_cast<int32_t>(py)), pixel, PixelByte);
    }
    error += shorter;
    // The longer > 0 test makes dx = dy = 0 plot a single point.
    const bool side = error >= longer && longer > 0;
    if (side) error -= longer;
    if (adx >= ady) {
      px += stepX;
      if (side) py += stepY;
    } else {
      py += stepY;
      if (side) px += stepX;
    }
  }
}

void cPAGE::FillSurface(uint32_t color, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) {
  if (!Surface) return;
  if (Stale) RefreshSurfacePointer();
  Flags |= kPageSurfaceChanged;
  const uint32_t pixel = ColorPacker(color, Palette);
  int64_t px = x, py = y;
  Place(flags, width, height, &px, &py);
  // Placement that moves the shape outside the int32 range draws nothing.
  if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return;
  x = static_cast<int32_t>(px), y = static_cast<int32_t>(py);
  if (flags & kFillLine) {
    // For a line, width and height serve as dx and dy.
    DrawLine(pixel, x, y, width, height);
    return;
  }
  if (!(flags & kFillOutline)) {
    FillClipped(pixel, x, y, width, height);
    return;
  }
  int64_t left = x, top = y, w = width, h = height;
  if (!Cut(&left, &w, ClipLeft, ClipRight) || !Cut(&top, &h, ClipTop, ClipBottom)) return;
  const auto l = static_cast<int32_t>(left), t = static_cast<int32_t>(top);
  const auto cw = static_cast<int32_t>(w), ch = static_cast<int32_t>(h);
  // A rectangle clipped to one pixel thick is simply filled.
  if (cw == 1 || ch == 1) {
    FillClipped(pixel, l, t, cw, ch);
    return;
  }
  // Each side unless the clip cut it away.
  if (y >= ClipTop) FillClipped(pixel, l, t, cw, 1);
  if (x >= ClipLeft) FillClipped(pixel, l, t, 1, ch);
  if (static_cast<int64_t>(y) + height <= ClipBottom) FillClipped(pixel, l, t + ch - 1, cw, 1);
  if (static_cast<int64_t>(x) + width <= ClipRight) FillClipped(pixel, l + cw - 1, t, 1, ch);
}

void cPAGE::PutPixel(uint32_t color, int32_t x, int32_t y) {
  // A pixel outside the clip is rejected before any lock is taken.
  if (!Surface || x < ClipLeft || x >= ClipRight || y < ClipTop || y >= ClipBottom) return;
  if (Stale) RefreshSurfacePointer();
  Flags |= kPageSurfaceChanged;
  StorePixel(PixelAt(x, y), ColorPacker(color, Palette), PixelByte);
}

void cPAGE::PutPlainRows(const uint8_t* pixels, int32_t pictureWidth, uint32_t pictureType, cPALETTE* palette,
                         int32_t x, int32_t y, int32_t width, int32_t height, uint32_t converterFlags) {
  int64_t left = x, top = y, w = width, h = height;
  if (!Cut(&left, &w, ClipLeft, ClipRight) || !Cut(&top, &h, ClipTop, ClipBottom)) return;
  const uint32_t bytes = PixelBytes(pictureType);
  // The source start skips whatever the cut removed: x = -3 clipped to 0 starts 3 pixels into each
  // source row.
  const uint8_t* source = pixels + ((top - y) * pictureWidth + (left - x)) * bytes;
  const sRowConvert convert{pictureType,
                            palette,
                            PixelAt(static_cast<int32_t>(left), static_cast<int32_t>(top)),
                            Pitch,
                            PixelType,
                            Palette,
                            static_cast<uint32_t>(w),
                            static_cast<uint32_t>(h),
                            converterFlags};
  ConvertPixelRows(source, pictureWidth * static_cast<int32_t>(bytes), convert);
}

void cPAGE::PutPicture(cPICDATA* picture, int32_t x, int32_t y, uint32_t flags) {
  if (!Surface || !IsPicture(picture) || picture->Width > kPicMaxSide || picture->Height > kPicMaxSide)
    return;
  if (Stale) RefreshSurfacePointer();
  Flags |= kPageSurfaceChanged;
  // The picture's own offsets move it before placement.
  int64_t px = static_cast<int64_t>(x) + picture->OffsetX, py = static_cast<int64_t>(y) + picture->OffsetY;
  const auto width = static_cast<int32_t>(picture->Width), height = static_cast<int32_t>(picture->Height);
  Place(flags, width, height, &px, &py);
  // A position beyond half the 32-bit range draws nothing.
  if (px < INT32_MIN / 2 || px > INT32_MAX / 2 || py < INT32_MIN / 2 || py > INT32_MAX / 2) return;
  x = static_cast<int32_t>(px), y = static_cast<int32_t>(py);
  uint8_t* pixels = picture->GetPixels();
  if (!pixels) return;
  if (picture->WorkFlag & kPicPlain) {
    // A plain picture is converted row by row, and only the caller's alpha and transparency flags
    // reach the converter.
    PutPlainRows(pixels, width, picture->PixelType, picture->GetPalette(), x, y, width, height,
                 flags & (kRowAlpha | kRowTransparent));
    return;
  }
  if (!(picture->WorkFlag & kPicEncoded)) return;
  // An encoded picture of the page's type is decoded straight into the clipped window; the
  // window's source corner is the amount cut from the left and top.
  if (picture->PixelType == PixelType) {
    int64_t left = x, top = y, w = width, h = height;
    if (!Cut(&left, &w, ClipLeft, ClipRight) || !Cut(&top, &h, ClipTop, ClipBottom)) return;
    DecodePictureWindow(pixels, picture->PixelsSize(), PixelByte, picture->Width, picture->Height,
                        PixelAt(static_cast<int32_t>(left), static_cast<int32_t>(top)), Pitch,
                        static_cast<uint32_t>(left - x), static_cast<uint32_t>(top - y),
                        static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    return;
  }
  // Any other encoded picture is converted into a plain copy in the page's format, drawn with
  // transparency, and freed.
  cPICDATA* plain =
      cPICDATA::Convert(picture, kConvertFormat | kConvertPlain | kConvertUnpacked | kConvertCopy, PixelType,
                        Palette, 0, nullptr);
  // When Convert returns the caller's own picture, nothing is drawn and nothing is freed.
  if (!plain || plain == picture) return;
  if ((plain->WorkFlag & kPicPlain) && plain->PixelType == PixelType && plain->GetPixels()) {
    PutPlainRows(plain->GetPixels(), width, PixelType, Palette, x, y, width, height, kRowTransparent);
  }
  FreePicData(plain);
}

cPICDATA* cPAGE::CaptureSurface(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t keepPalette,
                                cPICDATA* picture) {
  if (!Surface) return nullptr;
  // On the primary page of a single-surface display, the cursor comes off first so that the
  // capture does not contain it.
  if (Buffer == kBufferPrimary && (Flags & kPageDisplayBuffer) && (Display->Flags & kDisplaySingleSurface) &&
      gMouseObj) {
    gMouseObj->HideForDirectDraw();
  }
  if (Stale) RefreshSurfacePointer();
  int64_t left = x, top = y, w = width, h = height;
  // The cut is to the whole page, not to the clip.
  if (!Cut(&left, &w, 0, Width) || !Cut(&top, &h, 0, Height)) return nullptr;
  // A palette is stored only for an 8-bit paletted page, and only when asked for.
  const bool withPalette = PixelType == PT_PAL_8 && keepPalette;
  const uint64_t pixelBytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * PixelByte;
  // For example, 10 x 10 pixels at 2 bytes need the header plus 200 bytes, plus the palette when
  // one is kept.
  const uint64_t size = kPicHeaderSize + pixelBytes + (withPalette ? kPicPaletteBytes : 0);
  if (size > UINT32_MAX) return nullptr;
  if (picture) {
    // The caller's block must hold the capture: pictures are heap blocks that know their size.
    if (BlockSize(picture) < size) return nullptr;
    // The contents are about to be replaced, so any unpack cache would be out of date.
    FreeUnpackCache(picture);
  } else {
    picture = NewPicData(kPicHeaderSize, static_cast<uint32_t>(size - kPicHeaderSize));
    if (!picture) return nullptr;
  }
  picture->WorkFlag = kPicTag | kPicPlain | (withPalette ? kPicPalette : 0);
  picture->Size = static_cast<uint32_t>(size);
  picture->Width = static_cast<uint32_t>(w);
  picture->Height = static_cast<uint32_t>(h);
  picture->FrameTime = 0;
  // The offset records how much of the request lay before the page: a capture from x = -4 gets
  // OffsetX 4, so PutPicture at -4 lands it on column 0, where it came from.
  picture->OffsetX = static_cast<int16_t>(x < 0 ? -static_cast<int64_t>(x) : 0);
  picture->OffsetY = static_cast<int16_t>(y < 0 ? -static_cast<int64_t>(y) : 0);
  picture->PixelType = withPalette ? PT_PAL_8 : PixelType;
  picture->UnpackCache = 0;
  // Rows are stored back to back, without the page's row gap.
  uint8_t* out = reinterpret_cast<uint8_t*>(picture) + kPicHeaderSize;
  const size_t rowBytes = static_cast<size_t>(w) * PixelByte;
  for (int64_t row = 0; row < h; ++row) {
    std::memcpy(out + row * rowBytes, PixelAt(static_cast<int32_t>(left), static_cast<int32_t>(top + row)),
                rowBytes);
  }
  if (withPalette) {
    uint8_t* palette = out + pixelBytes;
    if (Palette) {
      std::memcpy(palette, Palette->GetEntries(), kPicPaletteBytes);
    } else {
      // With no palette to copy, the stored palette is all zero.
      std::memset(palette, 0, kPicPaletteBytes);
    }
  }
  return picture;
}

cSPANLISTS* cPAGE::SpanLists() {
  if (Stale) RefreshSurfacePointer();
  // The pixel pointer is refreshed on each fetch, because the surface or its memory may have
  // changed; it is null without either.
  spanSurface_.Pixels = Surface && Memory ? Memory + OriginOffset : nullptr;
  return spanLists_.get();
}

bool cPAGE::IsDisplayPrimary() const {
  return (Flags & kPageDisplayBuffer) && Display && Display->PrimaryPage == this;
}

void cPAGE::OnSpanEvent(void* owner, eSpanEvent event) {
  auto* page = static_cast<cPAGE*>(owner);
  // Only the display's primary page, and only while a mouse exists, moves the cursor.
  if (!gMouseObj || !page->IsDisplayPrimary()) return;
  // On a display without a back buffer the cursor lives in the primary page's frames.
  const bool cursorInFrames = page->Display->Flags & kDisplaySingleSurface;
  // Rows reset: Lift puts the background back. Before render: PutBack records the cursor over the
  // frame. Before capture: the cursor comes off on any display.
  switch (event) {
    case eSpanEvent::kRowsReset:
      if (cursorInFrames) gMouseObj->Lift(page);
      break;
    case eSpanEvent::kBeforeRender:
      if (cursorInFrames) gMouseObj->PutBack(page);
      break;
    case eSpanEvent::kBeforeCapture:
      gMouseObj->HideForDirectDraw();
      break;
  }
}

void cPAGE::DrawPicture(cPICDATA* picture, int32_t x, int32_t y, uint32_t flags, uint16_t id,
                        const sDrawEffect* effect) {
  engine::DrawPicture(SpanLists(), picture, x, y, flags, id, effect);
}

void cPAGE::FillRect(uint32_t colour, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags,
                     uint16_t id, const sDrawEffect* effect) {
  engine::FillRect(SpanLists(), colour, x, y, width, height, flags, id, effect);
}

void cPAGE::DrawText(cFONT* font, int32_t x, int32_t y, uint32_t flags, uint16_t id,
                     const sDrawEffect* effect, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  DrawTextV(SpanLists(), font, x, y, flags, id, effect, format, arguments);
  va_end(arguments);
}

void cPAGE::DrawPage(cPAGE* source, int32_t x, int32_t y, uint32_t flags, uint16_t id,
                     const sDrawEffect* effect) {
  if (!source) return;
  // Subtracting the source's origin puts the source's origin point at (x, y).
  engine::DrawPage(SpanLists(), source->SpanLists(), x - source->OriginX, y - source->OriginY, flags, id,
                   effect);
}

void cPAGE::RenderSpans(bool fullRedraw, bool mark) {
  SpanLists()->RenderSpans(fullRedraw, mark);
}

void cPAGE::FlattenSpans() {
  // Only into a surface of the page's own: the display's buffers show what was rendered.
  if (Buffer != kBufferOwn || !Surface) return;
  SpanLists()->FlattenSpans();
}

int cPAGE::PrepareSpanLists() {
  return SpanLists()->PrepareSpanLists();
}

void cPAGE::ResetSpanRows() {
  SpanLists()->ResetSpanRows();
}

void cPAGE::AddSpan(int32_t x, int32_t y, int32_t count, uintptr_t source) {
  SpanLists()->AddSpan(x, y, count, source);
}

int cPAGE::GrowSpanBuffer() {
  return SpanLists()->GrowSpanBuffer();
}

void cPAGE::CommitSpanSwap() {
  SpanLists()->CommitSpanSwap();
}

const int32_t* cPAGE::RowOffsets(int32_t rows, uint32_t flags, const sDrawEffect* effect) {
  return engine::RowOffsets(rows, flags, effect);
}

cPICDATA* cPAGE::Capture(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t keepPalette,
                         cPICDATA* picture) {
  cSPANLISTS* lists = SpanLists();
  // When the span lists capture spans, they build the picture; otherwise the surface pixels are
  // read directly.
  if (!lists->CapturesSpans()) return CaptureSurface(x, y, width, height, keepPalette, picture);
  return lists->Capture(x, y, width, height, picture);
}

void cPAGE::FreeDrawLists() {
  if (spanLists_) spanLists_->FreeDrawLists();
}

void cPAGE::HandOverSpanLists(cPAGE* front, bool flipChain) {
  // A null front page is ignored.
  if (front) spanLists_->HandOverSpanLists(front->spanLists_.get(), flipChain);
}

uint16_t cPAGE::HitTest(int32_t x, int32_t y) const {
  // Refresh treats 0 as no id under the pointer.
  return spanLists_->HitTest(x, y);
}

}  // namespace engine
