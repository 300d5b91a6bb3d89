// Layer words in a script's memory, found again through the handles of their program and thread.
#include "engine/script/ir_layer_words.h"

#include <cstring>

#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_natives.h"

namespace engine {
namespace {

// A range record is eight bound words followed by the value's address: nine 4-byte words, 36
// bytes.
constexpr uint32_t kRangeBounds = 8;
constexpr uint32_t kRangeBytes = (kRangeBounds + 1) * 4;

class cIRLAYERWORDS final : public cLAYERWORDS {
 public:
  // Only handles are kept, never pointers. Once the program or thread is gone, IrObjectOf gives
  // null and every later read or write does nothing.
  cIRLAYERWORDS(cIRTHREAD* thread, uint32_t range, uint32_t value)
      : program_(IrHandleOf(thread->program, IrObject::kProgram)),
        thread_(IrHandleOf(thread, IrObject::kThread)),
        range_(range),
        value_(value) {}

  bool ReadRange(sScrollRange* range) override {
    const uint8_t* record = Find(range_, kRangeBytes);
    if (!record) return false;
    int32_t bounds[kRangeBounds];
    // The record is copied out because a script address need not be aligned for int32_t.
    std::memcpy(bounds, record, sizeof bounds);
    *range = {bounds[0], bounds[1], bounds[2], bounds[3], bounds[4],
              bounds[5], bounds[6], bounds[7], nullptr};
    return true;
  }
  bool ReadValue(int32_t* value) override {
    const uint8_t* word = Find(ValueAddress(), 4);
    if (word) std::memcpy(value, word, 4);
    return word != nullptr;
  }
  void WriteValue(int32_t value) override {
    if (uint8_t* word = Find(ValueAddress(), 4)) std::memcpy(word, &value, 4);
  }

  // Every word named lies in memory now.
  bool Present() {
    // A zero range or zero value address names nothing, so it passes. With a range, the value
    // address checked is the one the record holds at this moment.
    return (!range_ || Find(range_, kRangeBytes)) && (!ValueAddress() || Find(ValueAddress(), 4));
  }

 private:
  // A range's value is wherever its last word points now.
  uint32_t ValueAddress() {
    // Without a range, the value address is fixed. With one, the ninth word is read again at every
    // use, so the script can point the layer at another value.
    if (!range_) return value_;
    uint32_t address = 0;
    if (const uint8_t* record = Find(range_, kRangeBytes))
      std::memcpy(&address, record + kRangeBounds * 4, 4);
    return address;
  }

  uint8_t* Find(uint32_t address, uint32_t size) {
    auto* program = static_cast<cIRPROGRAM*>(IrObjectOf(program_, IrObject::kProgram));
    if (!address || !program) return nullptr;
    uint32_t room = 0;
    uint8_t* bytes = nullptr;
    // The top four bits choose the area: 0x40002000 & 0xF0000000 is kIrThreadBase, so that word is
    // looked up through the thread's handle; any other address goes to the program.
    if ((address & ~(kIrAreaSpan - 1)) == kIrThreadBase) {
      auto* thread = static_cast<cIRTHREAD*>(IrObjectOf(thread_, IrObject::kThread));
      if (thread) bytes = thread->Area(address, &room);
    } else {
      bytes = program->Area(address, &room);
    }
    // Room is what is left of the area from this address; requiring size <= room keeps the whole
    // word inside one area.
    return bytes && size <= room ? bytes : nullptr;
  }

  uint32_t program_;
  uint32_t thread_;
  uint32_t range_;
  uint32_t value_;
};

}  // namespace

// Works only while a thread is running, because addresses are read in that thread's program and
// stack. When both addresses are 0, the layer's words are cleared and the call succeeds.
bool IrLayerWords(uint32_t rangeAddress, uint32_t valueAddress, std::unique_ptr<cLAYERWORDS>* words) {
  if (!gIrCurrentThread) return false;
  if (!rangeAddress && !valueAddress) {
    words->reset();
    return true;
  }
  auto made = std::make_unique<cIRLAYERWORDS>(gIrCurrentThread, rangeAddress, valueAddress);
  if (!made->Present()) {
    // The error is recorded on the running thread, and words is left as it was.
    IrFail(kIrErrorOutOfRange);
    return false;
  }
  *words = std::move(made);
  return true;
}

}  // namespace engine
