// RIFF WAVE files: the wave format record, the chunk reader and the engine's sound block made from a file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Result codes of ReadWaveFile.
constexpr uint32_t kWaveOk = 0;
constexpr uint32_t kWaveNoMemory = 0xE000;
constexpr uint32_t kWaveCannotOpen = 0xE100;
constexpr uint32_t kWaveNotWave = 0xE101;    // not RIFF/WAVE, a malformed chunk, no "fmt " or "data" chunk
constexpr uint32_t kWaveBadFormat = 0xE102;  // the format record is cut short
constexpr uint32_t kWaveDataShort = 0xE103;  // the "data" chunk says more than the file holds

constexpr uint16_t kWaveFormatPcm = 1;

// The wave format record as files and sound blocks hold it; extraSize bytes follow it.
#pragma pack(push, 1)
struct sWaveFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSecond;
  uint32_t averageBytesPerSecond;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};
#pragma pack(pop)
static_assert(sizeof(sWaveFormat) == 18);
static_assert(offsetof(sWaveFormat, samplesPerSecond) == 4);
static_assert(offsetof(sWaveFormat, blockAlign) == 12);
static_assert(offsetof(sWaveFormat, extraSize) == 16);

// Where the parts of a wave file lie in its bytes.
struct sWaveLayout {
  uint32_t formatOffset;  // the "fmt " chunk's data
  uint16_t extraSize;     // extra format bytes after the 18-byte record (0 for PCM, whose count is not read)
  uint32_t dataOffset;    // the "data" chunk's data
  uint32_t dataSize;
};

// Finds the format and the data in a whole file's bytes; every chunk size is checked against the bytes there.
uint32_t ParseWaveImage(const uint8_t* image, size_t size, sWaveLayout* layout);

// Copies the format record of a parsed image into out (18 bytes, extraSize set; the extra bytes are not
// copied).
void ReadWaveFormat(const uint8_t* image, const sWaveLayout& layout, sWaveFormat* out);

// Reads a wave file: a new heap block with the format record (18 + extra bytes) and one with the sample data,
// and the data size in bytes. On failure nothing is returned and the outputs are left alone.
uint32_t ReadWaveFile(const char* name, uint32_t* dataSize, sWaveFormat** format, uint8_t** data);

}  // namespace engine
