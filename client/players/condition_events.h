// The ends of a character's conditions as the server ends them (kinds 3-14): the condition cleared with
// its marks, the position the server holds, the release from hospital or jail, and the death god's look.
#pragma once

namespace client {

class cPLAYER;
struct sCharacterEvent;

bool PlayConditionEnd(cPLAYER& character, sCharacterEvent& node);

// Holding the death god the label counts the god's time; otherwise the label goes and the character stands.
void ShowDeathGodLook(cPLAYER& character);

}  // namespace client
