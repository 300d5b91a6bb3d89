// The encoded span form of pictures: layout, a checked walk over its op stream, decoders and the encoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class cALPHADATA;

#pragma pack(push, 1)
struct sEncodedHead {
  uint32_t symbolBytes;  // each section's size rounded up to a multiple of 4
  uint32_t rowBytes;
  uint32_t opBytes;
  uint32_t copyPixels;
  uint32_t copySymbols;
  uint32_t fillSymbols;
  uint8_t wideLevels;     // 1: 4-byte level entries, 0: 1-byte
  uint8_t rowEntryBytes;  // 1-4
  uint16_t zero;
};
#pragma pack(pop)
static_assert(sizeof(sEncodedHead) == 28);
static_assert(offsetof(sEncodedHead, wideLevels) == 24);

constexpr uint32_t kOpEnd = 0;
constexpr uint32_t kOpSkip = 1;
constexpr uint32_t kOpCopyPointer = 2;
constexpr uint32_t kOpCopyIndexed = 3;
constexpr uint32_t kOpFillIndexed = 4;
constexpr uint32_t kOpCopyFirst = 5;   // 5-20: copy levels 0-15
constexpr uint32_t kOpFillFirst = 21;  // 21-31: fill symbols 0-10
constexpr uint32_t kMaxRun = 2047;
constexpr uint32_t kOpaqueLevel = 0x00FFFFFF;
constexpr uint32_t kFillMark = 0x40000000;

// The sections of an encoded block, checked to lie inside it.
struct sEncodedView {
  sEncodedHead head;
  const uint8_t* symbols;
  const uint8_t* rows;
  const uint8_t* ops;
  const uint8_t* copy;
  uint32_t levelBytes;
  uint32_t bytesPerPixel;
  uint32_t copyBytes;
  uint32_t width;
  uint32_t height;

  // A level entry as a level: stored 0 is opaque.
  uint32_t CopyLevel(uint32_t index) const { return ReadLevel(symbols + index * levelBytes); }
  uint32_t FillLevel(uint32_t index) const { return ReadLevel(FillEntry(index)); }
  const uint8_t* FillColor(uint32_t index) const { return FillEntry(index) + levelBytes; }
  uint32_t RowOffset(uint32_t row) const;

 private:
  const uint8_t* FillEntry(uint32_t index) const {
    return symbols + head.copySymbols * levelBytes + index * (levelBytes + bytesPerPixel);
  }
  uint32_t ReadLevel(const uint8_t* entry) const;
};

// Fills view from an encoded block of size bytes for a picture of width x height; false when the sections
// or the row table do not fit the block.
bool ParseEncoded(const void* data, uint32_t size, uint32_t bytesPerPixel, uint32_t width, uint32_t height,
                  sEncodedView* view);

// What the op walk reports, run by run.
class EncodedRunVisitor {
 public:
  virtual void Copy(uint32_t row, uint32_t column, uint32_t count, const uint8_t* pixels, uint32_t level) = 0;
  virtual void Fill(uint32_t row, uint32_t column, uint32_t count, uint32_t fillIndex) = 0;

 protected:
  ~EncodedRunVisitor() = default;
};

// Walks rows firstRow.. of the op stream (at most rows of them); false when an op lies (a run past the row's
// end or past the copy pixels, an unknown symbol, an offset outside the stream), the walk then stops there.
bool WalkEncodedRows(const sEncodedView& view, uint32_t firstRow, uint32_t rows, EncodedRunVisitor& visitor);

// Decodes into destination (pixels of skip runs are not written); false for a corrupt block, of which only
// what lies inside it and inside the destination is written.
bool DecodePicture(const void* data, uint32_t size, uint32_t bytesPerPixel, uint32_t width, uint32_t height,
                   void* destination, int32_t pitch);
// Decodes the window of width x rows from (firstColumn, firstRow); column firstColumn lands in column 0.
bool DecodePictureWindow(const void* data, uint32_t size, uint32_t bytesPerPixel, uint32_t width,
                         uint32_t height, void* destination, int32_t pitch, uint32_t firstColumn,
                         uint32_t firstRow, uint32_t windowWidth, uint32_t rows);

// Encodes plain pixels with levels of the same size (counting the symbols into alpha first); empty when the
// picture is too large for the form.
std::vector<uint8_t> EncodePicture(const uint8_t* pixels, uint32_t bytesPerPixel, cALPHADATA& alpha);

// Calls mapper(pixel pointer) on every fill colour and copy pixel of a checked encoded block.
template <typename Mapper>
void ForEachEncodedPixel(uint8_t* data, const sEncodedView& view, Mapper mapper) {
  for (uint32_t i = 0; i < view.head.fillSymbols; ++i) {
    mapper(data + (view.FillColor(i) - view.symbols) + sizeof(sEncodedHead));
  }
  uint8_t* copy = data + (view.copy - view.symbols) + sizeof(sEncodedHead);
  for (uint32_t i = 0; i < view.head.copyPixels; ++i) mapper(copy + size_t{i} * view.bytesPerPixel);
}

}  // namespace engine
