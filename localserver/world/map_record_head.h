// What the server's board objects take from the head of every map record: name, cell, facing and picture.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mapdoc/object_common.h"

namespace localserver {

// Copies the record's name (cut to the field), cell, facing and picture base (a lot's picture index).
template <class Record, size_t N>
void ReadRecordHead(const Record& record, char (&name)[N], int32_t* x, int32_t* y, int32_t* facing,
                    int32_t* picture) {
  mapdoc::CopyName(name, N, record.name);
  *x = record.x;
  *y = record.y;
  *facing = static_cast<int32_t>(record.facing);
  if constexpr (requires { record.pictureBase; }) {
    *picture = static_cast<int32_t>(record.pictureBase);
  } else {
    *picture = static_cast<int32_t>(record.pictureIndex);
  }
}

}  // namespace localserver
