// Players and lots of a save slot's world section, read word by word.
#include "saved_world_fixture.h"

#include <cstring>

namespace localserver::world_test {

namespace {

constexpr size_t kHeaderBytes = 83420;
constexpr size_t kPlayerBlockBytes = 344;
constexpr size_t kCashOffset = 136;
constexpr size_t kDepositOffset = 140;
constexpr int kAuctionSlots = 3;
constexpr size_t kAuctionSlotBytes = 28;
constexpr int32_t kMaxCompanies = 64;

class WordReader {
 public:
  WordReader(const std::vector<uint8_t>& bytes, size_t at) : bytes_(bytes), at_(at) {}

  bool Good() const { return good_; }
  int32_t Int() {
    int32_t value = 0;
    if (at_ + 4 > bytes_.size()) {
      good_ = false;
      return 0;
    }
    std::memcpy(&value, &bytes_[at_], 4);
    at_ += 4;
    return value;
  }
  void Skip(size_t words) { SkipBytes(words * 4); }
  void SkipBytes(size_t count) {
    if (at_ + count > bytes_.size()) good_ = false;
    at_ += count;
  }
  int32_t IntAt(size_t offset) const {
    int32_t value = 0;
    if (offset + 4 <= bytes_.size()) std::memcpy(&value, &bytes_[offset], 4);
    return value;
  }
  size_t At() const { return at_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_;
  bool good_ = true;
};

void ReadPlayer(WordReader* in, SavedPlayer* player, std::string* error) {
  in->Skip(7);  // the actor bytes, the separator
  in->Skip(9);  // the four totals, the separator
  player->seat = in->Int();
  in->Skip(12);  // cell, jump target, pixel place, direction and the rest of the line, the separator
  in->Skip(6);   // clocks, the separator
  in->Skip(1);   // knock count
  player->lotsOwned = in->Int();
  player->houseLevels = in->Int();
  player->level9Count = in->Int();
  player->level10Count = in->Int();
  in->Skip(18);  // walk direction to the moved word, the separator
  const size_t block = in->At();
  player->cash = in->IntAt(block + kCashOffset);
  player->deposit = in->IntAt(block + kDepositOffset);
  in->SkipBytes(kPlayerBlockBytes);
  for (int i = 0; i < kAuctionSlots; ++i) {
    const size_t slot = in->At();
    player->auctionSlots.push_back({in->IntAt(slot), in->IntAt(slot + 4), in->IntAt(slot + 24)});
    in->SkipBytes(kAuctionSlotBytes);
  }
  in->Skip(1);  // separator
  in->Skip(7);  // the block's timing words, the separator
  const int32_t holdings = in->Int();
  if (holdings < 0 || holdings > kMaxCompanies) {
    *error = "player " + std::to_string(player->seat) + " holds " + std::to_string(holdings) + " companies";
    return;
  }
  for (int32_t i = 0; i < holdings && in->Good(); ++i) {
    in->Skip(1);
    const int32_t company = in->Int();
    const auto shares = static_cast<uint32_t>(in->Int());
    in->Skip(1);  // average price
    if (!player->shares.emplace(company, shares).second) {
      *error =
          "player " + std::to_string(player->seat) + " holds company " + std::to_string(company) + " twice";
    }
  }
  in->Skip(1);
}

}  // namespace

bool ReadSavedWorld(const std::vector<uint8_t>& stream, uint32_t cells, int players, int lots,
                    SavedWorld* world, std::string* error) {
  WordReader in(stream, kHeaderBytes);
  in.Skip(1);
  in.SkipBytes(size_t{cells} * 8);  // the map's face and object cell arrays
  in.Skip(1);
  error->clear();
  for (int i = 0; i < players && in.Good() && error->empty(); ++i) {
    SavedPlayer player;
    ReadPlayer(&in, &player, error);
    world->players.push_back(player);
  }
  for (int i = 0; i < lots && in.Good() && error->empty(); ++i) {
    in.Skip(3);  // separator, the two lot bytes
    SavedLot lot;
    lot.level = in.Int();
    lot.markFlags = in.Int();
    in.Skip(4);  // picture, prices
    lot.owner = in.Int();
    in.Skip(2);  // transaction seat, last word
    world->lots.push_back(lot);
  }
  if (!in.Good() && error->empty()) *error = "the slot's world section is cut";
  return error->empty();
}

}  // namespace localserver::world_test
