// The client's save slots: how many there are, the caption bytes of a slot's summary and what a slot holds,
// as the slot files and the slot lists' rows share them.
#pragma once

#include <cstdint>

namespace client {

constexpr int kClientSaveSlots = 10;
constexpr uint32_t kSummaryCaptionBytes = 100;

// A slot without a file, one whose summary was read, or one whose file holds no summary that was written.
enum class eSlotSummary { kEmpty, kSaved, kDamaged };

}  // namespace client
