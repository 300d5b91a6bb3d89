// The script machine: programs loaded from program files, their cooperative threads, scheduling and the
// error report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class cEVENT;
class cIRPROGRAM;
class cIRTHREAD;

constexpr uint32_t kIrMaxPrograms = 16;
constexpr uint32_t kIrMaxThreads = 16;
constexpr uint32_t kIrMaxPending = 16;

// Machine flags; kIrKeptFlags survive the end of all programs.
constexpr uint32_t kIrCloseWhenDone = 0x2;
constexpr uint32_t kIrHalted = 0x10;
constexpr uint32_t kIrOwnsShared = 0x20;
constexpr uint32_t kIrTimeSlice = 0x40;
constexpr uint32_t kIrKeptFlags = 0x3;

// Program flags (the file's flags word).
constexpr uint32_t kIrMainProgram = 0x1;
constexpr uint32_t kIrPackedBlocks = 0x4;

// Answers of IrRun besides 0 (yielded or paused) and the error numbers 1 to kIrLastError.
constexpr int kIrEnded = -1;
constexpr int kIrSwitch = -2;
constexpr int kIrCallProgram = -3;

// Error numbers the machine gives itself.
constexpr int kIrErrorLoad = 1;
constexpr int kIrErrorUnsupported = 32;
constexpr int kIrErrorCallbackSwitch = 34;
constexpr int kIrErrorStackOverflow = 35;
constexpr int kIrErrorDevelopmentStop = 36;
// Our own: an address, jump, stack position or value outside what the program may use; a thread that ran
// its step limit out without yielding (an endless loop that would freeze the game).
constexpr int kIrErrorOutOfRange = 37;
constexpr int kIrErrorRunaway = 38;
// Our own: a native named an object (task, font, device) that does not exist.
constexpr int kIrErrorNoObject = 39;
constexpr int kIrLastError = 39;
// Instructions an unsliced thread may run in one go.
constexpr uint32_t kIrRunawaySteps = 10000000;

// Script addresses are 32-bit: the top four bits name the area, the rest is the offset in it.
constexpr uint32_t kIrCodeBase = 0x10000000;
constexpr uint32_t kIrDataBase = 0x20000000;
constexpr uint32_t kIrSharedBase = 0x30000000;
constexpr uint32_t kIrThreadBase = 0x40000000;  // the running thread's own record
constexpr uint32_t kIrAreaSpan = 0x10000000;

// The thread record's script-visible part: the temporary-text ring, the value stack, its bottom frame and the
// end instruction that frame returns to.
constexpr uint32_t kIrRingBytes = 8160;
constexpr uint32_t kIrStackSlots = 515;
constexpr uint32_t kIrStackLow = kIrRingBytes;
constexpr uint32_t kIrBottomFrame = kIrStackLow + kIrStackSlots * 8;
constexpr uint32_t kIrEndInstruction = kIrBottomFrame + 8;
constexpr uint32_t kIrThreadBytes = kIrEndInstruction + 8;
constexpr uint32_t kIrEndAddress = kIrThreadBase + kIrEndInstruction;

class cIRMACHINE {
 public:
  cIRMACHINE();
  ~cIRMACHINE();
  cIRMACHINE(const cIRMACHINE&) = delete;
  cIRMACHINE& operator=(const cIRMACHINE&) = delete;

  // Runs the top program's threads once (one scheduling pass).
  void RunTop();
  // Deletes every program and stops the timer.
  void EndAll();
  cIRPROGRAM* Top() const { return programs.empty() ? nullptr : programs.back().get(); }
  // Takes a loaded program as the only (bottom) program; false when the stack is full.
  bool Push(std::unique_ptr<cIRPROGRAM> program);

  static uint32_t OnTimer(cEVENT* event);

  uint32_t flags = 0;
  cEVENT* timer = nullptr;
  void* shared = nullptr;  // heap block receiving a program's shared block; may be null
  uint32_t runnable = 0;
  std::vector<std::unique_ptr<cIRPROGRAM>> programs;
  // The process's command-line arguments after the program's own name, given to a main program.
  std::vector<std::string> arguments;
};

class cIRPROGRAM {
 public:
  explicit cIRPROGRAM(cIRMACHINE* owner) : machine(owner) {}
  ~cIRPROGRAM();
  cIRPROGRAM(const cIRPROGRAM&) = delete;
  cIRPROGRAM& operator=(const cIRPROGRAM&) = delete;

