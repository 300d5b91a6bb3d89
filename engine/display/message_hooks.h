// Window-message hooks (cMESSAGE): the engine's objects see each window message before the game does.
#pragma once

#include <cstdint>

#include "platform/window_messages.h"

namespace engine {

// A hook's callback: nonzero when it handled the message.
using MessageCallback = intptr_t (*)(void* user, platform::Window* window, uint32_t message, uintptr_t wparam,
                                     intptr_t lparam);

class cMESSAGE {
 public:
  // Put first in the list when atFront is nonzero, else last.
  cMESSAGE(void* user, MessageCallback callback, uint32_t atFront);
  ~cMESSAGE();
  cMESSAGE(const cMESSAGE&) = delete;
  cMESSAGE& operator=(const cMESSAGE&) = delete;

  // Offers the message to each hook from the first; the first nonzero result, or 0.
  static intptr_t Dispatch(platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

  static cMESSAGE* First;
  static cMESSAGE* Last;

  cMESSAGE* previous = nullptr;
  cMESSAGE* next = nullptr;
  void* user = nullptr;
  MessageCallback callback = nullptr;
};

}  // namespace engine
