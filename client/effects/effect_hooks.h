// The board effects' entries in the hooks of the folders below.
#pragma once

namespace client {

// The skill, card and tool results and the end of the running board effects.
void InstallEffectHooks();

}  // namespace client
