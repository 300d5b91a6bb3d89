// The single-player menu, which a local account's log-in opens.
#pragma once

#include <cstdint>

namespace client {

// The resume flags of the log-in and of a return from the local waiting room.
constexpr int32_t kResumeAfterLogIn = 255;
constexpr int32_t kResumeAfterRoom = 1;
// The map of the stand-in's custom game: the larger sample map.
constexpr const char* kStandInCustomMap = "Harbour";

// Opens the single-player menu (resume set: where the player was). Until its screens and the custom map list
// are built this is a stand-in that logs the opening: after the log-in it opens the custom game's waiting
// room on the larger sample map, after the room (or any other return) the title.
void OpenSinglePlayerMenu(int32_t resume);

}  // namespace client
