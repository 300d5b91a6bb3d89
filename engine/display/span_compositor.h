// The span compositor: turns a chain of span nodes into 16-bit pixels, skipping spans unchanged since last
// time.
#pragma once

#include <cstdint>

#include "engine/display/span_node.h"

namespace engine {

// Specialises the compositor to a 16-bit format (ids 3-11) and sets the keep mode: 0 = a lone SPAN_KEEP node
// leaves the destination, 1 = it copies from its source. 0 when busy or for another format (nothing changes).
int SetupCompositor(uint32_t pixelType, uint32_t keepCopies);

// Writes the chain's pixels from destination on, node after node, up to the end node. compare: the chain
// composed into the same destination last time, or null; its unchanged spans are not written again.
// 0 when busy or not set up (nothing written), else 1.
int ComposeSpans(const sGrNode* first, uint16_t* destination, const sGrNode* compare);

// The fine blend of two constant pixels of the current format at level 0-255.
uint32_t BlendByLevelTab(uint32_t bottom, uint32_t top, uint32_t level);

}  // namespace engine
