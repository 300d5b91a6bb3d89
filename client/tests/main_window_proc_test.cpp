// The main window's procedure: Esc during the opening movies, the eaten keys, the typed bytes and the input
// method's composition; and the command line's switches.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/app/shell.h"
#include "client/core/shell_state.h"
#include "client/core/text_input.h"
#include "client_fixture.h"
#include "engine/base/sys_event.h"
#include "engine/input/keyboard.h"
#include "engine/pixels/pixel_format.h"
#include "platform/keyboard_device.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"

namespace {

using client::MainWindowProc;

class MainWindowProcTest : public client::test::cClientTest {
 protected:
  // Shell state is reset on entry and on exit so that one test's flags, such as gEscPressed or
  // gSkipLogo, never reach another.
  MainWindowProcTest() { client::ResetShellState(); }
  ~MainWindowProcTest() override {
    // The modifiers noted by a test, such as Ctrl or Alt, would otherwise stay down for the next
    // test's keys.
    platform::NoteKeyModifiers(KMOD_NONE);
    client::ResetShellState();
    client::gInputLine = {};
  }
};

// Esc sets gEscPressed only while a movie plays in the first or second opening state. A playing
// expansion or "nothing after" movie, or an opening state with nothing playing, leaves the flag at
// 0.
TEST_F(MainWindowProcTest, EscapeMarksOnlyTheOpeningMovies) {
  struct Case {
    int playing;
    uint8_t state;
    uint8_t marked;
  };
  const Case cases[] = {{1, client::kMovieStateFirstOpening, 1},
                        {1, client::kMovieStateSecondOpening, 1},
                        {1, client::kMovieStateNothingAfter, 0},
                        {1, client::kMovieStateExpansion, 0},
                        {0, client::kMovieStateFirstOpening, 0}};
  for (const Case& c : cases) {
    client::gMoviePlaying = c.playing;
    client::gMovieState = c.state;
    client::gEscPressed = 0;
    MainWindowProc(nullptr, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    EXPECT_EQ(client::gEscPressed, c.marked) << int{c.state};
  }
}

TEST_F(MainWindowProcTest, CtrlEscapeAndAltKeysAreEaten) {
  // A plain Esc returns 0, while Esc with Ctrl held returns 1 on both key down and key up.
  EXPECT_EQ(MainWindowProc(nullptr, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0), 0);
  platform::NoteKeyModifiers(KMOD_LCTRL);
  EXPECT_EQ(MainWindowProc(nullptr, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0), 1);
  EXPECT_EQ(MainWindowProc(nullptr, platform::WM_KEYUP, platform::VK_ESCAPE, 0), 1);
  platform::NoteKeyModifiers(KMOD_LALT);
  // VK_F1 + 3 is F4. With Alt held, system key-downs for Alt+F4, Alt+Tab and Alt+Esc return 0, and
  // none of them sets gClosing.
  for (uint32_t key : {platform::VK_F1 + 3, platform::VK_TAB, platform::VK_ESCAPE}) {
    EXPECT_EQ(MainWindowProc(nullptr, platform::WM_SYSKEYDOWN, key, 0), 0);
  }
  EXPECT_EQ(client::gClosing, 0);
}

TEST_F(MainWindowProcTest, TypedBytesReachTheActiveLine) {
  client::gInputLine.Active = 1;
  // The lone 0xA4 pair forms one double-byte character, and the backspace (8) removes both of its
  // bytes, leaving only "h".
  for (uintptr_t c : {uintptr_t{'h'}, uintptr_t{0xA4}, uintptr_t{0xA4}, uintptr_t{8}}) {
    MainWindowProc(nullptr, platform::WM_CHAR, c, 0);
  }
  EXPECT_EQ(client::gInputLine.Text, "h");
}

TEST_F(MainWindowProcTest, SkipSwitches) {
  // A switch is M in either case, optionally after one slash or backslash. A doubled letter, a
  // dash or an empty argument does not count.
  for (const char* yes : {"/M", "/m", "\\M", "\\m", "M", "m"})
    EXPECT_TRUE(client::IsSkipLogoSwitch(yes)) << yes;
  for (const char* no : {"/X", "MM", "-m", ""}) EXPECT_FALSE(client::IsSkipLogoSwitch(no)) << no;
}

TEST_F(MainWindowProcTest, CommandLineSetsTheSkipAndTheProcessorSwitch) {
  struct Case {
    std::vector<std::string> arguments;
    int32_t skip;
    bool plainPixels;
  };
  const Case cases[] = {{{}, 0, false},
                        {{"/x"}, 0, true},
                        {{"m", "/X"}, 1, true},
                        {{"X", "-x", "/XX"}, 0, false},
                        {{"\\m"}, 1, false}};
  // The processor flags are global, so they are saved here and restored after the cases.
  const uint32_t before = engine::gCpuFlags;
  for (const Case& c : cases) {
    // argv[0] is the program name, which ReadCommandLine is given along with the switches.
    std::vector<char*> argv = {const_cast<char*>("Zandor")};
    for (const std::string& argument : c.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    client::ResetShellState();
    engine::gCpuFlags = 0;
    client::ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(client::gSkipLogo, c.skip) << ::testing::PrintToString(c.arguments);
    // Only "/x" or "/X" sets kCpuNoDetect. A bare "X", "-x" and "/XX" leave the flags at 0, while
    // "m" sets the skip independently.
    EXPECT_EQ(engine::gCpuFlags, c.plainPixels ? engine::kCpuNoDetect : 0u)
        << ::testing::PrintToString(c.arguments);
  }
  engine::gCpuFlags = before;
}

TEST_F(MainWindowProcTest, InputMethodCompositionHoldsTheIdleFlagAndItsEndEmptiesTheKeyQueue) {
  engine::cSYSEVENT clock;
  engine::cKEYBOARD keyboard(nullptr);
  // A pending queue (Head 0, Tail 2) and a remembered key let the end of composition show that it
  // drops both.
  keyboard.Tail = 2;  // keys typed into the input method wait in the queue
  keyboard.LastKey = 30;
  MainWindowProc(nullptr, platform::WM_IME_STARTCOMPOSITION, 0, 0);
  EXPECT_EQ(client::gImeIdle, 0);
  // The composed character reaches the line while composing.
  client::gInputLine.Active = 1;
  for (uintptr_t c : {uintptr_t{0xA4}, uintptr_t{0xA4}}) MainWindowProc(nullptr, platform::WM_CHAR, c, 0);
  MainWindowProc(nullptr, platform::WM_IME_ENDCOMPOSITION, 0, 0);
  // Ending composition restores the idle flag, empties the queue by bringing Head to Tail and
  // clears LastKey. The line still keeps the character composed.
  EXPECT_EQ(client::gImeIdle, 1);
  EXPECT_EQ(keyboard.Head, keyboard.Tail);
  EXPECT_EQ(keyboard.LastKey, 0u);
  EXPECT_EQ(client::gInputLine.Text, "\xA4\xA4");
}

}  // namespace
