// Multi-frame images (cANMFILE): ANM, FLI and FLC animations, Photoshop layers and numbered image files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class cFILE;
struct cPICDATA;
struct ImageBytes;

// Kinds.
constexpr uint32_t kAnmKindAnm = 1;
constexpr uint32_t kAnmKindFli = 2;
constexpr uint32_t kAnmKindFlc = 3;
constexpr uint32_t kAnmKindPsd = 4;
constexpr uint32_t kAnmKindImage = 5;

// ChangeFlags.
constexpr uint32_t kAnmPixelsChanged = 1;
constexpr uint32_t kAnmPaletteChanged = 2;

constexpr uint32_t kPsdChannels = 8;  // a layer's channels beyond these are skipped

// One Photoshop layer (kept in memory only).
struct sPsdLayer {
  int32_t ChannelCount;
  int32_t Left, Top, Right, Bottom;
  int32_t ChannelId[kPsdChannels];  // -2 user mask, -1 transparency, 0 red or index, 1 green, 2 blue
  cPICDATA* PicData[kPsdChannels];  // one 8-bit picture per channel, the layer's size
  char Name[256];
};

class cANMFILE {
 public:
  explicit cANMFILE(const char* name);
  ~cANMFILE();
  cANMFILE(const cANMFILE&) = delete;
  cANMFILE& operator=(const cANMFILE&) = delete;

  // Brings PicData to the frame; 1, or 0 for an index at or beyond FrameCount, no kind or no frame picture.
  uint32_t Decode(int32_t index);
  // The object's own frame picture after Decode, or null.
  cPICDATA* GetFrame(int32_t index);
  // A new picture the caller frees: the frame (kind 4: the layer, or with -1 every layer on the canvas).
  cPICDATA* CopyFrame(int32_t index);
  // The frame's name (-1: the current frame), or null beyond FrameCount.
  const char* FrameName(int32_t index);
  // The file the frame comes from (kind 5: with the frame's number written in), or null beyond FrameCount.
  const char* FileName(int32_t index);

  uint32_t FrameCount = 0;
  int32_t CurFrame = -1;
  uint32_t ChangeFlags = 0;
  cPICDATA* PicData = nullptr;
  uint32_t Kind = 0;
  cFILE* File = nullptr;
  const uint8_t* AnmPtr = nullptr;
  std::vector<uint32_t> AnmOffset;
  std::vector<uint32_t> AnmSize;
  std::string Name;
  uint32_t FirstNumber = 0;
  uint32_t DigitPosition = 0;
  uint32_t DigitCount = 0;
  std::vector<sPsdLayer> PSDLayer;

 private:
  void OpenAnimation(uint32_t size);
  void OpenPsd(const uint8_t* bytes, uint32_t size);
  void OpenNumbered();
  void SetNumber(uint32_t number);
  // Puts a layer's channels onto picture with the layer's top left at (x, y).
  void PutLayer(const sPsdLayer& layer, cPICDATA* picture, int32_t x, int32_t y) const;
  // Reads one channel of width x height from in[at, end): raw rows, or PackBits rows (compression not 0).
  static cPICDATA* ReadChannel(const ImageBytes& in, uint64_t at, uint64_t end, uint32_t compression,
                               uint32_t width, uint32_t height);
  // Writes a channel into picture at (x, y) by its id, as the canvas's pixel size asks.
  static void MergeChannel(cPICDATA* picture, const cPICDATA* channel, int32_t id, int32_t x, int32_t y);

  uint32_t mFileSize = 0;
};

uint32_t ReadBigEndian16(const void* bytes);
uint32_t ReadBigEndian32(const void* bytes);

// Decodes one ANM record of size bytes into 320 x 200 pixels; 0 for a record that is not a delta.
uint32_t DecodeAnmRecord(const uint8_t* record, uint32_t size, uint8_t* pixels);
// Decodes one FLI/FLC frame of size bytes (starting at its type word) into width x height pixels and the
// 256 palette entries (1,024 bytes, need not be aligned); 1 when a palette chunk was seen, else 0.
uint32_t DecodeFlicFrame(const uint8_t* frame, uint32_t size, uint8_t* pixels, uint32_t width,
                         uint32_t height, uint8_t* palette);

}  // namespace engine
