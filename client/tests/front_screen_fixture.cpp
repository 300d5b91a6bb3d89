// The front end's screen tests' base.
#include "front_screen_fixture.h"

#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/tests/sample_files.h"
#include "client/ui/message_box.h"
#include "engine/banks/bank_read.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/window.h"

namespace client::test {

namespace {

// Both bank files are relative paths. The constructor copies them as sample files before each
// cBANKREAD opens the same path.
constexpr const char* kLoginBankFile = ".\\PicData\\Login_PicBank.QRX";
constexpr const char* kShareBankFile = ".\\PicData\\Share_PicBank.QRX";

// Events and ClickId are set for this one Run call only and are zeroed afterwards, so a later Idle
// or list Frame sees no leftover click or cancel. The ASSERT_NE checks end the helper early
// without running a null task or callback.
void RunWith(engine::cTASK* task, uint32_t events, uint32_t id) {
  ASSERT_NE(task, nullptr);
  ASSERT_NE(task->Run, nullptr);
  task->Events = events;
  task->ClickId = id;
  task->Run(task);
  task->Events = 0;
  task->ClickId = 0;
}

}  // namespace

// The steps run in order. The sample files are copied before the banks read them. The fonts are
// published through the globals. The task list is built last, on page_.
cFrontScreenTest::cFrontScreenTest(const std::string& folder) : folder_(folder) {
  CopySampleFiles({kLoginBankFile, kShareBankFile});
  std::string error;
  window_ = platform::Window::Create("front", 640, 480, &error);
  display_ =
      std::make_unique<engine::cDISPLAY>(window_.get(), 640u, 480u, 16u, engine::kDisplayWindowed, nullptr);
  font_ = std::make_unique<engine::cFONT>(nullptr, nullptr);
  engine::gDefaultFont = font_.get();
  gInputFont = font_.get();
  page_.reset(engine::cPAGE::CreateOffscreen(640, 480, 0, nullptr));
  mouse_ = std::make_unique<engine::cMOUSE>();
  gLoginBank = new engine::cBANKREAD(kLoginBankFile);
  gShareBank = new engine::cBANKREAD(kShareBankFile);
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get());
}

// Teardown is the constructor's order reversed. The list, built on page_, goes first. Each global
// is nulled after or with its object, and the frame key and typed line are cleared so the next
// test starts without them.
cFrontScreenTest::~cFrontScreenTest() {
  list_.reset();
  delete gLoginBank;
  delete gShareBank;
  gLoginBank = gShareBank = nullptr;
  mouse_.reset();
  page_.reset();
  gInputFont = nullptr;
  engine::gDefaultFont = nullptr;
  font_.reset();
  display_.reset();
  window_.reset();
  engine::gFrameKey = 0;
  gInputLine = {};
}

void cFrontScreenTest::Click(engine::cTASK* task, uint32_t id) {
  RunWith(task, engine::kTaskClick, id);
}

void cFrontScreenTest::Cancel(engine::cTASK* task) {
  RunWith(task, engine::kTaskCancel, 0);
}

void cFrontScreenTest::Idle(engine::cTASK* task) {
  RunWith(task, 0, 0);
}

void cFrontScreenTest::Frame() {
  list_->Frame();
}

// Without an open box, the text is empty.
std::string cFrontScreenTest::MessageText() {
  const cMessageBox* box = CurrentMessageBox();
  return box ? box->Text : "";
}

}  // namespace client::test
