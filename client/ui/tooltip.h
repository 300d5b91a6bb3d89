// The tooltip task.
#pragma once

namespace client {

// Registers the tooltip task once.
void CreateTooltipWatcher();

}  // namespace client
