// The title menu in its simplest honest form.
#include "client/front/title_screen.h"

#include <memory>

#include "client/core/shell_log.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace client {
namespace {

std::unique_ptr<cZandorTitle> gTitle;

constexpr uint32_t kTitleColour = 0x203040;
constexpr uint32_t kBoxFill = 0x10;

void TitleRun(engine::cTASK* task) {
  if (!(task->Events & engine::kTaskCancel)) return;
  ShellLog("title closed");
  task->Run = nullptr;
  task->Flags |= engine::kTaskDeleteWhenDone;
  if (platform::Window* window = platform::Window::Active()) {
    platform::PostWindowMessage(window, platform::WM_CLOSE, 0, 0);
  }
}

void TitleClose(engine::cTASK*) {
  gTitle.reset();
}

}  // namespace

cZandorTitle* cZandorTitle::New(engine::cBANKREAD**) {
  if (gTitle) return gTitle.get();
  if (!engine::gTaskListObj) return nullptr;
  engine::cTASK* task = engine::gTaskListObj->NewTask(0, nullptr, &TitleRun, &TitleClose, nullptr, nullptr);
  if (!task) return nullptr;
  gTitle = std::make_unique<cZandorTitle>();
  gTitle->Task = task;
  if (engine::cLAYER* layer = task->NewLayer()) layer->SetBox(0, 0, 640, 480, kBoxFill, kTitleColour);
  ShellLog("title opened");
  return gTitle.get();
}

cZandorTitle* cZandorTitle::Current() {
  return gTitle.get();
}

}  // namespace client
