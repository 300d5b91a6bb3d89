// Retry/cancel error boxes with result-code texts, and the exit list.
#include "engine/error_box.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/display.h"
#include "engine/mouse.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace engine {
namespace {

// Entries are searched in order and the first equal code wins.
struct ErrorText {
  uint32_t code;
  const char* text;
};

// The codes this engine gives, and those of the sound and input layers it reports.
constexpr ErrorText kDrawTexts[] = {
    {kResultNotImplemented, "The display does not support this operation."},
    {kResultGenericFailure, "The display could not be set up."},
    {kResultOutOfMemory, "DirectDraw does not have enough memory to perform the operation."},
    {kResultInvalidArguments, "The display was given invalid arguments."},
    {0x8876017C, "DirectDraw does not have enough memory to perform the operation."},
};
constexpr ErrorText kInputTexts[] = {
    {kResultGenericFailure, "The keyboard could not be set up."},
    {kResultOutOfMemory, "There is not enough memory for the input device."},
    {0x8007001E, "Access to the device has been lost.  It must be re-acquired."},
};
constexpr ErrorText kSoundTexts[] = {
    {kResultGenericFailure, "The sound device could not be set up."},
    {kResultOutOfMemory, "There is not enough memory for the sound buffers."},
    {0x88780078, "No sound driver is available for use"},
};

// "Direct Draw 錯誤" and so on (error).
constexpr char kDrawTitle[] = "Direct Draw \xBF\xF9\xBB\x7E";
constexpr char kInputTitle[] = "Direct Input \xBF\xF9\xBB\x7E";
constexpr char kSoundTitle[] = "Direct Sound \xBF\xF9\xBB\x7E";
// "沒有對應之錯誤碼 %d" (no text for error code %d).
constexpr char kUnknownCode[] = "\xA8\x53\xA6\xB3\xB9\xEF\xC0\xB3\xA4\xA7\xBF\xF9\xBB\x7E\xBD\x58 %u";

// kCount is taken from the table passed, so each table is searched over its full length. An
// unknown code is written into the caller's buffer as its low 16 bits (0x12345678 as 22136) and
// the buffer is returned. A known code returns the table's static text and leaves the buffer
// untouched.
template <size_t kCount>
const char* FindText(const ErrorText (&table)[kCount], uint32_t code, char* buffer, uint32_t size) {
  for (const ErrorText& entry : table) {
    if (entry.code == code) return entry.text;
  }
  std::snprintf(buffer, size, kUnknownCode, code & 0xFFFF);
  return buffer;
}

// The text goes through "%s", so any percent signs in it are printed as they are.
void ShowError(const char* title, const char* text) {
  ErrorRetryBox(title, "%s", text);
}

// A function-local static, so the list is built on first use, whatever order statics are
// initialised in.
std::vector<ExitCallback>& ExitList() {
  static std::vector<ExitCallback> list;
  return list;
}

}  // namespace

// Text longer than 2047 characters is cut. The mouse is disabled while the box shows. Retry
// re-enables it and returns 1; any other answer posts WM_CLOSE to the active window and returns 0.
uint32_t ErrorRetryBox(const char* title, const char* format, ...) {
  char text[2048];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof(text), format, arguments);  // cut at the buffer's end
  va_end(arguments);
  if (gMouseObj) gMouseObj->Disable(3);
  if (gDisplayObj) gDisplayObj->FlipToGdi();
  platform::Window* owner = platform::Window::Active();
  const auto answer = platform::ShowMessageBox(owner, title, text, platform::MessageBoxButtons::kRetryCancel,
                                               platform::MessageBoxIcon::kQuestion);
  if (answer != platform::MessageBoxResult::kRetry) {
    platform::PostWindowMessage(owner, platform::WM_CLOSE, 0, 0);
    return 0;
  }
  if (gMouseObj) gMouseObj->Enable(3);
  return 1;
}

const char* DirectDrawErrorText(uint32_t code, char* buffer, uint32_t size) {
  return FindText(kDrawTexts, code, buffer, size);
}
const char* DirectInputErrorText(uint32_t code, char* buffer, uint32_t size) {
  return FindText(kInputTexts, code, buffer, size);
}
const char* DirectSoundErrorText(uint32_t code, char* buffer, uint32_t size) {
  return FindText(kSoundTexts, code, buffer, size);
}

// Code 0 shows no box; the same holds for the two functions below.
void ShowDirectDrawError(uint32_t code) {
  char buffer[64];
  if (code) ShowError(kDrawTitle, DirectDrawErrorText(code, buffer, sizeof(buffer)));
}
void ShowDirectInputError(uint32_t code) {
  char buffer[64];
  if (code) ShowError(kInputTitle, DirectInputErrorText(code, buffer, sizeof(buffer)));
}
void ShowDirectSoundError(uint32_t code) {
  char buffer[64];
  if (code) ShowError(kSoundTitle, DirectSoundErrorText(code, buffer, sizeof(buffer)));
}

// A function already listed is not added again, so the list holds no duplicates.
void AddExitCallback(ExitCallback function) {
  auto& list = ExitList();
  for (ExitCallback entry : list) {
    if (entry == function) return;
  }
  list.push_back(function);
}

// Searches from the back and removes at most one entry.
void RemoveExitCallback(ExitCallback function) {
  auto& list = ExitList();
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == function) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Runs callbacks newest first. Each is popped before it is called, so one that removes itself
// finds nothing, and one added during the run is run too, until the list is empty.
void RunExitCallbacks() {
  auto& list = ExitList();
  while (!list.empty()) {
    const ExitCallback function = list.back();
    list.pop_back();
    function();
  }
}

}  // namespace engine
