// Fuzzes the script machine: any bytes as a program file, loaded and run with a step limit, paused threads
// resumed, for a few passes. Runs in a folder of its own, since scripts may name files.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/sys_event.h"
#include "engine/script/ir_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool inFolder = [] {
    const auto folder =
        std::filesystem::temp_directory_path() / ("fuzz_script_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return ::chdir(folder.c_str()) == 0;
  }();
  if (!inFolder || size > (1u << 20)) return 0;
  auto clock = std::make_unique<engine::cSYSEVENT>();
  {
    engine::cIRMACHINE machine;
    auto program = std::make_unique<engine::cIRPROGRAM>(&machine);
    if (!program->Load(data, static_cast<uint32_t>(size), nullptr)) return 0;
    machine.Push(std::move(program));
    for (int pass = 0; pass < 4 && machine.Top(); ++pass) {
      engine::cIRPROGRAM* top = machine.Top();
      for (engine::cIRTHREAD* thread : top->threads) {
        if (thread->pauseCount) thread->ResumeWithValue(static_cast<uint32_t>(pass), -1);
      }
      if (top->threads.empty()) break;
      engine::cIRTHREAD* thread = top->threads[0];
      engine::gIrCurrentProgram = top;
      engine::gIrCurrentThread = thread;
      const int answer = engine::IrRun(thread, nullptr, 0, 20000);
      engine::gIrCurrentProgram = nullptr;
      engine::gIrCurrentThread = nullptr;
      if (answer != 0) break;
    }
  }
  return 0;
}
