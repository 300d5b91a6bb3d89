// The chat commands: a line that begins with "!" changes the local player's state through statistic
// requests or opens an event dialog, when the map's scenario allows cheats.
#pragma once

namespace client {

// 1 when the line was handled as a command (its message shows on the notice panel), 0 when it is to be
// sent as ordinary chat.
int RunChatCommand(const char* text);

}  // namespace client
