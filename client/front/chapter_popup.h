// The mission list of a chapter, over the selector: a row per mission, cleared missions marked.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

// Row k of the list: 2300 + k.
constexpr uint32_t kChapterRowId = 2300;
constexpr int kChapterRowsMax = 6;

class cChapterPopup {
 public:
  static cChapterPopup* New(int32_t chapter);
  static void Delete();
  static cChapterPopup* Current();
  static engine::cTASK* Task();

  int32_t Chapter = 0;
  engine::sTextStyle Style{};
  engine::sTextStyle HoverStyle{};
  std::array<engine::cLAYER*, kChapterRowsMax> Rows{};
};

}  // namespace client
