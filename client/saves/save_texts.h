// The texts of saving and loading, kept in Big5.
#pragma once

#include <cstddef>

namespace client {

enum class eSaveText : size_t {
  kSaveRefused,  // another dialog is open, or a network game
  kSaved,
  kSlotDamaged,
  kDamagedRow,  // a slot list's row of a damaged slot
  kCount
};

const char* SaveText(eSaveText text);

}  // namespace client
