// The gods on the characters (kinds 16 attach, 17 pass, 18 leave) and what a god does when it arrives.
#pragma once

#include <cstdint>

namespace client {

class cPLAYER;
struct sCharacterEvent;

// Plays kinds 16-18; false: the node is finished.
bool PlayGodEvent(cPLAYER& character, sCharacterEvent& node);
// The effect of a god that has just attached, with the server's resulting value (cash, points, the seed of
// the misfortune god's picks, the death god's end, the framing points, the chest's slot, the god dog's
// hospital cell).
void ApplyGodArrival(int32_t god, cPLAYER& character, int32_t value, const sCharacterEvent& node);
// The god goes back to wait for its next appearance: its row's appearance time and its actor hidden.
void SendGodAway(int32_t god);
// A news item brings the god to the character: it leaves whoever it followed (or its cell) and stands on
// the character's cell, on the board, facing the character; the attachment follows with the god's own
// event. Nothing for a god the board has no actor for.
void BringGodToCharacter(int32_t god, cPLAYER& character);

}  // namespace client
