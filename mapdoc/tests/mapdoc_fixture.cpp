// Helpers of the map document tests.
#include "mapdoc_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/heap_block.h"
#include "engine/save_stream.h"

namespace mapdoc_test {

namespace fs = std::filesystem;

void TempDirTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      "mapdoc_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  dir_ = fs::temp_directory_path() / name;
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void TempDirTest::TearDown() {
  if (engine::gSaveLoadMemPtr) engine::SaveLoadClose();
  fs::remove_all(dir_);
}

namespace {

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

}  // namespace

std::vector<uint8_t> PictureImage(uint32_t width, uint32_t height, uint16_t fill) {
  std::vector<uint8_t> image(32 + width * height * 2);
  PutWord(image, 0, 0x43500001);
  PutWord(image, 4, static_cast<uint32_t>(image.size()));
  PutWord(image, 8, width);
  PutWord(image, 12, height);
  PutWord(image, 24, 8);
  for (size_t i = 32; i < image.size(); i += 2) std::memcpy(&image[i], &fill, 2);
  return image;
}

std::vector<uint8_t> PictureListImage(const std::vector<std::vector<uint8_t>>& frames) {
  std::vector<uint8_t> image(32 + 4 * frames.size());
  PutWord(image, 0, 0x4C500014);
  PutWord(image, 8, static_cast<uint32_t>(frames.size()));
  PutWord(image, 16, 100);
  PutWord(image, 24, static_cast<uint32_t>(frames.size() - 1));
  for (size_t i = 0; i < frames.size(); ++i) {
    PutWord(image, 32 + 4 * i, static_cast<uint32_t>(image.size()));
    image.insert(image.end(), frames[i].begin(), frames[i].end());
  }
  PutWord(image, 4, static_cast<uint32_t>(image.size()));
  return image;
}

uint32_t AddBlobEntry(mapdoc::cTHEME& theme, const std::vector<uint8_t>& image) {
  if (theme.blob.empty()) {
    theme.blob.resize(4);
    PutWord(theme.blob, 0, mapdoc::kThemeBlobMark);
  }
  const uint32_t offset = static_cast<uint32_t>(theme.blob.size());
  theme.blob.insert(theme.blob.end(), image.begin(), image.end());
  return offset;
}

void MakeSampleTheme(mapdoc::cTHEME& theme) {
  theme.Release();
  std::strcpy(theme.header.name, "Sample");
  theme.header.baseCount = 2;
  std::strcpy(theme.header.baseNames[0], "\xAF\xF3\xA6\x61");  // grass
  std::strcpy(theme.header.baseNames[1], "Sand");
  const uint8_t colours[8] = {10, 200, 30, 0, 220, 200, 90, 0};
  std::memcpy(theme.header.baseColours, colours, sizeof colours);
  theme.header.blobCapacity = 65536;
  theme.tables.faceTable[0] = AddBlobEntry(
      theme, PictureListImage({PictureImage(2, 1, 1), PictureImage(2, 1, 2), PictureImage(2, 1, 3)}));
  theme.tables.faceTable[85] = AddBlobEntry(theme, PictureImage(3, 1, 85));
  theme.tables.faceTable[0x14] = AddBlobEntry(theme, PictureImage(1, 1, 0x14));
  theme.tables.wayTable[0xF5] =
      AddBlobEntry(theme, PictureListImage({PictureImage(1, 2, 7), PictureImage(1, 2, 8)}));
  theme.tables.wayTable[0x00] = AddBlobEntry(theme, PictureImage(1, 3, 9));
  const char* faces[] = {"\xAF\xF3\xA6\x61", "Sand"};
  theme.SetIndexList(mapdoc::kFaceIndex, faces, 2);
  const char* spots[] = {"Airport", "", "Bank"};
  theme.SetIndexList(mapdoc::kBuildInx1, spots, 3);
  theme.layerMaps.push_back({{2, 3, {}}, {0x80000000, 0, 85, 0x55, 0x80000000, 0x80000000}});
  theme.layerMaps.push_back({{1, 1, {}}, {0x8F5}});
}

std::vector<uint8_t> PlainBytes(const std::string& path) {
  std::vector<uint8_t> plain;
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return plain;
  const uint32_t size = engine::BlockSize(engine::gSaveLoadMemPtr);
  plain.resize(size);
  engine::SaveLoadReadBytes(plain.data(), size);
  engine::SaveLoadClose();
  return plain;
}

void WritePlainBytes(const std::string& path, const std::vector<uint8_t>& plain) {
  std::vector<uint8_t> stored(plain);
  for (size_t i = 0; i < stored.size(); ++i) stored[i] ^= static_cast<uint8_t>(i);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
}

void WriteStoredForm(const std::string& path, const std::string& storedPath) {
  std::vector<uint8_t> stored(PlainBytes(path));
  for (size_t i = 0; i < stored.size(); ++i) stored[i] ^= static_cast<uint8_t>(i);
  std::ofstream(storedPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
}

std::map<std::string, std::string> RunLayoutScript(const std::string& kind, const std::string& storedPath) {
  const std::string command =
      "python3 " ZANDOR_SOURCE_DIR "/mapdoc/tests/layout_check.py " + kind + " '" + storedPath + "' 2>&1";
  std::map<std::string, std::string> fields;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return fields;
  char line[70000];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t space = text.find(' ');
    if (space == std::string::npos) {
      fields["error"] += text;
    } else {
      fields[text.substr(0, space)] = text.substr(space + 1);
    }
  }
  ::pclose(pipe);
  return fields;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

}  // namespace mapdoc_test
