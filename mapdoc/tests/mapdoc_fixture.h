// Helpers of the map document tests: temporary folders, picture images, sample themes, stored files and the
// independent layout script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mapdoc/theme.h"

namespace mapdoc_test {

// A test with its own temporary folder, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

// A plain picture image of w x h 16-bit pixels, every pixel `fill`.
std::vector<uint8_t> PictureImage(uint32_t width, uint32_t height, uint16_t fill);
// A picture-list image of the given pictures.
std::vector<uint8_t> PictureListImage(const std::vector<std::vector<uint8_t>>& frames);
// Appends an image to the theme's blob (starting the blob with its mark) and returns its offset.
uint32_t AddBlobEntry(mapdoc::cTHEME& theme, const std::vector<uint8_t>& image);

// A theme of two bases: face 0 with three variants, face 85 single, face 0x14 single; way keys 0xF5 (road
// out up-right and down-right on base 1) with two variants and 0x00 (all four ways on base 0) single;
// index lists, colours and two layer maps.
void MakeSampleTheme(mapdoc::cTHEME& theme);

// The bytes of a file of the save stream without the position rule, unpacked.
std::vector<uint8_t> PlainBytes(const std::string& path);
// Writes plain bytes as an unpacked stream file.
void WritePlainBytes(const std::string& path, const std::vector<uint8_t>& plain);
// Writes the stored form of a stream file (unpacked, still scrambled) to another file.
void WriteStoredForm(const std::string& path, const std::string& storedPath);

// Runs the layout script ("map" or "theme") on a stored-form file and returns its "key value" lines.
std::map<std::string, std::string> RunLayoutScript(const std::string& kind, const std::string& storedPath);

std::string Hex(const std::string& bytes);

}  // namespace mapdoc_test

namespace mapdoc {
class cZANDMAP;
}

namespace mapdoc_test {

// A 24 x 24 map on the sample theme: scenario fields, road cells, four placed objects put down out of cell
// order (a world scene at (0,0), a special spot at (1,1), a lot at (3,1), scenery at (5,3)), two players,
// three special items (finish laps 5), one item and one NPC.
void MakeSampleMap(mapdoc::cZANDMAP& map, mapdoc::cTHEME& theme);

// Every field of a document that its file carries, the global lists included, one text per field.
std::vector<std::string> DescribeMap(const mapdoc::cZANDMAP& map);
// Compares two descriptions, reporting only the fields that differ.
::testing::AssertionResult SameMap(const std::vector<std::string>& got,
                                   const std::vector<std::string>& expected);

}  // namespace mapdoc_test
