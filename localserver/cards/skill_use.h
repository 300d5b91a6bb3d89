// Skill use (action code 60) on the request in the game's action buffer.
#pragma once

namespace localserver {

// The skill acts, its cost is paid and event 60 sent; a refusal is event 61 and costs nothing. A seat
// without a player, a skill number out of range and the skill without a rule send nothing.
void UseSkill();

}  // namespace localserver
