// Pages (cPAGE): rectangles of pixels the engine draws into, on the display's buffers, own surfaces, caller
// memory or a picture's pixels; their clip rectangle and the operations that write the surface at once.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>

#include "engine/pixels/pixel_format.h"
#include "engine/display/span_list.h"
#include "platform/display_surface.h"

namespace engine {

class cDISPLAY;
class cFONT;
class cPALETTE;
struct cPICDATA;
struct sDrawEffect;

// Page flags besides the span lists' (engine/span_list.h).
constexpr uint32_t kPageClipSet = 0x800;
constexpr uint32_t kPageRowGap = 0x1000;
constexpr uint32_t kPageVideoMemory = 0x2000;
constexpr uint32_t kPageDisplayBuffer = 0x4000;
constexpr uint32_t kPageForeignMemory = 0x8000;
constexpr uint32_t kPageOwnsMemory = 0x10000;
constexpr uint32_t kPageDisplayPalette = 0x20000;
constexpr uint32_t kPageOwnPalette = 0x40000;

// Placement flags of PutPicture and FillSurface.
constexpr uint32_t kPlaceCentreX = 0x10000;
constexpr uint32_t kPlaceRight = 0x20000;
constexpr uint32_t kPlaceCentreY = 0x40000;
constexpr uint32_t kPlaceBottom = 0x80000;
// FillSurface shapes.
constexpr uint32_t kFillOutline = 0x20;
constexpr uint32_t kFillLine = 0x40;

// Pages' buffer numbers.
constexpr int32_t kBufferPrimary = 0;
constexpr int32_t kBufferBack = 1;
constexpr int32_t kBufferOwn = -1;

class cPAGE {
 public:
  // A page on the current display's primary (0) or back (1) buffer.
  cPAGE(cDISPLAY* display, int32_t buffer);
  virtual ~cPAGE();
  cPAGE(const cPAGE&) = delete;
  cPAGE& operator=(const cPAGE&) = delete;

  // An off-screen page of width rounded up to 4 by height in a pixel type (0: the display's); null when the
  // size or type cannot be made. The description is not used: surfaces live in memory.
  static cPAGE* CreateOffscreen(uint32_t width, uint32_t height, uint32_t pixelType, const void* description);
  // A page over caller memory (width x bytes per pixel per row), or without memory a page that only
  // carries the layout; null for a bad size or type.
  static cPAGE* CreateOnMemory(void* memory, uint32_t width, uint32_t height, uint32_t pixelType);
  // A page holding a picture: its own pixels for a plain picture of a width that is a multiple of 4, else a
  // decoded or converted copy; null for a picture that cannot be shown.
  static cPAGE* CreateFromPicture(cPICDATA* picture);

  // The pages alive, and the surfaceless display made for pages when there was no display.
  static uint32_t PageCount;
  static cDISPLAY* AllocDisplay;

  // After the display remade its surfaces: the page's buffer again, the display's palette, filled black.
  void AttachDisplaySurface();
  void SetupFromSurface();
  void RefreshSurfacePointer();
  void SetClip(int32_t x, int32_t y, int32_t width, int32_t height);
  void UpdateClip();
  // Drops the clip: the whole page again.
  void ResetClip();

  void PutPicture(cPICDATA* picture, int32_t x, int32_t y, uint32_t flags);
  void FillSurface(uint32_t color, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags);
  void PutPixel(uint32_t color, int32_t x, int32_t y);
  // The region cut to the page as a plain picture (into the given one, whose block must be large enough,
  // or a new one); offsets -x and -y for a region starting left of or above the page; null when empty.
  cPICDATA* CaptureSurface(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t keepPalette,
                           cPICDATA* picture);

