// The script machine: loading program files, scheduling threads, starting callbacks, switching programs and
// reporting errors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/script/ir_program_file.h"
#include "engine/tests/script_fixture.h"
#include "platform/clock.h"

namespace engine::test {
namespace {

using ScriptMachine = ScriptFixture;

sIrProgramHeader HeaderOf(const std::vector<uint8_t>& image) {
  sIrProgramHeader header;
  std::memcpy(&header, image.data(), sizeof header);
  return header;
}

void SetHeader(std::vector<uint8_t>* image, const sIrProgramHeader& header) {
  std::memcpy(image->data(), &header, sizeof header);
}

// A valid image is loaded first to show the baseline works. Each lie then edits one header field
// in a fresh copy of that image. After every refusal the same program object must hold no threads
// and no code, so a failed Load keeps nothing from the earlier successful load.
TEST_F(ScriptMachine, LoaderRefusesImagesThatLie) {
  IrAssembler code;
  code.DataInt(1);
  code.Label("x").Mark("x").Op(0x00);
  const std::vector<uint8_t> good = code.Image();
  cIRPROGRAM program(machine_.get());
  EXPECT_TRUE(program.Load(good.data(), static_cast<uint32_t>(good.size()), nullptr));
  EXPECT_EQ(program.threads.size(), 1u);

  // The lambdas break one field each: a wrong magic, a code size 1000 bytes past what the image
  // holds, a data offset near the top of the 32-bit range, a code size of 2^31, and a relocation
  // table that runs four bytes past the image's end.
  const std::function<void(sIrProgramHeader&)> lies[] = {
      [](sIrProgramHeader& h) { h.magic = 0x004F4352; },
      [](sIrProgramHeader& h) { h.codeSize += 1000; },
      [](sIrProgramHeader& h) { h.dataOffset = 0xFFFFFFF0; },
      [](sIrProgramHeader& h) { h.codeSize = 0x80000000; },
      [](sIrProgramHeader& h) { h.relocationSize += 4; },  // past the image's end
  };
  for (const auto& lie : lies) {
    // Copying good on every pass keeps the lies independent, so each refusal comes from exactly
    // one changed field.
    std::vector<uint8_t> image = good;
    sIrProgramHeader header = HeaderOf(image);
    lie(header);
    SetHeader(&image, header);
    EXPECT_FALSE(program.Load(image.data(), static_cast<uint32_t>(image.size()), nullptr));
    EXPECT_TRUE(program.threads.empty());
    EXPECT_TRUE(program.code.empty());
  }
  // A relocation entry whose word lies outside its area.
  std::vector<uint8_t> image = good;
  const uint32_t wild = 0x0FFFFFF0;
  // Overwrites the first relocation entry with 0x0FFFFFF0. Its top four bits, where the next test
  // keeps the area codes, are zero, and its low bits give an offset far beyond this tiny image's
  // areas.
  std::memcpy(image.data() + HeaderOf(image).relocationOffset, &wild, 4);
  EXPECT_FALSE(program.Load(image.data(), static_cast<uint32_t>(image.size()), nullptr));
  // Ten bytes is shorter than the header with its many size and offset fields, so even the
  // unedited image must be refused when the caller claims so few bytes.
  EXPECT_FALSE(program.Load(good.data(), 10, nullptr));
}

// One image is loaded twice. Without a shared block the load still succeeds and only the data
// entry takes effect. With a zeroed 4-byte block, the shared entry patches the word copied into
// that block.
TEST_F(ScriptMachine, SharedRelocationsNeedADestination) {
  IrAssembler code;
  code.DataInt(0x100);
  code.Op(0x00);
  std::vector<uint8_t> image = code.Image();
  sIrProgramHeader header = HeaderOf(image);
  // The data block doubles as an 8-byte shared block whose first word is relocated by the shared block's
  // start; a second entry patches the data word by the data start.
  header.sharedOffset = header.dataOffset;
  header.sharedSize = 4;
  // Each entry keeps the word's byte offset in its low bits (0 for both) and two 2-bit area codes
  // at bits 28 and 30. Here both codes of an entry name the same area, so the word at offset 0 of
  // that area gets that area's base added.
  const uint32_t entries[2] = {0 | (kIrAreaShared << 28) | (kIrAreaShared << 30),
                               0 | (kIrAreaData << 28) | (kIrAreaData << 30)};
  // The table is appended after the assembled bytes. Its offset is the old size, and the vector
  // grows by the two 4-byte entries before they are copied in.
  header.relocationOffset = static_cast<uint32_t>(image.size());
  header.relocationSize = 8;
  image.resize(image.size() + 8);
  std::memcpy(image.data() + header.relocationOffset, entries, 8);
  SetHeader(&image, header);

  cIRPROGRAM program(machine_.get());
  ASSERT_TRUE(program.Load(image.data(), static_cast<uint32_t>(image.size()), nullptr));
  uint32_t word;
  std::memcpy(&word, program.data.data(), 4);
  // The word is 0x100 plus the data base only. The data entry applied, and with no shared block
  // the shared entry left the overlapping data word untouched.
  EXPECT_EQ(word, kIrDataBase + 0x100);

  // The block starts zeroed, so the result kIrSharedBase + 0x100 shows that Load copied the
  // image's shared bytes (0x100) into it before adding the shared base.
  void* shared = BlockAllocZero(4);
  ASSERT_TRUE(program.Load(image.data(), static_cast<uint32_t>(image.size()), shared));
  std::memcpy(&word, shared, 4);
  EXPECT_EQ(word, kIrSharedBase + 0x100);
  BlockFree(shared);
}

// The data, code and relocation areas are each packed by PackBlockRle and placed end to end after
// a header whose offsets point at the packed copies. kIrPackedBlocks makes Load unpack them. The
// program must still add 9 to the variable's 5 and end with 14.
TEST_F(ScriptMachine, PackedBlocksLoad) {
  IrAssembler code;
  const uint32_t v = code.DataInt(5);
  code.DataSlot(v, kTypeIntegerVariable).Int(9).Op(0x16).Op(0x00);
  const std::vector<uint8_t> plain = code.Image();
  sIrProgramHeader header = HeaderOf(plain);
  void* data = PackBlockRle(plain.data() + header.dataOffset, header.dataSize);
  void* program = PackBlockRle(plain.data() + header.codeOffset, header.codeSize);
  void* relocations = PackBlockRle(plain.data() + header.relocationOffset, header.relocationSize);
  std::vector<uint8_t> image(sizeof header);
  // Appends one packed block at the image's current end and records its start in the given header
  // field. The block is freed once its BlockSize bytes are copied, because each PackBlockRle call
  // returns a fresh block.
  const auto add = [&](void* block, uint32_t* offset) {
    *offset = static_cast<uint32_t>(image.size());
    image.resize(image.size() + BlockSize(block));
    std::memcpy(image.data() + *offset, block, BlockSize(block));
    BlockFree(block);
  };
  add(data, &header.dataOffset);
  add(program, &header.codeOffset);
  add(relocations, &header.relocationOffset);
  header.flags = kIrPackedBlocks;
  SetHeader(&image, header);
  ASSERT_TRUE(Load(image));
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(DataInt(v), 14);
}

// The only instruction returns from main. After RunTop no program remains, the timer enabled just
// before is turned off again, no thread is runnable, and nothing was written to stderr, so no
// error was reported.
TEST_F(ScriptMachine, ReturningFromMainEndsEveryProgram) {
  IrAssembler code;
  code.Op(0x0b);
  ASSERT_TRUE(Load(code.Image()));
  machine_->timer->Enable();
  EXPECT_EQ(machine_->runnable, 1u);
  ::testing::internal::CaptureStderr();
  machine_->RunTop();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // no error
  EXPECT_TRUE(machine_->programs.empty());
  EXPECT_FALSE(machine_->timer->flags & kEventEnabled);
  EXPECT_EQ(machine_->runnable, 0u);
}

// The main thread pauses in native 106, so the program stays loaded with one thread and nothing
// runnable. The callback adds one to count on every run, so count goes from 0 to 1 on the
// immediate Start and to 2 when the queued thread finally runs.
TEST_F(ScriptMachine, StartRunsCallbacksOnceOrKeepsThem) {
  IrAssembler code;
  const uint32_t count = code.DataInt(0);
  code.Native(106).Call(0).Op(0x00);  // main: pauses
  code.Mark("callback").DataSlot(count, kTypeIntegerVariable).Op(0x31).Op(0x00);
  code.Mark("waiter").Native(106).Call(0).Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  machine_->RunTop();
  ASSERT_EQ(Program()->threads.size(), 1u);
  EXPECT_EQ(Main()->pauseCount, 1u);
  EXPECT_EQ(machine_->runnable, 0u);

  const uint32_t callback = code.Address("callback"), waiter = code.Address("waiter");
  Program()->Start(callback, true);  // runs and ends: not kept
  EXPECT_EQ(DataInt(count), 1);
  EXPECT_EQ(Program()->threads.size(), 1u);
  Program()->Start(waiter, true);  // pauses: kept
  ASSERT_EQ(Program()->threads.size(), 2u);
  EXPECT_EQ(Program()->threads[1]->start, waiter);
  Program()->Start(waiter, true);  // paused: nothing happens
  EXPECT_EQ(Program()->threads.size(), 2u);
  Program()->Start(callback, false);  // made, not run
  EXPECT_EQ(Program()->threads.size(), 3u);
  // Only the thread queued by Start(callback, false) is runnable. Main and the waiter stay paused,
  // and the next RunTop runs the queued one and drops it, leaving two threads.
  EXPECT_EQ(machine_->runnable, 1u);
  machine_->RunTop();
  EXPECT_EQ(DataInt(count), 2);
  EXPECT_EQ(Program()->threads.size(), 2u);
}

// machine_->arguments reach the main program's stack as value and type pairs, after the end
// address and the count 3. "-12" arrives as the integer -12, while "abc" and "-" arrive as
// strings.
TEST_F(ScriptMachine, MainProgramReceivesTheCommandLine) {
  machine_->arguments = {"-12", "abc", "-"};
  IrAssembler code;
  code.Op(0x49);
  ASSERT_TRUE(Load(code.Image(kIrMainProgram)));
  cIRTHREAD* main = Main();
  uint32_t slots[8];
  // Reads eight words upward from the stack pointer: the return address, the argument count, then
  // the three value and type pairs in argument order.
  std::memcpy(slots, main->Bytes(main->sp, sizeof slots), sizeof slots);
  EXPECT_EQ(slots[0], kIrEndAddress);
  EXPECT_EQ(slots[1], 3u);  // the frame's argument count
  EXPECT_EQ(static_cast<int32_t>(slots[2]), -12);
  EXPECT_EQ(slots[3], kTypeInteger);
  EXPECT_EQ(TextAt(slots[4]), "abc");
  EXPECT_EQ(slots[5], kTypeString);  // capacity 3 rounded down to 0
  EXPECT_EQ(TextAt(slots[6]), "-");
  EXPECT_EQ(slots[7], kTypeString);
}

// The program pushes 7 and 0 before the failing instruction. The report goes to stderr, which is
// captured here, and four of its lines are matched by substring.
TEST_F(ScriptMachine, ErrorsAreReportedAndTheThreadDropped) {
  IrAssembler code;
  code.Int(7).Int(0).Op(0x2d).Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  ::testing::internal::CaptureStderr();
  machine_->RunTop();
  const std::string report = ::testing::internal::GetCapturedStderr();
  // Headless, the box answers cancel: the thread goes, and with it the last program.
  EXPECT_NE(report.find("ＩＲ執行發生錯誤"), std::string::npos) << report;
  EXPECT_NE(report.find("錯誤內容 : 除法錯誤，被除數為 0。"), std::string::npos) << report;
  // Both operands were taken: the bottom frame and the end instruction are left.
  EXPECT_NE(report.find("堆疊位置 : 0x0010"), std::string::npos) << report;
  EXPECT_NE(report.find("ＩＰ位置 : 0x00000013"), std::string::npos) << report;
  EXPECT_TRUE(machine_->programs.empty());
}

// The callee is written as callee.IOK in a per-process folder under the temp directory. The caller
// names it without the extension, so finding the file depends on the machine adding that
// extension.
TEST_F(ScriptMachine, ProgramSwitchAndCallLoadFromFiles) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ir_switch_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  IrAssembler callee;
  const uint32_t out = callee.DataInt(0);
  // The called program's main routine adds its two arguments into its own data.
  callee.DataSlot(out, kTypeIntegerVariable).Slot(24, kTypeStackReference).Slot(24, kTypeStackReference);
  callee.Op(0x2a).Op(0x12).Op(0x06).Native(106).Call(0).Op(0x00);
  const std::vector<uint8_t> image = callee.Image();
  std::ofstream((folder / "callee.IOK").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));

