// Level maps of pictures: derived from plain or encoded data, cropped, mirrored, and counted into symbols.
#include "engine/pictures/alpha_data.h"

#include <algorithm>

#include "engine/pictures/encoded_picture.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

// Replays an encoded op stream, writing each run's level into the map.
class LevelWriter final : public EncodedRunVisitor {
 public:
  // The writer keeps references, so the level map and the view must outlive it.
  LevelWriter(std::vector<uint32_t>& levels, uint32_t width, const sEncodedView& view)
      : levels_(levels), width_(width), view_(view) {}
  void Copy(uint32_t row, uint32_t column, uint32_t count, const uint8_t*, uint32_t level) override {
    Write(row, column, count, level);
  }
  void Fill(uint32_t row, uint32_t column, uint32_t count, uint32_t fillIndex) override {
    Write(row, column, count, view_.FillLevel(fillIndex));
  }

 private:
  void Write(uint32_t row, uint32_t column, uint32_t count, uint32_t level) {
    // Writes count entries starting at row*width+column. Each run must lie inside the map.
    std::fill_n(levels_.begin() + static_cast<ptrdiff_t>(size_t{row} * width_ + column), count, level);
  }
  std::vector<uint32_t>& levels_;
  uint32_t width_;
  const sEncodedView& view_;
};

// Sorts symbol lists by count, largest first, keeping the first-seen order of equal counts.
template <typename Swap>
void BubbleByCount(std::vector<uint32_t>& sums, Swap swap) {
  // Only strictly smaller counts move, so equal counts keep their order. Example: sums 2, 5, 5
  // become 5, 5, 2. The swap callback keeps the parallel lists in step.
  for (size_t end = sums.size(); end > 1; --end) {
    for (size_t i = 0; i + 1 < end; ++i) {
      if (sums[i] < sums[i + 1]) {
        std::swap(sums[i], sums[i + 1]);
        swap(i);
      }
    }
  }
}

}  // namespace

cALPHADATA::cALPHADATA(uint32_t width, uint32_t height, uint32_t workFlag, uint32_t pixelType,
                       const uint8_t* data, uint32_t size, uint32_t options)
    : Width(width), Height(height), Options(options), PlainFlags(workFlag & 0xFFF) {
  Analyse(data, size, pixelType);
}

cALPHADATA::cALPHADATA(const cALPHADATA& from, int32_t x, int32_t y, uint32_t width, uint32_t height)
    : Width(width),
      Height(height),
      Options(from.Options),
      PlainFlags(from.PlainFlags),
      EncodedFlags(from.EncodedFlags),
      AlphaData(size_t{width} * height) {
  // Entries are copied as 4-byte values from the source map.
  CopyPixelRect(from.AlphaData.data(), x, y, from.Width, from.Height, AlphaData.data(), width, height, 4);
}

