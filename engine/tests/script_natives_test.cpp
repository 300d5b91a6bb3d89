// Natives of the script module reached by assembled programs: the display mode, host effects through the
// recorder, the save stream, fonts, the task-list timer, script tasks and the current task.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/banks/bank_make.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/display/mouse.h"
#include "engine/display/page_draw.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_host.h"
#include "engine/script/ir_script.h"
#include "engine/sound/cd_audio.h"
#include "engine/sound/movie_player.h"
#include "engine/sound/sound_block.h"
#include "engine/sound/sound_device.h"
#include "engine/tasks/layer.h"
#include "engine/tests/script_fixture.h"
#include "engine/tests/task_fixture.h"
#include "platform/text_encoding.h"

namespace engine::test {
namespace {

// Combines TaskFixture's task list, display, mouse and keyboard with IrRunner's loading and
// running. SetUp builds a fresh machine before IrStart. TearDown calls IrShutdown while the
// machine and the task list still exist, then releases them in reverse order.
class ScriptNatives : public TaskFixture, public IrRunner {
 protected:
  using IrRunner::Run;
  void SetUp() override {
    TaskFixture::SetUp();
    machine_ = std::make_unique<cIRMACHINE>();
    IrStart();
  }
  void TearDown() override {
    IrShutdown();
    machine_.reset();
    TaskFixture::TearDown();
  }

  // Runs a program to its end (or its first pause) and gives the answer.
  int RunProgram(const IrAssembler& code) {
    // A refused image answers -100, a value no test here expects, so a load failure shows up as a
    // mismatched answer.
    if (!Load(code.Image())) return -100;
    return Run();
  }
  void SetDataWords(uint32_t offset, std::initializer_list<uint32_t> words) {
    // Writes the words straight into the loaded program's data at the given byte offset, bypassing
    // the script. Tests use this to change what tasks and layers read through pointers into that
    // data.
    std::memcpy(Program()->data.data() + offset, std::data(words), words.size() * 4);
  }
  // IrStart makes gIrScript.rootTask and IrShutdown clears it, as the first test checks.
  cTASK* Root() const { return gIrScript.rootTask; }
};

// A native's argument: an integer, or the script address of a data offset (pushed as a text slot).
struct sArgument {
  sArgument(int32_t integer) : value(integer) {}  // integers convert
  int32_t value;
  bool address = false;
};
// Flags the offset so CallNative pushes a data slot of type kTypeString, which the native receives
// as the script address of that data offset rather than as a number.
sArgument At(uint32_t offset) {
  sArgument argument(static_cast<int32_t>(offset));
  argument.address = true;
  return argument;
}

// Pushes the arguments and calls the native.
void CallNative(IrAssembler& code, uint32_t native, const std::vector<sArgument>& arguments) {
  for (const sArgument& argument : arguments) {
    if (argument.address) {
      code.DataSlot(static_cast<uint32_t>(argument.value), kTypeString);
    } else {
      code.Int(argument.value);
    }
  }
  // The argument count is narrowed to uint8_t; the lists in this file hold at most seven
  // arguments.
  code.Native(native).Call(static_cast<uint8_t>(arguments.size()));
}

// Stores a native's result in an integer variable of the data.
void Store(IrAssembler& code, uint32_t variable, uint32_t native, const std::vector<sArgument>& arguments) {
  code.DataSlot(variable, kTypeIntegerVariable);
  CallNative(code, native, arguments);
  // The variable's slot is pushed below the arguments, and the two instructions after the call put
  // the native's result into it. This is the same sequence the hand-written stores in this file
  // use.
  code.Op(0x12).Op(0x06);
}

// IrStart makes a topmost root task on the fixture's list, makes it current and shows the mouse.
// IrShutdown clears both pointers and removes the task, which the loop checks by walking the list
// from front to back.
TEST_F(ScriptNatives, StartMakesTheRootTaskCurrentAndShutdownDeletesIt) {
  ASSERT_NE(Root(), nullptr);
  EXPECT_EQ(gIrScript.currentTask, Root());
  EXPECT_TRUE(Root()->Flags & kTaskTopmost);
  EXPECT_TRUE(mouse_->flags & kMouseShown);
  cTASK* root = Root();
  IrShutdown();
  EXPECT_EQ(gIrScript.rootTask, nullptr);
  EXPECT_EQ(gIrScript.currentTask, nullptr);
  for (cTASK* task = list_->FrontTask; task; task = task->TowardBack) EXPECT_NE(task, root);
}

// Native 103 with 0 keeps the windowed and back-buffer flags. With gDisplayObj null the same
// program stops with kIrErrorNoObject, and the pointer is restored so TearDown sees the fixture's
// display.
TEST_F(ScriptNatives, DisplayModeKeepsTheSurfaceKinds) {
  IrAssembler code;
  code.Int(0).Native(103).Call(1).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(code), kIrEnded);
  EXPECT_TRUE(display_->Flags & kDisplayWindowed);
  EXPECT_TRUE(display_->Flags & kDisplayBackBuffer);
  cDISPLAY* display = gDisplayObj;
  gDisplayObj = nullptr;
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);  // no display: the thread stops, nothing crashes
  gDisplayObj = display;
}

// With the recorder bound, each host effect only appends a line to recorder.calls, in program
// order. The folder is never created and the working directory stays the same. IrSetHost(nullptr)
// unbinds the recorder before the checks.
TEST_F(ScriptNatives, HostEffectsGoThroughTheBoundServices) {
  cIrRecordingHost recorder;
  IrSetHost(&recorder);
  const std::string folder = "/zandor-never-made";
  IrAssembler code;
  const uint32_t path = code.DataText(folder), made = code.DataInt(-1), removed = code.DataInt(-1);
  const uint32_t time = code.DataInt(2031);
  // The value 2031 and the seven words after it form the record handed to 117 as an address. The
  // recorder prints it as 2031-7-4, taking 7 and 4 from the first and third of these words.
  for (const int32_t word : {7, 0, 4, 0, 0, 0, 0}) code.DataInt(word);
  code.DataSlot(made, kTypeIntegerVariable).DataSlot(path, kTypeString).Native(112).Call(1).Op(0x12).Op(0x06);
  code.DataSlot(removed, kTypeIntegerVariable).DataSlot(path, kTypeString).Native(115).Call(1).Op(0x12);
  code.Op(0x06);
  code.DataSlot(path, kTypeString).Native(110).Call(1).Op(0x06);
  code.DataSlot(time, kTypeString).Native(117).Call(1).Op(0x06);
  code.DataSlot(path, kTypeString).Int(0).Native(120).Call(2).Op(0x06);
  code.Native(101).Call(0).Op(0x06).Op(0x00);
  const auto before = std::filesystem::current_path();
  EXPECT_EQ(RunProgram(code), kIrEnded);
  IrSetHost(nullptr);
  EXPECT_EQ(DataInt(made), 0);
  EXPECT_EQ(DataInt(removed), 0);
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_EQ(std::filesystem::current_path(), before);
  const std::vector<std::string> expected = {"MakeDirectory " + folder,       "DeleteFile " + folder,
                                             "SetDirectory " + folder,        "SetLocalTime 2031-7-4",
                                             "OpenSaveStream load " + folder, "CloseWindow"};
  EXPECT_EQ(recorder.calls, expected);
}

