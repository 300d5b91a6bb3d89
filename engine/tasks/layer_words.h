// The words a step button, scroll thumb, check box, digits or number layer reads and writes (its value and,
// for step buttons and scroll thumbs, the range), found again at every use.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// The range of a step button or scroll thumb: bounds, steps, the thumb's track (pixels, relative to the
// task) and the value.
struct sScrollRange {
  int32_t Minimum;
  int32_t Maximum;
  int32_t Step;
  int32_t PageStep;
  int32_t TrackXFrom, TrackXTo;
  int32_t TrackYFrom, TrackYTo;
  int32_t* Value;
};

// Memory that may go away (a script's) reads as missing and takes no write.
class cLAYERWORDS {
 public:
  virtual ~cLAYERWORDS() = default;
  // The range's bounds, steps and track now (its Value is not set); false when there is none.
  virtual bool ReadRange(sScrollRange* range) = 0;
  // The value now; false when there is none.
  virtual bool ReadValue(int32_t* value) = 0;
  // Nothing is written when the value is missing.
  virtual void WriteValue(int32_t value) = 0;
};

// Words at addresses the caller keeps valid while the layer uses them; the range (with its value) or the
// value alone, either may be null.
std::unique_ptr<cLAYERWORDS> HostLayerWords(sScrollRange* range, int32_t* value);

}  // namespace engine
