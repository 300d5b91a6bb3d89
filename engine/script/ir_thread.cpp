// Script threads: their record, loading a program for a switch, pausing and resuming, the error report.
#include <cstdio>
#include <cstring>

#include "engine/base/heap_block.h"
#include "engine/display/error_box.h"
#include "engine/files/file_sup.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"

namespace engine {

cIRTHREAD::cIRTHREAD(cIRPROGRAM* owner, uint32_t address) : ip(address), start(address), program(owner) {
  // The bottom frame returns to the end instruction with no arguments, so returning from the main routine
  // ends the thread.
  const uint32_t frame[2] = {kIrEndAddress, 0};
  std::memcpy(memory + kIrBottomFrame, frame, sizeof frame);
}

cIRTHREAD::~cIRTHREAD() {
  // The thread owns the program it loaded and deletes it with itself.
  IrForgetObject(this);
  delete loaded;
}

uint32_t cIRTHREAD::Temporary(uint32_t size) {
  if (size > ringEnd) return 0;
  // Rounded up to whole words: 5 bytes take 8.
  size = (size + 3) & ~3u;
  // When the rest of the ring is too small, allocation wraps to its start and reuses the earliest
  // temporaries.
  if (size > ringEnd - ringNext) ringNext = 0;
  const uint32_t address = kIrThreadBase + ringNext;
  ringNext += size;
  return address;
}

uint8_t* cIRTHREAD::Area(uint32_t address, uint32_t* room) {
  // Only addresses inside the thread's own span are served from its memory; the program resolves
  // all others.
  if ((address & ~(kIrAreaSpan - 1)) != kIrThreadBase) return program->Area(address, room);
  const uint32_t offset = address & (kIrAreaSpan - 1);
  if (offset >= kIrThreadBytes) return nullptr;
  *room = kIrThreadBytes - offset;
  return memory + offset;
}

uint8_t* cIRTHREAD::Bytes(uint32_t address, uint32_t size) {
  uint32_t room = 0;
  uint8_t* bytes = Area(address, &room);
  return bytes && size <= room ? bytes : nullptr;
}

const char* cIRTHREAD::Text(uint32_t address) {
  uint32_t room = 0;
  uint8_t* first = Area(address, &room);
  // Text is accepted only if its terminating zero lies within that room.
  return first && std::memchr(first, 0, room) ? reinterpret_cast<const char*>(first) : nullptr;
}

bool cIRTHREAD::PushSlot(uint32_t value, uint32_t type) {
  // The stack grows downward in 8-byte slots (value, then type) and refuses to go below its low
  // limit.
  if (sp < kIrThreadBase + kIrStackLow + 8) return false;
  sp -= 8;
  const uint32_t slot[2] = {value, type};
  std::memcpy(memory + (sp - kIrThreadBase), slot, sizeof slot);
  return true;
}

cIRPROGRAM* cIRTHREAD::LoadProgram(const char* name, uint32_t argumentCount) {
  uint32_t size = 0;
  void* image = ReadWholeFile(MakePathName(nullptr, name, "IOK"), nullptr, &size);
  if (!image) return nullptr;
  auto* loadedProgram = new cIRPROGRAM(program->machine);
  if (!loadedProgram->Load(static_cast<const uint8_t*>(image), size, nullptr)) {
    delete loadedProgram;
    loadedProgram = nullptr;
  }
  // The image is freed whether or not the load succeeded.
  BlockFree(image);
  // A main program, or one without threads, is returned without receiving the arguments.
  if (!loadedProgram || (loadedProgram->flags & kIrMainProgram) || loadedProgram->threads.empty())
    return loadedProgram;
  // The arguments keep their order: copied as a block of slots below the new bottom frame.
  cIRTHREAD* main = loadedProgram->threads[0];
  const uint32_t bytes = argumentCount * 8;
  // The arguments are the top argumentCount slots of this stack; 3 arguments take 24 bytes, which
  // must lie between sp and the bottom frame.
  if (argumentCount > kIrStackSlots - 1 || sp + bytes > kIrThreadBase + kIrBottomFrame + 8) {
    delete loadedProgram;
    return nullptr;
  }
  main->sp -= bytes;
  std::memcpy(main->memory + (main->sp - kIrThreadBase), memory + (sp - kIrThreadBase), bytes);
  // Over the copied block goes a slot with the end address and the argument count as its type
  // word.
  main->PushSlot(kIrEndAddress, argumentCount);
  return loadedProgram;
}

void cIRTHREAD::Pause() {
  // Pauses nest; only the first one takes a listed thread off the machine's runnable count.
  if (pauseCount++ == 0 && listed) --program->machine->runnable;
}

void cIRTHREAD::Resume() {
  if (pauseCount == 0) return;
  if (--pauseCount == 0 && listed) ++program->machine->runnable;
}

void cIRTHREAD::ResumeWithValue(uint32_t value, int32_t resultKind) {
  if (pauseCount == 0) return;
  Resume();
  // A value is pushed only when this resume ends the last pause.
  if (pauseCount) return;
  uint32_t kind = resultKind < 0 ? pendingKind : static_cast<uint32_t>(resultKind);
  // Kinds above 5 are treated as 0; the table gives each kind's slot type.
  if (kind > 5) kind = 0;
  static constexpr uint32_t kTypes[6] = {0, 3, 1, 5, 6, 7};
  uint32_t type = kTypes[kind];
  // Kind 2 with the high bit set keeps bits 16-23: value 0x80120000 gets type 0x00120011.
  if (kind == 2 && (value & 0x80000000u)) type = 0x11 | (value & 0x00FF0000u);
  PushSlot(value, type);  // a full stack drops the value; the next instruction then reports the fault
}

uint32_t cIRTHREAD::ReportError(const char* text) {
  cIRMACHINE* machine = program->machine;
  // The machine stays halted while the box is shown; retry clears the halt and returns 1,
  // otherwise the thread pauses and 0 is returned.
  machine->flags |= kIrHalted;
  uint8_t bytes[6] = {};
  for (uint32_t i = 0; i < 6; ++i) {
    // Up to six code bytes at ip are shown; any that cannot be read stay 0.
    if (const uint8_t* byte = Bytes(ip + i, 1)) bytes[i] = *byte;
  }
  char details[256];
  std::snprintf(details, sizeof details, IrReportDetails(), StackDepth(), bytes[0], bytes[1], bytes[2],
                bytes[3], bytes[4], bytes[5], ip - kIrCodeBase);
  if (ErrorRetryBox(IrReportTitle(), IrReportFormat(), text, details)) {
    machine->flags &= ~kIrHalted;
    return 1;
  }
  Pause();
  return 0;
}

uint32_t cIRTHREAD::ReportErrorCode(int number) {
  const char* text = IrErrorText(number);
  // A number without a text is reported as "?".
  return ReportError(text ? text : "?");
}

}  // namespace engine
