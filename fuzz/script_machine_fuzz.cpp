// Fuzzes the script machine: any bytes as a program file, loaded and run with a step limit, paused threads
// resumed, for a few passes. The natives' host effects go to the recorder, so nothing outside is touched.
#include <cstdint>
#include <memory>

#include "engine/base/sys_event.h"
#include "engine/script/ir_host.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  engine::cIrRecordingHost host;
  engine::IrSetHost(&host);
  auto clock = std::make_unique<engine::cSYSEVENT>();
  {
    engine::cIRMACHINE machine;
    engine::IrStart();
    auto program = std::make_unique<engine::cIRPROGRAM>(&machine);
    if (program->Load(data, static_cast<uint32_t>(size), nullptr)) {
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
    engine::IrShutdown();
  }
  engine::IrSetHost(nullptr);
  return 0;
}
