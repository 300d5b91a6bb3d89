// Error boxes (headless: the text on standard error, the answer cancel) and the exit list.
#include "engine/display/error_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/window_messages.h"

namespace {

using namespace engine;

// Each exit callback below appends its own letter here, so a test can compare the order in which
// the callbacks ran.
std::vector<char> gOrder;
void A() {
  gOrder.push_back('A');
}
void B() {
  gOrder.push_back('B');
}
// C re-adds A while the list is being run. The expected run C, A shows that A still runs exactly
// once after that re-add.
void C() {
  gOrder.push_back('C');
  AddExitCallback(&A);  // run next, being last again
}

TEST(ExitList, RunsInReverseOnceEach) {
  gOrder.clear();
  // A is added twice around B, yet the expected run is B then A with A only once. A second
  // AddExitCallback of a listed function therefore leaves it at its first place.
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
  // Removing B again, when it is no longer listed, must leave A and C in place.
  RemoveExitCallback(&B);
  RunExitCallbacks();
  EXPECT_EQ(gOrder, (std::vector<char>{'C', 'A'}));
  gOrder.clear();
  // A run leaves the list empty (the ten-entry test checks a count of 0 afterwards), so a second
  // run calls nothing.
  RunExitCallbacks();
  EXPECT_TRUE(gOrder.empty());
}

// One expected line per code: the show function of a family, the code passed to it, and the exact
// bytes it must put on standard error.
struct TextCase {
  void (*show)(uint32_t);
  uint32_t code;
  const char* expected;  // UTF-8 as written to standard error
};

TEST(ErrorBox, CodesGiveTheirFamilysTitleAndText) {
  // Unlisted codes fall back to a text that ends in the low 16 bits in decimal: 0x1234FFFF gives
  // 65535 and 0x88780000 gives 0. A code of 0 writes nothing at all.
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
    // Each case has its own capture, so output from one case cannot be counted against the next.
    testing::internal::CaptureStderr();
    c.show(c.code);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected) << c.code;
  }
}

// Every code of each family has a text of its own (not the fallback), and the codes sharing the
// out-of-memory text share it.
TEST(ErrorBox, EveryListedCodeHasAText) {
  // The Direct Draw list has 110 codes: these five, 72 made from the table of low parts, and 33
  // from the range 0x230..0x250 inclusive. The Direct Input list has 32 codes: 23 listed plus 9
  // from 0x80040200..0x80040208.
  std::vector<uint32_t> draw = {0x80004001, 0x80004005, 0x800401F0, 0x8007000E, 0x80070057};
  for (uint32_t low : {0x005, 0x00A, 0x014, 0x028, 0x037, 0x05A, 0x05F, 0x064, 0x06E, 0x078, 0x082, 0x091,
                       0x096, 0x0A0, 0x0AA, 0x0B4, 0x0CD, 0x0D2, 0x0D4, 0x0D7, 0x0DC, 0x0DE, 0x0E1, 0x0E6,
                       0x0F0, 0x0FA, 0x0FF, 0x104, 0x10E, 0x118, 0x122, 0x136, 0x13C, 0x13D, 0x140, 0x14A,
                       0x14F, 0x154, 0x15E, 0x168, 0x17C, 0x17E, 0x180, 0x183, 0x190, 0x19A, 0x1A4, 0x1AE,
                       0x1B3, 0x1B8, 0x1C2, 0x1CC, 0x1D6, 0x1E0, 0x1EA, 0x1FE, 0x208, 0x209, 0x219, 0x21C,
                       0x258, 0x259, 0x25A, 0x26C, 0x276, 0x280, 0x294, 0x2A8, 0x2B2, 0x2B3, 0x2B7, 0x2BB}) {
    draw.push_back(0x88760000 + low);
  }
  // Every code from 0x88760230 to 0x88760250 inclusive must have its own text.
  for (uint32_t low = 0x230; low <= 0x250; ++low) draw.push_back(0x88760000 + low);
  std::vector<uint32_t> input = {2,          3,          4,          8,          12,         0x8000000A,
                                 0x80004001, 0x80004002, 0x80004005, 0x80040110, 0x80040154, 0x80070002,
                                 0x80070005, 0x8007000C, 0x8007000E, 0x80070015, 0x8007001E, 0x80070057,
                                 0x80070077, 0x800700AA, 0x8007047E, 0x80070481, 0x800704DF};
  for (uint32_t code = 0x80040200; code <= 0x80040208; ++code) input.push_back(code);
  const std::vector<uint32_t> sound = {0x80004001, 0x80004002, 0x80004005, 0x80040110, 0x8007000E, 0x80070057,
                                       0x8878000A, 0x8878001E, 0x88780032, 0x88780046, 0x88780064, 0x88780078,
                                       0x88780082, 0x88780096, 0x887800A0, 0x887800AA};
  EXPECT_EQ(draw.size(), 110u);
  EXPECT_EQ(input.size(), 32u);
  using TextOf = const char* (*)(uint32_t, char*, uint32_t);
  const std::pair<const std::vector<uint32_t>*, TextOf> families[] = {
      {&draw, &DirectDrawErrorText}, {&input, &DirectInputErrorText}, {&sound, &DirectSoundErrorText}};
  for (const auto& [codes, textOf] : families) {
    for (const uint32_t code : *codes) {
      // The text functions write the fallback into the caller's buffer and return that buffer. A
      // returned pointer other than the buffer therefore means a listed text, and more than 10
      // characters rules out a stub.
      char buffer[64] = {};
      const char* text = textOf(code, buffer, sizeof buffer);
      EXPECT_NE(text, buffer) << std::hex << code;
      EXPECT_GT(std::string(text).size(), 10u) << std::hex << code;
    }
  }
  char a[64], b[64];
  // Compared as strings, not pointers, so the two codes only need equal texts.
  EXPECT_STREQ(DirectDrawErrorText(0x8007000E, a, 64), DirectDrawErrorText(0x8876017C, b, 64));
  // Access denied carries the three texts on their own lines.
  const std::string denied = DirectInputErrorText(0x80070005, a, 64);
  EXPECT_EQ(std::count(denied.begin(), denied.end(), '\n'), 2);
  // The next code after a listed one is not listed.
  EXPECT_EQ(DirectSoundErrorText(0x88780079, a, 64), a);
}

