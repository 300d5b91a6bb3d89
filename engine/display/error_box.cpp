// Retry/cancel error boxes and the exit list.
#include "engine/display/error_box.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/display/display.h"
#include "engine/display/mouse.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace engine {
namespace {

// "Direct Draw 錯誤" and so on (error).
constexpr char kDrawTitle[] = "Direct Draw \xBF\xF9\xBB\x7E";
constexpr char kInputTitle[] = "Direct Input \xBF\xF9\xBB\x7E";
constexpr char kSoundTitle[] = "Direct Sound \xBF\xF9\xBB\x7E";
// Growth step of the exit list; the first add grows it from 0 to 8 entries.
constexpr uint32_t kExitListStep = 8;

void ShowError(const char* title, const char* text) {
  // Passed as an argument to "%s", so percent signs in a code's text are printed as they are.
  ErrorRetryBox(title, "%s", text);
}

}  // namespace

uint32_t ErrorRetryBox(const char* title, const char* format, ...) {
  char text[2048];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof(text), format, arguments);  // cut at the buffer's end
  va_end(arguments);
  // Both mouse bits are switched off so the box is usable. Only retry switches them on again;
  // after cancel they stay off.
  if (gMouseObj) gMouseObj->Disable(3);
  if (gDisplayObj) gDisplayObj->FlipToGdi();
  platform::Window* owner = platform::Window::Active();
  const auto answer = platform::ShowMessageBox(owner, title, text, platform::MessageBoxButtons::kRetryCancel,
                                               platform::MessageBoxIcon::kQuestion);
  if (answer != platform::MessageBoxResult::kRetry) {
    // The box's owner, which may be null, is asked to close; 0 tells the caller to give up.
    platform::PostWindowMessage(owner, platform::WM_CLOSE, 0, 0);
    return 0;
  }
  if (gMouseObj) gMouseObj->Enable(3);
  return 1;
}

void ShowDirectDrawError(uint32_t code) {
  char buffer[64];
  // buffer holds the text for an unknown code, which FindText formats into it.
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

sExitList gDestoryCall = {0, 0, nullptr};

void AddExitCallback(ExitCallback function) {
  for (uint32_t i = 0; i < gDestoryCall.count; ++i) {
    // A function already listed is not added a second time.
    if (gDestoryCall.entries[i] == function) return;
  }
  if (gDestoryCall.count == gDestoryCall.capacity) {
    const uint32_t capacity = gDestoryCall.capacity + kExitListStep;
    // realloc of a null pointer allocates, so the first add makes the array.
    auto* entries =
        static_cast<ExitCallback*>(std::realloc(gDestoryCall.entries, capacity * sizeof(ExitCallback)));
    // If the list cannot grow, the function is not added and the list is unchanged.
    if (!entries) return;
    gDestoryCall.entries = entries;
    gDestoryCall.capacity = capacity;
  }
  gDestoryCall.entries[gDestoryCall.count++] = function;
}

void RemoveExitCallback(ExitCallback function) {
  // Searches from the end and removes one entry, keeping the order of the rest.
  for (uint32_t i = gDestoryCall.count; i-- > 0;) {
    if (gDestoryCall.entries[i] != function) continue;
    std::memmove(gDestoryCall.entries + i, gDestoryCall.entries + i + 1,
                 (gDestoryCall.count - i - 1) * sizeof(ExitCallback));
    --gDestoryCall.count;
    return;
  }
}

void RunExitCallbacks() {
  // The last one first; a callback may add or remove others.
  while (gDestoryCall.count > 0) {
    // The count is lowered before the call, so the running function is already off the list. A
    // callback that adds another makes the loop run that one next.
    const ExitCallback function = gDestoryCall.entries[--gDestoryCall.count];
    function();
  }
}

}  // namespace engine
