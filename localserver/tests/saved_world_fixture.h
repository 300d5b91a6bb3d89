// The players and lots of a server save slot read by the slot's own layout, apart from the server's code,
// for tests that hold the server's state against what its records said.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace localserver::world_test {

struct SavedAuctionSlot {
  int32_t kind = -1;  // -1 empty, 0 lot, 1 tool, 2 card
  int32_t item = 0;
  int32_t owner = -1;
};

struct SavedPlayer {
  int32_t seat = -1;  // the player's list index
  int32_t lotsOwned = 0;
  int32_t houseLevels = 0;
  int32_t level9Count = 0;
  int32_t level10Count = 0;
  int32_t cash = 0;
  int32_t deposit = 0;
  std::vector<SavedAuctionSlot> auctionSlots;
  std::map<int32_t, uint32_t> shares;  // company -> shares held
};

struct SavedLot {
  int32_t level = 0;
  int32_t markFlags = 0;
  int32_t owner = -1;
};

struct SavedWorld {
  std::vector<SavedPlayer> players;  // in list order
  std::vector<SavedLot> lots;        // in list order
};

// Reads the players and lots of the slot's world section (a map of `cells` cells and `players` players).
// False, with the reason in *error, when the stream is cut or a count is out of range.
bool ReadSavedWorld(const std::vector<uint8_t>& stream, uint32_t cells, int players, int lots,
                    SavedWorld* world, std::string* error);

}  // namespace localserver::world_test