// The same program is assembled twice, writing with saving 1 and reading with saving 0. Because
// the data layout is identical, each item comes back to the offset it was saved from.
TEST_F(ScriptNatives, SaveStreamCarriesWordsTextsLabelsAndBlocks) {
  const auto folder = std::filesystem::temp_directory_path() / ("script_save_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "slot.dat").string();
  // One program writes (saving 1) or reads (saving 0) the same items.
  auto program = [&](int32_t saving, uint32_t* number, uint32_t* text, uint32_t* label, uint32_t* external,
                     uint32_t* block) {
    IrAssembler code;
    // opened and closed take the answers of 120 and 121, both expected to be 1 in the writer and
    // opened expected to be 1 in the reader.
    const uint32_t name = code.DataText(file), opened = code.DataInt(0), closed = code.DataInt(0);
    *number = code.DataInt(0);
    *text = code.DataText("", 16);
    *label = code.DataInt(0);
    // Each of label, external and block gets a second word, so each spans 8 bytes. That holds a
    // label's address and type, and the block's 6 bytes.
    code.DataInt(0);
    *external = code.DataInt(0);
    code.DataInt(0);
    *block = code.DataInt(0);
    code.DataInt(0);
    code.DataSlot(opened, kTypeIntegerVariable).DataSlot(name, kTypeString).Int(saving).Native(120).Call(2);
    code.Op(0x12).Op(0x06);
    code.DataSlot(*number, kTypeIntegerVariable).Native(122).Call(1, {3}).Op(0x06);
    code.DataSlot(*text, kTypeString).Native(123).Call(1).Op(0x06);
    code.DataSlot(*label, kTypeLabelVariable).Native(124).Call(1, {5}).Op(0x06);
    code.DataSlot(*external, kTypeLabelVariable).Native(124).Call(1, {5}).Op(0x06);
    code.DataSlot(*block, kTypeString).Int(6).Native(125).Call(2).Op(0x06);
    code.DataSlot(closed, kTypeIntegerVariable).Native(121).Call(0).Op(0x12).Op(0x06).Op(0x00);
    return std::make_pair(code, std::make_pair(opened, closed));
  };
  uint32_t number, text, label, external, block;
  auto [writer, writerResults] = program(1, &number, &text, &label, &external, &block);
  ASSERT_TRUE(Load(writer.Image()));
  // 0xFFFFFF85 read as a signed 32-bit value is -123, which the reader must get back.
  SetDataWords(number, {0xFFFFFF85u});
  std::memcpy(Program()->data.data() + text, "hello", 6);
  // Six consecutive words fill label, external and block in turn. The block gets bytes 01 02 03 04
  // 05 06 09 0A, of which only the first six are saved because 125 is given the length 6.
  SetDataWords(label, {kIrCodeBase + 5, kTypeLabel, 0x80000123u, 0x80000011u, 0x04030201u, 0x0A090605u});
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(DataInt(writerResults.first), 1);
  EXPECT_EQ(DataInt(writerResults.second), 1);
  ASSERT_TRUE(std::filesystem::exists(file));

  auto [reader, readerResults] = program(0, &number, &text, &label, &external, &block);
  ASSERT_TRUE(Load(reader.Image()));
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(DataInt(readerResults.first), 1);
  EXPECT_EQ(DataInt(number), -123);
  EXPECT_EQ(DataText(text), "hello");
  EXPECT_EQ(static_cast<uint32_t>(DataInt(label)), kIrCodeBase + 5);  // stored as code offset 5
  EXPECT_EQ(static_cast<uint32_t>(DataInt(external)), 0x80000123u);   // an external label is kept as it is
  EXPECT_EQ(static_cast<uint32_t>(DataInt(block)), 0x04030201u);
  // Only the low 16 bits are compared: the word's upper two bytes lie past the six bytes that were
  // saved.
  EXPECT_EQ(static_cast<uint32_t>(DataInt(block + 4)) & 0xFFFF, 0x0605u);
  std::filesystem::remove_all(folder);
}

// One program makes a font from an empty face name, gives it 12 through 134, and has 133 measure
// "%d%s" formatted with 42 and "ab" into the four words at box. The test measures "42ab" itself
// and compares each word.
TEST_F(ScriptNatives, FontsAreMadeStyledMeasuredAndDeleted) {
  IrAssembler code;
  const uint32_t handle = code.DataInt(0), height = code.DataInt(0), box = code.DataInt(0);
  for (int i = 0; i < 3; ++i) code.DataInt(0);
  const uint32_t face = code.DataText(""), format = code.DataText("%d%s"), word = code.DataText("ab");
  code.DataSlot(handle, kTypeIntegerVariable).DataSlot(face, kTypeString).Native(130).Call(1).Op(0x12);
  code.Op(0x06);
  code.DataSlot(height, kTypeIntegerVariable)
      .DataSlot(handle, kTypeIntegerVariable)
      .Int(12)
      .Int(0)
      .Native(134);
  code.Call(3).Op(0x12).Op(0x06);
  code.DataSlot(handle, kTypeIntegerVariable).Int(0);
  for (int i = 0; i < 4; ++i) code.DataSlot(box + 4 * i, kTypeIntegerVariable);
  code.DataSlot(format, kTypeString)
      .Int(42)
      .DataSlot(word, kTypeString)
      .Native(133)
      .Call(9, {0, 0, 3, 3, 3, 3, 1, 0, 1})
      .Op(0x06);
  code.Op(0x00);
  EXPECT_EQ(RunProgram(code), kIrEnded);
  auto* font = static_cast<cFONT*>(IrObjectOf(static_cast<uint32_t>(DataInt(handle)), IrObject::kFont));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(DataInt(height), 12);
  EXPECT_EQ(font->Style.CellWidth, 12);
  const int32_t* measured = font->Measure(0, "42ab");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(DataInt(box + 4 * i), measured[i]) << i;
  EXPECT_GT(DataInt(box + 8), 0);

  // A layer drawing with the font goes back to the default font when the script deletes it.
  cLAYER* layer = Root()->NewLayer();
  layer->Font = font;
  IrAssembler remove;
  const uint32_t gone = remove.DataInt(DataInt(handle));
  remove.DataSlot(gone, kTypeIntegerVariable).Native(131).Call(1).Op(0x06);
  remove.Int(0).Native(131).Call(1).Op(0x06);  // the default font stays
  remove.DataSlot(gone, kTypeIntegerVariable).Int(1).Native(141).Call(2).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(remove), kIrErrorNoObject);  // the deleted font's handle names nothing
  EXPECT_EQ(layer->Font, gDefaultFont);
  EXPECT_EQ(gDefaultFont, font_.get());
}

TEST_F(ScriptNatives, TaskListTimerNatives) {
  IrAssembler code;
  code.Native(201).Call(0).Op(0x06).Op(0x00);
  // Native 201 stops the thread here because the fixture's list has no frame timer.
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);  // the fixture's list runs without a timer

  IrShutdown();
  // The list is replaced between IrShutdown and IrStart so the root task is rebuilt on the new
  // list. This list, made with 0, has a FrameTimerObj that the natives can reach.
  list_ = std::make_unique<cTASKLIST>(0);
  IrStart();
  IrAssembler timer;
  const uint32_t off = timer.DataInt(0), fastest = timer.DataInt(0), fixed = timer.DataInt(0);
  timer.Native(201).Call(0).Op(0x06);
  Store(timer, off, 206, {});
  timer.Native(203).Call(0).Op(0x06);
  Store(timer, fastest, 206, {});
  timer.Native(202).Call(0).Op(0x06);
  timer.Native(200).Call(0).Op(0x06);
  timer.Int(50).Native(204).Call(1).Op(0x06);
  Store(timer, fixed, 206, {});
  timer.Op(0x00);
  // The answers 0x10, 0x30 and 0 come from 206 read after 201, after 203, and after the 202, 200
  // and 204(50) sequence. The list ends with rate 50, minimum rate -1 and its frame timer enabled.
  EXPECT_EQ(RunProgram(timer), kIrEnded);
  EXPECT_EQ(DataInt(off), 0x10);
  EXPECT_EQ(DataInt(fastest), 0x30);
  EXPECT_EQ(DataInt(fixed), 0);
  EXPECT_EQ(list_->Rate, 50);
  EXPECT_EQ(list_->MinimumRate, -1);
  EXPECT_TRUE(list_->FrameTimerObj->flags & kEventEnabled);
}

