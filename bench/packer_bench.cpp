// Pack and unpack throughput of "QP_" blocks beside zlib (level 1 and 6, inflate) on the same realistic data.
#include "engine/packer/packer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits of v, low byte first; the casts drop higher bits, so 0x12345 appends
// 0x45 then 0x23.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

// 16-bit RGB565 pictures as a bank holds them: transparent (0) borders, flat areas, gradients, dithering.
Bytes Picture() {
  // A fixed seed makes every run build the same 1024x1024 picture of two-byte pixels (2 MiB), cut
  // into 128x128 tiles, 8 per row, 64 in all.
  std::mt19937 rng(1);
  Bytes b;
  const uint32_t width = 1024, height = 1024;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // For example x=300, y=200 gives tile 2 + 8*1 = 10, tx=44, ty=72.
      const uint32_t tile = (x / 128) + 8 * (y / 128), tx = x % 128, ty = y % 128;
      uint32_t pixel;
      const int dx = int(tx) - 64, dy = int(ty) - 64;
      // Pixels farther than 60 from the tile centre (64,64) are 0, so the corners of each tile
      // form long zero runs.
      if (dx * dx + dy * dy > 60 * 60)
        pixel = 0;  // transparent corners of each sprite
      else if (tile % 3 == 0)
        pixel = 0x7BEF + (tile << 5);
      else if (tile % 3 == 1)
        pixel = ((tx >> 2) << 11) | ((ty >> 1) << 5) | (tile & 31);
      else
        pixel = ((tx ^ ty) & 4) ? 0x4208 : 0x8410 + (rng() % 4 == 0 ? rng() % 32 : 0);
      Put16(b, pixel);
    }
  return b;
}

Bytes Text() {
  static const char* words[] = {"the ",   "game ", "board ",  "map ",   "player ", "turn ",  "stock ",
                                "price ", "card ", "of ",     "and ",   "to ",     "a ",     "city ",
                                "land ",  "bank ", "money ",  "is ",    "on ",     "road ",  "\n",
                                ", ",     ". ",    "Zandor ", "rises ", "falls ",  "trade ", "owner "};
  std::mt19937 rng(2);
  std::string s;
  while (s.size() < (2u << 20)) s += words[rng() % std::size(words)];
  return Bytes(s.begin(), s.end());
}

// Map cells of 16-bit words: terrain codes in patches, roads, scattered objects.
Bytes Cells() {
  std::mt19937 rng(3);
  Bytes b;
  const uint32_t width = 1024, height = 1024;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // Terrain codes 1 to 6 stay constant over 37x29 patches, e.g. x=40, y=10 gives 1 + (1*7 + 0)
      // % 6 = 2.
      uint32_t cell = 1 + ((x / 37) * 7 + (y / 29) * 3) % 6;
      // Road cells on every 64th column and 48th row overwrite the terrain.
      if (x % 64 == 0 || y % 48 == 0) cell = 0x20;
      // About one cell in 50 becomes an object code from 0x100 to 0x1C7; the second rng() call
      // happens only for those cells.
      if (rng() % 50 == 0) cell = 0x100 + rng() % 200;
      Put16(b, cell);
    }
  return b;
}

const Bytes& Input(int which) {
  // The static array is built once, on the first call from any benchmark, so generating the data
  // is never timed; which must be 0, 1 or 2.
  static const Bytes inputs[3] = {Picture(), Text(), Cells()};
  return inputs[which];
}
const char* kNames[3] = {"picture", "text", "cells"};

// Bytes processed counts the unpacked input for packing and unpacking alike; ratio% is packed over
// input, e.g. 512 KiB of 2 MiB gives 25.
void Label(benchmark::State& state, int which, size_t packed) {
  const Bytes& data = Input(which);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
  state.SetLabel(kNames[which]);
  state.counters["packed"] = double(packed);
  state.counters["ratio%"] = 100.0 * double(packed) / double(data.size());
}

void BM_PackLz(benchmark::State& state) {
  const Bytes& data = Input(int(state.range(0)));
  size_t packed = 0;
  for (auto _ : state) {
    // Allocating and freeing the block is inside the timed loop; packed keeps the size from the
    // last iteration.
    void* block = engine::PackBlock(data.data(), uint32_t(data.size()));
    packed = engine::BlockSize(block);
    engine::BlockFree(block);
  }
  Label(state, int(state.range(0)), packed);
}

void BM_PackRle(benchmark::State& state) {
  const Bytes& data = Input(int(state.range(0)));
  size_t packed = 0;
  for (auto _ : state) {
    void* block = engine::PackBlockRle(data.data(), uint32_t(data.size()));
    packed = engine::BlockSize(block);
    engine::BlockFree(block);
  }
  Label(state, int(state.range(0)), packed);
}

// One body serves both packers: the template argument only chooses how the block is made before
// timing.
template <void* (*Pack)(const void*, uint32_t)>
void BM_Unpack(benchmark::State& state) {
  const Bytes& data = Input(int(state.range(0)));
  // The block is packed once, outside the loop, so only UnpackBlock is timed.
  void* block = Pack(data.data(), uint32_t(data.size()));
  const uint32_t size = engine::BlockSize(block);
  Bytes out(data.size());
  for (auto _ : state) {
    if (!engine::UnpackBlock(block, size, out.data())) state.SkipWithError("unpack failed");
    benchmark::DoNotOptimize(out.data());
  }
  // Only the output of the last iteration is compared with the input.
  if (out != data) state.SkipWithError("round trip differs");
  engine::BlockFree(block);
  Label(state, int(state.range(0)), size);
}

void BM_ZlibCompress(benchmark::State& state) {
  const Bytes& data = Input(int(state.range(0)));
  // compressBound is zlib's worst-case output size, so the buffer is large enough for every level.
  Bytes out(compressBound(data.size()));
  uLongf packed = 0;
  for (auto _ : state) {
    // compress2 overwrites packed with the produced size, so it is reset to the buffer size before
    // each call; range(1) is the zlib level.
    packed = out.size();
    compress2(out.data(), &packed, data.data(), data.size(), int(state.range(1)));
  }
  Label(state, int(state.range(0)), packed);
}

void BM_ZlibUncompress(benchmark::State& state) {
  const Bytes& data = Input(int(state.range(0)));
  Bytes packed(compressBound(data.size()));
  uLongf packedSize = packed.size();
  // The data is compressed once at level range(1), which is registered only as 6.
  compress2(packed.data(), &packedSize, data.data(), data.size(), int(state.range(1)));
  Bytes out(data.size());
  for (auto _ : state) {
    uLongf outSize = out.size();
    uncompress(out.data(), &outSize, packed.data(), packedSize);
    benchmark::DoNotOptimize(out.data());
  }
  if (out != data) state.SkipWithError("round trip differs");
  Label(state, int(state.range(0)), packedSize);
}

BENCHMARK(BM_PackLz)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// ArgsProduct gives 3 inputs times 2 levels, six runs.
BENCHMARK(BM_ZlibCompress)->ArgsProduct({{0, 1, 2}, {1, 6}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackRle)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unpack<engine::PackBlock>)->Name("BM_UnpackLz")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unpack<engine::PackBlockRle>)
    ->Name("BM_UnpackRle")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->ArgsProduct({{0, 1, 2}, {6}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