  // Opcode 0x0f leaves one program, the callee in place of the caller, and 0x10 leaves two. In
  // both cases 30 and 12 are passed on, and the callee's main adds them into its own data, giving
  // 42.
  for (const uint8_t opcode : {0x0f, 0x10}) {
    IrAssembler caller;
    const uint32_t name = caller.DataText((folder / "callee").string());
    caller.Int(30).Int(12).DataSlot(name, kTypeString).Bytes({opcode, 2}).Op(0x00);
    ASSERT_TRUE(Load(caller.Image()));
    cIRPROGRAM* first = Program();
    machine_->RunTop();
    ASSERT_EQ(machine_->programs.size(), opcode == 0x0f ? 1u : 2u);
    EXPECT_NE(Program(), first);
    // The first RunTop only performs the switch or call. The callee's main runs on the second
    // RunTop, and DataInt reads the new top program's data.
    machine_->RunTop();  // the new top runs
    EXPECT_EQ(DataInt(out), 42);
  }
  std::filesystem::remove_all(folder);
}

// Each read of this clock adds 2 and returns the new time, so the time the machine sees depends
// only on how many times it has read the clock.
uint32_t gNow = 0;
uint32_t SteppingClock(void*) {
  return gNow += 2;
}

TEST_F(ScriptMachine, OnlyTheFirstThreadIsSliced) {
  IrAssembler code;
  const uint32_t count = code.DataInt(0);
  code.Mark("top").DataSlot(count, kTypeIntegerVariable).Op(0x31).Op(0x06).Label("top").Op(0x09);
  ASSERT_TRUE(Load(code.Image()));
  platform::SetClockSource(&SteppingClock, nullptr);
  // Reset after installing the source, so the first read in RunTop returns 2.
  gNow = 0;
  machine_->flags |= kIrTimeSlice;
  machine_->RunTop();
  // Both passes see the same sequence of reads, so each slice adds 5 and the second RunTop takes
  // count from 5 to 10.
  EXPECT_EQ(DataInt(count), 5);  // the pass began at 2; statement ends read 4 .. 12
  machine_->RunTop();
  EXPECT_EQ(DataInt(count), 10);
  // A second thread on the same endless loop is not sliced: the step limit stops it.
  Program()->Start(kIrCodeBase, false);
  ::testing::internal::CaptureStderr();
  machine_->RunTop();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("程式執行過久"), std::string::npos);
  // Puts back the platform clock so later tests do not read the stepping clock.
  platform::SetClockSource(nullptr, nullptr);
}

}  // namespace
}  // namespace engine::test
