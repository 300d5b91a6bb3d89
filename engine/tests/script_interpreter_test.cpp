// The script interpreter on small assembled programs: each instruction group, calls, natives and faults.
#include <gtest/gtest.h>

#include <functional>

#include "engine/tests/script_fixture.h"

namespace engine::test {
namespace {

using ScriptInterpreter = ScriptFixture;

// One operator applied to a (pushed first) and b (pushed second), with the integer it must leave
// on top.
struct BinaryCase {
  uint8_t opcode;
  int32_t a, b, expected;
};

TEST_F(ScriptInterpreter, IntegerOperatorsPushTheirResult) {
  // Edge rows: both 0x28 rows give -4, so a count of 34 acts like 2 and the sign is kept. 0x29
  // with 33 gives 2. 0x2a and 0x2c wrap without trapping (0x7FFFFFFF and 1 give INT32_MIN; 65536
  // and 65536 give 0). -7 and 2 give -3 and -1, rounding toward zero. INT32_MIN and -1 under 0x2d
  // give INT32_MIN rather than a fault.
  const BinaryCase cases[] = {
      {0x1d, 2, 0, 0},
      {0x1d, 2, 3, 1},
      {0x1e, 0, 0, 0},
      {0x1e, 0, 5, 1},
      {0x1f, 12, 3, 15},
      {0x20, 6, 3, 5},
      {0x21, 6, 3, 2},
      {0x22, 4, 4, 1},
      {0x23, 4, 4, 0},
      {0x24, -1, 0, 1},
      {0x25, 3, 3, 1},
      {0x26, -5, -6, 1},
      {0x27, -6, -5, 0},
      {0x28, -16, 2, -4},
      {0x28, -16, 34, -4},
      {0x29, 1, 33, 2},
      {0x2a, 0x7FFFFFFF, 1, INT32_MIN},
      {0x2b, 3, 5, -2},
      {0x2c, 65536, 65536, 0},
      {0x2d, -7, 2, -3},
      {0x2e, -7, 2, -1},
      {0x2d, INT32_MIN, -1, INT32_MIN},
  };
  for (const BinaryCase& c : cases) {
    IrAssembler code;
    // Each program pushes a, pushes b, applies the operator, then 0x00 ends the run with kIrEnded.
    code.Int(c.a).Int(c.b).Op(c.opcode).Op(0x00);
    ASSERT_TRUE(Load(code.Image()));
    EXPECT_EQ(Run(), kIrEnded) << std::hex << int(c.opcode);
    EXPECT_EQ(static_cast<int32_t>(TopValue()), c.expected) << std::hex << int(c.opcode) << " " << c.a;
    EXPECT_EQ(TopType(), kTypeInteger);
  }
}

TEST_F(ScriptInterpreter, AssignmentsChangeTheVariableAndLeaveIt) {
  // Each row stores into a data integer that starts at a. -9 and 2 give -4 under 0x14 and -1 under
  // 0x15, rounding toward zero; -8 and 1 give -4 under 0x18, keeping the sign.
  const BinaryCase cases[] = {
      {0x12, 5, 9, 9}, {0x13, 5, -3, -15}, {0x14, -9, 2, -4}, {0x15, -9, 2, -1},
      {0x16, 5, 2, 7}, {0x17, 5, 7, -2},   {0x18, -8, 1, -4}, {0x19, 3, 2, 12},
      {0x1a, 6, 3, 5}, {0x1b, 4, 1, 5},    {0x1c, 6, 3, 2},
  };
  for (const BinaryCase& c : cases) {
    IrAssembler code;
    const uint32_t variable = code.DataInt(c.a);
    // The variable slot carries the relocated data offset, and the operator leaves that slot on
    // top rather than the result.
    code.DataSlot(variable, kTypeIntegerVariable).Int(c.b).Op(c.opcode).Op(0x00);
    ASSERT_TRUE(Load(code.Image()));
    EXPECT_EQ(Run(), kIrEnded);
    EXPECT_EQ(DataInt(variable), c.expected) << std::hex << int(c.opcode);
    EXPECT_EQ(TopType(), kTypeIntegerVariable);  // a stays
  }
}

TEST_F(ScriptInterpreter, UnaryAndIncrementOperators) {
  IrAssembler code;
  const uint32_t v = code.DataInt(10);
  // Each 0x06 drops the top slot, so only the -7 from 0x36 stays below the later work.
  code.Int(5).Op(0x2f).Op(0x06).Int(0).Op(0x30).Op(0x06).Int(7).Op(0x36);  // ~5, !0, -7
  // v starts at 10. The two 0x31 and one 0x32 take effect at once and leave 11.
  code.DataSlot(v, kTypeIntegerVariable).Op(0x31).Op(0x31).Op(0x32).Op(0x06);
  // The two 0x33 only queue their changes, and 0x49 stops the run while they are still pending.
  code.DataSlot(v, kTypeIntegerVariable).Op(0x33).Op(0x33).Op(0x06).Op(0x49);
  code.Op(0x35).Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  EXPECT_EQ(Run(), kIrErrorDevelopmentStop);
  EXPECT_EQ(DataInt(v), 11);  // post-increments wait for 0x35
  EXPECT_EQ(static_cast<int32_t>(TopValue()), -7);
  // The second run resumes after 0x49, and 0x35 applies both queued increments: 11 + 2 = 13.
  EXPECT_EQ(Run(), kIrEnded);  // retried after the stop
  EXPECT_EQ(DataInt(v), 13);
}

TEST_F(ScriptInterpreter, DivisionByZeroFailsAndStaysResumable) {
  for (const uint8_t opcode : {0x2d, 0x2e}) {
    IrAssembler code;
    // Each Int is 9 bytes, so the operator sits at offset 18 and the next instruction at 19.
    code.Int(7).Int(0).Op(opcode).Int(42).Op(0x00);
    ASSERT_TRUE(Load(code.Image()));
    // The run returns code 3 with ip left on the next instruction, so the second Run goes on with
    // Int(42).
    EXPECT_EQ(Run(), 3);
    EXPECT_EQ(Main()->ip, kIrCodeBase + 19u);  // after the failing instruction
    EXPECT_EQ(Run(), kIrEnded);
    EXPECT_EQ(TopValue(), 42u);
  }
}

TEST_F(ScriptInterpreter, TextsConcatenateCopyAppendAndCompare) {
  IrAssembler code;
  // Offsets follow DataText's padding: ab at 0, cde at 4, small at 8, tail at 16, ten at 24.
  const uint32_t ab = code.DataText("ab"), cde = code.DataText("cde");
  const uint32_t small = code.DataText("", 8), tail = code.DataText("xy", 8);
  const uint32_t ten = code.DataText("0123456789");
  // The 2 at bit 8 goes with the 8 bytes that small and tail have, so copying ten keeps 7
  // characters and a terminator. Each 0x06 drops the result.
  code.DataSlot(small, kTypeString | (2 << 8)).DataSlot(ten, kTypeString).Op(0x37).Op(0x06);
  // Appending to "xy" fills the same 8 bytes: two kept, five added, one terminator.
  code.DataSlot(tail, kTypeString | (2 << 8)).DataSlot(ten, kTypeString).Op(0x38).Op(0x06);
  code.DataSlot(ab, kTypeString).DataSlot(cde, kTypeString).Op(0x3c).Op(0x49);
  // Joining a text with an integer writes the integer in decimal: "ab" then "-12".
  code.DataSlot(ab, kTypeString).Int(-12).Op(0x39).Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  EXPECT_EQ(Run(), kIrErrorDevelopmentStop);
  EXPECT_EQ(DataText(small), "0123456");  // cut to the capacity of 8
  EXPECT_EQ(DataText(tail), "xy01234");
  EXPECT_EQ(TopValue(), 1u);  // "ab" < "cde"
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(TextAt(TopValue()), "ab-12");
  EXPECT_EQ(TopType(), kTypeString | (2u << 8));  // capacity (2 + 3 + 4) & ~3 = 8 bytes

  // Compared unsigned, 0xA4 ranks above 0x41, so the first text is the greater one; a signed
  // compare would make it the smaller.
  const std::pair<uint8_t, uint32_t> comparisons[] = {{0x3a, 0}, {0x3b, 1}, {0x3c, 0},
                                                      {0x3d, 0}, {0x3e, 1}, {0x3f, 1}};
  for (const auto& [opcode, expected] : comparisons) {
    IrAssembler compare;
    const uint32_t high = compare.DataText("\xA4\x40"), low = compare.DataText("\x41");
    compare.DataSlot(high, kTypeString).DataSlot(low, kTypeString).Op(opcode).Op(0x00);
    ASSERT_TRUE(Load(compare.Image()));
    EXPECT_EQ(Run(), kIrEnded);
    EXPECT_EQ(TopValue(), expected) << std::hex << int(opcode);  // bytes compare unsigned
  }
}

TEST_F(ScriptInterpreter, ConcatenationCapacity) {
  IrAssembler code;
  const uint32_t a = code.DataText("ab"), b = code.DataText("cde");
  code.DataSlot(a, kTypeString).DataSlot(b, kTypeString).Op(0x39).Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(TextAt(TopValue()), "abcde");
  EXPECT_EQ(TopType(), kTypeString | (2u << 8));  // 8 bytes
}

// The struct type word sets 0x80, a count of 3 at bit 8 and 2 at bit 20. 0x11 picks the record at
// the pushed index, which is compared unsigned, so -1 fails with code 11 just like 3.
TEST_F(ScriptInterpreter, StructElementsAreCheckedUnsigned) {
  const struct {
    int32_t index;
    int expected;
  } cases[] = {{0, kIrEnded}, {2, kIrEnded}, {3, 11}, {-1, 11}};
  for (const auto& c : cases) {
    IrAssembler code;
    // 24 zero bytes hold three records of 8 bytes.
    const uint32_t records = code.DataText("", 3 * 8);
    // three records of two words of integer variables
    code.DataSlot(records, 0x80 | kTypeIntegerVariable | (3 << 8) | (2u << 20)).Int(c.index).Op(0x11);
    code.Int(77).Op(0x12).Op(0x00);
    ASSERT_TRUE(Load(code.Image()));
    EXPECT_EQ(Run(), c.expected) << c.index;
    if (c.expected == kIrEnded) {
      // Record i begins at i * 8 bytes, and 77 lands in its first word.
      EXPECT_EQ(DataInt(records + c.index * 8), 77);
    }
  }
  IrAssembler notStruct;
  // 0x11 on a plain integer slot ends the run with code 10.
  notStruct.Int(1).Int(0).Op(0x11).Op(0x00);
  ASSERT_TRUE(Load(notStruct.Image()));
  EXPECT_EQ(Run(), 10);
}

TEST_F(ScriptInterpreter, JumpsLoopAndBranch) {
  IrAssembler code;
  const uint32_t counter = code.DataInt(5), sum = code.DataInt(0);
  code.Mark("loop").DataSlot(sum, kTypeIntegerVariable).Int(3).Op(0x16).Op(0x06);
  // 0x08 counts the variable down and jumps back while it stays nonzero. The body runs with the
  // counter at 5, 4, 3, 2 and 1, so sum = 5 * 3 = 15.
  code.DataSlot(counter, kTypeIntegerVariable).Label("loop").Op(0x08);  // 5 rounds
  // 0x07 jumps on a zero value, so the +1000 is skipped. After skip, a value of 1 does not jump,
  // the +1 runs, and 15 + 1 = 16.
  code.Int(0).Label("skip").Op(0x07);                                   // taken
  code.DataSlot(sum, kTypeIntegerVariable).Int(1000).Op(0x16).Op(0x06);
  code.Mark("skip").Int(1).Label("end").Op(0x07);  // not taken
  code.DataSlot(sum, kTypeIntegerVariable).Int(1).Op(0x16).Op(0x06);
  // 0x09 always jumps, passing over Int(99) and the first 0x00 to the marked one.
  code.Label("end").Op(0x09).Int(99).Op(0x00);
  code.Mark("end").Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(DataInt(sum), 16);
  EXPECT_EQ(DataInt(counter), 0);
}

TEST_F(ScriptInterpreter, CallsPassArgumentsAndReturn) {
  IrAssembler code;
  const uint32_t result = code.DataInt(0), saved = code.DataText("", 8);
  // result = add(20, 22): the routine reads its arguments through stack references.
  code.DataSlot(result, kTypeIntegerVariable).Int(20).Int(22).Label("add").Call(2).Op(0x12).Op(0x06);
  // A continuation kept in a label variable and called later resumes after the routine's 0x0d.
  code.DataSlot(saved, kTypeLabelVariable).Label("yielder").Call(0).Op(0x40).Op(0x06);
  // Calling the saved label runs yielder's code after its 0x0d, adding 1 and returning with 0x0b.
  code.DataSlot(saved, kTypeLabelVariable).Call(0).Op(0x06);
  // A typed argument: an integer variable the routine adds to.
  code.DataSlot(result, kTypeIntegerVariable).Label("bump").Call(1, {3}).Op(0x06).Op(0x00);
  // Both references use offset 16, yet 143 shows they fetched 22 and then 20. This fits offsets
  // counted from the current top, which the first push moves by one 8-byte slot.
  code.Mark("add").Slot(16, kTypeStackReference).Slot(16, kTypeStackReference).Op(0x2a).Op(0x0c);
  code.Mark("yielder").Op(0x0d).DataSlot(result, kTypeIntegerVariable).Int(1).Op(0x16).Op(0x06).Op(0x0b);
  code.Mark("bump").Slot(8, kTypeStackReference).Int(100).Op(0x16).Op(0x06).Op(0x0b);
  ASSERT_TRUE(Load(code.Image()));
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(DataInt(result), 143);
  EXPECT_EQ(Main()->sp, kIrThreadBase + kIrBottomFrame);  // every frame and argument dropped
}

TEST_F(ScriptInterpreter, LabelsCompareAndAddressesMove) {
  IrAssembler code;
  // slot is at 0 (8 bytes), words at 8, the unnamed 6 at 12, and pointer at 16.
  const uint32_t slot = code.DataText("", 8), words = code.DataInt(5);
  code.DataInt(6);
  const uint32_t pointer = code.DataInt(0);
  code.DataSlot(slot, kTypeLabelVariable).Label("here").Op(0x40).Op(0x06);
  // 0x41 on the stored label and the same label again leaves 1, and 0x49 stops there.
  code.Mark("here").DataSlot(slot, kTypeLabelVariable).Label("here").Op(0x41).Op(0x49);
  // pointer (an integer-variable reference) = &words; pointer += 4; push *pointer.
  code.DataSlot(pointer, 5).DataSlot(words, kTypeIntegerVariable).Op(0x43).Int(4).Op(0x44).Op(0x06);
  // Adding 0 reads through pointer, which now holds the address of the 6 at offset 12.
  code.DataSlot(pointer, 5).Int(0).Op(0x2a).Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  EXPECT_EQ(Run(), kIrErrorDevelopmentStop);
  EXPECT_EQ(TopValue(), 1u);
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(TopValue(), 6u);
}

// A named hostile program, the builder that assembles it, and the code Run must return.
struct ErrorCase {
  const char* name;
  std::function<void(IrAssembler&)> build;
  int expected;
};

// Every image must still pass Load; the fault shows only when the program runs, as the code that
// Run returns.
TEST_F(ScriptInterpreter, HostileProgramsEndWithTheirError) {
  const ErrorCase cases[] = {
      {"jump past the code", [](IrAssembler& a) { a.Slot(kIrCodeBase + 5000, kTypeLabel).Op(0x09); },
       kIrErrorOutOfRange},
      {"jump into data", [](IrAssembler& a) { a.Slot(kIrDataBase, kTypeLabel).Op(0x09); },
       kIrErrorOutOfRange},
      {"jump to an external label", [](IrAssembler& a) { a.Native(108).Op(0x09); }, 22},
      {"running off the code's end", [](IrAssembler& a) { a.Int(1); }, kIrErrorOutOfRange},
      {"operand past the end",
       [](IrAssembler& a) {
         // 0x01 needs 8 operand bytes, and only three follow before the code ends.
         a.Op(0x01).Bytes({1, 2, 3});
       },
       kIrErrorOutOfRange},
      {"stack underflow", [](IrAssembler& a) { a.Op(0x06).Op(0x06).Op(0x06); }, kIrErrorOutOfRange},
      {"return with a lying count", [](IrAssembler& a) { a.Slot(kIrEndAddress, 900).Op(0x0b); },
       kIrErrorOutOfRange},
      {"stack overflow", [](IrAssembler& a) { a.Mark("again").Int(1).Label("again").Op(0x09); },
       kIrErrorStackOverflow},
      {"endless call recursion", [](IrAssembler& a) { a.Mark("self").Label("self").Call(0); },
       kIrErrorStackOverflow},
      {"stack reference outside the stack",
       [](IrAssembler& a) { a.Slot(0x7FFFFFF0, kTypeStackReference).Op(0x2f); }, kIrErrorOutOfRange},
      {"variable at a wild address",
       [](IrAssembler& a) { a.Slot(0x7FFF0000, kTypeIntegerVariable).Int(1).Op(0x12); }, kIrErrorOutOfRange},
      {"unterminated text",
       [](IrAssembler& a) {
         a.Slot(kIrCodeBase, kTypeString).Op(0x2f);  // the code area holds no zero after its start here
       },
       kIrErrorOutOfRange},
      {"native 119 holds no function", [](IrAssembler& a) { a.Native(119).Call(0); }, kIrErrorUnsupported},
      {"native 500 holds no function", [](IrAssembler& a) { a.Native(500).Call(0); }, kIrErrorUnsupported},
      {"native below 100", [](IrAssembler& a) { a.Native(50).Call(0); }, kIrErrorUnsupported},
      {"second table is empty", [](IrAssembler& a) { a.Native(1000).Call(0); }, kIrErrorUnsupported},
      {"too few arguments declared", [](IrAssembler& a) { a.Native(109, 1u << 29, 1).Call(0); }, 31},
      {"struct operator to a native",
       [](IrAssembler& a) { a.Slot(kIrDataBase, 0x80 | (1 << 8) | (1u << 20)).Native(109).Call(1); }, 30},
      {"label where a number is needed", [](IrAssembler& a) { a.Native(108).Int(1).Op(0x2a); }, 12},
      {"number where a label is needed", [](IrAssembler& a) { a.Int(3).Op(0x09); }, 16},
      {"immediate as a variable", [](IrAssembler& a) { a.Int(3).Int(1).Op(0x12); }, 20},
      {"unknown opcode", [](IrAssembler& a) { a.Op(0x4a); }, kIrErrorUnsupported},
      {"push of zero slots",
       [](IrAssembler& a) {
         // A 0x05 with a count of 0.
         a.Bytes({0x05, 0x00});
       },
       kIrErrorUnsupported},
      {"unknown debug record",
       [](IrAssembler& a) {
         a.Bytes({0x48, 0x02});
       },
       kIrErrorUnsupported},
      {"debug record past the end",
       [](IrAssembler& a) {
         a.Bytes({0x48, 0x00, 0xFF, 0x00, 1});
       },
       kIrErrorOutOfRange},
      {"a kind that does not exist", [](IrAssembler& a) { a.Slot(1, 9).Op(0x2f); }, kIrErrorOutOfRange},
      {"seventeen pending increments",
       [](IrAssembler& a) {
         // Each 0x33 on the same variable queues one more pending increment; seventeen of them end
         // the run out of range.
         const uint32_t v = a.DataInt(0);
         a.DataSlot(v, kTypeIntegerVariable);
         for (int i = 0; i < 17; ++i) a.Op(0x33);
       },
       kIrErrorOutOfRange},
      {"program switch to a missing file",
       [](IrAssembler& a) {
         const uint32_t name = a.DataText("no_such_program_here");
         // 0x0f takes the pushed text as a program name, and finding no such file ends the run
         // with kIrErrorLoad.
         a.DataSlot(name, kTypeString).Bytes({0x0f, 0x00});
       },
       kIrErrorLoad},
      {"development stop", [](IrAssembler& a) { a.Op(0x49); }, kIrErrorDevelopmentStop},
  };
  for (const ErrorCase& c : cases) {
    // A fresh assembler per case keeps marks and data from carrying over.
    IrAssembler code;
    c.build(code);
    ASSERT_TRUE(Load(code.Image())) << c.name;
    EXPECT_EQ(Run(), c.expected) << c.name;
  }
}

TEST_F(ScriptInterpreter, EndlessLoopsStopAtTheStepLimit) {
  IrAssembler code;
  code.Mark("top").Label("top").Op(0x09);
  ASSERT_TRUE(Load(code.Image()));
  // The loop never ends on its own, so the 1000-step cap ends it with kIrErrorRunaway.
  EXPECT_EQ(Run(1000), kIrErrorRunaway);
}

uint32_t gFakeNow = 0;
// Each read advances the fake time by 3 and returns it, so time passes only when the interpreter
// reads the clock.
uint32_t FakeClock() {
  return gFakeNow += 3;
}

TEST_F(ScriptInterpreter, TimeSliceYieldsAtAStatementEnd) {
  IrAssembler code;
  const uint32_t count = code.DataInt(0);
  code.Mark("top").DataSlot(count, kTypeIntegerVariable).Op(0x31).Op(0x06).Label("top").Op(0x09);
  ASSERT_TRUE(Load(code.Image()));
  gFakeNow = 0;
  // IrRun is called directly with a clock and a slice, so the globals are set and cleared here as
  // Run would.
  gIrCurrentProgram = Program();
  gIrCurrentThread = Main();
  // When the slice runs out IrRun returns 0, not an error code, and count shows the thread stopped
  // between whole statements.
  EXPECT_EQ(IrRun(Main(), &FakeClock, 10, 0), 0);
  EXPECT_EQ(DataInt(count), 4);  // the clock reads 3, 6, 9, 12
  // The same thread continues with a slice of 30, and gFakeNow carries on from 12 rather than
  // restarting.
  EXPECT_EQ(IrRun(Main(), &FakeClock, 30, 0), 0);
  EXPECT_EQ(DataInt(count), 10);
  gIrCurrentThread = nullptr;
  gIrCurrentProgram = nullptr;
}

TEST_F(ScriptInterpreter, NativesTakeWordsAndPushTheirResultKind) {
  IrAssembler code;
  const uint32_t copy = code.DataText("", 8), source = code.DataText("abc");
  // CopyMemory(copy, source, 4) returns its destination; result kind 1 makes it a string.
  code.DataSlot(copy, kTypeString).DataSlot(source, kTypeString).Int(4).Native(118, 1u << 24).Call(3);
  code.Op(0x49);
  // With an argument of 1 the only possible result is 0, and with no result kind it is pushed as
  // an integer.
  code.Int(1).Native(109).Call(1).Op(0x00);  // a random number below 1
  ASSERT_TRUE(Load(code.Image()));
  EXPECT_EQ(Run(), kIrErrorDevelopmentStop);
  EXPECT_EQ(TopType(), kTypeString);
  EXPECT_EQ(TextAt(TopValue()), "abc");
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(TopValue(), 0u);
  EXPECT_EQ(TopType(), kTypeInteger);

  IrAssembler wild;
  const uint32_t text = wild.DataText("abc");
  // The first argument is a plain integer address 2 bytes into the data, which holds only the 4
  // bytes of "abc", so a 100-byte copy runs past it.
  wild.Slot(kIrDataBase + 2, kTypeInteger).DataSlot(text, kTypeString).Int(100).Native(118).Call(3);
  ASSERT_TRUE(Load(wild.Image()));
  EXPECT_EQ(Run(), kIrErrorOutOfRange);  // a copy that would run past the data
}

TEST_F(ScriptInterpreter, PausedThreadResumesWithTheNativesValue) {
  IrAssembler code;
  const uint32_t handle = code.DataInt(0);
  // handle is at offset 0 and "abc" at 4, so kIrDataBase + 4 below is the text's address.
  code.DataText("abc");
  code.DataSlot(handle, kTypeIntegerVariable).Native(106).Call(0).Op(0x12).Op(0x06);
  code.Native(106, 1u << 24).Call(0).Op(0x00);  // pauses; resumed with a string
  ASSERT_TRUE(Load(code.Image()));
  // Native 106 pauses the thread, and Run returns 0 with one pause counted.
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Main()->pauseCount, 1u);
  // 77 becomes the paused call's result, which 0x12 then stores in handle.
  Main()->ResumeWithValue(77, -1);  // the paused call's result
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Main()->pauseCount, 1u);
  EXPECT_EQ(Main()->pendingKind, 1u);
  // The value is pushed at once with the type set by pendingKind, so the string type shows before
  // the run continues.
  Main()->ResumeWithValue(kIrDataBase + 4, -1);
  EXPECT_EQ(TopType(), kTypeString);
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(DataInt(handle), 77);
  EXPECT_EQ(TextAt(TopValue()), "abc");
}

TEST(ScriptNumber, ParsesLikeTheScripts) {
  // Decimal text with an optional minus stops at the first non-digit, so "12ab" gives 12. "0x" or
  // "0X" reads hex in either case, yet "0x1G" gives 0, not 1. "4294967297" is 2^32 + 1 wrapped to
  // 1. Empty text, a lone minus and letters give 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"", 0},     {"42", 42},     {"-42", -42}, {"12ab", 12}, {"0x1F", 31},      {"0XfF", 255},
      {"0x1G", 0}, {"-0x10", -16}, {"-", 0},     {"abc", 0},   {"4294967297", 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseScriptNumber(text), expected) << text;
}

}  // namespace
}  // namespace engine::test
