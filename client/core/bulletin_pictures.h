// The bulletin bank's entries of the bulletin-board menu, the auction board, the house auction list, the bid
// prompt (a yes and a no list per character) and the auction list panel.
#pragma once

#include <cstdint>

namespace client {

namespace bulletin_pictures {

inline constexpr uint32_t kBoardEntry = 0, kRowBadgesEntry = 1, kHouseListEntry = 2, kDigitsEntry = 3,
                          kMenuEntry = 5, kPromptEntry = 12, kListPanelEntry = 13, kYesEntries = 14,
                          kNoEntries = 32;
// The characters of the game (the rule tables' count; the prompt checks it).
inline constexpr uint32_t kCharacters = 18;

}  // namespace bulletin_pictures

}  // namespace client
