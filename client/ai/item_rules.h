// The computer players' rules for skills and tools: whether a skill or a tool is used now and what it is
// aimed at. Like the card rules they only read the client's copy of the board and players.
#pragma once

#include <cstdint>

namespace client {

class cPLAYER;

// Where a use goes: the target byte (255 none), a and b (-1 when not needed).
struct sAiAim {
  uint8_t Target = 255;
  int32_t A = -1;
  int32_t B = -1;
};

// The skill's target by its rule; false when there is none and the skill is not used.
bool AimSkill(const cPLAYER& player, int32_t skill, sAiAim* aim);
// The tool kind's rule; false when the tool is not used now.
bool AimTool(const cPLAYER& player, int32_t kind, sAiAim* aim);

}  // namespace client
