// Helpers of the local server tests.
#include "room_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "engine/files/save_stream.h"
#include "localserver/library/local_server.h"
#include "mapdoc/map_grid.h"
#include "platform/text_encoding.h"

namespace localserver::room_test {

namespace fs = std::filesystem;

// Installs this object as the global server transport, so every record the server sends while it
// lives lands in `sent`.
RecordingTransport::RecordingTransport() {
  gServerTransport = this;
}

// Clears the global only if it still points here, so a transport created later that replaced this
// one stays installed.
RecordingTransport::~RecordingTransport() {
  if (gServerTransport == this) gServerTransport = nullptr;
}

// The record's length is its kind. `kind` bytes are copied from `record`, and the hook runs only
// after the copy is stored, so it already sees the record in `sent`.
void RecordingTransport::Send(SendTarget target, int seat, int16_t kind, const void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  sent.push_back({target, seat, kind, std::vector<uint8_t>(bytes, bytes + kind)});
  if (onSend) onSend(sent.back());
}

void RecordingTransport::EndGame(int32_t key, int32_t value) {
  EndLocalGame(key, value);
}

// `previous_` is read before the directory changes, so the destructor can return there. The pid
// separates concurrent test processes, and the static counter separates folders within one
// process.
ScratchFolder::ScratchFolder() : previous_(fs::current_path()) {
  static int counter = 0;
  path_ = fs::temp_directory_path() /
          ("localserver_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // Both subfolders exist before the folder becomes the working directory, so the relative paths
  // of `WriteMap` and `WriteSaveSlot` resolve inside it.
  fs::create_directories(path_ / "MapData");
  fs::create_directories(path_ / "Save");
  fs::current_path(path_);
}

// Leaves the folder first, because it is still the working directory, and then deletes it with
// everything written there.
ScratchFolder::~ScratchFolder() {
  fs::current_path(previous_);
  fs::remove_all(path_);
}

// Uses `at()`, so an offset past the end throws `std::out_of_range` instead of growing the record.
Bytes& Bytes::U8(size_t offset, uint8_t value) {
  bytes_.at(offset) = value;
  return *this;
}

// Writes the low byte first; for example `-2` becomes `FE FF`.
Bytes& Bytes::I16(size_t offset, int16_t value) {
  const auto v = static_cast<uint16_t>(value);
  U8(offset, static_cast<uint8_t>(v));
  return U8(offset + 1, static_cast<uint8_t>(v >> 8));
}

// Writes the low byte first; for example `0x01020304` becomes `04 03 02 01`.
Bytes& Bytes::I32(size_t offset, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) U8(offset + i, static_cast<uint8_t>(v >> (8 * i)));
  return *this;
}

// Writes no terminator; the zero fill of a fresh buffer ends the text if room is left.
Bytes& Bytes::Text(size_t offset, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) U8(offset + i, static_cast<uint8_t>(text[i]));
  return *this;
}

Bytes& Bytes::Fill(size_t offset, size_t count, uint8_t value) {
  for (size_t i = 0; i < count; ++i) U8(offset + i, value);
  return *this;
}

// Builds 19 bytes. The three slot bytes 16-18 start at `0xFF` and the chosen slot is cleared to 0,
// so slot 1 gives `FF 00 FF`.
Bytes BoardCommand(uint8_t seat, uint8_t command, int slot, std::pair<int32_t, int32_t> cell) {
  Bytes record(19);
  record.I16(8, static_cast<int16_t>(mapdoc::CellPictureX(cell.first)))
      .I16(10, static_cast<int16_t>(mapdoc::CellPictureY(cell.second)))
      .U8(14, static_cast<uint8_t>(seat + 10))
      .U8(15, command)
      .Fill(16, 3, 0xFF);
  if (slot >= 0) record.U8(16 + static_cast<size_t>(slot), 0);
  return record;
}

