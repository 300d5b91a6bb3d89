// The client's save slots: how many there are, and the caption bytes of a slot's summary, as the slot files
// and the slot dialogs' rows share them.
#pragma once

#include <cstdint>

namespace client {

constexpr int kClientSaveSlots = 10;
constexpr uint32_t kSummaryCaptionBytes = 100;

}  // namespace client
