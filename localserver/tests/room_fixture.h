// Helpers of the local server tests: a scratch folder with maps and save slots, a recording transport and
// expected records built byte by byte.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "localserver/protocol/server_transport.h"

namespace localserver::room_test {

// A record as it went out.
struct SentRecord {
  SendTarget target;
  int seat;
  int16_t kind;
  std::vector<uint8_t> bytes;
};

// Keeps every record sent; an optional hook runs inside the send, as a client's callback would. A player's
// leaving ends the game as the local transport ends it.
class RecordingTransport final : public cServerTransport {
 public:
  RecordingTransport();
  ~RecordingTransport() override;
  void Send(SendTarget target, int seat, int16_t kind, const void* record) override;
  void EndGame(int32_t key, int32_t value) override;

  std::vector<SentRecord> sent;
  std::function<void(const SentRecord&)> onSend;
};

// Runs the test in a fresh folder (the working directory while it lives), removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Little-endian bytes written at offsets.
class Bytes {
 public:
  explicit Bytes(size_t size) : bytes_(size, 0) {}
  explicit Bytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  Bytes& U8(size_t offset, uint8_t value);
  Bytes& I16(size_t offset, int16_t value);
  Bytes& I32(size_t offset, int32_t value);
  Bytes& Text(size_t offset, const std::string& text);
  Bytes& Fill(size_t offset, size_t count, uint8_t value);
  const std::vector<uint8_t>& Get() const { return bytes_; }
  uint8_t* Data() { return bytes_.data(); }
  int16_t Kind() const { return static_cast<int16_t>(bytes_.size()); }

 private:
  std::vector<uint8_t> bytes_;
};

// A board command (kind 19) of a seat as sent from a cell (column, row): a move plays the step-card slot,
// -1 plays none.
Bytes BoardCommand(uint8_t seat, uint8_t command, int slot, std::pair<int32_t, int32_t> cell);

// One seat of a test map.
struct MapSeat {
  uint32_t type = 0;
  uint32_t character = 0;
  uint32_t team = 0;
  uint32_t cash = 0;
  uint32_t points = 0;
};

struct MapLayout {
  uint32_t players = 0;
  uint32_t usable = 0;
  uint8_t gameType = 0;
  uint8_t winCondition = 0;
  uint32_t finishLaps = 0;
  uint8_t timeIndex = 0;
  uint8_t difficulty = 0;
  uint32_t freezeMilliseconds = 0;
  std::array<MapSeat, 12> slots{};
};

constexpr size_t kScenarioBytes = 81436;

// The scenario block of a map, laid out by offsets.
std::vector<uint8_t> ScenarioBlock(const MapLayout& layout);
// Writes "MapData/<name>.ymd" of the working directory through the save stream (packed).
void WriteMap(const std::string& name, const MapLayout& layout);
// Writes "Save/Savedata00<slot>S.dat" holding the header block.
void WriteSaveSlot(int slot, const std::vector<uint8_t>& header);

// The engine generator from a seed: the nth draw below n (draws counted from 1).
uint32_t EngineDraw(uint32_t seed, int draw, uint32_t below);

// The Big5 name of character row (0-17).
std::string CharacterName(int row);

// The step deck the game program builds from a seed with the given counts per card kind.
std::vector<int32_t> ExpectedDeck(uint32_t seed, const std::vector<int>& counts);

}  // namespace localserver::room_test
