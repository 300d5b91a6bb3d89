// Encoded pictures: the checked op walk, the decoders and the encoder.
#include "engine/pictures/encoded_picture.h"

#include <algorithm>
#include <cstring>

#include "engine/pictures/alpha_data.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

// Writes the low bytes of value least significant first, for 1 to 4 bytes; for example value
// 0x1234 with bytes 2 appends 0x34 then 0x12.
void AppendLittle(std::vector<uint8_t>& out, uint32_t value, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Zero-pads a section so its length is a multiple of 4, which is how the header records each
// section's size.
void PadTo4(std::vector<uint8_t>& out) {
  while (out.size() % 4) out.push_back(0);
}

// Writes runs into a destination window, clipped to its columns.
class WindowWriter final : public EncodedRunVisitor {
 public:
  // firstColumn and firstRow are the picture coordinates that land at the destination's column 0
  // and row 0; width is the window width the caller has already clamped to the picture.
  WindowWriter(const sEncodedView& view, uint8_t* destination, int32_t pitch, uint32_t firstColumn,
               uint32_t firstRow, uint32_t width)
      : view_(view),
        destination_(destination),
        pitch_(pitch),
        firstColumn_(firstColumn),
        firstRow_(firstRow),
        width_(width),
        bytes_(view.bytesPerPixel) {}

  // The level is not used. Only columns are clipped here, because WalkEncodedRows never reports
  // rows outside the window.
  void Copy(uint32_t row, uint32_t column, uint32_t count, const uint8_t* pixels, uint32_t) override {
    uint8_t* out;
    if (Clip(row, &column, &count, &pixels, &out)) std::memcpy(out, pixels, size_t{count} * bytes_);
  }
  // A null pixel pointer is passed so Clip does not move it.
  void Fill(uint32_t row, uint32_t column, uint32_t count, uint32_t fillIndex) override {
    const uint8_t* unused = nullptr;
    uint8_t* out;
    if (!Clip(row, &column, &count, &unused, &out)) return;
    // Points at the bytesPerPixel colour bytes that follow the fill symbol's level entry.
    const uint8_t* color = view_.FillColor(fillIndex);
    // One-byte pixels use memset. Wider pixels repeat the colour; the default case is 4 bytes
    // because ParseEncoded accepts only 1 to 4 bytes per pixel.
    switch (bytes_) {
      case 1:
        std::memset(out, color[0], count);
        break;
      case 2:
        FillWith<2>(out, color, count);
        break;
      case 3:
        FillWith<3>(out, color, count);
        break;
      default:
        FillWith<4>(out, color, count);
        break;
    }
  }

 private:
  // A template, so each memcpy copies a fixed, known number of bytes.
  template <uint32_t kBytes>
  static void FillWith(uint8_t* out, const uint8_t* color, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) std::memcpy(out + i * kBytes, color, kBytes);
  }
  // Intersects the run [column, column + count) with the window [firstColumn, firstColumn +
  // width). For example, with the window at 10 and width 5, a run at column 8 of 4 pixels becomes
  // start 10 and end 12: pixels moves on by 2 pixels, column becomes 0 and count 2. Because pitch
  // is signed, a destination stored bottom-up with a negative pitch also works.
  bool Clip(uint32_t row, uint32_t* column, uint32_t* count, const uint8_t** pixels, uint8_t** out) const {
    uint32_t start = *column, end = *column + *count;
    start = std::max(start, firstColumn_);
    end = std::min(end, firstColumn_ + width_);
    if (start >= end) return false;
    if (*pixels) *pixels += size_t{start - *column} * bytes_;
    *column = start - firstColumn_;
    *count = end - start;
    *out = destination_ + static_cast<ptrdiff_t>(row - firstRow_) * pitch_ + size_t{*column} * bytes_;
    return true;
  }
  const sEncodedView& view_;
  uint8_t* destination_;
  int32_t pitch_;
  uint32_t firstColumn_, firstRow_, width_, bytes_;
};

}  // namespace

// Reads the low 24 bits of a 1- or 4-byte entry, and a stored 0 comes back as kOpaqueLevel; the
// encoder relies on this to store opaque levels as 0.
uint32_t sEncodedView::ReadLevel(const uint8_t* entry) const {
  const uint32_t level = LoadPixel(entry, levelBytes) & 0xFFFFFF;
  return level ? level : kOpaqueLevel;
}

// Returns the byte offset in the op stream where that row's ops start, read from a row table entry
// of rowEntryBytes bytes.
uint32_t sEncodedView::RowOffset(uint32_t row) const {
  return LoadPixel(rows + size_t{row} * head.rowEntryBytes, head.rowEntryBytes);
}

