// Natives 450-468: sound buffers on the host's wave device (the buffer is the first word but for 450 and
// 451).
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/sound/sound_buffer.h"

namespace engine {
namespace {

// A buffer handle that names a buffer still in the device's list; else null (the call fails).
cSOUNDBUF* BufferOf(const uint32_t* words, uint32_t count) {
  // The pointer from the handle must still be found in the device's buffer list. With no device or
  // no buffer the walk is skipped and the call fails with kIrErrorNoObject.
  auto* buffer = static_cast<cSOUNDBUF*>(IrObjectOf(IrWord(words, count, 0), IrObject::kSound));
  for (cSOUNDBUF* each = gIrScript.soundDevice && buffer ? gIrScript.soundDevice->first : nullptr; each;
       each = each->next) {
    if (each == buffer) return buffer;
  }
  IrFail(kIrErrorNoObject);
  return nullptr;
}

// (file name, flags)
uint32_t FromFile(const uint32_t* words, uint32_t count) {
  // The handle or result from IrNewSoundFromFile goes straight back to the script.
  return IrNewSoundFromFile(IrTextArgument(IrWord(words, count, 0)), IrWord(words, count, 1));
}

// (entry, flags)
uint32_t FromBank(const uint32_t* words, uint32_t count) {
  // kSoundBufOwnsBlock is always added to the script's flags for a buffer made from a bank entry.
  return IrNewSoundFromBank(IrWord(words, count, 0), IrWord(words, count, 1) | kSoundBufOwnsBlock);
}

uint32_t Delete(const uint32_t* words, uint32_t count) {
  if (cSOUNDBUF* buffer = BufferOf(words, count)) {
    // The handle is forgotten before the delete, so it no longer resolves to the freed buffer.
    IrForgetObject(buffer);
    delete buffer;
  }
  return 0;
}

template <int (cSOUNDBUF::*kRead)() const>
uint32_t Read(const uint32_t* words, uint32_t count) {
  const cSOUNDBUF* buffer = BufferOf(words, count);
  // Any getter's int result is cast to a word, so a negative value comes back as its
  // two's-complement word.
  return buffer ? static_cast<uint32_t>((buffer->*kRead)()) : 0;
}

template <void (cSOUNDBUF::*kSet)(int)>
uint32_t Set(const uint32_t* words, uint32_t count) {
  // Word 1 is read as a signed int and passed to the setter.
  if (cSOUNDBUF* buffer = BufferOf(words, count)) (buffer->*kSet)(IrInt(words, count, 1));
  return 0;
}

template <int (cSOUNDBUF::*kDo)()>
uint32_t Do(const uint32_t* words, uint32_t count) {
  cSOUNDBUF* buffer = BufferOf(words, count);
  // The int result of Stop, Pause or Resume goes back to the script as a word.
  return buffer ? static_cast<uint32_t>((buffer->*kDo)()) : 0;
}

uint32_t Play(const uint32_t* words, uint32_t count) {
  cSOUNDBUF* buffer = BufferOf(words, count);
  // Play always passes flags 0; native 456 (PlayWith) passes word 1 as the flags instead.
  return buffer ? static_cast<uint32_t>(buffer->Play(0)) : 0;
}

// (buffer, x, y, flags)
uint32_t PlayAt(const uint32_t* words, uint32_t count) {
  cSOUNDBUF* buffer = BufferOf(words, count);
  // x and y are read signed, while the flags word is passed unchanged.
  return buffer ? static_cast<uint32_t>(
                      buffer->PlayAt(IrInt(words, count, 1), IrInt(words, count, 2), IrWord(words, count, 3)))
                : 0;
}

// (buffer, flags)
uint32_t PlayWith(const uint32_t* words, uint32_t count) {
  cSOUNDBUF* buffer = BufferOf(words, count);
  return buffer ? static_cast<uint32_t>(buffer->Play(IrWord(words, count, 1))) : 0;
}

uint32_t DataSize(const uint32_t* words, uint32_t count) {
  const cSOUNDBUF* buffer = BufferOf(words, count);
  return buffer ? buffer->dataSize : 0;
}

// Entry i answers native 450 + i: 453 status, 454 to 456 play, 457 to 459 stop, pause and resume,
// then setter and getter pairs for frequency, volume, pan and position, and 468 DataSize.
constexpr IrNative kSoundBuffersFunctions[] = {
    &FromFile,
    &FromBank,
    &Delete,
    &Read<&cSOUNDBUF::GetStatus>,
    &Play,
    &PlayAt,
    &PlayWith,
    &Do<&cSOUNDBUF::Stop>,
    &Do<&cSOUNDBUF::Pause>,
    &Do<&cSOUNDBUF::Resume>,
    &Set<&cSOUNDBUF::SetFrequency>,
    &Read<&cSOUNDBUF::GetFrequency>,
    &Set<&cSOUNDBUF::SetVolume>,
    &Read<&cSOUNDBUF::GetVolume>,
    &Set<&cSOUNDBUF::SetPan>,
    &Read<&cSOUNDBUF::GetPan>,
    &Set<&cSOUNDBUF::SetPosition>,
    &Read<&cSOUNDBUF::GetPosition>,
    &DataSize,
};
// Keeps the table length equal to the count of 19 given in kIrSoundBufferNatives.
static_assert(sizeof kSoundBuffersFunctions / sizeof kSoundBuffersFunctions[0] == 19);

}  // namespace

const sIrNativeModule kIrSoundBufferNatives = {450, 19, kSoundBuffersFunctions};

}  // namespace engine
