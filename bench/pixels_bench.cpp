// Row conversion and encoded-picture decoding, each against a memcpy of the same output bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/pictures/alpha_data.h"
#include "engine/pixels/conversion_table.h"
#include "engine/pictures/encoded_picture.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"

namespace {

using namespace engine;

constexpr uint32_t kWidth = 640, kHeight = 480;

std::vector<uint8_t> Noise(size_t bytes) {
  std::vector<uint8_t> data(bytes);
  uint32_t seed = 1;
  for (uint8_t& byte : data) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<uint8_t>(seed >> 24);
  }
  return data;
}

// Runs body and a memcpy of the same number of output bytes into the same destination alternately, so that
// both meet the same machine load and caches; reports body's bytes written per second and its speed as a
// fraction of memcpy's. copySource: bytes to copy from (the body's own source when it has that size).
template <typename Body>
void AgainstMemcpy(benchmark::State& state, const uint8_t* copySource, uint8_t* destination, size_t bytes,
                   Body body) {
  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double> copyTime{}, bodyTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    std::memcpy(destination, copySource, bytes);
    benchmark::DoNotOptimize(destination);
    benchmark::ClobberMemory();
    const auto copied = Clock::now();
    body();
    benchmark::DoNotOptimize(destination);
    benchmark::ClobberMemory();
    const auto done = Clock::now();
    copyTime += copied - start;
    bodyTime += done - copied;
    state.SetIterationTime(std::chrono::duration<double>(done - copied).count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["of_memcpy"] = copyTime.count() / bodyTime.count();
}

void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = size_t{kWidth} * kHeight * static_cast<size_t>(state.range(0));
  std::vector<uint8_t> from = Noise(bytes), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Memcpy)->Arg(2)->Arg(3)->Arg(4);

// A 640x480 frame converted; the memcpy it is measured against writes the same destination bytes.
void Convert(benchmark::State& state, uint32_t from, uint32_t to, cPALETTE* palette) {
  const uint32_t fromBytes = gPixelByte[from], toBytes = gPixelByte[to];
  const std::vector<uint8_t> source = Noise(size_t{kWidth} * kHeight * fromBytes);
  std::vector<uint8_t> destination(size_t{kWidth} * kHeight * toBytes);
  const std::vector<uint8_t> copySource = fromBytes == toBytes ? source : Noise(destination.size());
  const sRowConvert convert{
      from,    palette, destination.data(), static_cast<int32_t>(kWidth * toBytes), to, nullptr, kWidth,
      kHeight, 0};
  AgainstMemcpy(state, copySource.data(), destination.data(), destination.size(),
                [&] { ConvertPixelRows(source.data(), static_cast<int32_t>(kWidth * fromBytes), convert); });
}

void BM_Convert565To555(benchmark::State& state) {
  Convert(state, PT_RGB_565, PT_RGB_555, nullptr);
}
void BM_Convert555To565(benchmark::State& state) {
  Convert(state, PT_RGB_555, PT_RGB_565, nullptr);
}
void BM_ConvertPal8To565(benchmark::State& state) {
  cPALETTE palette;
  Convert(state, PT_PAL_8, PT_RGB_565, &palette);
}
void BM_Convert565To24(benchmark::State& state) {
  Convert(state, PT_RGB_565, PT_RGB_888, nullptr);
}
void BM_Convert565To32(benchmark::State& state) {
  Convert(state, PT_RGB_565, PT_XRGB_8888, nullptr);
}
BENCHMARK(BM_Convert565To555)->UseManualTime();
BENCHMARK(BM_Convert555To565)->UseManualTime();
BENCHMARK(BM_ConvertPal8To565)->UseManualTime();
BENCHMARK(BM_Convert565To24)->UseManualTime();
BENCHMARK(BM_Convert565To32)->UseManualTime();

// A screen-sized 16-bit picture of transparent areas, one-colour areas and noise.
void BM_DecodeEncoded(benchmark::State& state) {
  std::vector<uint8_t> noise = Noise(size_t{kWidth} * kHeight * 2);
  std::vector<uint16_t> pixels(size_t{kWidth} * kHeight);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      const size_t i = size_t{y} * kWidth + x;
      const uint32_t band = (x / 40 + y / 60) % 3;
      pixels[i] = band == 0   ? 0
                  : band == 1 ? 0x07E0
                              : static_cast<uint16_t>(noise[2 * i] | noise[2 * i + 1] << 8 | 1);
    }
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
  cALPHADATA alpha(kWidth, kHeight, 1, PT_RGB_565, bytes, kWidth * kHeight * 2, kAlphaZeroClear);
  const std::vector<uint8_t> block = EncodePicture(bytes, 2, alpha);
  std::vector<uint16_t> out(pixels.size());
  auto* outBytes = reinterpret_cast<uint8_t*>(out.data());
  AgainstMemcpy(state, bytes, outBytes, out.size() * 2, [&] {
    DecodePicture(block.data(), static_cast<uint32_t>(block.size()), 2, kWidth, kHeight, outBytes,
                  kWidth * 2);
  });
}
BENCHMARK(BM_DecodeEncoded)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
