// The title menu: the program's home screen, with single play, multiplayer, the options and leaving.
#pragma once

#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// Control ids of the title's buttons.
constexpr uint32_t kTitleSinglePlayId = 10000;
constexpr uint32_t kTitleMultiplayerId = 10001;
constexpr uint32_t kTitleOptionsId = 10002;
constexpr uint32_t kTitleLeaveId = 10003;

class cZandorTitle {
 public:
  // Opens the title on the bank the owner holds, or returns the open one.
  static cZandorTitle* New(engine::cBANKREAD** owner);
  static void Delete();
  static cZandorTitle* Current();
  static engine::cTASK* Task();

  engine::cBANKREAD** Owner = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  engine::sTextStyle Style{};
  engine::cLAYER* VersionLayer = nullptr;
  ~cZandorTitle();
};

}  // namespace client
