// Typed characters for the two engine-drawn text fields: bytes of Big5 text arrive one at a time.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class cFONT;
}

namespace client {

struct sInputLine {
  std::string Text;
  int32_t Active = 0;
  uint32_t Limit = 10;  // bytes
  // The lead byte of a pair was refused: its second byte is refused too.
  bool DropTrail = false;
  void Take(uint8_t c);
};

extern sInputLine gInputLine;
extern sInputLine gInputLine2;
// The font of typed text, made at start-up.
extern engine::cFONT* gInputFont;

void HandleTextInputChar(uint32_t c);
void OnImeStartComposition();
void OnImeEndComposition();

}  // namespace client