// Native 220's last argument is the "close" label, which adds one to closes each time a task made
// by it is destroyed. The second 220 call, given 1 and 1, makes a modal task and leaves main
// paused, so Run answers 0. Deleting that task runs close again, wakes main, and the resumed run
// stores 0 into result.
TEST_F(ScriptNatives, ScriptTasksRunTheirLabelsAndWake) {
  IrAssembler program;
  const uint32_t task = program.DataInt(0), closes = program.DataInt(0), result = program.DataInt(-1);
  program.DataSlot(task, kTypeIntegerVariable).Int(0).Int(0).Int(0).Int(0).Label("close").Native(220).Call(5);
  program.Op(0x12).Op(0x06);
  program.DataSlot(task, kTypeIntegerVariable).Native(221).Call(1).Op(0x06);
  // Waits for a second task, which the test deletes.
  program.DataSlot(result, kTypeIntegerVariable).Int(1).Int(1).Int(0).Int(0).Label("close").Native(220);
  program.Call(5).Op(0x12).Op(0x06).Op(0x00);
  program.Mark("close").DataSlot(closes, kTypeIntegerVariable).Int(1).Op(0x16).Op(0x06).Op(0x00);
  ASSERT_TRUE(Load(program.Image()));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(DataInt(closes), 1);  // the first task's destruction label ran when 221 deleted it
  EXPECT_EQ(IrObjectOf(static_cast<uint32_t>(DataInt(task)), IrObject::kTask), nullptr);
  EXPECT_EQ(Main()->pauseCount, 1u);
  cTASK* waiting = nullptr;
  // Keeps the last script task other than the root in list order; at this point the waiting task
  // is the only one.
  for (cTASK* each = list_->FrontTask; each; each = each->TowardBack) {
    if (IrTaskRecord(each) && each != Root()) waiting = each;
  }
  ASSERT_NE(waiting, nullptr);
  EXPECT_TRUE(waiting->Flags & kTaskModal);
  list_->DeleteTask(waiting);
  EXPECT_EQ(DataInt(closes), 2);
  EXPECT_EQ(Main()->pauseCount, 0u);
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(DataInt(result), 0);
}

// Argument 0 makes each native act on the current task, which is the root, as the checks on Root()
// show. Before the run, the test gives the root a click event with id 9, so 258 answers 1 and
// writes 9 into id.
TEST_F(ScriptNatives, CurrentTaskFlagsPositionAndEvents) {
  IrAssembler code;
  const uint32_t flags = code.DataInt(0), x = code.DataInt(0), y = code.DataInt(0), clicked = code.DataInt(0);
  const uint32_t id = code.DataInt(0);
  code.Int(0).Native(243).Call(1).Op(0x06);
  code.Int(0).Native(241).Call(1).Op(0x06);
  Store(code, flags, 244, {0});
  code.Int(0).Int(30).Int(-4).Native(252).Call(3).Op(0x06);
  code.Int(0)
      .DataSlot(x, kTypeIntegerVariable)
      .DataSlot(y, kTypeIntegerVariable)
      .Native(254)
      .Call(3, {0, 3, 3});
  code.Op(0x06);
  code.DataSlot(clicked, kTypeIntegerVariable).Int(0).DataSlot(id, kTypeIntegerVariable).Native(258);
  code.Call(2, {0, 3}).Op(0x12).Op(0x06);
  code.Int(0).Int(10).Native(260).Call(2).Op(0x06);
  code.Int(0)
      .DataSlot(x, kTypeIntegerVariable)
      .DataSlot(y, kTypeIntegerVariable)
      .Native(253)
      .Call(3, {0, 3, 3});
  code.Op(0x06).Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  Root()->Events = kTaskClick;
  Root()->ClickId = 9;
  EXPECT_EQ(Run(), kIrEnded);
  // The root's topmost flag together with the two flags set by 243 and 241.
  EXPECT_EQ(DataInt(flags), static_cast<int32_t>(kTaskTopmost | kTaskHidden | kTaskNoInput));
  EXPECT_EQ(DataInt(x), 30);
  EXPECT_EQ(DataInt(y), -4);
  EXPECT_EQ(DataInt(clicked), 1);
  EXPECT_EQ(DataInt(id), 9);
  EXPECT_EQ(Root()->Transition, kTransitionFadeOut);
  EXPECT_EQ(Root()->Steps, 10);
  // The position is now read through the program's words; when the program goes, the task keeps the last
  // values in its own words.
  SetDataWords(x, {70, 80});
  // The data words at x and x + 4 now hold 70 and 80, and XPointer reads them. EndAll drops the
  // program, after which XPointer points back at the task's own X, which holds the last value
  // read.
  EXPECT_EQ(*Root()->XPointer, 70);
  machine_->EndAll();
  EXPECT_EQ(Root()->XPointer, &Root()->X);
  EXPECT_EQ(Root()->X, 70);
  EXPECT_EQ(Root()->Y, 80);
}

// Each case pushes raw integers after two data words. Either the missing-object or the
// out-of-range error is accepted, so the check does not depend on which test the native makes
// first.
TEST_F(ScriptNatives, MissingObjectsStopTheThread) {
  const struct {
    const char* what;
    uint32_t native;
    std::initializer_list<int32_t> arguments;
  } cases[] = {
      {"a task handle that names nothing", 240, {12345}},
      {"a font handle that names nothing", 131, {12345}},
      {"another object's handle as a task", 244, {1}},
      {"position pointers outside the data", 253, {0, 0x20000002, 0x20000000}},
  };
  for (const auto& each : cases) {
    IrAssembler code;
    code.DataInt(0);
    code.DataInt(0);
    for (const int32_t argument : each.arguments) code.Int(argument);
    code.Native(each.native).Call(static_cast<uint8_t>(each.arguments.size())).Op(0x06).Op(0x00);
    const int answer = RunProgram(code);
    EXPECT_TRUE(answer == kIrErrorNoObject || answer == kIrErrorOutOfRange) << each.what << ": " << answer;
  }
  // Without a current task every task native stops with the missing-object error.
  IrShutdown();
  IrAssembler code;
  code.Int(0).Native(242).Call(1).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);
}

// Two filled layers from 291 differ only in their second argument (10 and 15) and their colour. At
// (20,12), where both lie, the page shows red while green is hidden and still shows red after 323
// places green below red. At (32,12), outside red, the page shows green once green is visible
// again.
TEST_F(ScriptNatives, LayersDrawToThePageAndMoveAboveEachOther) {
  IrAssembler code;
  const uint32_t red = code.DataInt(0), green = code.DataInt(0), state = code.DataInt(0);
  const uint32_t format = code.DataText("%s=%d"), name = code.DataText("n"), text = code.DataInt(0);
  Store(code, red, 291, {0, 10, 10, 20, 10, 0, 0x0000FF});
  Store(code, green, 291, {0, 15, 10, 20, 10, 0, 0x00FF00});
  code.DataSlot(text, kTypeIntegerVariable).Int(0).Int(2).Int(30).DataSlot(format, kTypeString);
  // The text layer formats "%s=%d" with "n" and 7, so its content becomes "n=7".
  code.DataSlot(name, kTypeString).Int(7).Native(293).Call(6).Op(0x12).Op(0x06);
  code.DataSlot(red, kTypeIntegerVariable).Int(0x55).Native(312).Call(2).Op(0x06);
  code.DataSlot(green, kTypeIntegerVariable).Native(345 + 1).Call(1).Op(0x06);  // hide green
  code.DataSlot(state, kTypeIntegerVariable).DataSlot(green, kTypeIntegerVariable).Native(340).Call(1);
  code.Op(0x12).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(code), kIrEnded);
  auto* redLayer = static_cast<cLAYER*>(IrObjectOf(static_cast<uint32_t>(DataInt(red)), IrObject::kLayer));
  ASSERT_NE(redLayer, nullptr);
  EXPECT_EQ(redLayer->Task, Root());
  EXPECT_EQ(redLayer->ControlId, 0x55u);
  EXPECT_EQ(DataInt(state), static_cast<int32_t>(kLayerHidden));
  auto* textLayer = static_cast<cLAYER*>(IrObjectOf(static_cast<uint32_t>(DataInt(text)), IrObject::kLayer));
  ASSERT_NE(textLayer, nullptr);
  EXPECT_STREQ(static_cast<const char*>(textLayer->Content), "n=7");
  Frame();
  EXPECT_EQ(PixelAt(20, 12), Packed(0x0000FF));  // green is hidden
  const int32_t redHandle = DataInt(red), greenHandle = DataInt(green);

  // Green shown and placed below red; then red is deleted and its handle names nothing.
  IrAssembler next;
  const uint32_t r = next.DataInt(redHandle), g = next.DataInt(greenHandle);
  next.DataSlot(g, kTypeIntegerVariable).Native(345).Call(1).Op(0x06);
  next.DataSlot(g, kTypeIntegerVariable).DataSlot(r, kTypeIntegerVariable).Native(323).Call(2).Op(0x06);
  next.Op(0x00);
  EXPECT_EQ(RunProgram(next), kIrEnded);
  Frame();
  EXPECT_EQ(PixelAt(20, 12), Packed(0x0000FF));
  EXPECT_EQ(PixelAt(32, 12), Packed(0x00FF00));
  IrAssembler remove;
  const uint32_t gone = remove.DataInt(redHandle);
  // Native 280 deletes the red layer, so 340 on the same handle stops the thread with
  // kIrErrorNoObject.
  remove.DataSlot(gone, kTypeIntegerVariable).Native(280).Call(1).Op(0x06);
  remove.DataSlot(gone, kTypeIntegerVariable).Native(340).Call(1).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(remove), kIrErrorNoObject);
  // A layer deleted by its task leaves a handle that names nothing as well.
  Root()->DeleteLayer(nullptr);
  IrAssembler stale;
  const uint32_t old = stale.DataInt(greenHandle);
  stale.DataSlot(old, kTypeIntegerVariable).Int(1).Int(1).Native(311).Call(3).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(stale), kIrErrorNoObject);
}

