// The effects section of a client save slot: the move indicator and command panel, the lottery, the client
// message queue with its stamps, the running skill, card and tool effects, and two world words.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/effects/board_effects.h"
#include "client/net/message_queue.h"
#include "client/world/game_world.h"

namespace localserver {
class cSlotStream;
}

namespace client {

struct sEffectsImage {
  // 1 when the move indicator and the command panel exist; then their words.
  int32_t HasPanels = 0;
  std::array<int32_t, 4> Indicator{};
  std::array<int32_t, 3> PanelSlots{};
  std::array<int32_t, 4> PanelState{};
  sLottery Lottery{};
  std::vector<sQueuedMessage> Messages;
  std::vector<cSkillEffect::Saved> Skills;
  std::vector<cCardEffect::Saved> Cards;
  std::vector<cToolEffect::Saved> Tools;
  int32_t EventFlags = 0;
  int32_t GameKind = 0;
};

void CaptureEffects(sEffectsImage* image, uint32_t now);
// Reading refuses counts out of range; nothing is applied here.
void TransferEffects(localserver::cSlotStream& stream, sEffectsImage* image);
// The queue is refilled under the saved stamps; each effect is rebuilt on the board task.
void ApplyEffects(const sEffectsImage& image, uint32_t now);

}  // namespace client
