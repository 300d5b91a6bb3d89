// Helpers of the map document tests.
#include "mapdoc_fixture.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <type_traits>

#include "engine/base/heap_block.h"
#include "engine/files/save_stream.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "testing/run_command.h"

namespace mapdoc_test {

namespace fs = std::filesystem;

void TempDirTest::SetUp() {
  // The folder is named after the process and the test, which keeps runs and tests apart. Slashes,
  // which parameterised test names contain, are replaced because they would otherwise make nested
  // folders.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      "mapdoc_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  dir_ = fs::temp_directory_path() / name;
  // Clearing first drops anything left behind by a test of the same name in the same process.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void TempDirTest::TearDown() {
  // A stream that a test left open is closed before its folder is removed.
  if (engine::gSaveLoadMemPtr) engine::SaveLoadClose();
  fs::remove_all(dir_);
}

namespace {

// Writes in host byte order. The vector must already reach offset + 4.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

}  // namespace

std::vector<uint8_t> PictureImage(uint32_t width, uint32_t height, uint16_t fill) {
  // A 32-byte header comes first, then two bytes per pixel, so a 2 x 1 picture takes 36 bytes. The
  // header holds the total size at 4, the width at 8, the height at 12 and 8 at 24; the other
  // header words stay zero.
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
  // The 32-byte header is followed by one 4-byte offset per frame, counted from the start of the
  // image, and then by the frames. Three 36-byte frames give a 44-byte head, offsets 44, 80 and
  // 116, and 152 bytes in all.
  std::vector<uint8_t> image(32 + 4 * frames.size());
  PutWord(image, 0, 0x4C500014);
  PutWord(image, 8, static_cast<uint32_t>(frames.size()));
  PutWord(image, 16, 100);
  // Word 8 holds the frame count, word 16 holds 100 and word 24 the last frame's index.
  PutWord(image, 24, static_cast<uint32_t>(frames.size() - 1));
  for (size_t i = 0; i < frames.size(); ++i) {
    PutWord(image, 32 + 4 * i, static_cast<uint32_t>(image.size()));
    image.insert(image.end(), frames[i].begin(), frames[i].end());
  }
  // The total size is known only once every frame is appended, so it is written last.
  PutWord(image, 4, static_cast<uint32_t>(image.size()));
  return image;
}

uint32_t AddBlobEntry(mapdoc::cTHEME& theme, const std::vector<uint8_t>& image) {
  // The first entry starts the blob with its 4-byte mark. Offsets count from the blob's start, so
  // the first image lands at 4.
  if (theme.blob.empty()) {
    theme.blob.resize(4);
    PutWord(theme.blob, 0, mapdoc::kThemeBlobMark);
  }
  const uint32_t offset = static_cast<uint32_t>(theme.blob.size());
  theme.blob.insert(theme.blob.end(), image.begin(), image.end());
  return offset;
}

void MakeSampleTheme(mapdoc::cTHEME& theme) {
  // Clearing first lets a theme be filled again without keeping older entries.
  theme.Clear();
  std::strcpy(theme.header.name, "Sample");
  theme.header.baseCount = 2;
  std::strcpy(theme.header.baseNames[0], "\xAF\xF3\xA6\x61");  // grass
  std::strcpy(theme.header.baseNames[1], "Sand");
  const uint8_t colours[8] = {10, 200, 30, 0, 220, 200, 90, 0};
  std::memcpy(theme.header.baseColours, colours, sizeof colours);
  theme.header.blobCapacity = 65536;
  // Offsets follow the order of these calls. The face 0 list of three 2 x 1 pictures takes 152
  // bytes starting at 4, so face 85 starts at 156.
  theme.tables.faceTable[0] = AddBlobEntry(
      theme, PictureListImage({PictureImage(2, 1, 1), PictureImage(2, 1, 2), PictureImage(2, 1, 3)}));
  theme.tables.faceTable[85] = AddBlobEntry(theme, PictureImage(3, 1, 85));
  theme.tables.faceTable[0x14] = AddBlobEntry(theme, PictureImage(1, 1, 0x14));
  theme.tables.wayTable[0xF5] =
      AddBlobEntry(theme, PictureListImage({PictureImage(1, 2, 7), PictureImage(1, 2, 8)}));
  theme.tables.wayTable[0x00] = AddBlobEntry(theme, PictureImage(1, 3, 9));
  const char* faces[] = {"\xAF\xF3\xA6\x61", "Sand"};
  // Index lists may hold empty names, as the second spot name here shows.
  theme.SetIndexList(mapdoc::kFaceIndex, faces, 2);
  const char* spots[] = {"Airport", "", "Bank"};
  theme.SetIndexList(mapdoc::kBuildInx1, spots, 3);
  // Each layer map gives two numbers and then its values: six values after 2 and 3, one value
  // after 1 and 1. The value count matches the product of the two numbers.
  theme.layerMaps.push_back({{2, 3, {}}, {0x80000000, 0, 85, 0x55, 0x80000000, 0x80000000}});
  theme.layerMaps.push_back({{1, 1, {}}, {0x8F5}});
}

std::vector<uint8_t> PlainBytes(const std::string& path) {
  // Returns an empty vector when the stream will not open. Otherwise the size comes from the
  // stream's memory block, and the stream is closed again after reading.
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
  // Each byte is XORed with the low eight bits of its position, so byte 256 uses 0 again. Applying
  // the same step twice gives back the plain bytes.
  for (size_t i = 0; i < stored.size(); ++i) stored[i] ^= static_cast<uint8_t>(i);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
}

void WriteStoredForm(const std::string& path, const std::string& storedPath) {
  // PlainBytes has already undone the position rule, and this XOR puts it back, giving the stored
  // form that the layout script reads.
  std::vector<uint8_t> stored(PlainBytes(path));
  for (size_t i = 0; i < stored.size(); ++i) stored[i] ^= static_cast<uint8_t>(i);
  std::ofstream(storedPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(stored.data()), static_cast<std::streamsize>(stored.size()));
}

std::map<std::string, std::string> RunLayoutScript(const std::string& kind, const std::string& storedPath) {
  // Standard error is merged into the output so script failures appear among the fields. The path
  // is single-quoted for the shell.
  const std::string command =
      "python3 " ZANDOR_SOURCE_DIR "/mapdoc/tests/layout_check.py " + kind + " '" + storedPath + "' 2>&1";
  int status = 0;
  // The exit status is not checked, so a failing script shows only through the lines it prints.
  std::istringstream lines(testing_support::RunCommand(command, &status));
  std::map<std::string, std::string> fields;
  for (std::string text; std::getline(lines, text);) {
    // A line without a space is appended to the error field. Otherwise the text before the first
    // space is the key, and a repeated key keeps its last value.
    const size_t space = text.find(' ');
    if (space == std::string::npos) {
      fields["error"] += text;
    } else {
      fields[text.substr(0, space)] = text.substr(space + 1);
    }
  }
  return fields;
}

std::string Hex(const std::string& bytes) {
  // Gives two lowercase digits per byte, high half first: 0xAB gives "ab".
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

void MakeSampleMap(mapdoc::cZANDMAP& map, mapdoc::cTHEME& theme) {
  using namespace mapdoc;
  // An ASSERT_EQ here returns from this helper only, leaving the map partly built.
  MakeSampleTheme(theme);
  map.SetTheme(&theme);
  ASSERT_EQ(map.NewMap("Test", 24, 24), 1);
  sMapScenario& s = map.scenario;
  s.MapWidth = 24;
  s.MapHeight = 24;
  s.StartFlagCount = 2;
  s.FinishLaps = 5;
  s.RoadCells = 3;
  s.WinCondition = 8;
  s.GameType = 1;
  s.CheatsAllowed = 1;
  s.Difficulty = 2;
  s.GameTimeIndex = 7;
  s.DisabledCards = 0x1000001;
  s.DisabledTools = 0x4001;
  s.DisabledSkills = 0x00007FFF00000003ull;
  s.SlotsInUse = 2;
  std::strcpy(s.EditorVersion, "V1.02\r\n");
  s.LotsPlaced = 1;
  s.MapSettingsUsable = 1;
  s.StockMarketEnabled = 1;
  s.LandFreezeTime = 60000;
  std::strcpy(s.NewsDatabase, "news.ndb");
  std::strcpy(s.Description, "\xA4\x6A\xB3\xA5");  // "continent"
  s.MapValid = 1;
  s.PlayerSlots[0].SlotType = 1;
  s.PlayerSlots[1].SlotType = 2;
  s.PlayerSlots[1].SlotCharacter = 18;
  s.PlayerSlots[1].SlotLevel = 999;
  s.PlayerSlots[1].SlotCash = 1000000000;
  s.PlayerSlots[1].SlotPoints = 300;
  s.PlayerSlots[1].SlotCards[0] = 25;
  s.PlayerSlots[1].SlotTools[14] = 15;
  s.CellCopy[0] = 0x55;
  s.GodEnabled[2] = 1;
  s.GodAppearTime[0] = 100;
  s.GodInterval[9] = 200;
  s.GodPossessDays[0] = 3;

  const sMapGrid& grid = map.grid;
  // Cell (1,1) is a road with face 0x55, exits 3 (up-right and down-right) and way variant 1. Cell
  // (2,2) has all four exits and a lot link towards direction 3. Cell (3,3) has face variant 2 and
  // direction 0 forbidden.
  map.mapData[grid.CellIndex(1, 1)] = 0x55 | sMapDataCell::kRoadBit | 0x3000 | 1 << 16;
  map.mapData[grid.CellIndex(2, 2)] = 0x00 | sMapDataCell::kRoadBit | 0xF000 | 0x80000 | 3 << 20;
  map.mapData[grid.CellIndex(3, 3)] = 0x200 | 0x1000000;
  // The symbol word of (2,2) counts the two players and the treasure box that are put there below.
  map.mapSym[grid.CellIndex(2, 2)] = 2 * sMapSymCell::kPlayerUnit + sMapSymCell::kSpeItemUnit;

  // The lot is turned before it is moved into the map, because after the move only the map holds
  // it.
  auto lot = std::make_unique<cBUILDIN>(0, 3, 1, 0, 9, 1000, 50, 300, 4, "\xA5\x78\xA5\x5F", "Tip");
  lot->SetDirection(2);
  // Objects go down in a different order from their cells: the scenery at (5,3) first and the
  // world scene at (0,0) last.
  ASSERT_EQ(map.PlaceObject(std::make_unique<cSCENERY>(0, 5, 3, 0, 12, "Tree")), 1);
  ASSERT_EQ(map.PlaceObject(std::move(lot)), 1);
  auto spot = std::make_unique<cSPECIAL>(0, 1, 1, 0, cSPECIAL::kFlagActsOnPass, 8, "Jail");
  spot->pictureOffset = 0;
  ASSERT_EQ(map.PlaceObject(std::move(spot)), 1);
  auto scene = std::make_unique<cWSCENE>(0, 0, 0, 0, 40, "Castle");
  scene->SetDirection(1);
  ASSERT_EQ(map.PlaceObject(std::move(scene)), 1);

  // List objects link themselves onto the global lists when made, and they stay there after this
  // helper returns.
  auto* player = new cPLAYER(grid.CellIndex(2, 2), 2, 2, 0, 8, "P1");
  player->playerBlock[0] = 1;
  player->characterBlock[91] = 2;
  (new cPLAYER(grid.CellIndex(2, 2), 2, 2, 0, 12, "P2"))->SetDirection(3);
  auto* box = new cSPEITEM(grid.CellIndex(2, 2), 2, 2, cSPEITEM::kFlagHidden, kSpeItemTreasureBox, "Box");
  box->SetNumber(255);
  box->cardCount = 5;
  // The card choices 26, 29, 32 and so on, three apart, make each slot distinct in a byte
  // comparison.
  for (uint32_t i = 0; i < kSpeItemCardSlots; ++i) box->cardChoices[i] = 26 + 3 * i;
  auto* gate = new cSPEITEM(grid.CellIndex(1, 1), 1, 1, 0, kSpeItemForkGate + 1, "Gate");
  gate->gateSwitchTime = 65535;
  auto* light = new cSPEITEM(grid.CellIndex(1, 1), 1, 1, 0, kSpeItemTrafficLight, "Light");
  light->redTime = 1;
  light->yellowTime = 2;
  light->greenTime = 3;
  light->speItemBlock[151] = 0xAB;
  // Set after the special items are made, so the value 5 stands even if a constructor changed it,
  // as a start flag's constructor does.
  gFinishLaps = 5;
  auto* item = new cITEM(grid.CellIndex(23, 23), 23, 23, 0, 6, "Mine");
  item->itemBlock[0] = 7;
  auto* npc = new cNPC(grid.CellIndex(0, 22), 0, 22, 0, 4, "Dog");
  npc->npcBlock[39] = 9;
}

namespace {

template <class T>
std::string Bytes(const T& field) {
  // Covers every byte of the field's size, so two descriptions match only when the field matches
  // byte for byte.
  return Hex(std::string(reinterpret_cast<const char*>(&field), sizeof field));
}

template <class T>
void DescribeList(std::vector<std::string>& out, const char* what, const mapdoc::cObjectList<T>& list) {
  // Walks from head to tail, so a list's order is part of its description. The fields of a single
  // kind are added through if constexpr and chosen at compile time.
  for (const T* o = list.Head(); o; o = o->Next()) {
    std::string text = std::string(what) + " " + std::to_string(o->cellIndex) + " " + o->name + " " +
                       std::to_string(o->x) + "," + std::to_string(o->y) + " " + std::to_string(o->reserved) +
                       " " + std::to_string(o->facing) + " " + std::to_string(o->pictureBase);
    if constexpr (std::is_same_v<T, mapdoc::cPLAYER>)
      text += " " + Bytes(o->playerBlock) + Bytes(o->characterBlock);
    if constexpr (std::is_same_v<T, mapdoc::cITEM>) text += " " + Bytes(o->itemBlock);
    if constexpr (std::is_same_v<T, mapdoc::cNPC>) text += " " + Bytes(o->npcBlock);
    if constexpr (std::is_same_v<T, mapdoc::cSPEITEM>) {
      text += " " + std::to_string(o->flags) + " " + std::to_string(o->cardCount) + " " +
              Bytes(o->reservedBytes) + Bytes(o->cardChoices) + " " + std::to_string(o->gateSwitchTime) +
              " " + std::to_string(o->redTime) + " " + std::to_string(o->yellowTime) + " " +
              std::to_string(o->greenTime) + " " + Bytes(o->speItemBlock);
    }
    out.push_back(text);
  }
}

}  // namespace

std::vector<std::string> DescribeMap(const mapdoc::cZANDMAP& map) {
  using namespace mapdoc;
  std::vector<std::string> out;
  // The scenario goes in as raw bytes, followed by one line per cell with both of its words. A
  // change to any cell or field therefore shows up as its own line.
  out.push_back("scenario " + Bytes(map.scenario));
  out.push_back("size " + std::to_string(map.grid.width) + "," + std::to_string(map.grid.height) + " " +
                std::to_string(map.smallMapWidth) + "," + std::to_string(map.smallMapHeight));
  for (size_t i = 0; i < map.mapData.size(); ++i) {
    out.push_back("cell " + std::to_string(i) + " " + std::to_string(map.mapData[i]) + " " +
                  std::to_string(map.mapSym[i]));
  }
  out.push_back("objects " + std::to_string(map.objectCount));
  // An empty object slot still gives a line with its kind. Kinds other than lot and special spot
  // are described through cSceneObject, and an object of none of these types gets only the shared
  // fields.
  for (uint32_t i = 0; i < map.objectCount; ++i) {
    const cPlacedObject* o = map.objects[i].get();
    std::string text = "object " + std::to_string(i) + " kind " + std::to_string(map.kinds[i]);
    if (o) {
      text += " " + std::to_string(o->objectIndex) + " " + std::to_string(o->x) + "," + std::to_string(o->y) +
              " " + std::to_string(o->reserved) + " " + std::to_string(o->BankEntry());
      if (const auto* lot = dynamic_cast<const cBUILDIN*>(o)) {
        text += " " + std::to_string(lot->buildingType) + " " + std::to_string(lot->facing) + " " +
                std::to_string(lot->basePrice) + " " + std::to_string(lot->baseFine) + " " +
                std::to_string(lot->buildCost) + " " + std::to_string(lot->owner) + " " + lot->name + " " +
                lot->tooltip;
      } else if (const auto* spot = dynamic_cast<const cSPECIAL*>(o)) {
        text += " " + std::to_string(spot->pictureOffset) + " " + std::to_string(spot->flags) + " " +
                std::to_string(spot->pictureIndex) + " " + spot->name;
      } else if (const auto* scene = dynamic_cast<const cSceneObject*>(o)) {
        text += " " + std::to_string(scene->facing) + " " + std::to_string(scene->pictureBase) + " " +
                scene->name;
      }
    }
    out.push_back(text);
  }
  // The global lists and gFinishLaps follow, since the file carries them too.
  DescribeList(out, "player", gPlayerList);
  DescribeList(out, "speitem", gSpeItemList);
  DescribeList(out, "item", gItemList);
  DescribeList(out, "npc", gNpcList);
  out.push_back("laps " + std::to_string(gFinishLaps));
  return out;
}

::testing::AssertionResult SameMap(const std::vector<std::string>& got,
                                   const std::vector<std::string>& expected) {
  // The failure always reports both line counts, then up to six lines that differ at the same
  // position, each cut to 300 characters. A line added or dropped shifts every later line, and
  // lines beyond the shorter description are not listed.
  if (got == expected) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << got.size() << " fields, expected " << expected.size();
  int shown = 0;
  for (size_t i = 0; i < got.size() && i < expected.size() && shown < 6; ++i) {
    if (got[i] == expected[i]) continue;
    failure << "\n  got      " << got[i].substr(0, 300) << "\n  expected " << expected[i].substr(0, 300);
    ++shown;
  }
  return failure;
}

}  // namespace mapdoc_test
