// The notices and small state events of a character's list (kinds 42, 45, 58, 59, 69, 70, 73, 74, 93, 95,
// 96, 102, 111, 112, 113 and 115). Each returns false: the node is finished.
#pragma once

namespace client {

class cPLAYER;
struct sCharacterEvent;

bool PlayNotice(cPLAYER& character, sCharacterEvent& node);
bool PlayAllianceEnd(cPLAYER& character, sCharacterEvent& node);
bool PlayFlagCount(cPLAYER& character, sCharacterEvent& node);
bool PlayInsuranceEnd(cPLAYER& character, sCharacterEvent& node);
bool PlayFramingScores(cPLAYER& character, sCharacterEvent& node);
bool PlayDisconnected(cPLAYER& character, sCharacterEvent& node);
bool PlayCannotBuy(cPLAYER& character, sCharacterEvent& node);
bool PlayCountOver(cPLAYER& character, sCharacterEvent& node);
bool PlayTreasureChest(cPLAYER& character, sCharacterEvent& node);

}  // namespace client