// The bank holds a 4x4 red picture at entry 0 and a list of three 2x2 frames at entry 1. Native
// 384 counts 1 frame for the picture, 3 for the list and 0 for entry 9, which is not in the bank.
TEST_F(ScriptNatives, BankReferencesNameEntriesAndFrames) {
  const auto folder = std::filesystem::temp_directory_path() / ("script_bank_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string bankName = (folder / "pictures.qrx").string();
  {
    cBANKMAKE maker(bankName.c_str(), 0);
    ASSERT_EQ(maker.SetEntry(0, Solid(4, 4, 0xFF0000), 0, 0, 0), 1u);
    cPICLINK* list = List({Solid(2, 2, 0x00FF00), Solid(2, 2, 0x0000FF), Solid(2, 2, 0xFFFFFF)});
    ASSERT_EQ(maker.SetEntry(1, list, 0, 0, 0), 1u);
  }
  cIrRecordingHost recorder;
  IrSetHost(&recorder);
  IrAssembler code;
  const uint32_t name = code.DataText(bankName), bank = code.DataInt(0), frames = code.DataInt(0);
  const uint32_t listFrames = code.DataInt(0), missing = code.DataInt(0), frame = code.DataInt(0);
  const uint32_t out = code.DataText("/zandor-out.bmp");
  code.DataSlot(bank, kTypeIntegerVariable).DataSlot(name, kTypeString).Native(380).Call(1).Op(0x12).Op(0x06);
  code.DataSlot(bank, kTypeIntegerVariable).Native(381).Call(1).Op(0x06);
  Store(code, frames, 384, {0});
  Store(code, listFrames, 384, {1});
  Store(code, missing, 384, {9});
  // The value splits into 1 in the low 16 bits and 2 in the high 16 bits. The pixel drawn at (1,1)
  // is blue, the list's second frame.
  Store(code, frame, 282, {0, 1 + 2 * 65536});  // frame 1 of entry 1
  code.DataSlot(out, kTypeString).Int(0).Native(383).Call(2).Op(0x06);
  code.Int(0).Native(382).Call(1).Op(0x06);
  code.Int(0).Native(384).Call(1).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);  // the current task's bank is closed at the end
  IrSetHost(nullptr);
  EXPECT_EQ(DataInt(frames), 1);
  EXPECT_EQ(DataInt(listFrames), 3);
  EXPECT_EQ(DataInt(missing), 0);
  auto* layer = static_cast<cLAYER*>(IrObjectOf(static_cast<uint32_t>(DataInt(frame)), IrObject::kLayer));
  ASSERT_NE(layer, nullptr);
  Frame();
  EXPECT_EQ(PixelAt(1, 1), Packed(0x0000FF));
  // Saving the picture only reached the recorder, which logged the output path once.
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"SavePicture /zandor-out.bmp"});
  std::filesystem::remove_all(folder);
}

// Native 392 reads 1 for scancode 0x1E, whose KeyState is set to 0x80 before the run, and 0 for
// 0x1F. Native 394 with kWaitKey pauses main and marks the list waiting. A pushed 0x20 then wakes
// main during the frames, and the resumed run stores 0x20 into key.
TEST_F(ScriptNatives, KeyboardWaitResumesTheFirstThreadWithTheKey) {
  IrAssembler code;
  const uint32_t down = code.DataInt(-1), up = code.DataInt(-1), key = code.DataInt(-1);
  Store(code, down, 392, {0x1E});
  Store(code, up, 392, {0x1F});
  code.Int(0x41).Native(391).Call(1).Op(0x06);
  code.Native(393).Call(0).Op(0x06);
  Store(code, key, 394, {static_cast<int32_t>(kWaitKey), 0});
  code.Op(0x00);
  ASSERT_TRUE(Load(code.Image()));
  keyboard_->KeyState[0x1E] = 0x80;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(DataInt(down), 1);
  EXPECT_EQ(DataInt(up), 0);
  EXPECT_EQ(keyboard_->GetKey(), 0u);  // the pushed key was cleared
  EXPECT_EQ(Main()->pauseCount, 1u);
  EXPECT_TRUE(list_->Flags & kListWaiting);
  Root()->NewLayer();  // a list without layers runs no frames
  Frame();
  keyboard_->PushKey(0x20);
  Frames(2);
  EXPECT_EQ(Main()->pauseCount, 0u);
  EXPECT_EQ(Run(), kIrEnded);
  EXPECT_EQ(DataInt(key), 0x20);
}

// The calls run 414, 415, 415, 414. If 414 raises the count and 415 lowers it, the count goes 1,
// 0, 0, 1: the second 415 finds zero and leaves it there, so busyCount ends at 1.
TEST_F(ScriptNatives, MouseBusyCountNeverGoesBelowZero) {
  IrAssembler code;
  const uint32_t x = code.DataInt(0), y = code.DataInt(0), buttons = code.DataInt(-1);
  code.Native(414).Call(0).Op(0x06);
  code.Native(415).Call(0).Op(0x06);
  code.Native(415).Call(0).Op(0x06);
  code.Native(414).Call(0).Op(0x06);
  code.DataSlot(x, kTypeIntegerVariable)
      .DataSlot(y, kTypeIntegerVariable)
      .Native(404)
      .Call(2, {3, 3})
      .Op(0x06);
  Store(code, buttons, 405, {});
  code.Op(0x00);
  // The pointer is moved to (30, 40) before the run, which 404 writes into x and y. No button is
  // down, so 405 answers 0.
  Move(30, 40);
  EXPECT_EQ(RunProgram(code), kIrEnded);
  EXPECT_EQ(mouse_->busyCount, 1);
  EXPECT_EQ(DataInt(x), 30);
  EXPECT_EQ(DataInt(y), 40);
  EXPECT_EQ(DataInt(buttons), 0);
  cMOUSE* mouse = gMouseObj;
  gMouseObj = nullptr;
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);
  gMouseObj = mouse;
}

// With no sound device the first buffer call stops the thread. With a device the buffer reports 16
// bytes, as 4 frames times 2 channels times 2 bytes gives, and 463 returns the volume 40 set just
// before. No buffer is left on the device afterwards.
TEST_F(ScriptNatives, SoundBuffersLiveOnTheHostsDevice) {
  const std::string wave = std::string(ZANDOR_SOURCE_DIR) + "/engine/tests/data/pcm16_stereo.wav";
  IrAssembler code;
  const uint32_t name = code.DataText(wave), buffer = code.DataInt(0), size = code.DataInt(0);
  const uint32_t volume = code.DataInt(0);
  code.DataSlot(buffer, kTypeIntegerVariable).DataSlot(name, kTypeString).Int(0).Native(450).Call(2).Op(0x12);
  code.Op(0x06);
  code.DataSlot(size, kTypeIntegerVariable)
      .DataSlot(buffer, kTypeIntegerVariable)
      .Native(468)
      .Call(1)
      .Op(0x12);
  code.Op(0x06);
  code.DataSlot(buffer, kTypeIntegerVariable).Int(40).Native(462).Call(2).Op(0x06);
  code.DataSlot(volume, kTypeIntegerVariable).DataSlot(buffer, kTypeIntegerVariable).Native(463).Call(1);
  code.Op(0x12).Op(0x06);
  code.DataSlot(buffer, kTypeIntegerVariable).Native(452).Call(1).Op(0x06);
  code.DataSlot(buffer, kTypeIntegerVariable).Native(453).Call(1).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);  // no device: the first call stops the thread

  cSOUNDDEV device;
  gIrScript.soundDevice = &device;
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);  // the deleted buffer's handle names nothing
  EXPECT_EQ(DataInt(size), 16);                   // four frames of 16-bit stereo
  EXPECT_EQ(DataInt(volume), 40);
  EXPECT_EQ(device.count, 0);

  // A buffer the device deleted with itself is not reached through its handle either.
  IrAssembler keep;
  const uint32_t file = keep.DataText(wave), made = keep.DataInt(0);
  keep.DataSlot(made, kTypeIntegerVariable).DataSlot(file, kTypeString).Native(436).Call(1).Op(0x12).Op(0x06);
  keep.Op(0x00);
  EXPECT_EQ(RunProgram(keep), kIrEnded);
  const int32_t handle = DataInt(made);
  EXPECT_EQ(device.count, 1);
  gIrScript.soundDevice = nullptr;
  {
    cSOUNDDEV other;
    gIrScript.soundDevice = &other;
    IrAssembler stale;
    const uint32_t old = stale.DataInt(handle);
    stale.DataSlot(old, kTypeIntegerVariable).Native(457).Call(1).Op(0x06).Op(0x00);
    EXPECT_EQ(RunProgram(stale), kIrErrorNoObject);
    gIrScript.soundDevice = nullptr;
  }
}

