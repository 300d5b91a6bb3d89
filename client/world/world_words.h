// Words of the world that several parts read and write: the room's 284-byte game settings taken over at the
// game's start (or from a saved game's summary), the event handlers' word and the news reader's word.
#pragma once

#include <array>
#include <cstdint>

namespace client {

constexpr int kRoomSettingsBytes = 284;

struct sWorldWords {
  std::array<uint8_t, kRoomSettingsBytes> Settings{};
  // Saved with the game.
  int32_t EventFlags = 0;
  int32_t NewsWord = 0;
};

}  // namespace client
