// The span compositor on full 640x480 frames, beside memcpy of a frame and SDL's blit of the same operation.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/pixels/pixel_format.h"
#include "engine/display/span_compositor.h"
#include "engine/display/span_list.h"

namespace {

using namespace engine;

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr size_t kFrameBytes = size_t{kWidth} * kHeight * 2;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface NewSurface() {
  Surface surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB565));
  if (!surface) std::abort();
  return surface;
}

uint16_t* PixelsOf(SDL_Surface* surface, int32_t y = 0) {
  return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(surface->pixels) +
                                     static_cast<ptrdiff_t>(y) * surface->pitch);
}

// Noise, with a transparent (zero) run of 12 after every 20 pixels when keyed.
void FillPicture(SDL_Surface* surface, uint32_t seed, bool keyed) {
  for (int32_t y = 0; y < kHeight; ++y) {
    uint16_t* row = PixelsOf(surface, y);
    for (int32_t x = 0; x < kWidth; ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = keyed && (x + y) % 32 >= 20 ? 0 : static_cast<uint16_t>((seed >> 16) | 1);
    }
  }
}

enum class Operation { kOpaque, kKeyed, kHalf, kAdd };

// A frame of spans over a background picture, recorded once through a page's span lists.
struct Frame {
  Surface screen = NewSurface(), background = NewSurface(), picture = NewSurface();
  sSpanSurface surface;
  uint32_t flags = 0;
  cSPANLISTS lists{&surface, &flags};

  explicit Frame(Operation operation) {
    FillPicture(background.get(), 1, false);
    FillPicture(picture.get(), 2, operation == Operation::kKeyed);
    surface.Pixels = static_cast<uint8_t*>(screen->pixels);
    surface.Pitch = screen->pitch;
    surface.Width = kWidth, surface.Height = kHeight;
    surface.PixelType = PT_RGB_565;
    surface.ClipRight = kWidth, surface.ClipBottom = kHeight;
    flags |= kPageKeepBase;
    lists.PrepareSpanLists();
    gSpanId = 0, gSpanRedraw = 0, gSpanColour = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
      const uint16_t* row = PixelsOf(picture.get(), y);
      if (operation != Operation::kOpaque && operation != Operation::kKeyed) {
        gSpanKind = SPAN_COPY, gSpanLevel = 0;
        lists.AddSpan(0, y, kWidth, reinterpret_cast<uintptr_t>(PixelsOf(background.get(), y)));
      }
      gSpanKind = operation == Operation::kAdd ? SPAN_COPY_ADD : SPAN_COPY;
      gSpanLevel = operation == Operation::kHalf ? 128 : operation == Operation::kAdd ? 255 : 0;
      if (operation != Operation::kKeyed) {
        lists.AddSpan(0, y, kWidth, reinterpret_cast<uintptr_t>(row));
        continue;
      }
      // Keyed drawing records the runs of non-zero pixels; the rest keeps the screen.
      for (int32_t x = 0; x < kWidth;) {
        int32_t end = x;
        while (end < kWidth && row[end]) ++end;
        if (end > x) lists.AddSpan(x, y, end - x, reinterpret_cast<uintptr_t>(row + x));
        while (end < kWidth && !row[end]) ++end;
        x = end;
      }
    }
    SetupCompositor(PT_RGB_565, 0);
  }
  void Compose() { ComposeSpans(lists.CurrentSet().Buffer, PixelsOf(screen.get()), nullptr); }
};

// Nanoseconds per call of a reference operation, measured once per name.
double ReferenceNanoseconds(const std::string& name, const std::function<void()>& run) {
  static std::map<std::string, double> measured;
  if (auto found = measured.find(name); found != measured.end()) return found->second;
  size_t rounds = 0;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::duration<double, std::nano> elapsed{};
  do {
    run();
    benchmark::ClobberMemory();
    ++rounds;
    elapsed = std::chrono::steady_clock::now() - start;
  } while (elapsed.count() < 3e8);
  return measured[name] = elapsed.count() / static_cast<double>(rounds);
}

double MemcpyNanoseconds() {
  static Surface from = NewSurface(), to = NewSurface();
  return ReferenceNanoseconds("memcpy", [] { std::memcpy(to->pixels, from->pixels, kFrameBytes); });
}

// SDL's software blit of the same picture over the same background with the same key, alpha or addition.
double SdlNanoseconds(Operation operation) {
  static Surface screen = NewSurface(), background = NewSurface(), keyed = NewSurface(), plain = NewSurface();
  FillPicture(background.get(), 1, false);
  FillPicture(keyed.get(), 2, true);
  FillPicture(plain.get(), 2, false);
  SDL_Surface* source = operation == Operation::kKeyed ? keyed.get() : plain.get();
  SDL_SetColorKey(source, operation == Operation::kKeyed ? SDL_TRUE : SDL_FALSE, 0);
  SDL_SetSurfaceAlphaMod(source, operation == Operation::kHalf ? 128 : 255);
  SDL_SetSurfaceBlendMode(source, operation == Operation::kHalf  ? SDL_BLENDMODE_BLEND
                                  : operation == Operation::kAdd ? SDL_BLENDMODE_ADD
                                                                 : SDL_BLENDMODE_NONE);
  // Blends read the background from the screen, so it is put there first, as the compositor reads it.
  const bool underlay = operation == Operation::kHalf || operation == Operation::kAdd;
  return ReferenceNanoseconds("sdl" + std::to_string(static_cast<int>(operation)), [=] {
    if (underlay) SDL_BlitSurface(background.get(), nullptr, screen.get(), nullptr);
    SDL_BlitSurface(source, nullptr, screen.get(), nullptr);
  });
}

void BM_Compose(benchmark::State& state) {
  const auto operation = static_cast<Operation>(state.range(0));
  Frame frame(operation);
  for (auto _ : state) {
    frame.Compose();
    benchmark::ClobberMemory();
  }
  // Time per frame in ns, and as a multiple of each reference's time per frame.
  const auto perFrame = [&state](double unitNanoseconds) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * unitNanoseconds * 1e-9,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  };
  state.counters["ns_per_frame"] = perFrame(1);
  state.counters["memcpy_ns"] = MemcpyNanoseconds();
  state.counters["x_memcpy"] = perFrame(MemcpyNanoseconds());
  if (operation != Operation::kOpaque) {
    state.counters["sdl_ns"] = SdlNanoseconds(operation);
    state.counters["x_sdl"] = perFrame(SdlNanoseconds(operation));
  }
}
BENCHMARK(BM_Compose)->ArgName("opaque")->Arg(0);
BENCHMARK(BM_Compose)->ArgName("keyed")->Arg(1);
BENCHMARK(BM_Compose)->ArgName("half")->Arg(2);
BENCHMARK(BM_Compose)->ArgName("add")->Arg(3);

}  // namespace

BENCHMARK_MAIN();
