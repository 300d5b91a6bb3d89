// The gift menu: give away the house beside the local player (when it is his) or a card or tool. A house
// goes through the gift dialog, a card or tool through the card panel in gift mode and the player picker.
#pragma once

#include <cstdint>

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

struct sGiftMenu {
  static constexpr uint32_t kTitleId = 1560, kCloseId = 1561, kHouseId = 1562, kItemId = 1563;
  static constexpr uint8_t kNoSelection = 255;

  engine::cTASK* Task = nullptr;
  engine::cLAYER* HouseButton = nullptr;
  // The lot beside the local player (-1 none) and whether its house may be given.
  int32_t Lot = -1;
  int32_t HouseOffered = 0;
  uint8_t Selection = kNoSelection;
};

// Refused with a play message while the local player is lifted or landing; nothing while it is open.
void OpenGiftMenu();
// The card panel in gift mode, unless a card panel is open.
void OpenGiftCardPanel();
sGiftMenu* CurrentGiftMenu();
void ResetGiftMenu();

}  // namespace client
