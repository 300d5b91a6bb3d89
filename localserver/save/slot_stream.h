// The open save stream seen by the save-slot sections: one routine per section runs in the stream's
// direction, with clock values stored relative to the game clock.
#pragma once

#include <cstdint>

namespace localserver {

class cZANDMAP;

class cSlotStream {
 public:
  cSlotStream(bool saving, uint32_t now) : saving_(saving), now_(now) {}

  bool Saving() const { return saving_; }
  uint32_t Now() const { return now_; }
  // False once a read ran past the data or a value was refused.
  bool Good() const;
  void Refuse() { refused_ = true; }
  // Loading: the stream has been read to its end.
  bool AtEnd() const;

  void Int(int32_t* value);
  void Word(uint32_t* value);
  // A byte carried as a signed int.
  void Byte(uint8_t* value);
  // Saved as value - now, read back as saved + now.
  void Rel(int32_t* value);
  void RelWord(uint32_t* value);
  // As Rel, but 0 is saved and read back as 0.
  void RelOrZero(int32_t* value);
  // High word, then low word.
  void Wide(uint64_t* value);
  void Wide(int64_t* value);
  // A word the rules never read: 0 written, the read value dropped.
  void Spare();
  void Separator();
  void Block(void* data, uint32_t size);
  // The board's MapData and MapSym cell arrays.
  void Cells(cZANDMAP* map);
  // A count: reading refuses values outside 0..limit (the result is then 0).
  int32_t Count(int32_t count, int32_t limit);

 private:
  bool saving_;
  uint32_t now_;
  bool refused_ = false;
};

}  // namespace localserver
