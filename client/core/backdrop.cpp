// The backdrop behind the board screen.
#include "client/core/backdrop.h"

#include <algorithm>

#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "engine/banks/bank_read.h"
#include "engine/files/file_sup.h"
#include "engine/image_files/anm_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

// Set together with gBackdropPicture while a backdrop task exists; FreeBackdropPicture clears
// both.
engine::cTASK* gBackdropTask = nullptr;
engine::cPICDATA* gBackdropPicture = nullptr;

void ShowBackdrop() {
  // A resolution option outside 0-2 is clamped to the nearest of the three files.
  const char* file = kBackdropFiles[std::clamp(gGameOptions.Resolution, 0, 2)].Path;
  engine::cTASKLIST* list = engine::gTaskListObj;
  if (!list || (list->Flags & engine::kListClosing) || !engine::FileExists(file)) return;
  engine::cPICDATA* picture = nullptr;
  {
    // The image file is scoped so it closes as soon as frame 0 is converted.
    engine::cANMFILE image(file);
    if (image.FrameCount == 0) return;
    picture = engine::cPICDATA::Convert(image.CopyFrame(0), engine::kConvertEncoded | engine::kConvertFormat,
                                        engine::DisplayPixelType(), nullptr, 0, nullptr);
  }
  if (!picture) return;
  // The task's close callback is FreeBackdropPicture, so the picture's lifetime follows the task.
  engine::cTASK* task = list->NewTask(0, nullptr, nullptr, &FreeBackdropPicture, nullptr, nullptr);
  if (!task) {
    engine::FreePicData(picture);
    return;
  }
  // The old backdrop task is deleted while gBackdropTask still names it, so FreeBackdropPicture
  // accepts it.
  if (gBackdropTask) gBackdropTask->TaskList->DeleteTask(gBackdropTask);
  gBackdropTask = task;
  gBackdropPicture = picture;
  task->PlaceBeside(gBoardTask ? gBoardTask : list->FrontTask, 0);
  if (engine::cLAYER* layer = task->NewLayer()) layer->SetPicture(picture);
}

void FreeBackdropPicture(engine::cTASK* task) {
  // A close of any other task is ignored, so a newer backdrop's picture is left alone.
  if (task != gBackdropTask) return;
  engine::FreePicData(gBackdropPicture);
  gBackdropPicture = nullptr;
  gBackdropTask = nullptr;
}

}  // namespace client
