// Natives 100-118: the machine and the system (errors, timers, pausing, clock, random numbers, folders and
// files, local time, memory copies).
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/base/random.h"
#include "engine/base/sys_event.h"
#include "engine/display/display.h"
#include "engine/files/file_sup.h"
#include "engine/script/ir_format.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "platform/path_map.h"
#include "platform/window.h"
#include "platform/window_messages.h"

namespace engine {
namespace {

uint32_t Word(const uint32_t* words, uint32_t count, uint32_t index) {
  return index < count ? words[index] : 0;
}

std::filesystem::path PathArgument(uint32_t address) {
  return std::filesystem::path(platform::MapPath(IrTextArgument(address)));
}

// A script timer (user: the program that made it, spare1: the label) starts a thread at its label with run
// now, while that program lives.
uint32_t OnScriptTimer(cEVENT* event) {
  if (!gIrMachineObj) return 0;
  for (const auto& program : gIrMachineObj->programs) {
    if (program.get() == event->user) {
      program->Start(event->spare1, true);
      break;
    }
  }
  return 0;
}

uint32_t StopWithError(const uint32_t* words, uint32_t count) {
  cIRTHREAD* thread = gIrCurrentThread;
  const std::string text = IrFormat(IrTextArgument(Word(words, count, 0)), words + 1, count ? count - 1 : 0);
  thread->Pause();
  if (thread->ReportError(text.c_str())) thread->Resume();
  return 0;
}

uint32_t CloseGame(const uint32_t*, uint32_t) {
  if (gIrMachineObj) gIrMachineObj->flags |= kIrHalted;
  platform::PostWindowMessage(platform::Window::Active(), platform::WM_CLOSE, 0, 0);
  return 0;
}

uint32_t ScreenSize(const uint32_t* words, uint32_t count) {
  SetScreenSize(Word(words, count, 0), Word(words, count, 1));
  return 0;
}

uint32_t NewTimer(const uint32_t* words, uint32_t count) {
  auto* event = new cEVENT(&OnScriptTimer, 0);
  event->user = gIrCurrentProgram;
  event->spare1 = Word(words, count, 1);
  event->SetInterval(Word(words, count, 0));
  event->Restart();
  event->Enable();
  return IrHandleOf(event, IrObject::kTimer);
}

uint32_t DeleteTimer(const uint32_t* words, uint32_t count) {
  auto* event = static_cast<cEVENT*>(IrObjectOf(Word(words, count, 0), IrObject::kTimer));
  if (!event) return 0;
  IrForgetObject(event);
  delete event;
  return 0;
}

uint32_t SetCodePause(const uint32_t*, uint32_t) {
  gIrCurrentThread->Pause();
  return IrHandleOf(gIrCurrentThread, IrObject::kThread);
}

uint32_t ResumeThread(const uint32_t* words, uint32_t count) {
  auto* thread = static_cast<cIRTHREAD*>(IrObjectOf(Word(words, count, 0), IrObject::kThread));
  if (!thread || !thread->pauseCount) {
    gIrCurrentThread->nativeError = 33;  // "SetCodePause 和 Resume 使用錯誤" (pause and resume misused)
    return 0;
  }
  thread->ResumeWithValue(Word(words, count, 1), -1);
  return 0;
}

uint32_t Clock(const uint32_t*, uint32_t) {
  return cSYSEVENT::LastMakeObject ? cSYSEVENT::LastMakeObject->now : 0;
}

uint32_t Random(const uint32_t* words, uint32_t count) {
  return RandomBelow(Word(words, count, 0));
}

uint32_t SetDirectory(const uint32_t* words, uint32_t count) {
  std::error_code error;
  std::filesystem::current_path(PathArgument(Word(words, count, 0)), error);
  return !error;
}

uint32_t DirectoryExists(const uint32_t* words, uint32_t count) {
  std::error_code error;
  return std::filesystem::is_directory(PathArgument(Word(words, count, 0)), error);
}

uint32_t MakeDirectory(const uint32_t* words, uint32_t count) {
  std::error_code error;
  return std::filesystem::create_directory(PathArgument(Word(words, count, 0)), error);
}

uint32_t RemoveDirectory(const uint32_t* words, uint32_t count) {
  std::error_code error;
  const auto path = PathArgument(Word(words, count, 0));
  return std::filesystem::is_directory(path, error) && std::filesystem::remove(path, error);
}

uint32_t TestFile(const uint32_t* words, uint32_t count) {
  return FileExists(IrTextArgument(Word(words, count, 0)));
}

uint32_t DeleteFile(const uint32_t* words, uint32_t count) {
  std::error_code error;
  const auto path = PathArgument(Word(words, count, 0));
  return std::filesystem::is_regular_file(path, error) && std::filesystem::remove(path, error);
}

uint32_t ReadLocalTime(const uint32_t* words, uint32_t count) {
  sLocalTime record;
  GetLocalTimeRecord(&record);
  const uint32_t address = Word(words, count, 0);
  uint8_t* out = gIrCurrentThread->Bytes(address, sizeof record);
  if (!out) {
    gIrCurrentThread->nativeError = kIrErrorOutOfRange;
    return 0;
  }
  std::memcpy(out, &record, sizeof record);
  return 0;
}

uint32_t WriteLocalTime(const uint32_t* words, uint32_t count) {
  const uint8_t* in = gIrCurrentThread->Bytes(Word(words, count, 0), sizeof(sLocalTime));
  if (!in) {
    gIrCurrentThread->nativeError = kIrErrorOutOfRange;
    return 0;
  }
  sLocalTime record;
  std::memcpy(&record, in, sizeof record);
  return SetLocalTimeRecord(&record);
}

uint32_t CopyMemory(const uint32_t* words, uint32_t count) {
  const uint32_t size = Word(words, count, 2);
  uint8_t* destination = gIrCurrentThread->Bytes(Word(words, count, 0), size);
  const uint8_t* source = gIrCurrentThread->Bytes(Word(words, count, 1), size);
  if (!destination || !source) {
    gIrCurrentThread->nativeError = kIrErrorOutOfRange;
    return 0;
  }
  std::memmove(destination, source, size);
  return Word(words, count, 0);
}

constexpr IrNative kFunctions[] = {
    &StopWithError, &CloseGame,       &ScreenSize,   nullptr /* 103 display mode */,
    &NewTimer,      &DeleteTimer,     &SetCodePause, &ResumeThread,
    &Clock,         &Random,          &SetDirectory, &DirectoryExists,
    &MakeDirectory, &RemoveDirectory, &TestFile,     &DeleteFile,
    &ReadLocalTime, &WriteLocalTime,  &CopyMemory,
};
static_assert(sizeof kFunctions / sizeof kFunctions[0] == 19);

}  // namespace

const sIrNativeModule kIrSystemNatives = {100, 19, kFunctions};

}  // namespace engine
