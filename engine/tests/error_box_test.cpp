// Error boxes (headless: the text on standard error, the answer cancel) and the exit list.
#include "engine/error_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

using namespace engine;

std::vector<char> gOrder;
void A() {
  gOrder.push_back('A');
}
void B() {
  gOrder.push_back('B');
}
void C() {
  gOrder.push_back('C');
  AddExitCallback(&A);  // run next, being last again
}

TEST(ExitList, RunsInReverseOnceEach) {
  gOrder.clear();
  AddExitCallback(&A);
  AddExitCallback(&B);
  AddExitCallback(&A);
  RunExitCallbacks();
  EXPECT_EQ(gOrder, (std::vector<char>{'B', 'A'}));
  gOrder.clear();
  AddExitCallback(&A);
  AddExitCallback(&B);
  AddExitCallback(&C);
  RemoveExitCallback(&B);
  RemoveExitCallback(&B);
  RunExitCallbacks();
  EXPECT_EQ(gOrder, (std::vector<char>{'C', 'A'}));
  gOrder.clear();
  RunExitCallbacks();
  EXPECT_TRUE(gOrder.empty());
}

struct TextCase {
  void (*show)(uint32_t);
  uint32_t code;
  const char* expected;  // UTF-8 as written to standard error
};

TEST(ErrorBox, CodesGiveTheirFamilysTitleAndText) {
  const TextCase cases[] = {
      {&ShowDirectSoundError, 0x88780000, "Direct Sound 錯誤: 沒有對應之錯誤碼 0\n"},
      {&ShowDirectSoundError, 0x88780078, "Direct Sound 錯誤: No sound driver is available for use\n"},
      {&ShowDirectInputError, 0x8007001E,
       "Direct Input 錯誤: Access to the device has been lost.  It must be re-acquired.\n"},
      {&ShowDirectDrawError, 0x8876017C,
       "Direct Draw 錯誤: DirectDraw does not have enough memory to perform the operation.\n"},
      {&ShowDirectDrawError, 0x1234FFFF, "Direct Draw 錯誤: 沒有對應之錯誤碼 65535\n"},
      {&ShowDirectDrawError, 0, ""},
  };
  for (const TextCase& c : cases) {
    testing::internal::CaptureStderr();
    c.show(c.code);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.code;
  }
}

intptr_t Collect(void* context, const platform::WindowMessage& message) {
  static_cast<std::vector<uint32_t>*>(context)->push_back(message.message);
  return 0;
}

TEST(ErrorBox, CancelClosesTheActiveWindowAndLongTextIsCut) {
  std::string error;
  auto window = platform::Window::Create("box", 16, 16, &error);
  ASSERT_TRUE(window) << error;
  std::vector<uint32_t> messages;
  platform::PumpWindowMessages(&Collect, &messages);
  messages.clear();
  const std::string longText(5000, 'x');
  testing::internal::CaptureStderr();
  EXPECT_EQ(ErrorRetryBox("T", "%s", longText.c_str()), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "T: " + std::string(2047, 'x') + "\n");
  platform::PumpWindowMessages(&Collect, &messages);
  EXPECT_NE(std::find(messages.begin(), messages.end(), platform::WM_CLOSE), messages.end());
}

}  // namespace
