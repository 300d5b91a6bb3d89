// The tooltip box, and the watcher that shows it when the pointer has rested on a control for 500 ms.
#pragma once

#include <cstdint>
#include <string>

#include "engine/display/text_style.h"

namespace engine {
class cTASK;
}

namespace client {

constexpr uint32_t kTooltipDelay = 500;

class cTooltip {
 public:
  engine::sTextStyle Style{};
  std::string Text;
  ~cTooltip();
};

// Opens the tooltip with a copy of the text just above the rest position, or returns the one shown.
cTooltip* ShowTooltip(const char* text);
cTooltip* CurrentTooltip();
engine::cTASK* TooltipTask();
// Registers the watcher task once.
void CreateTooltipWatcher();
// Forgets the rest being timed.
void ResetTooltipRest();

}  // namespace client
