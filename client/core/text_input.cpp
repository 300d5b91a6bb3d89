// Typed characters for the two text fields.
#include "client/core/text_input.h"

#include "client/core/shell_state.h"
#include "engine/input/keyboard.h"
#include "platform/big5_bytes.h"

namespace client {
namespace {

// Length of the last character of text: a lead byte and the byte after it form one.
size_t LastCharacterLength(const std::string& text) {
  size_t i = 0;
  size_t last = 0;
  while (i < text.size()) {
    last = platform::IsBig5Lead(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
    i += last;
  }
  return last;
}

}  // namespace

sInputLine gInputLine;
sInputLine gInputLine2;
engine::cFONT* gInputFont = nullptr;

void sInputLine::Take(uint8_t c) {
  if (c == 8) {
    DropTrail = false;
    if (!Text.empty()) Text.resize(Text.size() - LastCharacterLength(Text));
    return;
  }
  if (c < 32) return;
  if (DropTrail) {
    DropTrail = false;
    return;
  }
  Text += static_cast<char>(c);
  if (Text.size() <= Limit) return;
  const size_t last = LastCharacterLength(Text);
  Text.resize(Text.size() - last);
  // A lead byte refused alone takes its second byte with it, so no half character is left behind.
  if (last == 1 && platform::IsBig5Lead(c)) DropTrail = true;
}

void HandleTextInputChar(uint32_t c) {
  if (gInputLine.Active) gInputLine.Take(static_cast<uint8_t>(c));
  if (gInputLine2.Active) gInputLine2.Take(static_cast<uint8_t>(c));
}

void OnImeStartComposition() {
  gImeIdle = 0;
}

void OnImeEndComposition() {
  gImeIdle = 1;
  if (engine::gKeyboardObj) engine::gKeyboardObj->ClearKeys();
}

}  // namespace client
