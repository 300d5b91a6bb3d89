// The table of native modules and the checked access natives have to their argument words.
#include "engine/script/ir_natives.h"

#include <cstring>

#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"

namespace engine {
namespace {

// Modules are searched in this order, and the first whose range holds a number supplies its
// function.
const sIrNativeModule* const kModules[] = {
    &kIrSystemNatives,         &kIrSaveStreamNatives,  &kIrFontNatives,           &kIrTaskTimerNatives,
    &kIrScriptTaskNatives,     &kIrCurrentTaskNatives, &kIrTaskTransitionNatives, &kIrLayerMakingNatives,
    &kIrLayerPositionNatives,  &kIrLayerStateNatives,  &kIrLayerCaptionNatives,   &kIrPictureBankNatives,
    &kIrKeyboardNatives,       &kIrMouseNatives,       &kIrWaveDeviceNatives,     &kIrSoundBufferNatives,
    &kIrCdAudioNatives,        &kIrMovieNatives,       &kIrBankMakerNatives,      &kIrPictureCaptureNatives,
    &kIrCaptureSettingNatives,
};

}  // namespace

IrNative IrFindNative(uint32_t number) {
  // Numbers 1,000 and above index a second table that the engine leaves empty.
  for (const sIrNativeModule* module : kModules) {
    // The >= test comes first, so the unsigned subtraction cannot wrap. For example, 205 in a
    // module starting at 200 gives index 5 when count is above 5.
    if (number >= module->first && number - module->first < module->count)
      return module->functions[number - module->first];
  }
  // Null for any number no module holds.
  return nullptr;
}

void IrFail(int number) {
  // Only the first error of a native call is kept. Without a running thread, nothing is recorded.
  if (gIrCurrentThread && !gIrCurrentThread->nativeError) gIrCurrentThread->nativeError = number;
}

const char* IrTextArgument(uint32_t address) {
  // Text is null when the text is not terminated inside its area. The native then gets "" and can
  // go on while the error is recorded.
  const char* text = gIrCurrentThread ? gIrCurrentThread->Text(address) : nullptr;
  if (text) return text;
  IrFail(kIrErrorOutOfRange);
  return "";
}

uint8_t* IrBytesArgument(uint32_t address, uint32_t size) {
  // Null goes back to the caller after the error is recorded, so every caller must check it.
  uint8_t* bytes = gIrCurrentThread ? gIrCurrentThread->Bytes(address, size) : nullptr;
  if (!bytes) IrFail(kIrErrorOutOfRange);
  return bytes;
}

int32_t IrReadInteger(uint32_t address) {
  // A bad address reads as 0.
  int32_t value = 0;
  if (const uint8_t* bytes = IrBytesArgument(address, 4)) std::memcpy(&value, bytes, 4);
  return value;
}

void IrWriteInteger(uint32_t address, int32_t value) {
  // Nothing is written when the four bytes do not lie in one area.
  if (uint8_t* bytes = IrBytesArgument(address, 4)) std::memcpy(bytes, &value, 4);
}

}  // namespace engine
