// The backdrop behind the board screen at the larger screen sizes: a picture file of the data folder by the
// resolution option, on a task of its own directly behind the board task.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
struct cPICDATA;
}  // namespace engine

namespace client {

// The backdrop files by the resolution option, each of its screen's size.
struct sBackdropFile {
  const char* Path;
  uint32_t Width;
  uint32_t Height;
};
constexpr sBackdropFile kBackdropFiles[] = {
    {".\\BaseSmall.bmp", 640, 480}, {".\\BaseMid.bmp", 800, 600}, {".\\BaseBig.bmp", 1024, 768}};

extern engine::cTASK* gBackdropTask;
extern engine::cPICDATA* gBackdropPicture;

// The file of the resolution option, frame 0 in the display's pixel format as the only layer of a new task
// behind the board task (behind the front-most task without one). Nothing when the file is missing or
// unreadable or the task list is closing.
void ShowBackdrop();
// The backdrop task's close: frees the picture.
void FreeBackdropPicture(engine::cTASK* task);

}  // namespace client
