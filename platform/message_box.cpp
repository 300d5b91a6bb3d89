// Message boxes over the game's window, or on standard error without a screen.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/text_encoding.h"
#include "platform/video_system.h"
#include "platform/window.h"

namespace platform {
namespace {

// Button ids that SDL reports back through pressed; the handling below maps them to
// MessageBoxResult values.
constexpr int kButtonOk = 1;
constexpr int kButtonRetry = 2;
constexpr int kButtonCancel = 3;

// kQuestion uses SDL's warning flag. The return after the switch covers values outside the enum.
uint32_t IconFlags(MessageBoxIcon icon) {
  switch (icon) {
    case MessageBoxIcon::kError:
      return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::kQuestion:
      return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::kInformation:
      return SDL_MESSAGEBOX_INFORMATION;
  }
  return SDL_MESSAGEBOX_INFORMATION;
}

// The answer given when no box could be shown.
MessageBoxResult Unanswered(MessageBoxButtons buttons) {
  return buttons == MessageBoxButtons::kRetryCancel ? MessageBoxResult::kCancel : MessageBoxResult::kOk;
}

}  // namespace

MessageBoxResult ShowMessageBox(Window* owner, std::string_view title, std::string_view text,
                                MessageBoxButtons buttons, MessageBoxIcon icon) {
  // SDL and standard error both take UTF-8; characters that cannot be converted become "?".
  const std::string title8 = ConvertTextLossy(title, Encoding::kBig5, Encoding::kUtf8, "?");
  const std::string text8 = ConvertTextLossy(text, Encoding::kBig5, Encoding::kUtf8, "?");
  if (!IsHeadlessVideo()) {
    const SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kButtonOk, "OK"}};
    const SDL_MessageBoxButtonData retryButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kButtonRetry, "Retry"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kButtonCancel, "Cancel"}};
    const bool retry = buttons == MessageBoxButtons::kRetryCancel;
    // With a null owner the box has no parent window. The button count matches the array chosen.
    const SDL_MessageBoxData box{
        IconFlags(icon), owner ? owner->handle() : nullptr, title8.c_str(), text8.c_str(),
        retry ? 2 : 1,   retry ? retryButtons : okButtons,  nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) {
      // Any id other than Retry or OK, including a box dismissed without a button, counts as
      // Cancel.
      if (pressed == kButtonRetry) return MessageBoxResult::kRetry;
      if (pressed == kButtonOk) return MessageBoxResult::kOk;
      return MessageBoxResult::kCancel;
    }
  }
  // Reached both without a screen and when SDL_ShowMessageBox fails.
  std::fprintf(stderr, "%s: %s\n", title8.c_str(), text8.c_str());
  return Unanswered(buttons);
}

}  // namespace platform
