// Message boxes over the game's window; written to standard error when there is no screen to show them on.
#pragma once

#include <string_view>

namespace platform {

class Window;

enum class MessageBoxButtons { kOk, kRetryCancel };
enum class MessageBoxIcon { kError, kQuestion, kInformation };
enum class MessageBoxResult { kOk, kRetry, kCancel };

// Title and text are Big5. Without a screen (or when the box cannot be shown) the text goes to standard
// error as "title: text" in UTF-8 and the answer is OK, or Cancel when retry is offered: nobody can retry.
MessageBoxResult ShowMessageBox(Window* owner, std::string_view title, std::string_view text,
                                MessageBoxButtons buttons, MessageBoxIcon icon);

}  // namespace platform
