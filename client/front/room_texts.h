// The Big5 texts of the waiting rooms and their panels, and the characters' names, by name.
#pragma once

#include <cstddef>

namespace client {

enum class eRoomText {
  kNoPlayer,  // a row's name while its seat is open
  kMapNameLabel,
  kThemeLabel,
  kMapSizeLabel,
  kRoadCellsLabel,
  kLandCellsLabel,
  kPlayerLimitLabel,
  kKickedOutOfTeam,  // a kick notice's message
  kKickedOutOfGame,
  kCount
};

const char* RoomText(eRoomText text);

// The character-name table (18 characters; "" past it), as the rows' captions and the seat panels show it.
constexpr size_t kCharacterNames = 18;
const char* CharacterName(int character);

}  // namespace client
