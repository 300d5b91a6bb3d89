// The multiplayer menu: the Internet or the LAN, or back to the title.
#pragma once

#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// Control ids of the menu's buttons.
constexpr uint32_t kMultiInternetId = 10050;
constexpr uint32_t kMultiLanId = 10051;
constexpr uint32_t kMultiBackId = 10052;

class cMultiPlayer {
 public:
  // Opens the menu on the bank the owner holds, or returns the open one.
  static cMultiPlayer* New(engine::cBANKREAD** owner);
  static void Delete();
  static cMultiPlayer* Current();
  static engine::cTASK* Task();

  engine::cBANKREAD** Owner = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  engine::sTextStyle Style{};
  // Set for the one frame in which the wait message is drawn before the Internet login opens.
  int32_t Waiting = 0;
  ~cMultiPlayer();
};

}  // namespace client
