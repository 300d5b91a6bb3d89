// Natives 100-118: the machine and the system (errors, timers, pausing, clock, random numbers, folders and
// files, local time, memory copies).
#include <cstring>
#include <string>

#include "engine/base/random.h"
#include "engine/base/sys_event.h"
#include "engine/display/display.h"
#include "engine/script/ir_format.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_host.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"

namespace engine {
namespace {

// A script timer (user: the program that made it, spare1: the label) starts a thread at its label with run
// now, while that program lives.
uint32_t OnScriptTimer(cEVENT* event) {
  // With no machine there is no program list to search, so the timer fires and starts nothing.
  if (!gIrMachineObj) return 0;
  for (const auto& program : gIrMachineObj->programs) {
    // The timer's user pointer is compared against every live program. A timer whose program has
    // left the list starts nothing.
    if (program.get() == event->user) {
      program->Start(event->spare1, true);
      break;
    }
  }
  return 0;
}

uint32_t StopWithError(const uint32_t* words, uint32_t count) {
  // Word 0 is a text handle used as the format string, and the remaining count - 1 words are its
  // arguments. A count of 0 gives no arguments instead of wrapping the unsigned count.
  cIRTHREAD* thread = gIrCurrentThread;
  const std::string text =
      IrFormat(IrTextArgument(IrWord(words, count, 0)), words + 1, count ? count - 1 : 0);
  // The thread is paused before the report. It is resumed only when ReportError returns nonzero;
  // otherwise it stays paused.
  thread->Pause();
  if (thread->ReportError(text.c_str())) thread->Resume();
  return 0;
}

uint32_t CloseGame(const uint32_t*, uint32_t) {
  // The halted flag is set only when a machine exists. The window is closed in either case.
  if (gIrMachineObj) gIrMachineObj->flags |= kIrHalted;
  IrHost().CloseWindow();
  return 0;
}

uint32_t ScreenSize(const uint32_t* words, uint32_t count) {
  SetScreenSize(IrWord(words, count, 0), IrWord(words, count, 1));
  return 0;
}

// Nonzero: full screen, zero: windowed; the surface kinds (flags 0x1-0x4) are kept.
uint32_t DisplayMode(const uint32_t* words, uint32_t count) {
  if (!gDisplayObj) {
    IrFail(kIrErrorNoObject);
    return 0;
  }
  // The mode comes from word 0: any nonzero value picks full screen. For example, with surface bit
  // kDisplayBackBuffer set and argument 5, kept holds that bit, and SetMode receives it combined
  // with kDisplayFullScreen.
  const uint32_t mode = IrWord(words, count, 0) ? kDisplayFullScreen : kDisplayWindowed;
  const uint32_t kept =
      gDisplayObj->Flags & (kDisplaySurfaceless | kDisplaySingleSurface | kDisplayBackBuffer);
  // SetMode's result goes back to the script as the native's value.
  return gDisplayObj->SetMode(0, 0, 0, kept | mode);
}

uint32_t NewTimer(const uint32_t* words, uint32_t count) {
  // Word 0 is the interval and word 1 the label. OnScriptTimer later reads the current program
  // back from user and the label from spare1.
  auto* event = new cEVENT(&OnScriptTimer, 0);
  event->user = gIrCurrentProgram;
  event->spare1 = IrWord(words, count, 1);
  event->SetInterval(IrWord(words, count, 0));
  event->Restart();
  event->Enable();
  return IrHandleOf(event, IrObject::kTimer);
}

uint32_t DeleteTimer(const uint32_t* words, uint32_t count) {
  // A handle that yields no timer object makes the call do nothing.
  auto* event = static_cast<cEVENT*>(IrObjectOf(IrWord(words, count, 0), IrObject::kTimer));
  if (!event) return 0;
  // The handle is dropped before the event is freed, so the handle can no longer reach it.
  IrForgetObject(event);
  delete event;
  return 0;
}

uint32_t SetCodePause(const uint32_t*, uint32_t) {
  gIrCurrentThread->Pause();
  // The handle returned here is the one ResumeThread takes back to wake this thread.
  return IrHandleOf(gIrCurrentThread, IrObject::kThread);
}

uint32_t ResumeThread(const uint32_t* words, uint32_t count) {
  auto* thread = static_cast<cIRTHREAD*>(IrObjectOf(IrWord(words, count, 0), IrObject::kThread));
  // An unknown handle, or a thread whose pauseCount is zero, fails with error 33 and changes
  // nothing.
  if (!thread || !thread->pauseCount) {
    IrFail(33);  // "SetCodePause 和 Resume 使用錯誤" (pause and resume misused)
    return 0;
  }
  // Word 1 is handed to the thread as the value it resumes with.
  thread->ResumeWithValue(IrWord(words, count, 1), -1);
  return 0;
}

uint32_t Clock(const uint32_t*, uint32_t) {
  // Reads the now field of the most recently made system event object. Before any exists, the
  // clock reads 0.
  return cSYSEVENT::LastMakeObject ? cSYSEVENT::LastMakeObject->now : 0;
}

uint32_t Random(const uint32_t* words, uint32_t count) {
  return RandomBelow(IrWord(words, count, 0));
}

uint32_t SetDirectory(const uint32_t* words, uint32_t count) {
  return IrHost().SetDirectory(IrTextArgument(IrWord(words, count, 0)));
}

uint32_t DirectoryExists(const uint32_t* words, uint32_t count) {
  return IrHost().DirectoryExists(IrTextArgument(IrWord(words, count, 0)));
}

uint32_t MakeDirectory(const uint32_t* words, uint32_t count) {
  return IrHost().MakeDirectory(IrTextArgument(IrWord(words, count, 0)));
}

uint32_t RemoveDirectory(const uint32_t* words, uint32_t count) {
  return IrHost().RemoveDirectory(IrTextArgument(IrWord(words, count, 0)));
}

uint32_t TestFile(const uint32_t* words, uint32_t count) {
  return IrHost().FileExists(IrTextArgument(IrWord(words, count, 0)));
}

uint32_t DeleteFile(const uint32_t* words, uint32_t count) {
  return IrHost().DeleteFile(IrTextArgument(IrWord(words, count, 0)));
}

uint32_t ReadLocalTime(const uint32_t* words, uint32_t count) {
  sLocalTime record;
  GetLocalTimeRecord(&record);
  const uint32_t address = IrWord(words, count, 0);
  // The script address must yield sizeof(sLocalTime) bytes; otherwise nothing is written and 0 is
  // returned.
  uint8_t* out = IrBytesArgument(address, sizeof record);
  if (!out) return 0;
  std::memcpy(out, &record, sizeof record);
  return 0;
}

uint32_t WriteLocalTime(const uint32_t* words, uint32_t count) {
  const uint8_t* in = IrBytesArgument(IrWord(words, count, 0), sizeof(sLocalTime));
  if (!in) return 0;
  sLocalTime record;
  // The bytes are copied into a local record before use, so the script's memory needs no alignment
  // for sLocalTime.
  std::memcpy(&record, in, sizeof record);
  return IrHost().SetLocalTime(record);
}

uint32_t CopyMemory(const uint32_t* words, uint32_t count) {
  const uint32_t size = IrWord(words, count, 2);
  uint8_t* destination = IrBytesArgument(IrWord(words, count, 0), size);
  const uint8_t* source = IrBytesArgument(IrWord(words, count, 1), size);
  if (!destination || !source) return 0;
  // memmove is used so that overlapping source and destination ranges copy correctly.
  std::memmove(destination, source, size);
  // The destination address word is returned, like the C library copy functions.
  return IrWord(words, count, 0);
}

// Position in this table gives the native number: index i is native 100 + i. StopWithError is 100
// and CopyMemory is 118.
constexpr IrNative kSystemFunctions[] = {
    &StopWithError, &CloseGame,       &ScreenSize,     &DisplayMode,     &NewTimer,
    &DeleteTimer,   &SetCodePause,    &ResumeThread,   &Clock,           &Random,
    &SetDirectory,  &DirectoryExists, &MakeDirectory,  &RemoveDirectory, &TestFile,
    &DeleteFile,    &ReadLocalTime,   &WriteLocalTime, &CopyMemory,
};
// Keeps the table length in step with the 19 declared in the module record.
static_assert(sizeof kSystemFunctions / sizeof kSystemFunctions[0] == 19);

}  // namespace

const sIrNativeModule kIrSystemNatives = {100, 19, kSystemFunctions};

}  // namespace engine
