// The yes/no question box: its answer arrives in gQuestionAnswer when it closes.
#pragma once

#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cTASK;
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace client {

// Control ids: OK and Cancel.
constexpr uint32_t kQuestionOkId = 12101;
constexpr uint32_t kQuestionCancelId = 12100;

class cQuestionBox {
 public:
  engine::cBANKREAD* Bank = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  engine::sTextStyle Style{};
  engine::cPICDATA* TextPicture = nullptr;
  char Text[256] = {};  // the question, cut at 255 bytes
  ~cQuestionBox();
};

// Opens the box (modal, in front; gQuestionAnswer -1 until it closes), or returns the open one unchanged.
// Null when it cannot be made.
cQuestionBox* ShowQuestionBox(engine::cBANKREAD* bank, const char* text);
cQuestionBox* CurrentQuestionBox();
engine::cTASK* QuestionBoxTask();

}  // namespace client
