// The harness switches read from the environment: the virtual clock, scripted input, screenshots, a quit
// time, the log file and the random seed. Times are ms from the program's start.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class VirtualClock;
class Window;
}  // namespace platform

namespace client {

// One line of the input script: "<ms> key <name> down|up|press [ctrl] [alt] [shift]" (SDL's key name with
// "_" for a blank), "<ms> text <utf8>", "<ms> mouse move <x> <y>", "<ms> mouse left|right down|up|click <x>
// <y>" (a click is a press and, 80 ms later, its release), "<ms> mouse wheel <notches>" (forwards positive),
// "<ms> focus in|out", "<ms> close", "<ms> shot <png file>" (the screen written there) or "<ms> wait <text>"
// (the later lines are held until a log line holding the text has been written since the previous wait, then
// keep their steps from that moment). Points are in the window's client area.
struct sScriptedInput {
  uint32_t At = 0;
  std::string Kind;
  std::string Argument;
  std::string Action;
  uint32_t Modifiers = 0;
  int32_t X = 0, Y = 0;  // mouse lines: the point, or the wheel's notches in X
};

// Reads an input script; false with the line number in *badLine for a line it cannot read (nothing kept).
bool ParseInputScript(const std::string& text, std::vector<sScriptedInput>* inputs, int* badLine);

class cHarness {
 public:
  // Reads ZANDOR_CLOCK, ZANDOR_INPUT, ZANDOR_SHOT, ZANDOR_QUIT_AT, ZANDOR_LOG, ZANDOR_RECORDS (the record
  // trace) and ZANDOR_RANDOM_SEED. False with the reason in *error for a switch it cannot read.
  bool ReadEnvironment(std::string* error);
  // Starts the virtual clock when asked for and notes the start time.
  void Start();
  ~cHarness();

  bool VirtualTime() const { return virtualClock_ != nullptr; }
  // The seed the random numbers take after the start-up's mixing of the clock, when one is given.
  std::optional<uint32_t> RandomSeed() const { return randomSeed_; }
  // ms since the start.
  uint32_t Elapsed() const;
  // Hands the inputs that are due to the window, takes the screenshot that is due. True once the quit time
  // has come.
  bool RunDue(platform::Window* window);
  // Virtual clock: moves it on to the earlier of the next due engine timer and the next harness time.
  void JumpToNextDue();

 private:
  uint32_t NextHarnessTime() const;
  // On the real clock: whether the keyboard has been read and the task list has run its frames since the
  // last input was handed over.
  bool InputMayGo();

  std::unique_ptr<platform::VirtualClock> virtualClock_;
  bool wantVirtual_ = false;
  uint32_t virtualStart_ = 0;
  uint32_t start_ = 0;
  std::vector<sScriptedInput> inputs_;
  size_t nextInput_ = 0;
  size_t waitsDone_ = 0;  // wait lines passed
  bool haveShot_ = false;
  uint32_t shotAt_ = 0;
  std::string shotPath_;
  bool haveQuit_ = false;
  uint32_t quitAt_ = 0;
  std::optional<uint32_t> randomSeed_;
  // What each input waits for after the one before, on the real clock: reads of the keyboard, then frames
  // of the task list.
  static constexpr uint32_t kPollsPerInput = 2, kFramesPerInput = 2;
  bool paced_ = false;                     // the script waits for log lines
  uint32_t pollSeen_ = 0, frameSeen_ = 0;  // the timers' last runs, as last seen
  uint32_t pollsSinceInput_ = kPollsPerInput, framesSinceInput_ = kFramesPerInput;
};

}  // namespace client
