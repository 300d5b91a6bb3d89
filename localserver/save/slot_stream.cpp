// The save-slot sections' view of the save stream.
#include "localserver/save/slot_stream.h"

#include "engine/files/save_stream.h"
#include "localserver/world/server_map.h"

namespace localserver {

bool cSlotStream::Good() const {
  // Good becomes false once Count has refused the stream or the engine stream has failed.
  return !refused_ && engine::SaveLoadGood() != 0;
}

bool cSlotStream::AtEnd() const {
  // A saving stream is never at its end; only a load can run out of data.
  return !saving_ && engine::SaveLoadLeft() == 0;
}

void cSlotStream::Int(int32_t* value) {
  engine::SaveLoadInt(value);
}

void cSlotStream::Word(uint32_t* value) {
  engine::SaveLoadInt(value);
}

void cSlotStream::Byte(uint8_t* value) {
  // A byte travels as a 32-bit word, and on load only the low 8 bits are kept.
  int32_t carried = *value;
  engine::SaveLoadInt(&carried);
  if (!saving_) *value = static_cast<uint8_t>(carried);
}

void cSlotStream::Rel(int32_t* value) {
  uint32_t word = static_cast<uint32_t>(*value);
  RelWord(&word);
  *value = static_cast<int32_t>(word);
}

void cSlotStream::RelWord(uint32_t* value) {
  // Times are stored relative to now_ and re-based on load; for example, 1500 saved at now 1000 is
  // stored as 500 and loads at now 9000 as 9500, and unsigned wraparound also handles times before
  // now_.
  uint32_t stored = saving_ ? *value - now_ : 0;
  engine::SaveLoadInt(&stored);
  if (!saving_) *value = stored + now_;
}

void cSlotStream::RelOrZero(int32_t* value) {
  // Zero means unset and stays zero both ways, but a time equal to now_ is also stored as 0 and so
  // loads as 0.
  uint32_t stored = saving_ && *value != 0 ? static_cast<uint32_t>(*value) - now_ : 0;
  engine::SaveLoadInt(&stored);
  if (!saving_) *value = stored == 0 ? 0 : static_cast<int32_t>(stored + now_);
}

void cSlotStream::Wide(uint64_t* value) {
  uint32_t high = static_cast<uint32_t>(*value >> 32);
  uint32_t low = static_cast<uint32_t>(*value);
  engine::SaveLoadInt(&high);
  engine::SaveLoadInt(&low);
  if (!saving_) *value = uint64_t{high} << 32 | low;
}

void cSlotStream::Wide(int64_t* value) {
  uint64_t word = static_cast<uint64_t>(*value);
  Wide(&word);
  *value = static_cast<int64_t>(word);
}

void cSlotStream::Spare() {
  // A zero word is written, and on load the stored word is read and discarded.
  int32_t word = 0;
  engine::SaveLoadInt(&word);
}

void cSlotStream::Separator() {
  Spare();
}

void cSlotStream::Block(void* data, uint32_t size) {
  engine::SaveLoadBlock(data, size);
}

void cSlotStream::Cells(cZANDMAP* map) {
  // Both arrays come from the same map file on saving and on loading, so their sizes agree.
  Block(map->MapData.data(), static_cast<uint32_t>(map->MapData.size() * sizeof(uint32_t)));
  Block(map->MapSym.data(), static_cast<uint32_t>(map->MapSym.size() * sizeof(uint32_t)));
}

int32_t cSlotStream::Count(int32_t count, int32_t limit) {
  // On save the count passes through unchanged; on load a value outside 0 to limit, or a failed
  // read, refuses the stream and yields 0, so a loop over it runs no times.
  engine::SaveLoadInt(&count);
  if (saving_) return count;
  if (count < 0 || count > limit || engine::SaveLoadGood() == 0) {
    refused_ = true;
    return 0;
  }
  return count;
}

}  // namespace localserver
