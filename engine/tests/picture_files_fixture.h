// Helpers of the bank and image file tests: a scratch folder, whole files, patterned pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/pictures/pic_data.h"

namespace engine {

// A fresh folder per test under the system's temporary folder, removed afterwards.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A plain picture of the given format whose pixel bytes follow a pattern made from seed; id 1 pictures get
// a palette of distinct colours when withPalette is set.
cPICDATA* MakePatternPicture(uint32_t width, uint32_t height, uint32_t pixelType, uint32_t seed,
                             bool withPalette = false);
// The pixel bytes of a plain picture, rows in order without gaps.
std::vector<uint8_t> PixelBytesOf(cPICDATA* picture);

}  // namespace engine