void cALPHADATA::Analyse(const uint8_t* data, uint32_t size, uint32_t pixelType) {
  const size_t count = size_t{Width} * Height;
  const uint32_t bytes = PixelBytes(pixelType);
  const bool keyed = Options & kAlphaZeroClear;
  const uint32_t weighted = Options & kAlphaWeighted;
  // b gathers the options that hold for the derived map and becomes Options at the end.
  uint32_t b = kAlphaZeroClear | weighted;
  const bool encoded = PlainFlags & 0x2;
  if (encoded) {
    // Every level starts at 0, so any part the walk does not write stays transparent.
    AlphaData.assign(count, 0);
    sEncodedView view;
    if (ParseEncoded(data, size, bytes, Width, Height, &view)) {
      // Transparent runs of a keyed picture stay transparent.
      const uint32_t keyedSource = (PlainFlags & 0x80) ? kAlphaZeroClear : 0;
      // Wide levels choose the 32-bit level option, otherwise the 8-bit one, and each keeps only
      // part of the options asked for.
      b = view.head.wideLevels ? ((Options | keyedSource) & 0x1102) | kAlphaLevels32
                               : ((Options | keyedSource) & 0x1020) | kAlphaLevels8;
      LevelWriter writer(AlphaData, Width, view);
      WalkEncodedRows(view, 0, Height, writer);
    }
  } else {
    AlphaData.assign(count, kOpaqueLevel);
    bool anyTop = false;
    // Only 4-byte pixels are checked for a top byte, and the scan stops at the first non-zero one.
    if (bytes == 4) {
      for (size_t i = 0; i < count && !anyTop; ++i) anyTop = data[i * 4 + 3] != 0;
    }
    if (anyTop && (Options & kAlphaLevels32)) {
      b = Options & 0x1103;
      for (size_t i = 0; i < count; ++i) {
        const uint32_t top = data[i * 4 + 3];
        // A zero top byte counts as opaque unless the picture is keyed, in which case it stays 0.
        AlphaData[i] = top || keyed ? top : kOpaqueLevel;
      }
    } else if (anyTop && (Options & kAlphaLevels8)) {
      b = Options & 0x1130;
      for (size_t i = 0; i < count; ++i) AlphaData[i] = data[i * 4 + 3];
    } else if (anyTop) {
      if (!keyed) b = weighted;
      for (size_t i = 0; i < count && keyed; ++i) {
        if (data[i * 4 + 3] == 0) AlphaData[i] = 0;
      }
    } else if (!keyed) {
      b = weighted;
    } else {
      for (size_t i = 0; i < count; ++i) {
        // Keyed pixels with no top byte are transparent where the whole pixel value is 0.
        if (LoadPixel(data + i * bytes, bytes) == 0) AlphaData[i] = 0;
      }
    }
  }

  if (PlainFlags & 0x100) b |= kAlphaWeighted;
  if (b & kAlphaWeighted) {
    // Weighting and 8-bit levels do not mix, so levels collapse to opaque or 0.
    if (b & kAlphaLevels8) {
      for (uint32_t& level : AlphaData) level = level ? kOpaqueLevel : 0;
      b &= ~(kAlphaLevels8 | kAlphaRound16);
    }
    // kAlphaWeighNow is set only when weighting was asked for in the options rather than already
    // marked in PlainFlags.
    b = (PlainFlags & 0x100) ? b & ~kAlphaWeighNow : b | kAlphaWeighNow;
  }
  if (b & (kAlphaLevels32 | kAlphaLevels8)) {
    for (uint32_t& level : AlphaData) {
      // Partial levels round to the nearest multiple of 16. Example: 37 becomes 32 and 56 becomes
      // 64.
      if ((b & kAlphaLevels8) && (b & kAlphaRound16) && level && level != kOpaqueLevel)
        level = (level + 8) & ~15u;
      if ((b & kAlphaLevels8) && level > 246) level = kOpaqueLevel;
    }
    // If no level is 0, no pixel is transparent, so the zero-clear option is dropped.
    if (b & kAlphaZeroClear) {
      if (std::find(AlphaData.begin(), AlphaData.end(), 0u) == AlphaData.end()) b &= ~kAlphaZeroClear;
    } else {
      // Without the zero-clear option, a level of 0 means opaque.
      std::replace(AlphaData.begin(), AlphaData.end(), 0u, kOpaqueLevel);
    }
  } else {
    // Without level options the map is two-valued: 0 only for zero keyed pixels, opaque otherwise.
    for (uint32_t& level : AlphaData) level = (b & kAlphaZeroClear) && !level ? 0 : kOpaqueLevel;
  }
  PlainFlags = (b & kAlphaWeighted) ? 0x101 : 0x1;
  EncodedFlags = ((b & kAlphaZeroClear) ? 0x80 : 0x40) | ((b & kAlphaLevels32) ? 0x200 : 0) |
                 ((b & kAlphaLevels8) ? 0x400 : 0) | (b & kAlphaWeighted);
  Options = b;
}