// Without gIrScript.cdPlayer the first native stops the thread. With a player over an empty folder
// the run ends with 0 tracks and kCdNoDisc. The pointer is cleared before the player's scope ends
// so the script does not keep the destroyed player.
TEST_F(ScriptNatives, CdNativesNeedThePlayer) {
  IrAssembler code;
  const uint32_t tracks = code.DataInt(-1), status = code.DataInt(-1);
  Store(code, tracks, 496, {});
  Store(code, status, 484, {});
  code.Op(0x00);
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);
  const auto folder = std::filesystem::temp_directory_path() / ("script_cd_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    cMCIPLAYER player(folder.string().c_str(), nullptr);
    gIrScript.cdPlayer = &player;
    EXPECT_EQ(RunProgram(code), kIrEnded);
    gIrScript.cdPlayer = nullptr;
  }
  EXPECT_EQ(DataInt(tracks), 0);
  EXPECT_EQ(DataInt(status), kCdNoDisc);
  std::filesystem::remove_all(folder);
}

TEST_F(ScriptNatives, ModalMovieHoldsTheGamesModalLoopUntilItEnds) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("zandor_modal_" + std::to_string(::getpid()) + ".avi"))
          .string();
  // ffmpeg must be on the path; it writes a 32x24 MJPEG clip of half a second at 10 frames a
  // second, five frames in all.
  ASSERT_EQ(std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=blue:s=32x24:r=10:d=0.5 "
                         "-c:v mjpeg '" +
                         file + "'")
                            .c_str()),
            0);
  IrAssembler code;
  const uint32_t name = code.DataText(file.c_str());
  code.DataSlot(name, kTypeString).Int(0).Native(510).Call(2).Op(0x06).Op(0x00);
  RunProgram(code);
  EXPECT_NE(gIrScript.movieWaiter, 0u) << "the thread waits for the movie";
  EXPECT_EQ(gModalLoop, 1);
  // Each step advances the test time by 100 and ticks the clock. At most 20 steps, two seconds of
  // test time, are allowed for the half-second movie to end and release the modal loop.
  for (int i = 0; i < 20 && gModalLoop; ++i) {
    time_.Advance(100);
    clock_.Tick();
  }
  EXPECT_EQ(gModalLoop, 0);
  EXPECT_EQ(gIrScript.movieWaiter, 0u);
  std::filesystem::remove(file);
}

// Native 510 with 1 on a missing file returns without leaving main paused or a skip timer set.
// Native 511 still makes a movie object whose state 514 reports as not open, and no cMOVIE is left
// once the program ends.
TEST_F(ScriptNatives, MoviesThatCannotOpenAreNotWaitedFor) {
  IrAssembler code;
  const uint32_t name = code.DataText("/zandor-no-such-movie.avi"), movie = code.DataInt(0);
  const uint32_t state = code.DataInt(-1);
  code.DataSlot(name, kTypeString).Int(1).Native(510).Call(2).Op(0x06);
  code.DataSlot(movie, kTypeIntegerVariable).DataSlot(name, kTypeString).Int(0).Native(511).Call(2).Op(0x12);
  code.Op(0x06);
  code.DataSlot(state, kTypeIntegerVariable)
      .DataSlot(movie, kTypeIntegerVariable)
      .Native(514)
      .Call(1)
      .Op(0x12);
  code.Op(0x06);
  code.DataSlot(movie, kTypeIntegerVariable).Native(513).Call(1).Op(0x06);
  code.DataSlot(movie, kTypeIntegerVariable).Native(515).Call(1).Op(0x06).Op(0x00);
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);  // the deleted movie's handle names nothing
  EXPECT_EQ(Main()->pauseCount, 0u);
  EXPECT_EQ(gIrScript.movieWaiter, 0u);
  EXPECT_EQ(gIrScript.movieSkipTimer, nullptr);
  EXPECT_EQ(DataInt(state), kMovieStateNotOpen);
  EXPECT_EQ(cMOVIE::movieCount, 0);
}

// The program opens a maker on bankName through 600, makes it current through 601, adds the wave
// file through 605, tries 604 with 0, tries a missing file, labels entry 0, and closes the maker
// through 602. Under the recorder only the open is logged and no bank file appears.
TEST_F(ScriptNatives, BankMakerStoresFilesAsEntries) {
  const auto folder = std::filesystem::temp_directory_path() / ("script_maker_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string bankName = (folder / "made.qrx").string();
  const std::string wave = std::string(ZANDOR_SOURCE_DIR) + "/engine/tests/data/pcm16_stereo.wav";
  IrAssembler code;
  const uint32_t name = code.DataText(bankName), file = code.DataText(wave), label = code.DataText("tone");
  const uint32_t maker = code.DataInt(0), first = code.DataInt(-2), second = code.DataInt(-2);
  const uint32_t missing = code.DataText("/zandor-missing.wav"), none = code.DataInt(-2);
  code.DataSlot(maker, kTypeIntegerVariable)
      .DataSlot(name, kTypeString)
      .Native(600)
      .Call(1)
      .Op(0x12)
      .Op(0x06);
  code.DataSlot(maker, kTypeIntegerVariable).Native(601).Call(1).Op(0x06);
  code.Int(1).Native(609).Call(1).Op(0x06);
  code.DataSlot(first, kTypeIntegerVariable)
      .DataSlot(file, kTypeString)
      .Native(605)
      .Call(1)
      .Op(0x12)
      .Op(0x06);
  code.DataSlot(second, kTypeIntegerVariable).Int(0).Native(604).Call(1).Op(0x12).Op(0x06);
  code.DataSlot(none, kTypeIntegerVariable).DataSlot(missing, kTypeString).Native(605).Call(1).Op(0x12);
  code.Op(0x06);
  code.Int(0).DataSlot(label, kTypeString).Native(607).Call(2).Op(0x06);
  code.Int(0).Native(602).Call(1).Op(0x06).Op(0x00);

  cIrRecordingHost recorder;
  IrSetHost(&recorder);
  EXPECT_EQ(RunProgram(code), kIrErrorNoObject);  // refused by the recorder: no maker to make current
  IrSetHost(nullptr);
  EXPECT_EQ(recorder.calls, std::vector<std::string>{"OpenBankMaker " + bankName});
  EXPECT_FALSE(std::filesystem::exists(bankName));

  // Without a host binding, the wave file becomes entry 0, the missing file answers -1, and the
  // closed maker is no longer current.
  EXPECT_EQ(RunProgram(code), kIrEnded);
  EXPECT_EQ(gIrScript.bankMaker, nullptr);
  EXPECT_EQ(DataInt(first), 0);
  EXPECT_EQ(DataInt(none), -1);
  cBANKREAD bank(bankName.c_str());
  // The expected count follows second: if 604 answered 1 it wrote a second entry, otherwise the
  // wave is the bank's only entry.
  ASSERT_EQ(bank.Count, DataInt(second) == 1 ? 2u : 1u);
  void* sound = bank.GetEntry(0, kBankUnpack);
  ASSERT_NE(sound, nullptr);
  sSoundBlockParts parts{};
  // The unpacked entry splits into sound parts whose 16 data bytes match the wave's four 16-bit
  // stereo frames.
  EXPECT_TRUE(GetSoundBlockParts(sound, BlockSize(sound), &parts));
  EXPECT_EQ(parts.dataSize, 16u);
  FreeBankEntry(sound);
  std::filesystem::remove_all(folder);
}

// A 24-bit BMP of width x height (bottom-up rows), written byte by byte.
void WriteBmp(const std::string& name, int32_t width, int32_t height) {
  // Rows are padded to a multiple of 4 bytes. For width 8, 24 + 3 masked down gives 24, so a
  // height of 6 makes 144 pixel bytes and a file of 54 + 144 = 198 bytes. The 54 is the 14-byte
  // file header plus the 40-byte info header.
  const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u,
                 data = row * static_cast<uint32_t>(height);
  std::string bytes = "BM";
  // Appends the value's low size bytes, least significant first, the byte order BMP fields use.
  const auto word = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  };
  word(54 + data, 4), word(0, 4), word(54, 4), word(40, 4), word(static_cast<uint32_t>(width), 4);
  word(static_cast<uint32_t>(height), 4), word(1, 2), word(24, 2), word(0, 4), word(data, 4);
  word(2835, 4), word(2835, 4), word(0, 4), word(0, 4);
  // Pixel bytes are i * 7 cut to a byte, so neighbouring pixels differ and the picture is not one
  // solid colour.
  for (uint32_t i = 0; i < data; ++i) bytes += static_cast<char>(i * 7);
  // Streaming a std::string writes all of its bytes, zero bytes included, because its size bounds
  // the output.
  std::ofstream(name, std::ios::binary) << bytes;
}

