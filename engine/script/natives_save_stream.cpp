// Natives 120-125: the save stream, with script words, texts, labels and blocks as its items.
#include <cstring>

#include "engine/files/save_stream.h"
#include "engine/script/ir_host.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"

namespace engine {
namespace {

// (file name, saving)
uint32_t Open(const uint32_t* words, uint32_t count) {
  return static_cast<uint32_t>(
      IrHost().OpenSaveStream(IrTextArgument(IrWord(words, count, 0)), IrWord(words, count, 1) != 0));
}

uint32_t Close(const uint32_t*, uint32_t) {
  return static_cast<uint32_t>(SaveLoadClose());
}

uint32_t Int(const uint32_t* words, uint32_t count) {
  uint8_t* bytes = IrBytesArgument(IrWord(words, count, 0), 4);
  if (!bytes) return 0;
  int32_t value;
  std::memcpy(&value, bytes, 4);
  SaveLoadInt(&value);
  std::memcpy(bytes, &value, 4);
  return 0;
}

// A text variable: loading fills at most the room its area has at that address.
uint32_t String(const uint32_t* words, uint32_t count) {
  uint32_t room = 0;
  auto* text = reinterpret_cast<char*>(gIrCurrentThread->Area(IrWord(words, count, 0), &room));
  if (!text || !room || !gIrCurrentThread->Text(IrWord(words, count, 0))) {
    IrFail(kIrErrorOutOfRange);
    return 0;
  }
  SaveLoadString(text, room);
  return 0;
}

// A label slot (address and type word): a label of the program is stored as its offset in the code, so
// that it names the same place when loaded into another run.
void SaveLoadScriptRef(uint8_t* slot) {
  uint32_t address, type;
  std::memcpy(&address, slot, 4);
  std::memcpy(&type, slot + 4, 4);
  const bool internal = static_cast<int32_t>(type) >= 0;
  if (internal) address -= kIrCodeBase;
  SaveLoadInt(&address);
  SaveLoadInt(&type);
  if (static_cast<int32_t>(type) >= 0) address += kIrCodeBase;
  std::memcpy(slot, &address, 4);
  std::memcpy(slot + 4, &type, 4);
}

uint32_t ScriptRef(const uint32_t* words, uint32_t count) {
  if (uint8_t* slot = IrBytesArgument(IrWord(words, count, 0), 8)) SaveLoadScriptRef(slot);
  return 0;
}

// (address, size): the block takes the size rounded up to whole words.
uint32_t Block(const uint32_t* words, uint32_t count) {
  const uint32_t size = IrWord(words, count, 1);
  if (size > 0xFFFFFFFCu) {
    IrFail(kIrErrorOutOfRange);
    return 0;
  }
  if (uint8_t* bytes = IrBytesArgument(IrWord(words, count, 0), (size + 3) & ~3u)) SaveLoadBlock(bytes, size);
  return 0;
}

constexpr IrNative kSaveStreamFunctions[] = {&Open, &Close, &Int, &String, &ScriptRef, &Block};

}  // namespace

const sIrNativeModule kIrSaveStreamNatives = {120, 6, kSaveStreamFunctions};

}  // namespace engine
