// The harness's input script: the mouse lines read into presses, releases, moves and wheel turns; a line it
// cannot read is refused by its number with nothing kept; the tests' builder's scripts read in time order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/app/harness.h"
#include "client/core/shell_log.h"
#include "client_fixture.h"
#include "input_script_fixture.h"
#include "platform/clock.h"
#include "platform/input_injection.h"
#include "platform/window.h"

namespace {

std::string Describe(const client::sScriptedInput& input) {
  return std::to_string(input.At) + " " + input.Kind + " " + input.Argument + " " + input.Action + " " +
         std::to_string(input.X) + " " + std::to_string(input.Y);
}

TEST(InputScriptTest, MouseLinesAreRead) {
  std::vector<client::sScriptedInput> inputs;
  int badLine = 0;
  ASSERT_TRUE(
      client::ParseInputScript("100 mouse move 10 20\n"
                               "200 mouse left click 30 40\n"
                               "220 mouse wheel -2\n"
                               "300 mouse right down 5 6\n"
                               "400 mouse right up 5 6\n",
                               &inputs, &badLine));
  std::vector<std::string> read;
  for (const auto& input : inputs) read.push_back(Describe(input));
  // A click is a press and, 80 ms later, its release, in time order with the other lines.
  EXPECT_EQ(read, (std::vector<std::string>{"100 mouse move  10 20", "200 mouse left down 30 40",
                                            "220 mouse wheel  -2 0", "280 mouse left up 30 40",
                                            "300 mouse right down 5 6", "400 mouse right up 5 6"}));
}

TEST(InputScriptTest, ADoubleClickIsTwoClicksTheSecondPressCountingTwo) {
  std::vector<client::sScriptedInput> inputs;
  int badLine = 0;
  ASSERT_TRUE(client::ParseInputScript("100 mouse left double 30 40\n", &inputs, &badLine));
  std::vector<std::string> read;
  for (const auto& input : inputs) read.push_back(Describe(input));
  EXPECT_EQ(read, (std::vector<std::string>{"100 mouse left down 30 40", "300 mouse left up 30 40",
                                            "500 mouse left second down 30 40", "700 mouse left up 30 40"}));
}

TEST(InputScriptTest, BadMouseLinesAreRefusedByNumber) {
  const char* const kBad[] = {
      "mouse move 10",          "mouse move ten 20", "mouse middle click 1 2", "mouse left press 1 2",
      "mouse left click 1 2 3", "mouse wheel",       "mouse wheel up",         "mouse",
      "mouse left down"};
  for (const char* line : kBad) {
    std::vector<client::sScriptedInput> inputs = {client::sScriptedInput{}};
    int badLine = 0;
    EXPECT_FALSE(client::ParseInputScript(std::string("0 close\n100 ") + line + "\n", &inputs, &badLine))
        << line;
    EXPECT_EQ(badLine, 2) << line;
    EXPECT_EQ(inputs.size(), 1u) << line;  // nothing kept
  }
}

TEST(InputScriptTest, AWaitLineHoldsItsTextAndNeedsOne) {
  std::vector<client::sScriptedInput> inputs;
  int badLine = 0;
  ASSERT_TRUE(client::ParseInputScript("100 wait game start: 12 seats\n", &inputs, &badLine));
  ASSERT_EQ(inputs.size(), 1u);
  EXPECT_EQ(Describe(inputs[0]), "100 wait game start: 12 seats  0 0");
  EXPECT_FALSE(client::ParseInputScript("100 wait\n", &inputs, &badLine));
  EXPECT_EQ(badLine, 1);
}

TEST(InputScriptTest, AShotLineHoldsItsFileAndNeedsOne) {
  std::vector<client::sScriptedInput> inputs;
  int badLine = 0;
  ASSERT_TRUE(client::ParseInputScript("100 wait title opened\n100 shot title.png\n", &inputs, &badLine));
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(Describe(inputs[1]), "100 shot title.png  0 0");
  EXPECT_FALSE(client::ParseInputScript("0 close\n100 shot\n", &inputs, &badLine));
  EXPECT_EQ(badLine, 2);
}

// The tests' script builder writes its lines in time order whatever order they were added in (the harness
// refuses a line timed before the one above it); lines of one time keep the order they were added in, also
// where two scripts are joined.
TEST(InputScriptTest, ABuiltScriptIsReadInTimeOrderWithEqualTimesInTheOrderAdded) {
  client::test::cInputScript later;
  later.Key(500, "A").Line(300, "focus in").Wait(300, "title opened");
  client::test::cInputScript script;
  script.Line(300, "focus out").Click(100, 30, 40).KeyPress(300, "F4", "alt").Text(50, "hello");
  script += later;
  std::vector<client::sScriptedInput> inputs;
  int badLine = 0;
  ASSERT_TRUE(client::ParseInputScript(script.Lines(), &inputs, &badLine)) << badLine << "\n"
                                                                           << script.Lines();
  std::vector<std::string> read;
  for (const auto& input : inputs) read.push_back(Describe(input));
  EXPECT_EQ(read, (std::vector<std::string>{
                      "50 text hello  0 0", "100 mouse left down 30 40", "180 mouse left up 30 40",
                      "300 focus out  0 0", "300 key F4 press 0 0", "300 focus in  0 0",
                      "300 wait title opened  0 0", "500 key A down 0 0", "600 key A up 0 0"}));
  ASSERT_EQ(inputs.size(), 9u);
  EXPECT_EQ(inputs[4].Modifiers, static_cast<uint32_t>(platform::kInjectAlt));
  EXPECT_EQ(script.End(), 600);
}

// The harness reads the script from input.txt and logs to zandor.log in the current folder.
bool ReadScript(client::cHarness* harness, const std::string& script, std::string* error) {
  std::ofstream("input.txt") << script;
  setenv("ZANDOR_INPUT", "input.txt", 1);
  setenv("ZANDOR_LOG", "zandor.log", 1);
  const bool read = harness->ReadEnvironment(error);
  unsetenv("ZANDOR_INPUT");
  unsetenv("ZANDOR_LOG");
  return read;
}

// A loaded machine's slow frame hands a move over late; the press and its release must not follow in the
// next frames, too soon for the screens to see the pointer there and the button down.
TEST(InputScriptTest, OnTheRealClockAnInputHandedOverLateKeepsItsStepToTheNext) {
  client::test::cScratchFolder folder("input_script");
  std::string error;
  const auto window = platform::Window::Create("script", 32, 32, &error);
  ASSERT_TRUE(window) << error;
  {
    client::cHarness harness;
    ASSERT_TRUE(
        ReadScript(&harness, "0 mouse move 5 5\n50 mouse left down 5 5\n150 mouse left up 5 5\n", &error))
        << error;
    harness.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    while (harness.Elapsed() < 900) {
      harness.RunDue(window.get());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  client::CloseShellLog();
  std::ifstream log("zandor.log");
  int moved = -1, pressed = -1, released = -1;
  for (std::string line; std::getline(log, line);) {
    std::istringstream words(line);
    int at = 0;
    std::string rest;
    words >> at;
    std::getline(words >> std::ws, rest);
    if (rest == "input mouse move  5 5") moved = at;
    if (rest == "input mouse left down 5 5") pressed = at;
    if (rest == "input mouse left up 5 5") released = at;
  }
  ASSERT_GE(moved, 400);
  // The script's steps kept (the log reads the clock a moment after the harness).
  EXPECT_GE(pressed - moved, 40);
  EXPECT_GE(released - pressed, 90);
}

// The "input wait ... seen" lines the harness logged, in order.
std::vector<std::string> WaitsSeen(const std::string& file) {
  std::ifstream log(file);
  std::vector<std::string> seen;
  for (std::string line; std::getline(log, line);) {
    const size_t at = line.find("input wait ");
    if (at != std::string::npos) seen.push_back(line.substr(at + 11, line.find(" seen") - at - 11));
  }
  return seen;
}

// Each wait looks for its line from the line the wait before it saw: a line logged before the script got to
// its wait still counts (the next wait is due only after the one before), a line before the earlier wait's
// does not, nor does the harness's own report of a wait.
TEST(InputScriptTest, EachWaitLooksForItsLineFromTheLineTheWaitBeforeSaw) {
  client::test::cScratchFolder folder("input_script");
  {
    client::cHarness harness;
    std::string error;
    ASSERT_TRUE(ReadScript(&harness, "0 wait alpha\n0 wait beta\n0 wait alpha\n0 wait gamma\n", &error))
        << error;
    harness.Start();
    client::ShellLog("gamma");
    client::ShellLog("alpha");
    client::ShellLog("beta");
    harness.RunDue(nullptr);
    // alpha and beta came before the script looked; the report "input wait alpha seen" is not an alpha.
    EXPECT_EQ(WaitsSeen("zandor.log"), (std::vector<std::string>{"alpha", "beta"}));
    client::ShellLog("alpha");
    harness.RunDue(nullptr);
    // gamma's only line came before alpha's.
    EXPECT_EQ(WaitsSeen("zandor.log"), (std::vector<std::string>{"alpha", "beta", "alpha"}));
    client::ShellLog("gamma");
    harness.RunDue(nullptr);
    EXPECT_EQ(WaitsSeen("zandor.log"), (std::vector<std::string>{"alpha", "beta", "alpha", "gamma"}));
  }
  client::CloseShellLog();
}

}  // namespace