void cALPHADATA::CountSymbols(uint32_t mode, const uint8_t* pixels, uint32_t bytesPerPixel) {
  CopyIndex.clear(), CopySum.clear(), FillColor.clear(), FillIndex.clear(), FillSum.clear();
  // For 4-byte pixels the top byte is masked off, so only colour decides whether pixels match.
  const uint32_t colorMask = bytesPerPixel == 4 ? 0xFFFFFF : 0xFFFFFFFF;
  // Copy symbols are searched linearly and counted by level, with CopySum kept in step with
  // CopyIndex.
  auto countCopy = [&](uint32_t level) {
    const auto found = std::find(CopyIndex.begin(), CopyIndex.end(), level);
    if (found != CopyIndex.end()) {
      CopySum[static_cast<size_t>(found - CopyIndex.begin())]++;
    } else {
      CopyIndex.push_back(level), CopySum.push_back(1);
    }
  };
  for (uint32_t row = 0; row < Height; ++row) {
    uint32_t* levels = AlphaData.data() + size_t{row} * Width;
    const uint8_t* line = pixels + size_t{row} * Width * bytesPerPixel;
    for (uint32_t x = 0; x < Width;) {
      // kFillMark is stripped so a map already marked by an earlier count is read by level alone.
      const uint32_t level = levels[x] & ~kFillMark;
      // Any mode other than 2 counts each non-zero level once per pixel, with no runs.
      if (mode != 2) {
        if (level) countCopy(level);
        ++x;
        continue;
      }
      uint32_t end = x + 1;
      while (end < Width && end - x < kMaxRun && (levels[end] & ~kFillMark) == level) ++end;
      if (level) {
        const uint32_t color = LoadPixel(line + size_t{x} * bytesPerPixel, bytesPerPixel) & colorMask;
        // A fill needs at least 8 pixels of one colour. Example: a run of 10 matching pixels is a
        // fill, while 7 matching pixels count as a copy.
        bool fill = end - x >= 8;
        for (uint32_t i = x + 1; fill && i < end; ++i) {
          fill = (LoadPixel(line + size_t{i} * bytesPerPixel, bytesPerPixel) & colorMask) == color;
        }
        if (fill) {
          // Fill runs are marked in the map and other runs are unmarked, so the map records how
          // each run was counted.
          std::fill(levels + x, levels + end, level | kFillMark);
          size_t i = 0;
          while (i < FillIndex.size() && !(FillIndex[i] == (level | kFillMark) && FillColor[i] == color)) ++i;
          if (i < FillIndex.size()) {
            FillSum[i]++;
          } else {
            FillIndex.push_back(level | kFillMark), FillColor.push_back(color), FillSum.push_back(1);
          }
        } else {
          std::fill(levels + x, levels + end, level);
          countCopy(level);
        }
      }
      x = end;
    }
  }
  // Both symbol lists end up with the most used symbols first.
  BubbleByCount(CopySum, [&](size_t i) { std::swap(CopyIndex[i], CopyIndex[i + 1]); });
  BubbleByCount(FillSum, [&](size_t i) {
    std::swap(FillIndex[i], FillIndex[i + 1]);
    std::swap(FillColor[i], FillColor[i + 1]);
  });
}

void cALPHADATA::Mirror() {
  for (uint32_t row = 0; row < Height; ++row) {
    auto begin = AlphaData.begin() + static_cast<ptrdiff_t>(size_t{row} * Width);
    std::reverse(begin, begin + Width);
  }
}

void cALPHADATA::Flip() {
  // With a height of 0 or 1, top is not below bottom, so no rows are swapped.
  for (uint32_t top = 0, bottom = Height ? Height - 1 : 0; top < bottom; ++top, --bottom) {
    std::swap_ranges(AlphaData.begin() + static_cast<ptrdiff_t>(size_t{top} * Width),
                     AlphaData.begin() + static_cast<ptrdiff_t>(size_t{top} * Width + Width),
                     AlphaData.begin() + static_cast<ptrdiff_t>(size_t{bottom} * Width));
  }
}

}  // namespace engine
