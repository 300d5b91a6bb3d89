// The title menu.
#pragma once

namespace engine {
class cBANKREAD;
class cTASK;
}  // namespace engine

namespace client {

// The title menu: a full-screen task; Esc (or the right button) closes it and asks the window to close.
class cZandorTitle {
 public:
  static cZandorTitle* New(engine::cBANKREAD** bank);
  static cZandorTitle* Current();
  engine::cTASK* Task = nullptr;
};

}  // namespace client
