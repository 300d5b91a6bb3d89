// Save slot streams read whole and written back.
#include "slot_stream_fixture.h"

#include "engine/files/save_stream.h"
#include "localserver/world/header_readers.h"

namespace localserver::world_test {

// The stream is read in 4-byte words until the stream reports failure; a word whose read fails is
// not appended.
std::vector<uint8_t> SlotStreamBytes(int slot) {
  std::vector<uint8_t> bytes;
  if (!engine::SaveLoadOpen(SaveSlotPath(slot).c_str(), 0)) return bytes;
  uint8_t word[4];
  for (;;) {
    engine::SaveLoadReadBytes(word, 4);
    if (!engine::SaveLoadGood()) break;
    bytes.insert(bytes.end(), word, word + 4);
  }
  engine::SaveLoadClose();
  return bytes;
}

// Mode 1 opens the slot for writing, and the result reflects the close, which ends the write.
bool WriteSlotStream(int slot, const std::vector<uint8_t>& bytes) {
  if (!engine::SaveLoadOpen(SaveSlotPath(slot).c_str(), 1)) return false;
  engine::SaveLoadWriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return engine::SaveLoadClose() != 0;
}

}  // namespace localserver::world_test
