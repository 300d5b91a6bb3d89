// The Big5 texts the popups draw themselves, by name.
#pragma once

namespace client {

enum class UiTextId {
  kShowTipsAgain,  // the tip box's check-box caption
  kCount,
};

const char* UiText(UiTextId text);

}  // namespace client
