// Window-message hooks (cMESSAGE).
#include "engine/display/message_hooks.h"

namespace engine {

// First and Last are the two ends of the hook list shared by every cMESSAGE; both are null while
// no hook exists.
cMESSAGE* cMESSAGE::First = nullptr;
cMESSAGE* cMESSAGE::Last = nullptr;

// The conditional assignment target makes the first hook in an empty list both First and Last.
cMESSAGE::cMESSAGE(void* userWord, MessageCallback hook, uint32_t atFront) : user(userWord), callback(hook) {
  if (atFront) {
    next = First;
    (First ? First->previous : Last) = this;
    First = this;
  } else {
    previous = Last;
    (Last ? Last->next : First) = this;
    Last = this;
  }
}

// A hook can be unlinked from any place in the list, and First or Last is repaired when it sat at
// an end.
cMESSAGE::~cMESSAGE() {
  (previous ? previous->next : First) = next;
  (next ? next->previous : Last) = previous;
}

intptr_t cMESSAGE::Dispatch(platform::Window* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  for (cMESSAGE* hook = First; hook;) {
    // Read before the call: a hook may remove itself.
    cMESSAGE* following = hook->next;
    if (hook->callback) {
      // The walk stops at the first nonzero result, so hooks further down the list never see that
      // message.
      if (const intptr_t result = hook->callback(hook->user, window, message, wparam, lparam)) return result;
    }
    hook = following;
  }
  return 0;
}

}  // namespace engine
