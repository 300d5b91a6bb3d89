// The popup demonstration over the title.
#include "client/app/popup_demo.h"

#include <cstring>
#include <iterator>
#include <string>

#include "client/core/big5_texts.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/ui/popup_note.h"
#include "client/ui/question_box.h"
#include "client/ui/tip_box.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace client {
namespace {

enum class DemoText { kMessage, kWait, kDone, kQuestion, kNote, kCount };

constexpr const char* kUtf8Texts[] = {
    "歡迎來到 Zandor 的世界！祝您遊戲愉快。",  // welcome to the game: have fun
    "連線中，請稍待…",                         // connecting, please wait
    "連線完成。",                              // connected
    "您確定要離開遊戲嗎？",                    // are you sure you want to leave the game?
    "第 %d 張便條：今天天氣晴朗。",            // note %d: fine weather today
};
static_assert(std::size(kUtf8Texts) == static_cast<size_t>(DemoText::kCount));

// How long the kept-open message waits before it becomes closable.
constexpr uint32_t kKeptOpenFor = 1000;
constexpr int kNotes = 10;
constexpr uint32_t kNoteFrames = 4;

struct sPopupDemo {
  std::string Kind;
  engine::cTASK* Driver = nullptr;
  uint32_t Start = 0;
  bool Waiting = false;  // for the question's answer or the kept-open message's change
};
sPopupDemo gDemo;

const char* Text(DemoText text) {
  static const cBig5Texts<std::size(kUtf8Texts)> texts(kUtf8Texts);
  return texts[static_cast<size_t>(text)];
}

// The caller's side: polls the question's answer, turns the wait message into a closable one, then notes
// when every popup has gone.
void DriverRun(engine::cTASK* task) {
  if (gDemo.Waiting && gDemo.Kind == "question") {
    if (gQuestionAnswer == -1) return;
    ShellLog("question answer %d, open dialogs %d", gQuestionAnswer, gOpenDialogCount);
    gDemo.Waiting = false;
  } else if (gDemo.Waiting) {
    if (platform::TimeMilliseconds() - gDemo.Start < kKeptOpenFor) return;
    ShowMessageBox(gShareBank, Text(DemoText::kDone), 0);
    ShellLog("message box re-used, open dialogs %d", gOpenDialogCount);
    gDemo.Waiting = false;
  }
  if (gOpenDialogCount > 0 || CurrentTipBox()) return;
  ShellLog("popups closed, open dialogs %d, notes %d", gOpenDialogCount, gPopupNoteCount);
  task->Run = nullptr;
  task->Flags |= engine::kTaskDeleteWhenDone;
}

void DriverClose(engine::cTASK*) {
  gDemo.Driver = nullptr;
}

void StartDriver(bool waiting) {
  gDemo.Start = platform::TimeMilliseconds();
  gDemo.Waiting = waiting;
  gDemo.Driver = engine::gTaskListObj->NewTask(engine::kTaskNoInput | engine::kTaskHidden, nullptr,
                                               &DriverRun, &DriverClose, nullptr, nullptr);
}

}  // namespace

bool ReadPopupDemoSwitch(int argc, char** argv, int* index) {
  if (std::strcmp(argv[*index], "--popup") != 0) return false;
  if (*index + 1 < argc) gDemo.Kind = argv[++*index];
  return true;
}

void StartPopupDemo() {
  if (gDemo.Kind.empty() || !engine::gTaskListObj) return;
  const std::string& kind = gDemo.Kind;
  if (kind == "message") {
    ShowMessageBox(gShareBank, Text(DemoText::kMessage), 0);
  } else if (kind == "message-kept") {
    ShowMessageBox(gShareBank, Text(DemoText::kWait), 1);
  } else if (kind == "question") {
    ShowQuestionBox(gShareBank, Text(DemoText::kQuestion));
  } else if (kind == "tip") {
    ShowTipBox(gShareBank, kGameTipsFile, 1);
  } else if (kind == "notes") {
    for (int note = 1; note <= kNotes; ++note)
      ShowPopupNoteF(gShareBank, static_cast<uint32_t>(note - 1) % kNoteFrames, Text(DemoText::kNote), note);
  } else {
    ShellLog("unknown popup kind %s", kind.c_str());
    return;
  }
  ShellLog("popup %s shown, open dialogs %d", kind.c_str(), gOpenDialogCount);
  StartDriver(kind == "question" || kind == "message-kept");
}

void ResetPopupDemo() {
  gDemo = {};
}

}  // namespace client
