// Helpers of the bank and image file tests.
#include "picture_files_fixture.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/pixels/pixel_format.h"

namespace engine {

namespace fs = std::filesystem;

// The folder name joins the process id, the suite name and the test name, so parallel processes
// and separate tests never share one. Anything left by an earlier run under the same name is
// removed first.
void ScratchDirTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dir_ = fs::temp_directory_path() /
         ("pictures_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void ScratchDirTest::TearDown() {
  fs::remove_all(dir_);
}

// If the file cannot be opened, the stream reads nothing and the result is empty.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// An existing file is truncated, so the result holds exactly these bytes.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

cPICDATA* MakePatternPicture(uint32_t width, uint32_t height, uint32_t pixelType, uint32_t seed,
                             bool withPalette) {
  cPICDATA* picture = nullptr;
  if (withPalette) {
    uint32_t entries[256];
    for (uint32_t i = 0; i < 256; ++i)
      entries[i] = ((i * 37 + seed) & 0xFF) | ((i * 91) & 0xFF) << 8 | i << 16;
    picture = NewPicDataPal8(kPicHeaderSize, width, height, entries);
  } else {
    picture = NewPicDataImage(kPicHeaderSize, width, height, pixelType);
  }
  uint8_t* pixels = picture->GetPixels();
  // The byte count comes from pixelType, not the picture. With withPalette the caller must pass
  // the one-byte palette type so the fill stays inside the data.
  const size_t bytes = size_t{width} * height * PixelBytes(pixelType);
  // The seed is multiplied in first so that neighbouring seeds start far apart. Each byte then
  // takes bits 16 to 23 of a linear congruential step.
  uint32_t value = seed * 2654435761u + 1;
  for (size_t i = 0; i < bytes; ++i) {
    value = value * 1103515245u + 12345u;
    pixels[i] = static_cast<uint8_t>(value >> 16);
  }
  return picture;
}

std::vector<uint8_t> PixelBytesOf(cPICDATA* picture) {
  const uint8_t* pixels = picture->GetPixels();
  return std::vector<uint8_t>(
      pixels, pixels + size_t{picture->Width} * picture->Height * PixelBytes(picture->PixelType));
}

}  // namespace engine
