// The harness switches.
#include "client/app/harness.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "client/core/record_trace.h"
#include "client/core/shell_log.h"
#include "client/core/surface_png.h"
#include "engine/base/sys_event.h"
#include "engine/display/display.h"
#include "engine/input/keyboard.h"
#include "engine/sound/movie_player.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"
#include "platform/input_injection.h"
#include "platform/window.h"

namespace client {
namespace {

// How long a scripted click holds its button; the steps of a double click.
constexpr uint32_t kClickHold = 80;
constexpr uint32_t kDoubleClickStep = 200;

bool ParseMilliseconds(std::string_view text, uint32_t* value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

void WriteShot(const std::string& path) {
  platform::DisplaySurface* surface = engine::gDisplayObj ? engine::gDisplayObj->GetSurface(0) : nullptr;
  const bool written = surface && WriteSurfacePng(*surface, path);
  ShellLog("screenshot to %s%s", path.c_str(), written ? "" : " failed");
}

bool SendMouseInput(platform::Window* window, const sScriptedInput& input) {
  if (input.Argument == "wheel") return platform::InjectMouseWheel(window, input.X);
  bool sent = platform::InjectMouseMove(window, input.X, input.Y);
  if (input.Argument == "move") return sent;
  const auto button =
      input.Argument == "left" ? platform::InjectedButton::kLeft : platform::InjectedButton::kRight;
  // The second press of a double click counts two clicks, as the system reports it.
  return sent && platform::InjectMouseButton(window, button, input.Action != "up", input.X, input.Y,
                                             input.Action == "second down" ? 2 : 1);
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<sScriptedInput>* inputs, int* badLine) {
  std::vector<sScriptedInput> read;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  uint32_t last = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string at;
    sScriptedInput input;
    words >> at >> input.Kind;
    bool good = ParseMilliseconds(at, &input.At) && input.At >= last;
    if (input.Kind == "key") {
      words >> input.Argument >> input.Action;
      std::replace(input.Argument.begin(), input.Argument.end(), '_', ' ');  // "Left_Ctrl"
      good = good && !input.Argument.empty() &&
             (input.Action == "down" || input.Action == "up" || input.Action == "press");
      std::string modifier;
      while (good && words >> modifier) {
        if (modifier == "ctrl")
          input.Modifiers |= platform::kInjectControl;
        else if (modifier == "alt")
          input.Modifiers |= platform::kInjectAlt;
        else if (modifier == "shift")
          input.Modifiers |= platform::kInjectShift;
        else
          good = false;
      }
    } else if (input.Kind == "text" || input.Kind == "wait") {
      std::getline(words >> std::ws, input.Argument);
      good = good && !input.Argument.empty();
    } else if (input.Kind == "mouse") {
      words >> input.Argument;
      if (input.Argument == "move") {
        good = good && static_cast<bool>(words >> input.X >> input.Y);
      } else if (input.Argument == "left" || input.Argument == "right") {
        words >> input.Action;
        good = good &&
               (input.Action == "down" || input.Action == "up" || input.Action == "click" ||
                input.Action == "double") &&
               static_cast<bool>(words >> input.X >> input.Y);
      } else {
        good = good && input.Argument == "wheel" && static_cast<bool>(words >> input.X);
      }
      std::string extra;
      good = good && !(words >> extra);
    } else if (input.Kind == "focus") {
      words >> input.Argument;
      good = good && (input.Argument == "in" || input.Argument == "out");
    } else if (input.Kind == "shot") {
      words >> input.Argument;
      good = good && !input.Argument.empty();
    } else if (input.Kind != "close") {
      good = false;
    }
    if (!good) {
      *badLine = number;
      return false;
    }
    last = input.At;
    if (input.Action == "double") {
      // Two clicks, the second a double click.
      for (const char* action : {"down", "up", "second down", "up"}) {
        sScriptedInput step = input;
        step.Action = action;
        read.push_back(std::move(step));
        input.At += kDoubleClickStep;
      }
      continue;
    }
    if (input.Action == "click") {
      // A press, and its release some frames later so that the task list sees the button down.
      sScriptedInput release = input;
      release.At += kClickHold;
      release.Action = "up";
      input.Action = "down";
      read.push_back(std::move(input));
      read.push_back(std::move(release));
      continue;
    }
    read.push_back(std::move(input));
  }
  std::stable_sort(read.begin(), read.end(),
                   [](const sScriptedInput& a, const sScriptedInput& b) { return a.At < b.At; });
  *inputs = std::move(read);
  return true;
}

bool cHarness::ReadEnvironment(std::string* error) {
  if (const char* log = Variable("ZANDOR_LOG"); log && !OpenShellLog(log)) {
    *error = std::string("cannot open the log ") + log;
    return false;
  }
  if (const char* records = Variable("ZANDOR_RECORDS"); records && !OpenRecordTrace(records)) {
    *error = std::string("cannot open the record trace ") + records;
    return false;
  }
  if (const char* clock = Variable("ZANDOR_CLOCK")) {
    // "virtual", or "virtual:<ms>" for a virtual clock that starts at that reading.
    const std::string_view value(clock);
    const bool plain = value == "virtual";
    if (!plain && (value.rfind("virtual:", 0) != 0 || !ParseMilliseconds(value.substr(8), &virtualStart_))) {
      *error = "ZANDOR_CLOCK takes \"virtual\" or \"virtual:<ms>\"";
      return false;
    }
    wantVirtual_ = true;
  }
  if (const char* quit = Variable("ZANDOR_QUIT_AT")) {
    if (!ParseMilliseconds(quit, &quitAt_)) {
      *error = "ZANDOR_QUIT_AT takes a number of ms";
      return false;
    }
    haveQuit_ = true;
  }
  if (const char* seed = Variable("ZANDOR_RANDOM_SEED")) {
    uint32_t value = 0;
    if (!ParseMilliseconds(seed, &value)) {
      *error = "ZANDOR_RANDOM_SEED takes a number";
      return false;
    }
    randomSeed_ = value;
  }
  if (const char* shot = Variable("ZANDOR_SHOT")) {
    const std::string_view value(shot);
    const size_t colon = value.find(':');
    if (colon == std::string_view::npos || !ParseMilliseconds(value.substr(0, colon), &shotAt_) ||
        colon + 1 == value.size()) {
      *error = "ZANDOR_SHOT takes <ms>:<png file>";
      return false;
    }
    shotPath_ = std::string(value.substr(colon + 1));
    haveShot_ = true;
  }
  if (const char* input = Variable("ZANDOR_INPUT")) {
    std::ifstream file(input);
    std::stringstream text;
    text << file.rdbuf();
    int badLine = 0;
    if (!file || !ParseInputScript(text.str(), &inputs_, &badLine)) {
      *error = std::string("cannot read the input script ") + input +
               (badLine ? " at line " + std::to_string(badLine) : "");
      return false;
    }
  }
  return true;
}

void cHarness::Start() {
  if (wantVirtual_ && !virtualClock_) virtualClock_ = std::make_unique<platform::VirtualClock>(virtualStart_);
  paced_ = std::any_of(inputs_.begin(), inputs_.end(),
                       [](const sScriptedInput& input) { return input.Kind == "wait"; });
  start_ = platform::TimeMilliseconds();
  SetShellLogOrigin(start_);
  // Each wait looks for its line from the line the wait before it saw, not from when the script got to it:
  // a line that follows at once would be missed otherwise.
  std::vector<std::string> waits;
  for (const sScriptedInput& input : inputs_) {
    if (input.Kind == "wait") waits.push_back(input.Argument);
  }
  WatchShellLog(std::move(waits));
}

cHarness::~cHarness() {
  CloseRecordTrace();
}

uint32_t cHarness::Elapsed() const {
  return platform::TimeMilliseconds() - start_;
}

// On the real clock the main loop goes round many times between two frames of the task list, and a stalled
// frame lets several inputs fall due at once: a press and its release, or a pointer's move and the press
// after it, would reach the same frame and the click be lost; typed text, which a field takes at once,
// would overtake a key (Tab) that the keyboard's own timer reads a few frames later. So each input waits
// until, since the one before, the keyboard has been read twice and the task list has run frames after
// that. Only scripts that wait for log lines go at the program's pace: those of fixed times keep them. The
// virtual clock runs the timers on time.
bool cHarness::InputMayGo() {
  const engine::cTASKLIST* list = engine::gTaskListObj;
  const engine::cEVENT* frame = list ? list->FrameTimerObj : nullptr;
  if (!paced_ || virtualClock_ || !frame || !(frame->flags & engine::kEventEnabled) ||
      engine::gModalLoop != 0)
    return true;
  const engine::cEVENT* poll = engine::gKeyboardObj ? engine::gKeyboardObj->EventObj : nullptr;
  if (!poll || !(poll->flags & engine::kEventEnabled)) {
    pollsSinceInput_ = kPollsPerInput;
  } else if (poll->lastRun != pollSeen_) {
    pollSeen_ = poll->lastRun;
    ++pollsSinceInput_;
  }
  if (frame->lastRun != frameSeen_) {
    frameSeen_ = frame->lastRun;
    if (pollsSinceInput_ >= kPollsPerInput) ++framesSinceInput_;
  }
  return pollsSinceInput_ >= kPollsPerInput && framesSinceInput_ >= kFramesPerInput;
}

bool cHarness::RunDue(platform::Window* window) {
  const uint32_t elapsed = Elapsed();
  const bool paced = InputMayGo();
  while (nextInput_ < inputs_.size() && inputs_[nextInput_].At <= elapsed) {
    if (inputs_[nextInput_].Kind != "wait" && !paced) break;
    if (inputs_[nextInput_].Kind == "wait") {
      if (ShellLogWatchesSeen() <= waitsDone_) break;
      ++waitsDone_;
      // The rest of the script keeps its steps from the moment the line was seen.
      const uint32_t late = elapsed - inputs_[nextInput_].At;
      ShellLogUnwatched("input wait %s seen, %u ms late", inputs_[nextInput_].Argument.c_str(), late);
      for (size_t i = ++nextInput_; i < inputs_.size(); ++i) inputs_[i].At += late;
      // What the line told of is on the screen once the task list has drawn it: the next input (or shot)
      // waits for frames as after an input.
      pollsSinceInput_ = framesSinceInput_ = 0;
      continue;
    }
    const sScriptedInput& input = inputs_[nextInput_++];
    if (input.Kind == "shot") {
      WriteShot(input.Argument);
      continue;
    }
    // On the real clock the rest of the script keeps its steps from an input handed over late: after a
    // slow frame a release must not follow its press, nor a press its pointer's move, in the very next
    // frame, too soon for the screens to see it.
    if (!virtualClock_ && elapsed > input.At) {
      const uint32_t late = elapsed - input.At;
      for (size_t i = nextInput_; i < inputs_.size(); ++i) inputs_[i].At += late;
    }
    pollsSinceInput_ = framesSinceInput_ = 0;
    bool sent = true;
    if (input.Kind == "key") {
      if (input.Action != "up")
        sent = platform::InjectKey(window, input.Argument.c_str(), true, input.Modifiers);
      if (input.Action != "down")
        sent = sent && platform::InjectKey(window, input.Argument.c_str(), false, input.Modifiers);
    } else if (input.Kind == "text") {
      sent = platform::InjectText(window, input.Argument.c_str());
    } else if (input.Kind == "mouse") {
      sent = SendMouseInput(window, input);
    } else if (input.Kind == "focus") {
      sent = platform::InjectFocus(window, input.Argument == "in");
    } else {
      sent = platform::InjectClose(window);
    }
    if (input.Kind == "mouse") {
      ShellLog("input mouse %s %s %d %d%s", input.Argument.c_str(), input.Action.c_str(), input.X, input.Y,
               sent ? "" : " (not delivered)");
    } else {
      ShellLog("input %s %s %s%s", input.Kind.c_str(), input.Argument.c_str(), input.Action.c_str(),
               sent ? "" : " (not delivered)");
    }
    // One input a frame: a frame slower than the script's steps still sees each one.
    break;
  }
  if (haveShot_ && elapsed >= shotAt_) {
    haveShot_ = false;
    WriteShot(shotPath_);
  }
  return haveQuit_ && elapsed >= quitAt_;
}

uint32_t cHarness::NextHarnessTime() const {
  uint32_t next = std::numeric_limits<uint32_t>::max();
  if (nextInput_ < inputs_.size()) next = std::min(next, inputs_[nextInput_].At);
  if (haveShot_) next = std::min(next, shotAt_);
  if (haveQuit_) next = std::min(next, quitAt_);
  return next;
}

void cHarness::JumpToNextDue() {
  if (!virtualClock_) return;
  const uint32_t now = virtualClock_->Now();
  uint64_t target = std::numeric_limits<uint64_t>::max();
  if (const uint32_t harness = NextHarnessTime(); harness != std::numeric_limits<uint32_t>::max()) {
    target = uint64_t{start_} + harness;
  }
  if (engine::cSYSEVENT* clock = engine::cSYSEVENT::LastMakeObject) {
    for (engine::cEVENT* event = clock->first; event; event = event->next) {
      if (!(event->flags & engine::kEventEnabled)) continue;
      target = std::min<uint64_t>(target, uint64_t{event->lastRun} + event->interval);
    }
  }
  // Nothing later is due (or something is overdue while a movie holds the ticks): one ms at a time.
  if (target <= now || target == std::numeric_limits<uint64_t>::max()) target = uint64_t{now} + 1;
  virtualClock_->Set(static_cast<uint32_t>(target));
}

}  // namespace client
