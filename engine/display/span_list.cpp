// Span lists: recording spans into a page's rows, the two sets and their swap, rendering, hit tests, capture.
#include "engine/display/span_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/base/heap_block.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/display/span_compositor.h"

namespace engine {

// The operand AddSpan records: with level 0 a span replaces everything it covers, and with any
// other level it is stacked on top of each covered node's operands.
uint8_t gSpanKind = SPAN_COPY;
uint32_t gSpanColour = 0;
uint32_t gSpanLevel = 0;
uint16_t gSpanId = 0;
uint8_t gSpanRedraw = 0;

namespace {

// Set buffers start at a whole number of these bytes or at initialBytes_, whichever is larger;
// e.g. 600 rows need (1200 + 8) * 72 = 86976 bytes, which rounds up to 131072.
constexpr uint32_t kBufferGranule = 0x10000;
// Two nodes of reserve: a span makes at most two new nodes.
constexpr uint32_t kReserveNodes = 2;

// Zeroing the set afterwards makes a null Buffer the sign that no set exists, which the methods
// below test.
void FreeSet(sSpanSet* set) {
  BlockFree(set->Buffer);
  BlockFree(set->RowX);
  BlockFree(set->RowNode);
  *set = {};
}

// Reserves one head node and one gap node per row, the end node and a few spare nodes. A size past
// 32 bits is refused, and if any of the three blocks fails all are freed so the set stays empty.
bool AllocateSet(sSpanSet* set, int32_t rows, uint32_t initialBytes) {
  const uint64_t needed = (uint64_t{static_cast<uint32_t>(rows)} * 2 + 8) * sizeof(sGrNode);
  const uint64_t bytes =
      std::max<uint64_t>(initialBytes, (needed + kBufferGranule - 1) / kBufferGranule * kBufferGranule);
  if (bytes > 0xFFFFFFFFu) return false;
  set->Buffer = static_cast<sGrNode*>(BlockAlloc(static_cast<uint32_t>(bytes)));
  set->RowX = static_cast<int32_t*>(BlockAlloc(static_cast<uint32_t>(rows) * sizeof(int32_t)));
  set->RowNode = static_cast<sGrNode**>(BlockAlloc(static_cast<uint32_t>(rows) * sizeof(sGrNode*)));
  if (!set->Buffer || !set->RowX || !set->RowNode) {
    FreeSet(set);
    return false;
  }
  set->BufferBytes = static_cast<uint32_t>(bytes);
  // Limit stops kReserveNodes short of the end: AddSpan grows the buffer once NextFresh passes it,
  // so the two splits of one span always fit.
  set->Limit = set->Buffer + bytes / sizeof(sGrNode) - kReserveNodes;
  set->Rows = rows;
  return true;
}

// The end node for composing part of a chain.
const sGrNode* EndNode() {
  // Built once; its huge Length stops every walk along a row.
  static const sGrNode end = [] {
    sGrNode node{};
    node.Length = kSpanEndLength;
    node.Count = 1;
    node.Kind[0] = SPAN_END;
    return node;
  }();
  return &end;
}

// The node of a row that holds pixel x, and its start.
sGrNode* NodeAt(sGrNode* head, int32_t x, int32_t* nodeX) {
  // Walks on from head into the following rows' nodes too, since rows are linked into one chain;
  // callers keep x below the row width so the walk stops inside the row.
  sGrNode* node = head;
  int32_t start = 0;
  while (node->Kind[0] != SPAN_END && start + node->Length <= x) {
    start += node->Length;
    node = node->Next;
  }
  *nodeX = start;
  return node;
}

}  // namespace

// No node memory is taken here; PrepareSpanLists makes the current set on first use.
cSPANLISTS::cSPANLISTS(const sSpanSurface* surface, uint32_t* flags) : surface_(surface), flags_(flags) {}

cSPANLISTS::~cSPANLISTS() {
  FreeDrawLists();
}

// The swap is committed first because it may move the current set into previous_ and leave no
// current set, which the steps below then allocate and reset. A pitch under two bytes per pixel of
// width would make rows overlap and is refused.
int cSPANLISTS::PrepareSpanLists() {
  const sSpanSurface& s = *surface_;
  if (PixelBytes(s.PixelType) != 2 || !s.Pixels || s.Width <= 0 || s.Height <= 0 || s.Pitch < s.Width * 2) {
    return 0;
  }
  CommitSpanSwap();
  // FreeDrawLists clears kPageCurrentSet, so the next test allocates a set with the new row count.
  if ((*flags_ & kPageCurrentSet) && current_.Rows != s.Height) FreeDrawLists();  // the page was resized
  if (!(*flags_ & kPageCurrentSet)) {
    if (!AllocateSet(&current_, s.Height, initialBytes_)) return 0;
    *flags_ |= kPageCurrentSet | kPageResetPending;
  }
  if (*flags_ & kPageResetPending) ResetSpanRows();
  return 1;
}

// Lays the buffer out afresh: the heads of rows 0 to Rows - 1 fill its first slots, the end node
// comes right after them, then one gap node per row when the pitch is wider than the row. Each
// head covers the whole width with one base operand: SPAN_KEEP on the page's own row, or a fill
// whose zeroed Param gives colour 0.
void cSPANLISTS::ResetSpanRows() {
  const sSpanSurface& s = *surface_;
  sSpanSet& set = current_;
  if (!set.Buffer) return;
  const uint8_t baseKind = (*flags_ & kPageKeepBase) ? SPAN_KEEP : SPAN_FILL;
  // Padding pixels per row; e.g. Width 640 with Pitch 1300 gives 650 - 640 = 10 pixels, kept by a
  // SPAN_KEEP node at byte 1280 of the row. Every row then spans Pitch / 2 pixels, so composing
  // the whole chain from one destination steps through the surface row by row.
  const int32_t gap = s.Pitch / 2 - s.Width;
  sGrNode* end = set.Buffer + set.Rows;
  sGrNode* gapNode = end + 1;
  for (int32_t y = 0; y < set.Rows; ++y) {
    const uintptr_t row = reinterpret_cast<uintptr_t>(s.Pixels) + static_cast<uintptr_t>(y) * s.Pitch;
    sGrNode* head = set.Buffer + y;
    *head = {};
    head->Length = s.Width;
    head->Count = 1;
    head->Kind[0] = baseKind;
    head->Source[0] = row;
    // The last row links to the end node; a gap node, when made, goes between a head and what
    // follows it.
    sGrNode* next = y + 1 < set.Rows ? head + 1 : end;
    if (gap > 0) {
      sGrNode* g = gapNode++;
      *g = {};
      g->Length = gap;
      g->Count = 1;
      g->Kind[0] = SPAN_KEEP;
      g->Source[0] = row + static_cast<uintptr_t>(s.Width) * 2;
      g->Next = next;
      next = g;
    }
    head->Next = next;
    set.RowX[y] = 0;
    set.RowNode[y] = head;
  }
  *end = *EndNode();
  set.End = end;
  // Fresh nodes come after the gap nodes, and the free list starts empty since no earlier node is
  // reachable any more.
  set.NextFresh = gapNode;
  set.FreeHead = set.FreeTail = nullptr;
  *flags_ &= ~(kPageRecorded | kPageRendered | kPageResetPending);
  Notify(eSpanEvent::kRowsReset);
}

// Reuses freed nodes oldest first, else takes the next unused slot. It has no bounds check of its
// own and relies on AddSpan's Limit test before any split.
sGrNode* cSPANLISTS::NewNode() {
  sGrNode* node = current_.FreeHead;
  if (node) {
    current_.FreeHead = node->Next;
    if (!current_.FreeHead) current_.FreeTail = nullptr;
    return node;
  }
  return current_.NextFresh++;
}

void cSPANLISTS::FreeNode(sGrNode* node) {
  node->Next = nullptr;
  if (current_.FreeTail) {
    current_.FreeTail->Next = node;
  } else {
    current_.FreeHead = node;
  }
  current_.FreeTail = node;
}

// Precondition: x lies inside the node. The right part keeps all operands, with each source
// advanced by the left part's pixels in its kind's direction, so every pixel still reads the same
// source pixel. E.g. a node at 100 of length 50 split at 120 leaves 20 pixels on the left and a
// 30-pixel right node whose copy sources are 40 bytes further on and whose mirror sources are 40
// bytes back.
sGrNode* cSPANLISTS::SplitAt(sGrNode* node, int32_t nodeX, int32_t x) {
  if (nodeX == x) return node;
  const int32_t left = x - nodeX;
  sGrNode* right = NewNode();
  *right = *node;
  right->Length = node->Length - left;
  for (uint32_t i = 0; i < node->Count && i < kSpanOperands; ++i) {
    right->Source[i] = MoveSpanSource(node->Source[i], node->Kind[i], left);
  }
  node->Length = left;
  node->Next = right;
  return right;
}

// Only the clip's left and right edges are applied here; the row is checked against the set's
// rows. Clipping on the left moves the source too: with ClipLeft 10, x 4 and count 20, the span
// becomes 14 pixels from 10 with its source 6 pixels on. 64-bit sums keep start + length from
// overflowing.
void cSPANLISTS::AddSpan(int32_t x, int32_t y, int32_t count, uintptr_t source) {
  const sSpanSurface& s = *surface_;
  if (!current_.Buffer || y < 0 || y >= current_.Rows) return;
  const int64_t left = std::max(s.ClipLeft, 0), right = std::min(s.ClipRight, s.Width);
  int64_t start = x, length = count;
  if (start < left) {
    length -= left - start;
    source = MoveSpanSource(source, gSpanKind, left - start);
    start = left;
  }
  if (start + length > right) length = right - start;
  if (length <= 0) return;
  x = static_cast<int32_t>(start);
  count = static_cast<int32_t>(length);
  // A SPAN_KEEP operand always reads the page's own pixel at (x, y), whatever source was passed.
  if (gSpanKind == SPAN_KEEP) {
    source = reinterpret_cast<uintptr_t>(s.Pixels) + static_cast<uintptr_t>(x) * 2 +
             static_cast<uintptr_t>(y) * static_cast<uintptr_t>(s.Pitch);
  }
  // Growth happens before any split so both new nodes fit; when it fails the span is dropped.
  if (current_.NextFresh > current_.Limit && !GrowSpanBuffer()) return;

  // The row cache lets spans drawn left to right resume from the last node found instead of the
  // head, and it restarts from the head when x lies left of it. The cached node is never freed
  // below, since freeing starts after first.
  sGrNode* node = current_.RowNode[y];
  int32_t nodeX = current_.RowX[y];
  if (nodeX > x) {
    node = current_.Buffer + y;
    nodeX = 0;
  }
  while (nodeX + node->Length <= x) {
    nodeX += node->Length;
    node = node->Next;
  }
  current_.RowNode[y] = node;
  current_.RowX[y] = nodeX;

  // After both splits a node starts exactly at x and last ends exactly at x + count.
  sGrNode* first = SplitAt(node, nodeX, x);
  const int32_t end = x + count;
  sGrNode* last = first;
  int32_t lastX = x;
  while (lastX + last->Length < end) {
    lastX += last->Length;
    last = last->Next;
  }
  if (lastX + last->Length > end) SplitAt(last, lastX, end);

  const uint32_t param = SpanParam(gSpanLevel, gSpanColour);
  // Replacing: the covered nodes after first go to the free list, and first becomes one node of
  // count pixels with a single operand. Its redraw flag and control id are set outright, even to
  // 0.
  if (gSpanLevel == 0) {
    sGrNode* after = last->Next;
    for (sGrNode* covered = first->Next; covered != after;) {
      sGrNode* next = covered->Next;
      FreeNode(covered);
      covered = next;
    }
    first->Next = after;
    first->Length = count;
    first->Count = 1;
    first->Redraw = gSpanRedraw;
    first->ControlId = gSpanId;
    first->Kind[0] = gSpanKind;
    first->Kind[1] = first->Kind[2] = first->Kind[3] = 0;
    first->Source[0] = source;
    first->Param[0] = param;
    return;
  }
  // Stacking: every node from first to last gets the operand on top, has its redraw flag OR-ed in,
  // and has its control id changed only by a non-zero id. The source is moved by the node's offset
  // from x so each node reads its own part. A full node keeps its bottom, shifts the rest down and
  // puts the new operand last: kinds A, B, C, D plus E become A, C, D, E.
  int32_t at = x;
  for (sGrNode* n = first;; n = n->Next) {
    n->Redraw |= gSpanRedraw;
    if (gSpanId) n->ControlId = gSpanId;
    uint32_t slot = n->Count;
    if (slot >= kSpanOperands) {
      // Full: the bottom stays, the operand just above it is dropped.
      for (uint32_t i = 1; i + 1 < kSpanOperands; ++i) {
        n->Kind[i] = n->Kind[i + 1];
        n->Param[i] = n->Param[i + 1];
        n->Source[i] = n->Source[i + 1];
      }
      slot = kSpanOperands - 1;
    } else {
      ++n->Count;
    }
    n->Kind[slot] = gSpanKind;
    n->Param[slot] = param;
    n->Source[slot] = MoveSpanSource(source, gSpanKind, at - x);
    if (n == last) break;
    at += n->Length;
  }
}

// Copies the used nodes into a block growBytes_ larger and rebases every pointer into the old
// buffer by its offset. RowX needs nothing, since it holds positions, not pointers.
int cSPANLISTS::GrowSpanBuffer() {
  sSpanSet& set = current_;
  // A size past 32 bits is refused, leaving the set unchanged.
  if (!set.Buffer || set.BufferBytes > 0xFFFFFFFFu - growBytes_) return 0;
  const uint32_t bytes = set.BufferBytes + growBytes_;
  auto* buffer = static_cast<sGrNode*>(BlockAlloc(bytes));
  if (!buffer) return 0;
  const size_t used = static_cast<size_t>(set.NextFresh - set.Buffer);
  std::memcpy(buffer, set.Buffer, used * sizeof(sGrNode));
  const auto rebase = [&set, buffer](sGrNode* p) { return p ? buffer + (p - set.Buffer) : nullptr; };
  // Every link between nodes points into the buffer: the chain's, the gap nodes' and the free list's.
  for (size_t i = 0; i < used; ++i) buffer[i].Next = rebase(buffer[i].Next);
  for (int32_t y = 0; y < set.Rows; ++y) set.RowNode[y] = rebase(set.RowNode[y]);
  set.FreeHead = rebase(set.FreeHead);
  set.FreeTail = rebase(set.FreeTail);
  set.End = rebase(set.End);
  set.NextFresh = buffer + used;
  // The old block is freed only after every pointer has been moved.
  BlockFree(set.Buffer);
  set.Buffer = buffer;
  set.BufferBytes = bytes;
  set.Limit = buffer + bytes / sizeof(sGrNode) - kReserveNodes;
  return 1;
}

// Only clears both pages' links and this page's copy of the set; the nodes belong to the lender
// and are not freed.
void cSPANLISTS::ForgetBorrowed() {
  if (!borrowedFrom_) return;
  borrowedFrom_->lentTo_ = nullptr;
  borrowedFrom_ = nullptr;
  previous_ = {};
  *flags_ &= ~kPagePreviousSet;
}

// A page borrowing this previous set is told first, so it drops its copy before the set is freed.
void cSPANLISTS::ReleasePrevious() {
  if (lentTo_) lentTo_->ForgetBorrowed();
  if (borrowedFrom_) {
    ForgetBorrowed();
  } else if (*flags_ & kPageOwnsBothSets) {
    FreeSet(&previous_);
  }
  previous_ = {};
  *flags_ &= ~(kPageOwnsBothSets | kPagePreviousSet);
}

// With both sets owned, the sets trade places: the set just rendered becomes previous_ for the
// next frame's comparison, and the older one is reused as current, so its rows must be reset
// before recording. Otherwise the current set moves to previous_ and current is left empty for
// PrepareSpanLists to allocate.
void cSPANLISTS::CommitSpanSwap() {
  if (!(*flags_ & kPageSwapPending)) return;
  *flags_ &= ~kPageSwapPending;
  if (lentTo_) lentTo_->ForgetBorrowed();  // the set it refers to is about to change
  if (*flags_ & kPageOwnsBothSets) {
    std::swap(current_, previous_);
  } else {
    ForgetBorrowed();
    previous_ = current_;
    current_ = {};
  }
  *flags_ = current_.Buffer ? (*flags_ | kPageCurrentSet) : (*flags_ & ~kPageCurrentSet);
  *flags_ &= ~kPageRecorded;
  *flags_ |= kPageOwnsBothSets | kPagePreviousSet;
  if (current_.Buffer) *flags_ |= kPageResetPending;
}

// Does nothing unless this page rendered since the last hand-over. With flipChain the two pages
// trade previous sets and the ownership bits that go with them, after every borrow link on either
// side is cut so no page keeps a copy of a set that moves. Otherwise the front page drops its own
// previous set and borrows this one without owning it; lentTo_ and borrowedFrom_ let either page
// clear the other's copy before the set changes.
void cSPANLISTS::HandOverSpanLists(cSPANLISTS* front, bool flipChain) {
  if (!(*flags_ & kPageRendered)) return;
  *flags_ &= ~kPageRendered;
  CommitSpanSwap();
  if (!front || front == this) return;
  if (flipChain) {
    // Each page's previous set comes to describe what its own buffer holds after the flip.
    if (lentTo_) lentTo_->ForgetBorrowed();
    if (front->lentTo_) front->lentTo_->ForgetBorrowed();
    ForgetBorrowed();
    front->ForgetBorrowed();
    std::swap(previous_, front->previous_);
    constexpr uint32_t kBits = kPageOwnsBothSets | kPagePreviousSet;
    const uint32_t mine = *flags_ & kBits, theirs = *front->flags_ & kBits;
    *flags_ = (*flags_ & ~kBits) | theirs;
    *front->flags_ = (*front->flags_ & ~kBits) | mine;
  } else if (previous_.Buffer) {
    front->ReleasePrevious();
    if (lentTo_) lentTo_->ForgetBorrowed();
    front->previous_ = previous_;
    *front->flags_ |= kPagePreviousSet;
    front->borrowedFrom_ = this;
    lentTo_ = front;
  }
}

// Clears every set flag so the next PrepareSpanLists starts from nothing; the destructor relies on
// this.
void cSPANLISTS::FreeDrawLists() {
  FreeSet(&current_);
  ReleasePrevious();
  *flags_ &= ~(kPageRecorded | kPageRendered | kPageCurrentSet | kPageOwnsBothSets | kPagePreviousSet |
               kPageSwapPending | kPageResetPending);
}

// Renders nothing unless spans were recorded. The previous set is passed for comparison only when
// it exists with the same row count and no full redraw is asked for, so the compositor can skip
// unchanged spans. Keep mode 0 leaves the page's pixels under lone SPAN_KEEP nodes as they are.
// Afterwards the rows are marked for reset, and mark asks for the set swap at the next commit.
void cSPANLISTS::RenderSpans(bool fullRedraw, bool mark) {
  if (!(*flags_ & kPageRecorded)) return;
  if ((*flags_ & kPageResetPending) && !PrepareSpanLists()) return;
  if (!current_.Buffer || !surface_->Pixels) return;
  Notify(eSpanEvent::kBeforeRender);
  fullRedraw = fullRedraw || (*flags_ & kPageFullRender);
  SetupCompositor(surface_->PixelType, 0);
  const bool compare =
      !fullRedraw && (*flags_ & kPagePreviousSet) && previous_.Buffer && previous_.Rows == current_.Rows;
  ComposeSpans(current_.Buffer, reinterpret_cast<uint16_t*>(surface_->Pixels),
               compare ? previous_.Buffer : nullptr);
  if (mark) *flags_ |= kPageSwapPending;
  *flags_ |= kPageRendered | kPageResetPending | kPageSurfaceChanged;
}

// Each run of two or more neighbouring drawn nodes (bottom operand below SPAN_KEEP) with one
// control id is composed straight into the page's pixels. It is then replaced by one SPAN_COPY
// node reading back from those pixels; e.g. nodes of 5, 7 and 4 pixels at x 10 become one 16-pixel
// copy from byte 20 of the row. Lone drawn nodes and kept nodes stay as they are.
void cSPANLISTS::FlattenSpans() {
  sSpanSet& set = current_;
  if (!(*flags_ & kPageCurrentSet) || !set.Buffer) return;
  const sSpanSurface& s = *surface_;
  SetupCompositor(s.PixelType, 1);
  for (int32_t y = 0; y < set.Rows; ++y) {
    // Row caches go back to the heads because cached nodes may be freed below.
    set.RowX[y] = 0;
    set.RowNode[y] = set.Buffer + y;
    uint8_t* row = s.Pixels + static_cast<ptrdiff_t>(y) * s.Pitch;
    int32_t x = 0;
    sGrNode* node = set.Buffer + y;
    while (x < s.Width && node->Kind[0] != SPAN_END) {
      if (node->Kind[0] >= SPAN_KEEP) {
        x += node->Length;
        node = node->Next;
        continue;
      }
      // A run of drawn nodes of one control id becomes one copy of what it composes to.
      sGrNode* last = node;
      int32_t total = node->Length;
      while (x + total < s.Width && last->Next->Kind[0] < SPAN_KEEP &&
             last->Next->ControlId == node->ControlId) {
        last = last->Next;
        total += last->Length;
      }
      sGrNode* after = last->Next;
      if (last != node) {
        // The run's last node is briefly linked to the end node so the compositor stops at the
        // run's end, then relinked.
        last->Next = const_cast<sGrNode*>(EndNode());
        uint8_t* at = row + static_cast<ptrdiff_t>(x) * 2;
        ComposeSpans(node, reinterpret_cast<uint16_t*>(at), nullptr);
        last->Next = after;
        for (sGrNode* covered = node->Next; covered != after;) {
          sGrNode* next = covered->Next;
          FreeNode(covered);
          covered = next;
        }
        node->Length = total;
        node->Count = 1;
        node->Redraw = 0;
        node->Kind[0] = SPAN_COPY;
        node->Source[0] = reinterpret_cast<uintptr_t>(at);
        node->Param[0] = 0;
        node->Next = after;
      }
      x += total;
      node = after;
    }
  }
}

bool cSPANLISTS::CapturesSpans() const {
  return (*flags_ & kPageCurrentSet) && !(*flags_ & kPageResetPending) && current_.Buffer;
}

// Negative x or y shrink the region and are recorded as the picture's offset: x -5 with width 20
// gives x 0, width 15 and OffsetX 5. A given picture that is too small yields null and is left
// untouched.
cPICDATA* cSPANLISTS::Capture(int32_t x, int32_t y, int32_t width, int32_t height, cPICDATA* picture) {
  const sSpanSurface& s = *surface_;
  if (!CapturesSpans()) return nullptr;
  Notify(eSpanEvent::kBeforeCapture);
  int32_t offsetX = 0, offsetY = 0;
  if (x < 0) offsetX = -x, width += x, x = 0;
  if (y < 0) offsetY = -y, height += y, y = 0;
  width = std::min(width, s.Width - x);
  height = std::min(height, current_.Rows - y);
  if (width <= 0 || height <= 0) return nullptr;
  const uint32_t dataBytes = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 2;
  if (picture) {
    if (BlockSize(picture) < kPicHeaderSize + dataBytes) return nullptr;
    *picture = {};
    picture->WorkFlag = kPicTag | kPicPlain;
    picture->Width = static_cast<uint32_t>(width);
    picture->Height = static_cast<uint32_t>(height);
    picture->PixelType = s.PixelType;
    picture->Size = kPicHeaderSize + dataBytes;
  } else {
    picture = NewPicDataImage(kPicHeaderSize, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                              s.PixelType);
    if (!picture) return nullptr;
  }
  picture->OffsetX = static_cast<int16_t>(offsetX);
  picture->OffsetY = static_cast<int16_t>(offsetY);
  // Keep mode 1 makes lone SPAN_KEEP nodes copy the page's pixels into the picture rather than
  // leave its data as it was.
  SetupCompositor(s.PixelType, 1);
  auto* out = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(picture) + kPicHeaderSize);
  for (int32_t r = 0; r < height; ++r, out += width) {
    sGrNode* head = current_.Buffer + y + r;
    int32_t firstX = 0, lastX = 0;
    sGrNode* first = NodeAt(head, x, &firstX);
    sGrNode* last = NodeAt(head, x + width - 1, &lastX);
    // The last node shortened to end at the region's edge; the first as a copy starting at x.
    const sGrNode savedLast = *last;
    last->Length = x + width - lastX;
    last->Next = const_cast<sGrNode*>(EndNode());
    sGrNode start = *first;
    start.Length = first->Length - (x - firstX);
    for (uint32_t i = 0; i < start.Count && i < kSpanOperands; ++i) {
      start.Source[i] = MoveSpanSource(first->Source[i], first->Kind[i], x - firstX);
    }
    ComposeSpans(&start, out, nullptr);
    *last = savedLast;
  }
  return picture;
}

// The unsigned casts also reject negative coordinates. The previous set, when there is one, is
// preferred over the current set, which answers only once spans are recorded; with neither the
// result is 0.
uint16_t cSPANLISTS::HitTest(int32_t x, int32_t y) const {
  const sSpanSurface& s = *surface_;
  if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(s.Width) ||
      static_cast<uint32_t>(y) >= static_cast<uint32_t>(s.Height)) {
    return 0;
  }
  const sSpanSet* set = (*flags_ & kPagePreviousSet) ? &previous_
                        : (*flags_ & kPageRecorded)  ? &current_
                                                     : nullptr;
  if (!set || !set->Buffer || y >= set->Rows) return 0;
  int32_t nodeX = 0;
  return NodeAt(set->Buffer + y, x, &nodeX)->ControlId;
}

}  // namespace engine
