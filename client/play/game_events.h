// The server's game events on the client: each queued node (kind, seat, sub-kind, two values) applied when
// the play tick lets it run.
#pragma once

#include <cstdint>

namespace client {

struct sCharacterEvent;

// Applies one game event; kinds not known and values outside the world's tables change nothing.
void ApplyGameEvent(const sCharacterEvent& node);

}  // namespace client