// Adds a per-process folder under the temp directory, made after ScriptNatives sets up and removed
// after it tears down.
class ScriptCapture : public ScriptNatives {
 protected:
  void SetUp() override {
    ScriptNatives::SetUp();
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    ScriptNatives::TearDown();
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  // A program making a bank maker on bank current, then running body, then storing the captures as an
  // entry (its index in the variable at stored) and closing the maker.
  int StoreWith(const std::string& bank, const std::function<void(IrAssembler&)>& body, uint32_t* stored) {
    IrAssembler code;
    const uint32_t name = code.DataText(bank), entry = code.DataText("entry"), maker = code.DataInt(0);
    *stored = code.DataInt(-2);
    code.DataSlot(maker, kTypeIntegerVariable).DataSlot(name, kTypeString).Native(600).Call(1).Op(0x12);
    code.Op(0x06);
    code.DataSlot(maker, kTypeIntegerVariable).Native(601).Call(1).Op(0x06);
    body(code);
    code.DataSlot(*stored, kTypeIntegerVariable)
        .DataSlot(entry, kTypeString)
        .Int(0)
        .Native(603)
        .Call(2)
        .Op(0x12)
        .Op(0x06);
    code.Int(0).Native(602).Call(1).Op(0x06).Op(0x00);
    return RunProgram(code);
  }
  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("script_capture_" + std::to_string(::getpid()));
};

TEST_F(ScriptCapture, OnePictureIsStoredAloneWithItsSettings) {
  const std::string image = Path("shot.bmp"), bank = Path("one.qrx");
  WriteBmp(image, 8, 6);
  uint32_t stored = 0;
  ASSERT_EQ(StoreWith(
                bank,
                [&](IrAssembler& code) {
                  const uint32_t file = code.DataText(image);
                  // The 8x6 BMP is captured through 621 with 2, 1, 4 and 3, and the stored picture
                  // is 4 wide and 3 high.
                  code.DataSlot(file, kTypeString).Int(2).Int(1).Int(4).Int(3).Native(621).Call(5).Op(0x06);
                  code.Int(-1).Int(5).Int(-7).Native(645).Call(3).Op(0x06);
                  code.Int(0).Int(2).Int(1).Native(644).Call(3).Op(0x06);
                  code.Int(0).Native(642).Call(1).Op(0x06);  // the settings of later captures only
                },
                &stored),
            kIrEnded);
  EXPECT_EQ(DataInt(stored), 0);
  // Storing empties the capture list, while pageSource still names the file last captured from.
  EXPECT_TRUE(gIrScript.capture.pictures.empty());
  EXPECT_EQ(gIrScript.capture.pageSource, image);
  cBANKREAD read(bank.c_str());
  ASSERT_EQ(read.Count, 1u);
  auto* picture = static_cast<cPICDATA*>(read.GetEntry(0, kBankUnpack, PT_RGB_565));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->WorkFlag & kTagMask, kPicTag);
  EXPECT_EQ(picture->PixelType, static_cast<uint32_t>(PT_RGB_565));
  EXPECT_EQ(picture->Width, 4u);
  EXPECT_EQ(picture->Height, 3u);
  EXPECT_EQ(picture->OffsetX, 7);
  EXPECT_EQ(picture->OffsetY, -6);
  FreeBankEntry(picture);
}

TEST_F(ScriptCapture, LabelsNameTheSourceAndTheRectangle) {
  const std::string image = Path("label.bmp");
  WriteBmp(image, 4, 4);
  IrAssembler whole;
  const uint32_t file = whole.DataText(image);
  // Native 624 with 7 sets remembered[0], and the capture by 620 that follows puts it back to -1.
  whole.Int(7).Native(624).Call(1).Op(0x06);  // capturing starts the remembered values again
  whole.DataSlot(file, kTypeString).Native(620).Call(1).Op(0x06).Op(0x00);
  ASSERT_EQ(RunProgram(whole), kIrEnded);
  ASSERT_EQ(gIrScript.capture.pictures.size(), 1u);
  EXPECT_EQ(gIrScript.capture.pictures[0].picture->Width, 4u);
  EXPECT_EQ(gIrScript.capture.remembered[0], -1);
  EXPECT_EQ(
      platform::ConvertText(gIrScript.capture.label, platform::Encoding::kBig5, platform::Encoding::kUtf8),
      image + " 自動抓圖");

  IrAssembler rect;
  const uint32_t again = rect.DataText(image);
  // On the 4x4 page, x runs -1 to 1 and y runs 2 to 10. Clipped to the page these become 0 to 1
  // and 2 to 3, a 2x2 picture, while the label keeps the values as they were given.
  rect.DataSlot(again, kTypeString).Int(-1).Int(2).Int(3).Int(9).Native(621).Call(5).Op(0x06);
  ASSERT_EQ(RunProgram(rect.Op(0x00)), kIrEnded);
  ASSERT_EQ(gIrScript.capture.pictures.size(), 1u);  // the page is cut to its edges
  EXPECT_EQ(gIrScript.capture.pictures[0].picture->Width, 2u);
  EXPECT_EQ(gIrScript.capture.pictures[0].picture->Height, 2u);
  EXPECT_EQ(gIrScript.capture.label, image + " X=-1,Y=2,XL=3,YL=9");

  IrAssembler none;
  // A file that does not exist captures nothing and leaves no page behind.
  none.DataSlot(none.DataText(Path("none.bmp")), kTypeString).Native(620).Call(1).Op(0x06).Op(0x00);
  ASSERT_EQ(RunProgram(none), kIrEnded);
  EXPECT_TRUE(gIrScript.capture.pictures.empty());
  EXPECT_EQ(gIrScript.capture.page, nullptr);
}