bool ParseEncoded(const void* data, uint32_t size, uint32_t bytesPerPixel, uint32_t width, uint32_t height,
                  sEncodedView* view) {
  // The limit of 1 to 4 bytes per pixel matches the fill cases of WindowWriter and the widths read
  // by LoadPixel.
  if (!data || size < sizeof(sEncodedHead) || bytesPerPixel < 1 || bytesPerPixel > 4) return false;
  sEncodedHead head;
  std::memcpy(&head, data, sizeof(head));
  if (head.rowEntryBytes < 1 || head.rowEntryBytes > 4 || head.wideLevels > 1) return false;
  const uint32_t levelBytes = head.wideLevels ? 4 : 1;
  // Sizes are summed in 64 bits so large header values cannot wrap. For example, symbolBytes 8,
  // rowBytes 4, opBytes 12 and 5 copy pixels of 2 bytes give 28 + 8 + 4 + 12 + 10 = 62, which size
  // must reach.
  const uint64_t copyBytes = uint64_t{head.copyPixels} * bytesPerPixel;
  const uint64_t total =
      sizeof(sEncodedHead) + uint64_t{head.symbolBytes} + head.rowBytes + head.opBytes + copyBytes;
  if (total > size) return false;
  // The symbol section must hold the copy level entries and then the fill entries of a level plus
  // a colour. For example, with 1-byte levels, 2 copy symbols and 1 fill symbol of 3 bytes, at
  // least 2 + 4 = 6 bytes are needed.
  if (uint64_t{head.copySymbols} * levelBytes + uint64_t{head.fillSymbols} * (levelBytes + bytesPerPixel) >
      head.symbolBytes) {
    return false;
  }
  // One row table entry is needed for each row.
  if (uint64_t{height} * head.rowEntryBytes > head.rowBytes) return false;
  // The sections follow the header in this order: symbols, row table, ops, copy pixels.
  const auto* base = static_cast<const uint8_t*>(data) + sizeof(sEncodedHead);
  *view = sEncodedView{head,
                       base,
                       base + head.symbolBytes,
                       base + head.symbolBytes + head.rowBytes,
                       base + head.symbolBytes + head.rowBytes + head.opBytes,
                       levelBytes,
                       bytesPerPixel,
                       static_cast<uint32_t>(copyBytes),
                       width,
                       height};
  // Each row must start inside the op stream; readWord still checks every read that follows.
  for (uint32_t row = 0; row < height; ++row) {
    if (view->RowOffset(row) >= head.opBytes) return false;
  }
  return true;
}

bool WalkEncodedRows(const sEncodedView& view, uint32_t firstRow, uint32_t rows, EncodedRunVisitor& visitor) {
  // An empty or out-of-range row range succeeds without visiting anything.
  if (rows == 0 || firstRow >= view.height) return true;
  // Clamping against height - firstRow keeps endRow from overflowing.
  const uint32_t endRow = firstRow + std::min(rows, view.height - firstRow);
  const uint32_t opBytes = view.head.opBytes;
  // Until a copy pointer op is read during this walk, any copy run fails.
  constexpr uint32_t kNoPointer = 0xFFFFFFFFu;
  uint32_t pos = view.RowOffset(firstRow), row = firstRow, column = 0, copyPointer = kNoPointer;
  // Ops are 16-bit little-endian words. The test checks that pos + 2 ≤ opBytes without computing
  // pos + 2, which could wrap.
  auto readWord = [&](uint32_t* word) {
    if (opBytes < 2 || pos > opBytes - 2) return false;
    *word = LoadPixel(view.ops + pos, 2);
    pos += 2;
    return true;
  };
  while (row < endRow) {
    uint32_t op, argument = 0;
    if (!readWord(&op)) return false;
    // The low 5 bits hold the op code and the upper 11 bits hold a count of 0 to 2047, matching
    // kMaxRun.
    const uint32_t count = op >> 5, code = op & 31;
    if (code == kOpEnd) {
      if (count == 0) return true;  // end of picture: the rows left are empty
      // Any other count on an end op is rejected. The row table is used only to find the first
      // row; later rows are reached by reading on through end ops.
      if (count != 1) return false;
      ++row;
      column = 0;
      continue;
    }
    // These three ops carry a second word as their argument.
    if ((code == kOpCopyPointer || code == kOpCopyIndexed || code == kOpFillIndexed) &&
        !readWord(&argument)) {
      return false;
    }
    if (code == kOpCopyPointer) {
      // A byte offset into the copy section: count supplies bits 16 and up, argument the low 16.
      // For example, count 3 and argument 0x10 give 196624.
      copyPointer = count * 65536 + argument;
      if (copyPointer > view.copyBytes) return false;
      continue;
    }
    // A run must fit between the current column and the row's width, so column never passes width.
    if (count > view.width - column) return false;
    if (code == kOpSkip) {
      column += count;
    } else if (code == kOpFillIndexed || code >= kOpFillFirst) {
      const uint32_t index = code == kOpFillIndexed ? argument : code - kOpFillFirst;
      if (index >= view.head.fillSymbols) return false;
      visitor.Fill(row, column, count, index);
      column += count;
    } else {
      const uint32_t index = code == kOpCopyIndexed ? argument : code - kOpCopyFirst;
      const uint32_t bytes = count * view.bytesPerPixel;
      // copyPointer is already known to be ≤ copyBytes, so the subtraction cannot wrap.
      if (index >= view.head.copySymbols || copyPointer == kNoPointer ||
          bytes > view.copyBytes - copyPointer) {
        return false;
      }
      visitor.Copy(row, column, count, view.copy + copyPointer, view.CopyLevel(index));
      // The pointer moves on, so consecutive copy runs read consecutive pixels.
      copyPointer += bytes;
      column += count;
    }
  }
  return true;
}