// Each numbered callback below appends its number, so the run order can be checked as a list of
// integers.
std::vector<int> gCalls;
void Numbered0() {
  gCalls.push_back(0);
}
void Numbered1() {
  gCalls.push_back(1);
}
void Numbered2() {
  gCalls.push_back(2);
}
void Numbered3() {
  gCalls.push_back(3);
}
void Numbered4() {
  gCalls.push_back(4);
}
void Numbered5() {
  gCalls.push_back(5);
}
void Numbered6() {
  gCalls.push_back(6);
}
void Numbered7() {
  gCalls.push_back(7);
}
void Numbered8() {
  gCalls.push_back(8);
}
void Numbered9() {
  gCalls.push_back(9);
}

TEST(ExitList, GrowsByEightAndRemovesTheLastOccurrence) {
  gCalls.clear();
  const ExitCallback functions[] = {&Numbered0, &Numbered1, &Numbered2, &Numbered3, &Numbered4,
                                    &Numbered5, &Numbered6, &Numbered7, &Numbered8, &Numbered9};
  // Ten adds into a list that grows in steps of eight must leave a capacity that is a multiple of
  // 8 and at least 16.
  for (ExitCallback function : functions) AddExitCallback(function);
  EXPECT_EQ(gDestoryCall.count, 10u);
  EXPECT_EQ(gDestoryCall.capacity % 8, 0u);
  EXPECT_GE(gDestoryCall.capacity, 16u);
  // Removal shifts the entries after Numbered4 down by one. Index 4 then holds Numbered5 and the
  // count drops to 9.
  RemoveExitCallback(&Numbered4);
  EXPECT_EQ(gDestoryCall.count, 9u);
  EXPECT_EQ(gDestoryCall.entries[4], &Numbered5);  // later entries moved up
  RunExitCallbacks();
  // The nine remaining callbacks run from last added to first, with 4 missing.
  EXPECT_EQ(gCalls, (std::vector<int>{9, 8, 7, 6, 5, 3, 2, 1, 0}));
  EXPECT_EQ(gDestoryCall.count, 0u);
}

// Pump callback that appends each message id to the vector passed as context and answers 0.
intptr_t Collect(void* context, const platform::WindowMessage& message) {
  static_cast<std::vector<uint32_t>*>(context)->push_back(message.message);
  return 0;
}

TEST(ErrorBox, CancelClosesTheActiveWindowAndLongTextIsCut) {
  std::string error;
  // A real window is created so that the box has an active window to close when it is cancelled.
  auto window = platform::Window::Create("box", 16, 16, &error);
  ASSERT_TRUE(window) << error;
  std::vector<uint32_t> messages;
  // This first pump drains the messages from the window's creation. The vector is then cleared, so
  // only messages caused by the box are counted.
  platform::PumpWindowMessages(&Collect, &messages);
  messages.clear();
  const std::string longText(5000, 'x');
  testing::internal::CaptureStderr();
  // The headless box answers 0 for cancel. The formatted text is cut to 2047 characters, after the
  // title and ": ".
  EXPECT_EQ(ErrorRetryBox("T", "%s", longText.c_str()), 0u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "T: " + std::string(2047, 'x') + "\n");
  platform::PumpWindowMessages(&Collect, &messages);
  // Cancelling posts WM_CLOSE to the active window; it shows up at the next pump.
  EXPECT_NE(std::find(messages.begin(), messages.end(), platform::WM_CLOSE), messages.end());
}

}  // namespace
