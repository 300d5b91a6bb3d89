// The tooltip task in its simplest form: hidden, taking no input.
#include "client/ui/tooltip.h"

#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

engine::cTASK* gTooltipTask = nullptr;

void TooltipClose(engine::cTASK*) {
  gTooltipTask = nullptr;
}

}  // namespace

void CreateTooltipWatcher() {
  if (gTooltipTask || !engine::gTaskListObj) return;
  gTooltipTask = engine::gTaskListObj->NewTask(engine::kTaskNoInput | engine::kTaskHidden, nullptr,
                                               &engine::NullCallback, &TooltipClose, nullptr, nullptr);
}

}  // namespace client
