// Retry/cancel error boxes with the texts of the display, input and sound result codes, and the list of
// functions run at exit.
#pragma once

#include <cstdint>

namespace engine {

// Shows the formatted text (at most 2047 bytes, Big5) in a retry/cancel box. Cancel posts WM_CLOSE to the
// active window and gives 0; retry switches the mouse on again and gives 1.
uint32_t ErrorRetryBox(const char* title, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Nothing for code 0; else the box with the family's title and the code's text.
void ShowDirectDrawError(uint32_t code);
void ShowDirectInputError(uint32_t code);
void ShowDirectSoundError(uint32_t code);
// The text shown for a code of each family (Big5).
const char* DirectDrawErrorText(uint32_t code, char* buffer, uint32_t size);
const char* DirectInputErrorText(uint32_t code, char* buffer, uint32_t size);
const char* DirectSoundErrorText(uint32_t code, char* buffer, uint32_t size);

// Result codes the engine's display and input give.
constexpr uint32_t kResultGenericFailure = 0x80004005;
constexpr uint32_t kResultOutOfMemory = 0x8007000E;
constexpr uint32_t kResultInvalidArguments = 0x80070057;
constexpr uint32_t kResultBadSoundFormat = 0x88780064;  // the output cannot play the wave's format
constexpr uint32_t kResultNoSoundDriver = 0x88780078;   // no sound output to make buffers on

using ExitCallback = void (*)();
// The functions run at exit: made with 8 entries on first use, growing by 8, never freed.
struct sExitList {
  uint32_t capacity;
  uint32_t count;
  ExitCallback* entries;
};
extern sExitList gDestoryCall;

// Appends the function unless it is in the list already.
void AddExitCallback(ExitCallback function);
// Removes its last occurrence.
void RemoveExitCallback(ExitCallback function);
// Takes the last function off the list and calls it, until the list is empty.
void RunExitCallbacks();

}  // namespace engine
