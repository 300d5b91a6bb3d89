// Natives 430-437: the wave sound device the host made (enabled, volume, listener extents) and buffers made
// on it from wave files or the current task's bank.
#include "engine/banks/bank_read.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/sound/sound_buffer.h"

namespace engine {
namespace {

cSOUNDDEV* Device() {
  if (!gIrScript.soundDevice) IrFail(kIrErrorNoObject);
  return gIrScript.soundDevice;
}

uint32_t Enable(const uint32_t*, uint32_t) {
  if (cSOUNDDEV* device = Device()) device->Enable();
  return 0;
}

uint32_t Disable(const uint32_t*, uint32_t) {
  if (cSOUNDDEV* device = Device()) device->Disable();
  return 0;
}

uint32_t SetVolume(const uint32_t* words, uint32_t count) {
  if (cSOUNDDEV* device = Device()) device->SetVolume(static_cast<int>(IrWord(words, count, 0)));
  return 0;
}

uint32_t GetVolume(const uint32_t*, uint32_t) {
  const cSOUNDDEV* device = Device();
  return device ? static_cast<uint32_t>(device->GetVolume()) : 0;
}

uint32_t SetExtents(const uint32_t* words, uint32_t count) {
  if (cSOUNDDEV* device = Device()) {
    device->SetExtents(static_cast<int>(IrWord(words, count, 0)), static_cast<int>(IrWord(words, count, 1)));
  }
  return 0;
}

uint32_t Nothing(const uint32_t*, uint32_t) {
  return 0;
}

uint32_t FromFile(const uint32_t* words, uint32_t count) {
  return IrNewSoundFromFile(IrTextArgument(IrWord(words, count, 0)), 0xD);
}

uint32_t FromBank(const uint32_t* words, uint32_t count) {
  return IrNewSoundFromBank(IrWord(words, count, 0), 0x4D);
}

constexpr IrNative kWaveDeviceFunctions[] = {&Enable,     &Disable, &SetVolume, &GetVolume,
                                   &SetExtents, &Nothing, &FromFile,  &FromBank};

}  // namespace

uint32_t IrNewSoundFromFile(const char* name, uint32_t flags) {
  cSOUNDDEV* device = Device();
  return device ? IrHandleOf(new cSOUNDBUF(device, name, flags), IrObject::kSound) : 0;
}

uint32_t IrNewSoundFromBank(uint32_t entry, uint32_t flags) {
  cSOUNDDEV* device = Device();
  cBANKREAD* bank = device ? IrCurrentBank() : nullptr;
  if (!bank) return 0;
  // The buffer owns the entry's block (flag 0x40); a block that is no sound block makes a silent buffer.
  void* block = bank->GetEntry(entry, kBankUnpack);
  if (!block) return 0;
  return IrHandleOf(new cSOUNDBUF(device, block, flags | kSoundBufOwnsBlock), IrObject::kSound);
}

const sIrNativeModule kIrWaveDeviceNatives = {430, 8, kWaveDeviceFunctions};

}  // namespace engine