  // Loads a program file image; destination receives the shared block (null: shared entries skipped). False
  // (and no blocks, no thread) when the magic does not match or the image's blocks do not lie inside it.
  bool Load(const uint8_t* image, uint32_t size, void* destination);
  // Starts a thread at a code address (a callback or timer), see the machine's notes.
  void Start(uint32_t address, bool runNow);
  cIRTHREAD* FindOrMakeThread(uint32_t address);
  // False when the list is full (the thread is not taken).
  bool AddThread(cIRTHREAD* thread);
  void RemoveThread(cIRTHREAD* thread);
  bool Contains(uint32_t address, uint32_t size) const;
  // The bytes at a code, data or shared address and the room left in its area; null elsewhere.
  uint8_t* Area(uint32_t address, uint32_t* room);

  uint32_t flags = 0;
  std::vector<uint8_t> data;
  std::vector<uint8_t> code;
  std::vector<cIRTHREAD*> threads;
  cIRMACHINE* machine;
};

class cIRTHREAD {
 public:
  cIRTHREAD(cIRPROGRAM* owner, uint32_t address);
  ~cIRTHREAD();
  cIRTHREAD(const cIRTHREAD&) = delete;
  cIRTHREAD& operator=(const cIRTHREAD&) = delete;

  // Loads the program file name.IOK; the main thread of a program that is not a main program receives the
  // top argumentCount slots of this thread's stack. Null when the file is missing or not a program.
  cIRPROGRAM* LoadProgram(const char* name, uint32_t argumentCount);
  void Pause();
  void Resume();
  // Resumes; when runnable again pushes value with the type of resultKind (-1: the pending result kind).
  void ResumeWithValue(uint32_t value, int32_t resultKind);
  // The error box; 1 when the user chose to retry.
  uint32_t ReportError(const char* text);
  uint32_t ReportErrorCode(int number);

  // The bytes at a script address (the thread's record or its program's areas) and the room left in its
  // area; null outside every area.
  uint8_t* Area(uint32_t address, uint32_t* room);
  // The bytes at a script address when size bytes lie in one area there; else null.
  uint8_t* Bytes(uint32_t address, uint32_t size);
  // The zero-terminated text at a script address; null when it is not terminated inside its area.
  const char* Text(uint32_t address);
  // A new temporary of size bytes in the text ring (address), or 0 when larger than the ring.
  uint32_t Temporary(uint32_t size);
  // Pushes a slot; false when the stack is full.
  bool PushSlot(uint32_t value, uint32_t type);
  uint32_t StackDepth() const { return kIrThreadBase + kIrThreadBytes - sp; }

  uint32_t ip;
  uint32_t start;
  uint32_t sp = kIrThreadBase + kIrBottomFrame;
  uint32_t pauseCount = 0;
  uint32_t ringEnd = kIrRingBytes;
  uint32_t ringNext = 0;
  uint32_t pendingKind = 0;
  cIRPROGRAM* program;
  bool listed = false;           // in its program's list, counted by the machine while runnable
  bool running = false;          // inside IrRun (a native may start other threads, never a running one)
  uint32_t work = 0;             // the label being called
  cIRPROGRAM* loaded = nullptr;  // the program a switch loaded
  int nativeError = 0;           // set by a native that refuses its words
  uint32_t pendingCount = 0;
  uint32_t pendingAddress[kIrMaxPending] = {};
  uint8_t pendingKindByte[kIrMaxPending] = {};
  alignas(8) uint8_t memory[kIrThreadBytes] = {};
};

extern cIRMACHINE* gIrMachineObj;
extern cIRPROGRAM* gIrCurrentProgram;
extern cIRTHREAD* gIrCurrentThread;

using IrClock = uint32_t (*)();
// Runs the thread until it ends, yields, pauses, switches program or fails; clock (with limit) makes a
// statement end yield once the clock has reached limit. After stepLimit instructions (0: none) it fails with
// kIrErrorRunaway.
int IrRun(cIRTHREAD* thread, IrClock clock, uint32_t limit, uint32_t stepLimit);

// The integer of a text: optional minus, "0x" hexadecimal or leading decimal digits.
int32_t ParseScriptNumber(const char* text);

// The error text of a number (Big5), or null; the report's title, its format (text, details) and the
// details' format (stack depth, six bytes at the instruction pointer, its offset).
const char* IrErrorText(int number);
const char* IrReportTitle();
const char* IrReportFormat();
const char* IrReportDetails();

}  // namespace engine
