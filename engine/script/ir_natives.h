// Native functions reached by scripts: one portable convention (the argument words, first argument first, and
// their count) and the table of modules by number.
#pragma once

#include <cstdint>

namespace engine {

using IrNative = uint32_t (*)(const uint32_t* words, uint32_t count);

// A module: natives first .. first + count - 1; a null entry holds no function.
struct sIrNativeModule {
  uint32_t first;
  uint32_t count;
  const IrNative* functions;
};

// The native of a number, or null (no function: the call fails with error 32).
IrNative IrFindNative(uint32_t number);

// The argument word at index; 0 past the count.
inline uint32_t IrWord(const uint32_t* words, uint32_t count, uint32_t index) {
  return index < count ? words[index] : 0;
}
// The argument word at index as a signed number.
inline int32_t IrInt(const uint32_t* words, uint32_t count, uint32_t index) {
  return static_cast<int32_t>(IrWord(words, count, index));
}
// Makes the running native's call fail with an error number (the thread stops with it).
void IrFail(int number);

// For natives: a text, or a 32-bit word read or written, at a script address of the current thread. An
// address that names nothing valid makes the call fail (error 37): an empty text, 0, nothing written.
const char* IrTextArgument(uint32_t address);
uint8_t* IrBytesArgument(uint32_t address, uint32_t size);
int32_t IrReadInteger(uint32_t address);
void IrWriteInteger(uint32_t address, int32_t value);

}  // namespace engine
