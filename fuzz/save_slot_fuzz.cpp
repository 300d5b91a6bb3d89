// Fuzzes the client's slot reader: a sound slot of the larger sample map's game (six characters) changed by
// the input and read back by LoadSaveSlot and ReadSaveSlotSummary. The input's first four bytes cut the
// slot's stream (0: kept whole), each following eight bytes put a word (bytes 4-7) at an offset (bytes 0-3,
// taken modulo the stream's length).
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/effects/board_effects.h"
#include "client/net/message_queue.h"
#include "client/saves/save_slot.h"
#include "client/saves/save_summary.h"
#include "client/tests/sample_board.h"
#include "engine/files/save_stream.h"
#include "platform/clock.h"

namespace {

constexpr int kSlot = 0;
std::unique_ptr<platform::VirtualClock> gClock;
std::unique_ptr<client::test::cSampleBoard> gBoard;
std::vector<uint8_t> gSound;

uint32_t WordAt(const uint8_t* data) {
  uint32_t word;
  std::memcpy(&word, data, 4);
  return word;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gClock = std::make_unique<platform::VirtualClock>(100000);
  gBoard = std::make_unique<client::test::cSampleBoard>("zandor_fuzz_save_slot", 6);
  if (!gBoard->Loaded() || !client::WriteSaveSlot(kSlot)) __builtin_trap();
  if (!engine::SaveLoadOpen(client::SaveSlotFileName(kSlot).c_str(), 0)) __builtin_trap();
  gSound.resize(engine::SaveLoadLeft());
  engine::SaveLoadReadBytes(gSound.data(), static_cast<uint32_t>(gSound.size()));
  engine::SaveLoadClose();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  std::vector<uint8_t> stream = gSound;
  for (size_t at = 4; at + 8 <= size; at += 8) {
    const size_t offset = WordAt(data + at) % (stream.size() - 3);
    std::memcpy(&stream[offset], data + at + 4, 4);
  }
  const uint32_t cut = WordAt(data);
  if (cut != 0) stream.resize(cut % stream.size());
  if (!engine::SaveLoadOpen(client::SaveSlotFileName(kSlot).c_str(), 1)) __builtin_trap();
  engine::SaveLoadWriteBytes(stream.data(), static_cast<uint32_t>(stream.size()));
  engine::SaveLoadClose();
  client::ReadSaveSlotSummary(kSlot);
  client::LoadSaveSlot(kSlot);
  return 0;
}
