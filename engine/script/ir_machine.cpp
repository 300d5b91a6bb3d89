// The script machine: its program stack and the scheduling pass run by its timer.
#include "engine/script/ir_machine.h"

#include "engine/base/heap_block.h"
#include "engine/base/sys_event.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace engine {

// gIrMachineObj is set by the constructor and cleared by the destructor only if it still names
// that machine. The current program and thread are set only during RunTop and are restored when it
// ends.
cIRMACHINE* gIrMachineObj = nullptr;
cIRPROGRAM* gIrCurrentProgram = nullptr;
cIRTHREAD* gIrCurrentThread = nullptr;

namespace {
constexpr uint32_t kTimeSliceMilliseconds = 10;
}

cIRMACHINE::cIRMACHINE() {
  // The timer calls OnTimer, which finds its machine through the event's user pointer.
  timer = new cEVENT(&cIRMACHINE::OnTimer, kEventOwnerKept);
  timer->user = this;
  gIrMachineObj = this;
}

cIRMACHINE::~cIRMACHINE() {
  // The timer is stopped before the programs are freed, so no scheduling pass can run on a stack
  // that is being torn down.
  timer->Disable();
  while (!programs.empty()) programs.pop_back();
  delete timer;
  // The shared block is freed only when the machine owns it.
  if (flags & kIrOwnsShared) BlockFree(shared);
  if (gIrMachineObj == this) gIrMachineObj = nullptr;
}

bool cIRMACHINE::Push(std::unique_ptr<cIRPROGRAM> program) {
  if (programs.size() >= kIrMaxPrograms) return false;
  programs.push_back(std::move(program));
  return true;
}

uint32_t cIRMACHINE::OnTimer(cEVENT* event) {
  auto* machine = static_cast<cIRMACHINE*>(event->user);
  // Nothing runs while no thread is counted as runnable.
  if (machine->runnable) machine->RunTop();
  return 0;
}

void cIRMACHINE::EndAll() {
  timer->Disable();
  while (!programs.empty()) programs.pop_back();
  // The owned shared block stays owned, so the destructor still frees it.
  flags &= kIrKeptFlags | kIrOwnsShared;
}

void cIRMACHINE::RunTop() {
  cIRPROGRAM* top = Top();
  if (!top || (flags & kIrHalted)) return;
  cIRPROGRAM* savedProgram = gIrCurrentProgram;
  cIRTHREAD* savedThread = gIrCurrentThread;
  gIrCurrentProgram = top;
  // One deadline serves the whole pass, but only the first thread uses it.
  const uint32_t sliceEnd = platform::TimeMilliseconds() + kTimeSliceMilliseconds;
  int request = 0;
  cIRPROGRAM* next = nullptr;
  for (size_t i = 0; i < top->threads.size() && !(flags & kIrHalted);) {
    cIRTHREAD* thread = top->threads[i];
    if (thread->pauseCount) {
      ++i;
      continue;
    }
    gIrCurrentThread = thread;
    // The first thread is sliced by the clock; any other thread must end or pause within the step limit.
    const bool sliced = i == 0 && (flags & kIrTimeSlice);
    const int answer = sliced ? IrRun(thread, &platform::TimeMilliseconds, sliceEnd, 0)
                              : IrRun(thread, nullptr, 0, kIrRunawaySteps);
    // An answer of 0 means the thread yielded or paused. For an error, the thread is kept only
    // when the user chose retry. A thread that ended or failed without a retry falls through to
    // removal below, unless it asked to switch or call.
    if (answer == 0 || (answer > 0 && thread->ReportErrorCode(answer))) {
      ++i;
      continue;
    }
    if (answer == kIrSwitch || answer == kIrCallProgram) {
      request = answer;
      // The loaded program is taken from the thread, which stops referring to it.
      next = thread->loaded;
      thread->loaded = nullptr;
      break;
    }
    // i is not advanced after a removal, so the loop looks at the same index again.
    top->RemoveThread(thread);
    delete thread;
  }
  if (request == kIrSwitch) {
    // A switch replaces the top program and destroys the old one with its threads, so top is not
    // used on this path.
    programs.back().reset(next);
  } else if (request == kIrCallProgram) {
    Push(std::unique_ptr<cIRPROGRAM>(next));  // the call instruction checked the depth
  } else if (top->threads.empty()) {
    // With no threads left, every program is ended; the window closes only when kIrCloseWhenDone
    // is set.
    EndAll();
    if (flags & kIrCloseWhenDone) {
      platform::PostWindowMessage(platform::Window::Active(), platform::WM_CLOSE, 0, 0);
    }
  }
  gIrCurrentProgram = savedProgram;
  gIrCurrentThread = savedThread;
}

}  // namespace engine
