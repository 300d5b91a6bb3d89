// Script programs: loading a program file image, their thread list and starting threads at code addresses.
#include <cstring>
#include <string_view>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_program_file.h"
#include "engine/script/ir_script.h"

namespace engine {
namespace {

// A block of the image (unpacked when packed) of exactly size bytes; false when it does not lie inside the
// image or does not unpack to that size.
bool ReadBlock(const uint8_t* image, uint32_t imageSize, uint32_t offset, uint32_t size, bool packed,
               std::vector<uint8_t>* out) {
  // Clearing first means a failed read leaves out empty rather than holding bytes from an earlier
  // block.
  out->clear();
  // A zero-size block is accepted whatever its offset, even one outside the image, and yields an
  // empty vector.
  if (size == 0) return true;
  // A block of kIrAreaSpan bytes or more is refused, so each area's offsets fit in the low address
  // bits that Area masks off with kIrAreaSpan - 1.
  if (size >= kIrAreaSpan || offset >= imageSize) return false;
  const uint8_t* block = image + offset;
  // room is the count of image bytes from offset to the end; it bounds both the packed check and
  // the plain copy.
  const uint32_t room = imageSize - offset;
  // The packer is consulted only when the file's flags allow packed blocks; a block it does not
  // recognise as packed is then read as plain bytes.
  if (packed && IsPackedBlock(block, room)) {
    void* unpacked = UnpackBlock(block, room);
    if (!unpacked) return false;
    // The unpacked block must match the header's size exactly; a larger or smaller result fails
    // the read.
    const bool fits = BlockSize(unpacked) == size;
    if (fits) out->assign(static_cast<uint8_t*>(unpacked), static_cast<uint8_t*>(unpacked) + size);
    // The unpacked heap block is freed on both outcomes, after its bytes have been copied out.
    BlockFree(unpacked);
    return fits;
  }
  // A plain block may not run past the image end: with imageSize 100, offset 90 and size 16, room
  // is 10 and the read fails.
  if (size > room) return false;
  out->assign(block, block + size);
  return true;
}

// Accepts an optional leading minus followed by one or more decimal digits and nothing else. For
// example "-12" passes, while "-", "", "+5", " 5" and "1e3" fail.
bool IsScriptInteger(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// The program is dropped from the machine's bookkeeping before its threads are deleted. Each
// thread is unlisted before deletion so the machine's runnable count stays in step.
cIRPROGRAM::~cIRPROGRAM() {
  IrForgetProgram(this);
  while (!threads.empty()) {
    cIRTHREAD* thread = threads.back();
    RemoveThread(thread);
    delete thread;
  }
}

// For an address below kIrCodeBase the subtraction wraps, so the address >= kIrCodeBase test is
// what rejects it. size is compared with the bytes left after offset rather than computing offset
// + size, which could overflow. With 100 code bytes, kIrCodeBase + 96 and size 4 pass; size 5
// fails.
bool cIRPROGRAM::Contains(uint32_t address, uint32_t size) const {
  const uint32_t offset = address - kIrCodeBase;
  return address >= kIrCodeBase && offset < code.size() && size <= code.size() - offset;
}

// The high bits above kIrAreaSpan pick the area and the low bits give the offset, so the masks
// split correctly only when kIrAreaSpan is a power of two. With 64 data bytes, kIrDataBase + 10
// gives data.data() + 10 and *room 54.
uint8_t* cIRPROGRAM::Area(uint32_t address, uint32_t* room) {
  const uint32_t offset = address & (kIrAreaSpan - 1);
  uint8_t* base = nullptr;
  uint32_t length = 0;
  switch (address & ~(kIrAreaSpan - 1)) {
    case kIrCodeBase:
      base = code.data();
      length = static_cast<uint32_t>(code.size());
      break;
    case kIrDataBase:
      base = data.data();
      length = static_cast<uint32_t>(data.size());
      break;
    case kIrSharedBase:
      // The shared area is the machine's shared heap block, sized with BlockSize; a null block
      // makes addresses in it name nothing.
      base = static_cast<uint8_t*>(machine->shared);
      length = BlockSize(base);
      break;
    default:
      return nullptr;
  }
  // An empty area or an offset at or past its end names nothing, so a returned pointer has at
  // least one byte of room.
  if (!base || offset >= length) return nullptr;
  *room = length - offset;
  return base + offset;
}

// Existing threads are deleted and both areas cleared before anything is read, so a failed load
// leaves the program empty and threadless.
bool cIRPROGRAM::Load(const uint8_t* image, uint32_t size, void* destination) {
  while (!threads.empty()) {
    cIRTHREAD* thread = threads.back();
    RemoveThread(thread);
    delete thread;
  }
  data.clear();
  code.clear();
  sIrProgramHeader header;
  // The header is copied with memcpy because the image carries no alignment guarantee.
  if (!image || size < sizeof header) return false;
  std::memcpy(&header, image, sizeof header);
  if (header.magic != kIrMagic) return false;
  flags = header.flags;
  const bool packed = flags & kIrPackedBlocks;
  std::vector<uint8_t> shared, relocations;
  // The shared block is read only when a destination is given and the header declares a nonzero
  // size, and the destination must be at least as large as the block.
  const bool useShared = destination && header.sharedSize;
  // Any block that fails to read refuses the whole file; relocationSize is rounded down to whole
  // 4-byte entries.
  if ((useShared && (!ReadBlock(image, size, header.sharedOffset, header.sharedSize, packed, &shared) ||
                     BlockSize(destination) < shared.size())) ||
      !ReadBlock(image, size, header.dataOffset, header.dataSize, packed, &data) ||
      !ReadBlock(image, size, header.codeOffset, header.codeSize, packed, &code) ||
      !ReadBlock(image, size, header.relocationOffset, header.relocationSize & ~3u, packed, &relocations)) {
    data.clear();
    code.clear();
    return false;
  }
  // Indexed by the area number in a relocation entry: 0 code, 1 data, 2 shared, which is null when
  // no shared block is being loaded.
  uint8_t* areas[3] = {code.data(), data.data(), useShared ? static_cast<uint8_t*>(destination) : nullptr};
  const uint32_t sizes[3] = {static_cast<uint32_t>(code.size()), static_cast<uint32_t>(data.size()),
                             static_cast<uint32_t>(shared.size())};
  // The shared block is copied into its destination before relocation, so relocated words inside
  // it are patched in the destination itself.
  if (useShared) std::memcpy(destination, shared.data(), shared.size());
  static constexpr uint32_t kBases[3] = {kIrCodeBase, kIrDataBase, kIrSharedBase};
  // Each entry adds an area's base address to a 32-bit word at an offset in an area. For example,
  // entry 0x50000010 has offset 0x10, area 1 (data) and base 1, so the data word at offset 16 gets
  // kIrDataBase added.
  for (size_t i = 0; i + 4 <= relocations.size(); i += 4) {
    uint32_t entry;
    std::memcpy(&entry, relocations.data() + i, 4);
    const uint32_t offset = entry & kIrRelocationOffsetMask;
    const uint32_t area = (entry >> 28) & 3, base = entry >> 30;
    // Area 3 names nothing; shared-block words are skipped when no destination takes the block.
    if (area == 3 || base == 3 || !areas[area]) continue;
    // offset > size is tested first so the subtraction cannot wrap; the whole 4-byte word must lie
    // inside the area.
    if (offset > sizes[area] || sizes[area] - offset < 4) {  // a word outside its area: refuse the file
      data.clear();
      code.clear();
      return false;
    }
    uint32_t word;
    std::memcpy(&word, areas[area] + offset, 4);
    word += kBases[base];
    std::memcpy(areas[area] + offset, &word, 4);
  }
  auto* main = new cIRTHREAD(this, kIrCodeBase + header.entry);
  AddThread(main);
  // A main program gets the machine's arguments on its stack. They are pushed from last to first,
  // so arguments[0] ends up just under the frame slot.
  if (flags & kIrMainProgram) {
    const auto& arguments = machine->arguments;
    // The arguments plus the frame slot must fit in kIrStackSlots. fits records success and stops
    // the loop at the first failure.
    bool fits = arguments.size() < kIrStackSlots - 1;
    for (size_t i = arguments.size(); fits && i-- > 0;) {
      const std::string& text = arguments[i];
      // Arguments that read as integers are pushed as integer values of type 0. All others are
      // copied with their terminator into thread temporary storage and pushed as strings.
      if (IsScriptInteger(text)) {
        fits = main->PushSlot(static_cast<uint32_t>(ParseScriptNumber(text.c_str())), 0);
        continue;
      }
      const uint32_t address = main->Temporary(static_cast<uint32_t>(text.size()) + 1);
      fits = address != 0;
      if (fits) {
        std::memcpy(main->Bytes(address, static_cast<uint32_t>(text.size()) + 1), text.c_str(),
                    text.size() + 1);
        // Type 3 is the string kind, with text length / 4 in bits 8 and up. A 9-character argument
        // takes 10 bytes and gets a capacity field of 2.
        fits = main->PushSlot(address, 3 | ((static_cast<uint32_t>(text.size()) / 4) << 8));
      }
    }
    // The frame slot holds kIrEndAddress as its return address and the argument count as its type.
    // This is the layout a script call pushes, so returning from the entry routine drops the
    // arguments and jumps to the end address.
    if (!fits || !main->PushSlot(kIrEndAddress, static_cast<uint32_t>(arguments.size()))) {
      // On failure the half-built main thread is unlisted and deleted and the areas are cleared,
      // the same as for a bad file.
      RemoveThread(main);
      delete main;
      data.clear();
      code.clear();
      return false;
    }
  }
  return true;
}

// A thread counts toward machine->runnable only while it is listed and unpaused; the list is
// refused at kIrMaxThreads entries.
bool cIRPROGRAM::AddThread(cIRTHREAD* thread) {
  if (threads.size() >= kIrMaxThreads) return false;
  threads.push_back(thread);
  thread->listed = true;
  if (thread->pauseCount == 0) ++machine->runnable;
  return true;
}

// Removing a thread that is not in the list does nothing. The runnable count is never taken below
// zero.
void cIRPROGRAM::RemoveThread(cIRTHREAD* thread) {
  for (size_t i = 0; i < threads.size(); ++i) {
    if (threads[i] != thread) continue;
    threads.erase(threads.begin() + static_cast<std::ptrdiff_t>(i));
    if (thread->pauseCount == 0 && machine->runnable) --machine->runnable;
    thread->listed = false;
    return;
  }
}

// The search runs newest first, so of several threads with this start address the last one added
// is returned. A new thread is made only when none matches, and null comes back when the list is
// full.
cIRTHREAD* cIRPROGRAM::FindOrMakeThread(uint32_t address) {
  for (size_t i = threads.size(); i-- > 0;) {
    if (threads[i]->start == address) return threads[i];
  }
  auto* thread = new cIRTHREAD(this, address);
  if (!AddThread(thread)) {
    delete thread;
    return nullptr;
  }
  return thread;
}

// With runNow false the thread is only queued, and it is dropped silently if the list is full.
// With runNow true it runs at once, nested inside the caller, with the current program and thread
// saved and restored around IrRun.
void cIRPROGRAM::Start(uint32_t address, bool runNow) {
  if (machine->flags & kIrHalted) return;
  if (!runNow) {
    auto* thread = new cIRTHREAD(this, address);
    if (!AddThread(thread)) delete thread;
    return;
  }
  cIRTHREAD* thread = nullptr;
  for (size_t i = threads.size(); i-- > 0 && !thread;) {
    if (threads[i]->start == address) thread = threads[i];
  }
  const bool existing = thread != nullptr;
  // An existing thread that is paused or already running is left alone rather than re-entered.
  if (existing && (thread->pauseCount || thread->running)) return;
  if (!existing) thread = new cIRTHREAD(this, address);
  cIRPROGRAM* savedProgram = gIrCurrentProgram;
  cIRTHREAD* savedThread = gIrCurrentThread;
  gIrCurrentProgram = this;
  gIrCurrentThread = thread;
  // kIrRunawaySteps caps the instruction count. No clock is passed, so the yield opcode never ends
  // this run early.
  int answer = IrRun(thread, nullptr, 0, kIrRunawaySteps);
  gIrCurrentProgram = savedProgram;
  gIrCurrentThread = savedThread;
  // A program switch or call cannot complete from a run started here. The program loaded for it is
  // deleted and the run is turned into an error answer.
  if (answer == kIrSwitch || answer == kIrCallProgram) {
    delete thread->loaded;
    thread->loaded = nullptr;
    answer = kIrErrorCallbackSwitch;
  }
  // The thread is kept after a yield (answer 0) or after an error its ReportErrorCode accepts; any
  // other answer drops it. A new thread is kept only if AddThread finds room.
  bool keep = answer == 0 || (answer > 0 && thread->ReportErrorCode(answer));
  if (keep && !existing) keep = AddThread(thread);
  if (keep) return;
  RemoveThread(thread);
  delete thread;
}

}  // namespace engine
