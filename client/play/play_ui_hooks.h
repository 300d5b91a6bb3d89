// The play tick's entries that the skill, card and tool uses and the play messages of later parts fill.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/core/hook_entries.h"

namespace client {

struct sPlayUiHooks {
  // The local player uses the skill of a hot-key slot (0-4), the tool or the card of a slot (0-13).
  void (*UseSkillSlot)(int32_t slot) = nullptr;
  void (*UseToolSlot)(int32_t slot) = nullptr;
  void (*UseCardSlot)(int32_t slot) = nullptr;
  // A numbered play message as a popup note.
  void (*ShowPlayMessage)(int32_t message) = nullptr;
};

extern sPlayUiHooks gPlayUiHooks;

// The entries that no built code fills yet.
inline constexpr std::array<std::string_view, 4> kPlayUiHooksStillEmpty{"UseSkillSlot", "UseToolSlot",
                                                                        "UseCardSlot", "ShowPlayMessage"};
std::array<sHookEntry, 4> HookEntries(const sPlayUiHooks& hooks);

}  // namespace client