TEST_F(ScriptCapture, SeveralFramesBecomeAPictureListWithTheRememberedValues) {
  // The three files are 4, 8 and 12 wide and 2 high.
  for (int i = 0; i < 3; ++i) WriteBmp(Path("walk" + std::to_string(i) + ".bmp"), 4 + 4 * i, 2);
  const std::string bank = Path("list.qrx");
  uint32_t stored = 0;
  ASSERT_EQ(StoreWith(
                bank,
                [&](IrAssembler& code) {
                  const uint32_t file = code.DataText(Path("walk0.bmp"));
                  // The stored list has two frames, 8 and 12 wide, so this call with walk0, 1 and
                  // -1 took walk1 and walk2.
                  code.DataSlot(file, kTypeString).Int(1).Int(-1).Native(622).Call(3).Op(0x06);
                  code.Int(1).Native(648).Call(1).Op(0x06);  // one picture of two: upside down
                  code.Int(5).Native(649).Call(1).Op(0x06);  // index past the list: none
                  code.Int(80).Native(624).Call(1).Op(0x06);
                  code.Int(1).Int(0).Native(625).Call(2).Op(0x06);
                  code.Int(static_cast<int32_t>(kLinkBackwards)).Native(626).Call(1).Op(0x06);
                },
                &stored),
            kIrEnded);
  EXPECT_EQ(DataInt(stored), 0);
  cBANKREAD read(bank.c_str());
  ASSERT_EQ(read.Count, 1u);
  auto* list = static_cast<cPICLINK*>(read.GetEntry(0, kBankUnpack, PT_RGB_565));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->WorkFlag & kTagMask, kPicLinkTag);
  ASSERT_EQ(list->FrameCount, 2u);
  EXPECT_EQ(list->Frame(0)->Width, 8u);
  EXPECT_EQ(list->Frame(1)->Width, 12u);
  EXPECT_EQ(list->FrameTime, 80u);
  EXPECT_EQ(list->FirstFrame, 0u);
  EXPECT_EQ(list->LastFrame, 1u);
  EXPECT_TRUE(list->WorkFlag & kLinkBackwards);
  FreeBankEntry(list);
}

TEST_F(ScriptCapture, AnEmptyListStoresNothing) {
  uint32_t stored = 0;
  ASSERT_EQ(StoreWith(
                Path("empty.qrx"), [](IrAssembler&) {}, &stored),
            kIrEnded);
  // With nothing captured, 603 answers -1.
  EXPECT_EQ(DataInt(stored), -1);
}

// The table at the data holds 4, -2 and 9. Native 318 given length 3 copies them into the layer's
// Effect and sets kDrawRipple. The script's later write of -5 changes only its own word, and
// lengths -1 and 5000 are refused with nothing copied. Length 0 turns the effect off.
TEST_F(ScriptNatives, RowOffsetsAreCopiedOutOfScriptMemory) {
  IrAssembler code;
  const uint32_t layer = code.DataInt(0), table = code.DataInt(4);
  // The comma runs both calls, placing -2 and 9 directly after 4, so the table spans three
  // consecutive words.
  code.DataInt(-2), code.DataInt(9);
  code.DataSlot(layer, kTypeIntegerVariable).Int(0).Native(281).Call(1).Op(0x12).Op(0x06);
  code.DataSlot(layer, kTypeIntegerVariable).Int(3).DataSlot(table, kTypeString).Native(318).Call(3).Op(0x06);
  code.DataSlot(table, kTypeIntegerVariable).Int(-5).Op(0x12).Op(0x06).Op(0x00);  // the script's table
                                                                                  // changes
  ASSERT_EQ(RunProgram(code), kIrEnded);
  cLAYER* made = IrLayerArgument(static_cast<uint32_t>(DataInt(layer)));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(DataInt(table), -5);
  ASSERT_EQ(made->Effect.RowOffsetCount, 3);
  EXPECT_EQ(std::vector<int32_t>(made->Effect.RowOffsets, made->Effect.RowOffsets + 3),
            (std::vector<int32_t>{4, -2, 9}));
  EXPECT_TRUE(made->DrawFlags & kDrawRipple);

  struct Case {
    int32_t length;
    int error;
  };
  for (const Case& bad : {Case{-1, kIrErrorOutOfRange}, Case{5000, kIrErrorOutOfRange}}) {
    IrAssembler hostile;
    const uint32_t words = hostile.DataInt(1);
    // IrHandleOf gives the layer's handle directly, since the program whose data held it has
    // ended.
    hostile.Int(static_cast<int32_t>(IrHandleOf(made, IrObject::kLayer))).Int(bad.length);
    hostile.DataSlot(words, kTypeString).Native(318).Call(3).Op(0x06).Op(0x00);
    EXPECT_EQ(RunProgram(hostile), bad.error) << bad.length;
  }
  EXPECT_EQ(made->Effect.RowOffsets[2], 9);  // the program that gave the table is gone
  IrAssembler off;
  off.Int(static_cast<int32_t>(IrHandleOf(made, IrObject::kLayer)))
      .Int(0)
      .Int(0)
      .Native(318)
      .Call(3)
      .Op(0x06);
  ASSERT_EQ(RunProgram(off.Op(0x00)), kIrEnded);
  EXPECT_FALSE(made->DrawFlags & kDrawRipple);
}

// The step button, the check box and the number layer keep addresses into the program's data and
// read them on every use. The range record is eight words: 0, 10, 2, 3, four zeros, then the
// value's address at range + 32. A press adds the step 2 to 9, and the result 11 stops at the
// maximum 10.
TEST_F(ScriptNatives, LayerWordsStayInScriptMemoryFoundAtEveryUse) {
  IrAssembler code;
  const uint32_t value = code.DataInt(9), checked = code.DataInt(0), shown = code.DataInt(42);
  // minimum, maximum, step, page step, no track, and the value's address
  const uint32_t range = code.DataInt(0);
  for (const int32_t word : {10, 2, 3, 0, 0, 0, 0}) code.DataInt(word);
  code.DataInt(static_cast<int32_t>(kIrDataBase + value));
  const uint32_t step = code.DataInt(0), box = code.DataInt(0), number = code.DataInt(0);
  Store(code, step, 285, {{0}, {7}, At(range), {1}, {-1}, {-1}, {-1}});
  Store(code, box, 287, {{0}, {8}, At(checked), {-1}, {-1}});
  Store(code, number, 295, {{0}, {0}, {40}, At(shown), {0}});
  ASSERT_EQ(RunProgram(code.Op(0x00)), kIrEnded);
  cLAYER* stepLayer = IrLayerArgument(static_cast<uint32_t>(DataInt(step)));
  cLAYER* boxLayer = IrLayerArgument(static_cast<uint32_t>(DataInt(box)));
  cLAYER* numberLayer = IrLayerArgument(static_cast<uint32_t>(DataInt(number)));
  ASSERT_TRUE(stepLayer && boxLayer && numberLayer);
  EXPECT_EQ(stepLayer->Kind, kLayerStepButton);
  EXPECT_EQ(numberLayer->Kind, kLayerNumber);
  stepLayer->Content = stepLayer->Picture1 = Solid(10, 10, 0xFFFFFF);
  boxLayer->Content = boxLayer->Picture1 = Solid(10, 10, 0x000080);
  boxLayer->Picture2 = boxLayer->Picture3 = Solid(10, 10, 0x0000FF);
  // The box is moved to x 20, so the clicks at x 5 and x 25 land on the step button and on the box
  // respectively.
  boxLayer->X = 20;

  // A press on each: the step button's value goes up by its step and stops at the maximum; the box turns on.
  auto click = [&](int32_t x) {
    Move(x, 5);
    Frame();
    Button(SDL_BUTTON_LEFT, true);
    Frame();
    Button(SDL_BUTTON_LEFT, false);
    Frame();
  };
  click(5);
  EXPECT_EQ(DataInt(value), 10);
  click(25);
  EXPECT_EQ(DataInt(checked), 1);
  // What the script writes is what the layers read; a range may point its value elsewhere.
  SetDataWords(shown, {77});
  int32_t read = 0;
  ASSERT_TRUE(numberLayer->Words->ReadValue(&read));
  EXPECT_EQ(read, 77);
  // Rewrites the range's address word, eight words past its start, to point at shown, so the step
  // button now reads 77 as well.
  SetDataWords(range + 32, {kIrDataBase + shown});
  ASSERT_TRUE(stepLayer->Words->ReadValue(&read));
  EXPECT_EQ(read, 77);

  // Refused words fail the call and leave the layer as it was.
  struct Case {
    const char* what;
    uint32_t native;
    std::function<std::vector<sArgument>(IrAssembler&)> arguments;
  };
  const int32_t boxHandle = DataInt(box);
  const Case refused[] = {
      {"a range past the data", 285,
       [&](IrAssembler& a) {
         // In the program built for this case, small sits at offset 4 and the 10 at offset 8, so
         // the data ends at 12, well short of the 36 bytes a range record needs from offset 4.
         const uint32_t small = a.DataInt(0);
         a.DataInt(10);
         return std::vector<sArgument>{{boxHandle}, {7}, At(small), {1}, {-1}, {-1}, {-1}};
       }},
      {"a range whose value lies nowhere", 286,
       [&](IrAssembler& a) {
         const uint32_t record = a.DataInt(0);
         for (const int32_t word : {10, 1, 1, 0, 0, 0, 0, 0x2FFF0000}) a.DataInt(word);
         return std::vector<sArgument>{{boxHandle}, {7}, At(record), {-1}, {-1}, {-1}};
       }},
      {"a word cut by the data's end", 287,
       [&](IrAssembler& a) {
         const uint32_t last = a.DataInt(0);
         // last sits at offset 4 and the data ends at 8, so a word at offset 6 would run two bytes
         // past the end.
         return std::vector<sArgument>{{boxHandle}, {8}, At(last + 2), {-1}, {-1}};
       }},
      {"a word in no area", 295,
       [&](IrAssembler&) {
         return std::vector<sArgument>{{boxHandle}, {0}, {0}, {0x50000000}, {0}};
       }},
      {"digits on a word in no area", 292,
       [&](IrAssembler&) {
         return std::vector<sArgument>{{boxHandle}, {0}, {0}, {6}, {-1}, {0x7FFFFFF0}, {0}};
       }},
  };
  for (const Case& each : refused) {
    IrAssembler hostile;
    // The result word is made before each case's arguments add their own data, so the offsets in
    // the case comments count from 4.
    const uint32_t result = hostile.DataInt(0);
    Store(hostile, result, each.native, each.arguments(hostile));
    EXPECT_EQ(RunProgram(hostile.Op(0x00)), kIrErrorOutOfRange) << each.what;
    // The box keeps its check-box kind, so no refused call turned it into another kind of layer.
    EXPECT_EQ(boxLayer->Kind, kLayerCheckBox) << each.what;
  }

  // The program is gone: the layers read nothing and a press writes nothing (the sanitizer sees any access).
  EXPECT_FALSE(numberLayer->Words->ReadValue(&read));
  EXPECT_FALSE(stepLayer->Words->ReadValue(&read));
  click(5);
  click(25);
  // After both clicks the box still shows Picture2.
  EXPECT_EQ(boxLayer->Content, boxLayer->Picture2);
}

