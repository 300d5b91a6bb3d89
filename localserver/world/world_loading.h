// World loading when a started game begins: news, theme and map, spots, gods and players, the scenario's
// settings, lot groups and prices.
#pragma once

#include <cstdint>

namespace localserver {

// Builds the world of the current game. False when the news database, the theme or the map cannot be read,
// or the map has no start flag for a random placement; the game must then be ended.
bool LoadWorld();

// The cell of a hospital (kind 14) or jail (kind 13) spot, searched from index seed mod count (a seed of 0
// means the game clock). False, and the cell untouched, when the list holds no spot of the kind.
bool RandomHospitalSpot(uint32_t seed, int32_t* x, int32_t* y);
bool RandomJailSpot(uint32_t seed, int32_t* x, int32_t* y);

}  // namespace localserver
