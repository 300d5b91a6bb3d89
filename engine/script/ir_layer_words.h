// Layer words in a script's memory, named by their script address in the program (and thread) that gave them.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/tasks/layer_words.h"

namespace engine {

// For the running thread: a range record (nine words: bounds, steps, track and the value's address) or a
// value alone, 0 naming none (words null when both are 0). The words are looked up again at every use: once
// their program is unloaded (or, for a word on a thread's stack, the thread has ended) the layer reads and
// writes nothing. False (the call fails, words untouched) when a named word does not lie in memory now.
bool IrLayerWords(uint32_t rangeAddress, uint32_t valueAddress, std::unique_ptr<cLAYERWORDS>* words);

}  // namespace engine