  // Span-list drawing (pages of 2-byte pixels; nothing on others): recorded now, written by RenderSpans.
  // Flags and effect as in engine/page_draw.h.
  void DrawPicture(cPICDATA* picture, int32_t x, int32_t y, uint32_t flags, uint16_t id,
                   const sDrawEffect* effect);
  void FillRect(uint32_t colour, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags,
                uint16_t id, const sDrawEffect* effect);
  void DrawText(cFONT* font, int32_t x, int32_t y, uint32_t flags, uint16_t id, const sDrawEffect* effect,
                const char* format, ...) __attribute__((format(printf, 8, 9)));
  // Another page of the same pixel type: its spans when it has any, else its pixels.
  void DrawPage(cPAGE* source, int32_t x, int32_t y, uint32_t flags, uint16_t id, const sDrawEffect* effect);
  void RenderSpans(bool fullRedraw, bool mark);
  void FlattenSpans();
  // The span lists' own steps (engine/span_list.h), for callers that record spans themselves with the
  // current operand (gSpanKind and the rest). Rows of AddSpan must lie in 0 .. Height - 1.
  int PrepareSpanLists();
  void ResetSpanRows();
  void AddSpan(int32_t x, int32_t y, int32_t count, uintptr_t source);
  int GrowSpanBuffer();
  void CommitSpanSwap();
  // Row offsets of slanted and rippled drawing (engine/page_draw.h).
  static const int32_t* RowOffsets(int32_t rows, uint32_t flags, const sDrawEffect* effect);
  // The region as the frame will show it (from the spans recorded so far, or from the surface when there
  // are none); as CaptureSurface otherwise.
  cPICDATA* Capture(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t keepPalette,
                    cPICDATA* picture);
  void FreeDrawLists();
  void HandOverSpanLists(cPAGE* front, bool flipChain);
  uint16_t HitTest(int32_t x, int32_t y) const;
  void MarkStale() { Stale = 1; }

  uint32_t Flags = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint32_t PixelType = 0;
  uint32_t Stale = 0;
  platform::DisplaySurface* Surface = nullptr;
  uint8_t* Memory = nullptr;
  int32_t OriginX = 0, OriginY = 0;
  int32_t OriginOffset = 0;
  int32_t ClipRequestX = 0, ClipRequestY = 0, ClipRequestWidth = 0, ClipRequestHeight = 0;
  int32_t ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0, ClipWidth = 0, ClipHeight = 0;
  int32_t ClipOffset = 0;
  uint32_t PixelByte = 0;
  int32_t Pitch = 0;
  uint32_t BitsPerPixel = 0;
  cPALETTE* Palette = nullptr;
  cDISPLAY* Display = nullptr;
  int32_t Buffer = kBufferOwn;
  ColorToPixelFunction ColorPacker = nullptr;

 private:
  cPAGE();
  // Bytes of the page's pixel (x, y), which must be inside the page.
  uint8_t* PixelAt(int32_t x, int32_t y);
  void PutPlainRows(const uint8_t* pixels, int32_t pictureWidth, uint32_t pictureType, cPALETTE* palette,
                    int32_t x, int32_t y, int32_t width, int32_t height, uint32_t converterFlags);
  void DrawLine(uint32_t pixel, int32_t x, int32_t y, int32_t dx, int32_t dy);
  void FillClipped(uint32_t pixel, int32_t x, int32_t y, int32_t width, int32_t height);
  // The span lists with the surface address, layout and clip brought up to date.
  cSPANLISTS* SpanLists();
  bool IsDisplayPrimary() const;
  // The engine cursor's part in the span lists' work on the display's primary page.
  static void OnSpanEvent(void* page, eSpanEvent event);

  std::unique_ptr<platform::DisplaySurface> ownSurface_;
  std::unique_ptr<uint8_t[]> ownMemory_;
  sSpanSurface spanSurface_;
  std::unique_ptr<cSPANLISTS> spanLists_;
};

// The surface layout of a pixel type (bits 0 for none), and the pixel type of a layout (0 for none).
platform::PixelLayout LayoutOfPixelType(uint32_t pixelType);
uint32_t PixelTypeOfLayout(const platform::PixelLayout& layout);
// A memory surface whose source colour key is 0 (black is left out by keyed copies); null when it cannot
// be made.
std::unique_ptr<platform::DisplaySurface> CreateKeyedSurface(uint32_t width, uint32_t height,
                                                             uint32_t pixelType, uint32_t capabilities);

}  // namespace engine
