// Helpers of the board tests.
#include "board_fixture.h"

#include <cstring>
#include <filesystem>

#include "client/app/game_hooks.h"
#include "client/map/board_theme.h"
#include "client/map/theme_banks.h"
#include "engine/files/save_stream.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "mapdoc/scenario_block.h"
#include "testing/sample_world.h"

namespace client::test {

namespace fs = std::filesystem;

// Members are built in declaration order (the scratch folder, then the world swap and the
// reference to its world), all before the body copies the sample's theme and map folders into the
// current folder ".".
cBoardFolder::cBoardFolder(const std::string& name) : folder_(name) {
  testing_support::CopySampleWorld(".", {"PicData/Themes", "MapData"});
  // The board's objects reach the seats' players through the hooks.
  InstallGameHooks();
}

// Copies from the sample world's own theme folder into PicData/Themes here, overwriting what is
// there. For the name "Snow" the banks become ASnow.QRX to HSnow.QRX, or seven files without bank
// A, and Normal.YTD becomes Snow.YTD.
void cBoardFolder::CopyTheme(const std::string& name, bool withBankA, bool withFile) const {
  const fs::path themes = testing_support::SampleWorld() / "PicData" / "Themes";
  for (char letter = 'A'; letter <= 'H'; ++letter) {
    if (letter == 'A' && !withBankA) continue;
    fs::copy_file(themes / (std::string(1, letter) + "Normal.QRX"),
                  "PicData/Themes/" + std::string(1, letter) + name + ".QRX",
                  fs::copy_options::overwrite_existing);
  }
  if (withFile)
    fs::copy_file(themes / "Normal.YTD", "PicData/Themes/" + name + ".YTD",
                  fs::copy_options::overwrite_existing);
}

// Replaces any banks and theme the world held. The theme is loaded by its path without an
// extension, from the folder the constructor filled.
void cBoardFolder::OpenSampleTheme() {
  world_.ThemeBanks = std::make_unique<cThemeBanks>("Normal");
  world_.Theme = std::make_unique<cTHEME>();
  world_.Theme->Load(".\\PicData\\Themes\\Normal");
}

// The eight header words take 32 bytes and are copied over the front of a buffer filled with 0x5A.
// The 8 pixel bytes after the header, four pixels of 16 bits each, keep that fill.
std::vector<uint8_t> TinyPicture() {
  const uint32_t size = engine::kPicHeaderSize + 8;
  const uint32_t words[8] = {engine::kPicTag | engine::kPicPlain, size, 2, 2, 0, 0, engine::PT_RGB_565, 0};
  std::vector<uint8_t> picture(size, 0x5A);
  std::memcpy(picture.data(), words, sizeof words);
  return picture;
}

bool WriteRawMap(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& mapData,
                 const std::vector<uint32_t>& mapSym, const std::function<void()>& body) {
  // Returns false without writing anything when the stream will not open. The cell arrays are
  // written as given, and nothing checks their lengths against width x height.
  if (!engine::SaveLoadOpen(path.c_str(), 1)) return false;
  auto scenario = std::make_unique<sMapScenario>();
  scenario->MapWidth = static_cast<uint32_t>(width);
  scenario->MapHeight = static_cast<uint32_t>(height);
  std::strcpy(scenario->ThemeName, "Normal");
  engine::SaveLoadBlock(scenario.get(), sizeof(sMapScenario));
  std::vector<uint8_t> picture = TinyPicture();
  uint32_t size = static_cast<uint32_t>(picture.size());
  engine::SaveLoadInt(&size);
  engine::SaveLoadBlock(picture.data(), size);
  uint32_t sizes[4] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height), 120, 120};
  for (uint32_t& value : sizes) engine::SaveLoadInt(&value);
  // Each word is copied into the loop variable before SaveLoadInt takes its address, so the
  // caller's vectors are never touched.
  for (uint32_t word : mapData) engine::SaveLoadInt(&word);
  for (uint32_t word : mapSym) engine::SaveLoadInt(&word);
  // body runs while the stream is still open, so what it writes follows the cell arrays in the
  // same file.
  if (body) body();
  return engine::SaveLoadClose() != 0;
}

}  // namespace client::test
