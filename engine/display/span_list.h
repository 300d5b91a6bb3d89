// Span lists of a 16-bit page: per row, which source covers which run of pixels; rendered once per frame.
#pragma once

#include <cstdint>

#include "engine/display/span_node.h"

namespace engine {

struct cPICDATA;

// Page flags that the span lists read and write (bits of the page's flag word).
constexpr uint32_t kPageRecorded = 0x1;
constexpr uint32_t kPageRendered = 0x2;
constexpr uint32_t kPageCurrentSet = 0x4;
constexpr uint32_t kPageKeepBase = 0x8;
constexpr uint32_t kPageOwnsBothSets = 0x10;
constexpr uint32_t kPagePreviousSet = 0x20;
constexpr uint32_t kPageSwapPending = 0x40;
constexpr uint32_t kPageNoControlIds = 0x80;
constexpr uint32_t kPageResetPending = 0x100;
constexpr uint32_t kPageSurfaceChanged = 0x200;
constexpr uint32_t kPageRedrawAll = 0x400000;
constexpr uint32_t kPageFullRender = 0x800000;

// The current operand: set by each drawing call before it records.
extern uint8_t gSpanKind;
extern uint32_t gSpanColour;  // 16-bit pixel value
extern uint32_t gSpanLevel;
extern uint16_t gSpanId;
extern uint8_t gSpanRedraw;

// What the span lists need of their page's surface; the page keeps it up to date.
struct sSpanSurface {
  uint8_t* Pixels = nullptr;  // page pixel (0, 0): surface address plus origin offset
  int32_t Pitch = 0;          // bytes per row
  int32_t Width = 0, Height = 0;
  uint32_t PixelType = 0;
  // Clip rectangle: left and top inclusive, right and bottom exclusive.
  int32_t ClipLeft = 0, ClipTop = 0, ClipRight = 0, ClipBottom = 0;
};

// Points in the lists' work at which their page acts (the engine cursor is lifted and drawn back there).
enum class eSpanEvent : uint8_t { kRowsReset, kBeforeRender, kBeforeCapture };
using SpanEventHook = void (*)(void* owner, eSpanEvent event);

// One set of span lists: the node buffer with a row head per row, the end node, the free list and row caches.
struct sSpanSet {
  sGrNode* FreeHead = nullptr;
  sGrNode* FreeTail = nullptr;
  sGrNode* Buffer = nullptr;  // AA_GrNodePtr
  sGrNode* NextFresh = nullptr;
  sGrNode* Limit = nullptr;
  uint32_t BufferBytes = 0;
  sGrNode* End = nullptr;
  int32_t* RowX = nullptr;      // AA_UpUsesX
  sGrNode** RowNode = nullptr;  // AA_UpUsesGrNode
  int32_t Rows = 0;
};

// The two span-list sets of a page (the one being recorded and the one rendered last).
class cSPANLISTS {
 public:
  // flags: the page's flag word; both must outlive this object.
  cSPANLISTS(const sSpanSurface* surface, uint32_t* flags);
  ~cSPANLISTS();
  cSPANLISTS(const cSPANLISTS&) = delete;
  cSPANLISTS& operator=(const cSPANLISTS&) = delete;

  // 1 when spans can be recorded (the current set made and the rows reset as needed); 0 for a page whose
  // pixels are not 2 bytes, or when memory runs out.
  int PrepareSpanLists();
  void ResetSpanRows();
  // Records count pixels of row y (0 .. height - 1) from x with the current operand; source: the operand's
  // first pixel (computed here for SPAN_KEEP, unused by fills). x is clipped to the clip rectangle.
  void AddSpan(int32_t x, int32_t y, int32_t count, uintptr_t source);
  int GrowSpanBuffer();
  void CommitSpanSwap();
  // On the back page at present: the front page's previous set comes to describe what the screen shows.
  void HandOverSpanLists(cSPANLISTS* front, bool flipChain);
  void FreeDrawLists();
  void RenderSpans(bool fullRedraw, bool mark);
  void FlattenSpans();
  // False when a capture has to read the surface instead (no current set, or rows pending reset).
  bool CapturesSpans() const;
  // The region composed from the spans recorded so far, as a plain picture (given one overwritten when it is
  // large enough), or null for an empty region.
  cPICDATA* Capture(int32_t x, int32_t y, int32_t width, int32_t height, cPICDATA* picture);
  uint16_t HitTest(int32_t x, int32_t y) const;

  void SetEventHook(SpanEventHook hook, void* owner) {
    hook_ = hook;
    hookOwner_ = owner;
  }

  const sSpanSet& CurrentSet() const { return current_; }
  const sSpanSet& PreviousSet() const { return previous_; }
  const sSpanSurface& Surface() const { return *surface_; }
  uint32_t& Flags() { return *flags_; }

 private:
  sGrNode* NewNode();
  void FreeNode(sGrNode* node);
  // Splits node (starting at nodeX) so that a node starts at x; returns that node.
  sGrNode* SplitAt(sGrNode* node, int32_t nodeX, int32_t x);
  // Drops the previous set (freed when owned, else forgotten), telling a page that refers to it.
  void ReleasePrevious();
  // Forgets a previous set that refers to another page's.
  void ForgetBorrowed();
  void Notify(eSpanEvent event) {
    if (hook_) hook_(hookOwner_, event);
  }

  const sSpanSurface* surface_;
  uint32_t* flags_;
  sSpanSet current_, previous_;
  uint32_t initialBytes_ = 0x20000;
  uint32_t growBytes_ = 0x20000;
  // A page whose previous set refers to ours without owning it, and the page ours refers to.
  cSPANLISTS* lentTo_ = nullptr;
  cSPANLISTS* borrowedFrom_ = nullptr;
  SpanEventHook hook_ = nullptr;
  void* hookOwner_ = nullptr;
};

}  // namespace engine