std::vector<uint8_t> ScenarioBlock(const MapLayout& layout) {
  Bytes block(kScenarioBytes);
  block.Text(0, "test map");
  block.I32(72, static_cast<int32_t>(layout.players));
  block.I32(76, static_cast<int32_t>(layout.finishLaps));
  block.U8(84, layout.winCondition)
      .U8(85, layout.gameType)
      .U8(87, layout.difficulty)
      .U8(88, layout.timeIndex);
  block.I32(128, static_cast<int32_t>(layout.usable));
  block.I32(136, static_cast<int32_t>(layout.freezeMilliseconds));
  for (size_t i = 0; i < layout.slots.size(); ++i) {
    // Each seat takes 68 bytes from offset 484; seat 2, for example, starts at 620 and its cash
    // sits at 640.
    const size_t slot = 484 + 68 * i;
    block.I32(slot + 0, static_cast<int32_t>(layout.slots[i].type));
    block.I32(slot + 4, static_cast<int32_t>(layout.slots[i].character));
    block.I32(slot + 8, static_cast<int32_t>(layout.slots[i].team));
    block.I32(slot + 20, static_cast<int32_t>(layout.slots[i].cash));
    block.I32(slot + 28, static_cast<int32_t>(layout.slots[i].points));
  }
  return block.Get();
}

namespace {

void WriteBlockFile(const std::string& path, std::vector<uint8_t> block) {
  // An `ASSERT` failure here records the failure and returns from this helper only, not from the
  // calling test.
  ASSERT_EQ(engine::SaveLoadOpen(path.c_str(), 1), 1);
  engine::SaveLoadBlock(block.data(), static_cast<uint32_t>(block.size()));
  ASSERT_EQ(engine::SaveLoadClose(), 1);
}

}  // namespace

void WriteMap(const std::string& name, const MapLayout& layout) {
  WriteBlockFile("MapData/" + name + ".ymd", ScenarioBlock(layout));
}

void WriteSaveSlot(int slot, const std::vector<uint8_t>& header) {
  WriteBlockFile("Save/Savedata00" + std::to_string(slot) + "S.dat", header);
}

// Advances the seed once per draw and keeps the last result. With seed 0 and draw 1, the seed
// becomes 12345, and `12345 >> 16` gives 0. A draw of 0 returns 0.
uint32_t EngineDraw(uint32_t seed, int draw, uint32_t below) {
  uint32_t result = 0;
  for (int i = 0; i < draw; ++i) {
    seed = seed * 1103515245u + 12345u;
    result = (seed >> 16) % below;
  }
  return result;
}

std::string CharacterName(int row) {
  static const char* const kNames[18] = {"阿豪",     "侯公子", "雪",     "珠寶太太", "老樵夫",   "菲菲",
                                         "松田一刀", "蘿莎琳", "嘟嘟",   "陳小萍",   "機械巨漢", "銀寶寶",
                                         "影武丸",   "王大媽", "黑斗篷", "林曉雯",   "葛教授",   "鐵探長"};
  return platform::ConvertText(kNames[row], platform::Encoding::kUtf8, platform::Encoding::kBig5).value();
}

// Lays out `counts[k]` copies of kind k in kind order, so `{2,1}` gives `[0,0,1]`. Each position j
// is then swapped with a slot picked from bits 16-30 of a second generator. Empty counts skip the
// loop, so nothing is taken modulo zero.
std::vector<int32_t> ExpectedDeck(uint32_t seed, const std::vector<int>& counts) {
  std::vector<int32_t> deck;
  for (size_t kind = 0; kind < counts.size(); ++kind)
    deck.insert(deck.end(), counts[kind], static_cast<int32_t>(kind));
  uint32_t state = seed;
  for (size_t j = 0; j < deck.size(); ++j) {
    state = state * 214013u + 2531011u;
    std::swap(deck[j], deck[((state >> 16) & 0x7FFF) % deck.size()]);
  }
  return deck;
}

}  // namespace localserver::room_test