bool DecodePicture(const void* data, uint32_t size, uint32_t bytesPerPixel, uint32_t width, uint32_t height,
                   void* destination, int32_t pitch) {
  return DecodePictureWindow(data, size, bytesPerPixel, width, height, destination, pitch, 0, 0, width,
                             height);
}

bool DecodePictureWindow(const void* data, uint32_t size, uint32_t bytesPerPixel, uint32_t width,
                         uint32_t height, void* destination, int32_t pitch, uint32_t firstColumn,
                         uint32_t firstRow, uint32_t windowWidth, uint32_t rows) {
  sEncodedView view;
  if (!ParseEncoded(data, size, bytesPerPixel, width, height, &view)) return false;
  // A window that starts right of the picture writes nothing and succeeds; rows past the picture
  // are dealt with by the walk.
  if (firstColumn >= width) return true;
  WindowWriter writer(view, static_cast<uint8_t*>(destination), pitch, firstColumn, firstRow,
                      std::min(windowWidth, width - firstColumn));
  return WalkEncodedRows(view, firstRow, rows, writer);
}

std::vector<uint8_t> EncodePicture(const uint8_t* pixels, uint32_t bytesPerPixel, cALPHADATA& alpha) {
  // Fills the symbol lists (CopyIndex, FillIndex, FillColor) that are read below.
  alpha.CountSymbols(2, pixels, bytesPerPixel);
  const uint32_t width = alpha.Width, height = alpha.Height;
  const bool wide = alpha.Options & kAlphaLevels32;
  const uint32_t levelBytes = wide ? 4 : 1;
  // For 4-byte pixels only the low three bytes of a fill colour are compared; the fourth byte of
  // copied pixels is zeroed further down.
  const uint32_t colorMask = bytesPerPixel == 4 ? 0xFFFFFF : 0xFFFFFFFF;
  // Strips the fill mark. Opaque levels are stored as 0, which ReadLevel maps back to opaque.
  // One-byte entries store levels above 254 as 0, so 255 also decodes as opaque.
  auto levelEntry = [&](uint32_t level) {
    level &= ~kFillMark;
    if (wide) return level == kOpaqueLevel ? 0 : level & 0xFFFFFF;
    return level > 254 ? 0 : level;
  };

  // The layout is the one ParseEncoded checks: copy level entries first, then fill entries of a
  // level followed by a colour.
  std::vector<uint8_t> symbols;
  for (uint32_t level : alpha.CopyIndex) AppendLittle(symbols, levelEntry(level), levelBytes);
  for (size_t i = 0; i < alpha.FillIndex.size(); ++i) {
    AppendLittle(symbols, levelEntry(alpha.FillIndex[i]), levelBytes);
    AppendLittle(symbols, alpha.FillColor[i], bytesPerPixel);
  }

  std::vector<uint8_t> ops, copy;
  std::vector<uint32_t> rowOffsets;
  ops.reserve(1024);
  // The count must fit in 11 bits; runs are capped at kMaxRun for this reason.
  auto op = [&](uint32_t count, uint32_t code) { AppendLittle(ops, count << 5 | code, 2); };
  for (uint32_t row = 0; row < height; ++row) {
    rowOffsets.push_back(static_cast<uint32_t>(ops.size()));
    const uint32_t* levels = alpha.AlphaData.data() + size_t{row} * width;
    const uint8_t* line = pixels + size_t{row} * width * bytesPerPixel;
    // A row with copy runs writes its own copy pointer before its first copy run, so a walk
    // starting at that row finds one; later runs in the row follow on from it.
    bool pointerWritten = false;
    for (uint32_t x = 0; x < width;) {
      const uint32_t level = levels[x];
      // Extends the run while levels repeat, up to kMaxRun pixels. For example, levels 0,0,5,5,5
      // give a skip run of 2 and then a run of 3.
      uint32_t end = x + 1;
      while (end < width && end - x < kMaxRun && levels[end] == level) ++end;
      const uint32_t count = end - x;
      if (level == 0) {
        // A skip that reaches the row's end is left out, since the end op starts the next row
        // anyway.
        if (end < width) op(count, kOpSkip);
      } else if (level & kFillMark) {
        // Looks up the index of the fill symbol with this level and colour.
        const uint32_t color = LoadPixel(line + size_t{x} * bytesPerPixel, bytesPerPixel) & colorMask;
        uint32_t index = 0;
        while (!(alpha.FillIndex[index] == level && alpha.FillColor[index] == color)) ++index;
        // Indexes 0 to 10 have their own codes; later ones need the indexed op and a 16-bit
        // argument.
        if (index < 11) {
          op(count, kOpFillFirst + index);
        } else {
          op(count, kOpFillIndexed);
          AppendLittle(ops, index, 2);
        }
      } else {
        if (!pointerWritten) {
          const size_t offset = copy.size();
          // The high part of the offset travels in the op's 11-bit count, so it cannot exceed
          // 2047.
          if (offset >> 16 > 2047) return {};  // beyond what the copy pointer op can address
          op(static_cast<uint32_t>(offset >> 16), kOpCopyPointer);
          AppendLittle(ops, static_cast<uint32_t>(offset & 0xFFFF), 2);
          pointerWritten = true;
        }
        const auto index = static_cast<uint32_t>(
            std::find(alpha.CopyIndex.begin(), alpha.CopyIndex.end(), level) - alpha.CopyIndex.begin());
        // Copy levels 0 to 15 map onto codes 5 to 20.
        if (index < 16) {
          op(count, kOpCopyFirst + index);
        } else {
          op(count, kOpCopyIndexed);
          AppendLittle(ops, index, 2);
        }
        const uint8_t* run = line + size_t{x} * bytesPerPixel;
        copy.insert(copy.end(), run, run + size_t{count} * bytesPerPixel);
        if (bytesPerPixel == 4) {
          for (size_t i = copy.size() - size_t{count} * 4 + 3; i < copy.size(); i += 4) copy[i] = 0;
        }
      }
      x = end;
    }
    // Every row ends with an end op of count 1, except the last row, which uses count 0 to end the
    // picture.
    op(row + 1 < height ? 1 : 0, kOpEnd);
  }
  // An empty picture still needs a terminating op.
  if (height == 0) op(0, kOpEnd);

  const size_t opLength = ops.size();
  // Chooses the narrowest entry that holds any op offset; for example, 300 bytes of ops give
  // 2-byte entries.
  const uint8_t rowEntryBytes = opLength <= 0xFF ? 1 : opLength <= 0xFFFF ? 2 : opLength <= 0xFFFFFF ? 3 : 4;
  std::vector<uint8_t> rowTable;
  for (uint32_t offset : rowOffsets) AppendLittle(rowTable, offset, rowEntryBytes);
  PadTo4(symbols), PadTo4(rowTable), PadTo4(ops);
  // copyPixels is computed before the copy section is padded, so it counts whole pixels only.
  const sEncodedHead head{static_cast<uint32_t>(symbols.size()),
                          static_cast<uint32_t>(rowTable.size()),
                          static_cast<uint32_t>(ops.size()),
                          static_cast<uint32_t>(copy.size() / bytesPerPixel),
                          static_cast<uint32_t>(alpha.CopyIndex.size()),
                          static_cast<uint32_t>(alpha.FillIndex.size()),
                          static_cast<uint8_t>(wide ? 1 : 0),
                          rowEntryBytes,
                          0};
  PadTo4(copy);
  std::vector<uint8_t> out(sizeof(head));
  std::memcpy(out.data(), &head, sizeof(head));
  // The header first, then the sections in the order ParseEncoded expects.
  for (const std::vector<uint8_t>* section : {&symbols, &rowTable, &ops, &copy}) {
    out.insert(out.end(), section->begin(), section->end());
  }
  return out;
}

}  // namespace engine