TEST_F(ScriptNatives, CursorPicturesAreTheScriptsOwnCopies) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("script_cursor_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string bankName = (folder / "cursors.qrx").string();
  {
    cBANKMAKE maker(bankName.c_str(), 0);
    ASSERT_EQ(maker.SetEntry(0, Solid(4, 4, 0xFF0000), 0, 0, 0), 1u);
    ASSERT_EQ(maker.SetEntry(1, List({Solid(3, 3, 0x00FF00), Solid(2, 2, 0x0000FF)}), 0, 0, 0), 1u);
    // The first three bytes are 1, 2 and 3 and the rest zero; the entry is stored as
    // kBankKindData, not as a picture.
    const uint8_t bytes[16] = {1, 2, 3};
    ASSERT_EQ(maker.SetEntry(2, bytes, sizeof bytes, kBankKindData, 0), 1u);
  }
  cIrRecordingHost recorder;
  IrSetHost(&recorder);
  IrAssembler code;
  const uint32_t name = code.DataText(bankName), bank = code.DataInt(0), area = code.DataInt(0);
  const uint32_t ignored = code.DataInt(0);
  code.DataSlot(bank, kTypeIntegerVariable).DataSlot(name, kTypeString).Native(380).Call(1).Op(0x12).Op(0x06);
  code.DataSlot(bank, kTypeIntegerVariable).Native(381).Call(1).Op(0x06);
  Store(code, ignored, 400, {});
  Store(code, ignored, 407, {1});                 // the list as the normal cursor
  Store(code, ignored, 409, {0});                 // the picture as the busy cursor
  Store(code, ignored, 408, {2});                 // a data entry: no cursor
  Store(code, area, 410, {1 + 2 * 65536, 5, 9});  // frame 1 of the list over ids 5-9
  Store(code, ignored, 382, {0});                 // the bank closes
  ASSERT_EQ(RunProgram(code.Op(0x00)), kIrEnded);
  IrSetHost(nullptr);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(DataInt(area), 1);
  cMOUSE* mouse = gMouseObj;
  ASSERT_NE(mouse->normalCursor, nullptr);
  EXPECT_EQ(mouse->clickWaitCursor, nullptr);
  ASSERT_NE(mouse->busyCursor, nullptr);
  ASSERT_EQ(mouse->hotAreaCount, 1u);
  // Widths copied out of the packed headers (the list's second frame lies at an odd address).
  const uint32_t busyWidth = static_cast<cPICDATA*>(mouse->busyCursor)->Width;
  const uint32_t areaWidth = static_cast<cPICDATA*>(mouse->hotAreaCursor[0])->Width;
  EXPECT_EQ(busyWidth, 4u);
  EXPECT_EQ(areaWidth, 2u);
  EXPECT_EQ(gIrScript.cursors.size(), 2u);
  // The mouse reads and draws the list after its bank closed.
  Move(30, 30);
  Frames(2);
  EXPECT_EQ(mouse->cursorList, mouse->normalCursor);

  // Cursors given up free their copies once nothing shows them.
  IrAssembler off;
  const uint32_t none = off.DataInt(0);
  Store(off, none, 407, {-1});
  ASSERT_EQ(RunProgram(off.Op(0x00)), kIrEnded);
  // Giving up the normal cursor leaves two copies because the list still shows over the hot area.
  // Clearing the areas with 411 drops it to one, and IrShutdown frees the last.
  EXPECT_EQ(mouse->normalCursor, nullptr);
  EXPECT_EQ(gIrScript.cursors.size(), 2u);  // the list still shows over ids 5-9
  IrAssembler areas;
  const uint32_t gone = areas.DataInt(0);
  Store(areas, gone, 411, {-1});
  ASSERT_EQ(RunProgram(areas.Op(0x00)), kIrEnded);
  EXPECT_EQ(mouse->hotAreaCount, 0u);
  EXPECT_EQ(gIrScript.cursors.size(), 1u);
  Frames(2);
  IrShutdown();
  EXPECT_EQ(mouse->busyCursor, nullptr);
  EXPECT_TRUE(gIrScript.cursors.empty());
  EXPECT_EQ(mouse->cursorFrame, nullptr);
}

// Two pictures are put in the capture list directly. Native 643 sets the list's encoding type 5,
// 651 with 1 and 0x300 sets furtherFlags[1] of picture 1 only, and 653 with -1 and 6 sets encoding
// type 6 on every picture. Each native answers the value it set.
TEST_F(ScriptNatives, EncodingTypesAndFurtherFlagsAreKeptAsGiven) {
  sIrCaptureList& capture = gIrScript.capture;
  capture.pictures.push_back({Solid(2, 2, 0), 8, {1, 2}});
  capture.pictures.push_back({Solid(2, 2, 0), 8, {1, 2}});
  IrAssembler code;
  const uint32_t type = code.DataInt(0), further = code.DataInt(0), each = code.DataInt(0);
  Store(code, type, 643, {5});
  Store(code, further, 651, {1, 0x300});
  Store(code, each, 653, {-1, 6});
  ASSERT_EQ(RunProgram(code.Op(0x00)), kIrEnded);
  EXPECT_EQ(DataInt(type), 5);
  EXPECT_EQ(DataInt(further), 0x300);
  EXPECT_EQ(capture.encodingType, 5u);
  for (const sIrCapture& captured : capture.pictures) EXPECT_EQ(captured.encodingType, 6u);
  EXPECT_EQ(capture.pictures[1].furtherFlags[1], 0x300u);
  EXPECT_EQ(capture.pictures[0].furtherFlags[1], 0u);
  // The settings' flag words are left alone: which bits the values stand for is not known.
  EXPECT_EQ(capture.flags[0], 0x2410u);
  // flags[1] is still the 2 given in the picture's initializer {1, 2}.
  EXPECT_EQ(capture.pictures[1].flags[1], 2u);
  for (sIrCapture& captured : capture.pictures) captured.picture = nullptr;  // the fixture frees them
  capture.pictures.clear();
}

}  // namespace
}  // namespace engine::test
