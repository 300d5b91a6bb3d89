// The interface services in process: typed-text conversion, the text helpers, the tooltip texts, and the
// popups' life on a task list (cascade, re-use, answers, tips) with their run callbacks driven directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/ui/chat_text_filter.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/ui/popup_note.h"
#include "client/ui/question_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/ui/tip_box.h"
#include "client/ui/tooltip_texts.h"
#include "client/ui/ui_hooks.h"
#include "client_fixture.h"
#include "engine/display/big5_gb_pairs.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/display/text_style.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_words.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/window.h"

namespace {

using client::test::Big5;

// FilterChatText changes the buffer in place, so the copy taken by value is the one filtered and
// returned. data() is null-terminated, so the filter gets a terminated string.
std::string Filtered(std::string text) {
  client::FilterChatText(text.data());
  return text;
}

// Each int is narrowed to char, keeping its low eight bits, so values above 0x7F come out as
// single bytes.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int byte : bytes) text += static_cast<char>(byte);
  return text;
}

class InterfaceServicesTest : public client::test::cClientTest {};

TEST_F(InterfaceServicesTest, FilterChatTextReplacesGbCodesInPlace) {
  struct sCase {
    const char* name;
    std::string text, expected;
  };
  // Every expected text has as many bytes as its input: a two-byte code becomes a two-byte code,
  // and bytes that are not a known pair stay as they are.
  const sCase kCases[] = {
      {"ASCII only", "Hello, 100%!", "Hello, 100%!"},
      {"empty", "", ""},
      {"nitrogen", Bytes({0xB5, 0xAA}), Bytes({0xB4, 0xE1})},
      {"rampart, bytes around it kept", "a" + Bytes({0xC0, 0xDD}) + "b", "a" + Bytes({0xC2, 0x53}) + "b"},
      {"soup", Bytes({0xCC, 0xC0}), Bytes({0xB4, 0xF6})},
      {"grandfather", Bytes({0xD2, 0xAF}), Bytes({0xB7, 0xDD})},
      {"ideographic space, first of its entries", Bytes({0xA1, 0xA1}), Bytes({0xA1, 0x40})},
      {"a variant the character tables do not relate", Bytes({0xF7, 0xFE}), Bytes({0xF9, 0x66})},
      {"a format is only text", "%s%n", "%s%n"},
      {"a cut pair at the end stays", "x" + Bytes({0xC0}), "x" + Bytes({0xC0})},
      {"a code with no entry stays", Bytes({0xA0, 0x41}), Bytes({0xA0, 0x41})},
  };
  // SCOPED_TRACE puts the case's name on each failure inside the loop.
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string out = Filtered(c.text);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(out.size(), c.text.size());
  }
  // A null buffer must be taken without touching memory; the test only needs the call to return.
  client::FilterChatText(nullptr);  // refused, nothing happens
}

// Where the table holds a GB2312 code more than once, the first pair in the table's order is taken.
TEST_F(InterfaceServicesTest, FilterChatTextTakesTheFirstEntryOfADuplicatedKey) {
  // first maps each GB2312 code, pair[1], to the Big5 code of its first entry; try_emplace fails
  // on every later entry, and those are counted.
  std::map<uint16_t, uint16_t> first;
  int duplicated = 0;
  for (const auto& pair : engine::kBig5GbPairs) {
    if (!first.try_emplace(pair[1], pair[0]).second) ++duplicated;
  }
  // Without a duplicated key, the loop below would check nothing.
  ASSERT_GT(duplicated, 0);
  for (const auto& pair : engine::kBig5GbPairs) {
    // Skips first entries, and any later entry whose Big5 code equals the first one's, so only
    // entries that could pick a different code are tested.
    if (first[pair[1]] == pair[0]) continue;
    // A later entry of a key: the text becomes the first one's Big5 code.
    const std::string out = Filtered(Bytes({pair[1] >> 8, pair[1] & 0xFF}));
    EXPECT_EQ(out, Bytes({first[pair[1]] >> 8, first[pair[1]] & 0xFF})) << std::hex << pair[1];
  }
}

TEST_F(InterfaceServicesTest, StyleScrollRangeAndCutCopyFillTheirFields) {
  engine::sTextStyle style{};
  style.BoxColor = 77;
  // Read against the checks below: the third argument lands in Color3 and the fourth in Color2; 2
  // becomes CharGap, and 6 becomes LineGap and also StyleCode.
  client::InitTextStyle(&style, 16, 14, 0x080808, 0x808080, 2, 6, 0, 0);
  EXPECT_EQ(style.CellWidth, 16);
  EXPECT_EQ(style.CellHeight, 14);
  EXPECT_EQ(style.CharGap, 2);
  EXPECT_EQ(style.LineGap, 6);
  EXPECT_EQ(style.StyleCode, 6);
  EXPECT_EQ(style.Color3, 0x080808);
  EXPECT_EQ(style.Color2, 0x808080);
  // BoxColor was set to 77 beforehand to show that InitTextStyle leaves fields it does not fill.
  EXPECT_EQ(style.BoxColor, 77);  // left as it was

  int32_t value = 0;
  engine::sScrollRange range{};
  // Arguments in order: minimum, maximum, step, page step, track x from and to, track y from and
  // to. The last one is kept as a pointer, not copied.
  client::InitScrollRange(&range, 1, 9, 2, 4, 10, 20, 30, 40, &value);
  EXPECT_EQ(range.Minimum, 1);
  EXPECT_EQ(range.Maximum, 9);
  EXPECT_EQ(range.Step, 2);
  EXPECT_EQ(range.PageStep, 4);
  EXPECT_EQ(range.TrackXFrom, 10);
  EXPECT_EQ(range.TrackXTo, 20);
  EXPECT_EQ(range.TrackYFrom, 30);
  EXPECT_EQ(range.TrackYTo, 40);
  EXPECT_EQ(range.Value, &value);

  // A Big5 character that does not fit whole is left out.
  char out[4];
  // out holds 4 bytes: "a" and the first two-byte character take 3 bytes and the terminator takes
  // the fourth. The second character would need 2 more bytes, so it is dropped whole rather than
  // split.
  client::CopyCutText(out, sizeof out, ("a" + Big5("單人")).c_str());
  EXPECT_EQ(std::string(out), "a" + Big5("單"));
  // A null source still leaves a terminated, empty string.
  client::CopyCutText(out, sizeof out, nullptr);
  EXPECT_EQ(std::string(out), "");
}

TEST_F(InterfaceServicesTest, PollMouseClickReportsAPressOnceAndItsReleaseOnce) {
  // PollMouseClick takes no mouse; the test relies on it reading the buttons set on this object.
  engine::cMOUSE mouse;
  struct sStep {
    uint32_t buttons;
    int32_t expected;
  };
  // Left held three frames, released; then right pressed while left is latched, both released.
  const sStep kSteps[] = {{1, 1},     {1, 0}, {1, 0}, {0, 0x100}, {0, 0},     {2, 2}, {2, 0},
                          {0, 0x200}, {1, 1}, {3, 0}, {2, 0},     {0, 0x100}, {3, 1}, {0, 0x100}};
  // Bit 1 is left and bit 2 is right. A press is reported once, as 1 or 2. The latched button's
  // release is reported as 0x100 or 0x200, and only when every button is up. So {3, 0} reports
  // nothing for the right press while left is latched, and {3, 1} reports only left when both go
  // down at once.
  int step = 0;
  for (const sStep& s : kSteps) {
    mouse.buttons = s.buttons;
    EXPECT_EQ(client::PollMouseClick(), s.expected) << "step " << step++;
  }
}

TEST_F(InterfaceServicesTest, TooltipTextsByControlId) {
  struct sCase {
    uint32_t id;
    std::string expected;  // empty: none
  };
  // An empty expected text means TooltipText returns null for that id.
  const sCase kCases[] = {{10000, Big5("單人遊戲")},
                          {10003, Big5("離開")},
                          {10305, Big5("表情符號")},
                          {10491, Big5("設定完成後按下")},
                          {11370, Big5("音效音量")},
                          {6910, Big5("前進(空白鍵)")},
                          {7866, Big5("切換至上一首 CD 曲目")},
                          {5500, ""},
                          {10004, ""},
                          {12000, ""},
                          {12101, ""},
                          {1500, ""},
                          {6040, ""},
                          {6515, ""}};
  for (const sCase& c : kCases) {
    const char* text = client::TooltipText(c.id);
    EXPECT_EQ(text ? std::string(text) : std::string(), c.expected) << c.id;
  }
  // Rows of panels come from their hit tests; -1 gives nothing.
  static int32_t row = 3;
  // row is static so that a captureless lambda can read it; each later assignment changes what the
  // hook returns without setting the hook again.
  client::gUiHooks.StatusBarHitTest = [] { return row; };
  client::gUiHooks.SeatPlayerName = [](int32_t seat) { return seat == 5 ? "Eve" : "?"; };
  // Id 6040 takes its text from the hook's row: 3 and 10 give texts, while -1 and 11 give null.
  EXPECT_EQ(std::string(client::TooltipText(6040)), Big5("狀態"));
  row = 10;
  EXPECT_EQ(std::string(client::TooltipText(6040)), Big5("隊友"));
  row = -1;
  EXPECT_EQ(client::TooltipText(6040), nullptr);
  row = 11;
  EXPECT_EQ(client::TooltipText(6040), nullptr);
  // The lambda answers "Eve" only for seat 5, so this shows the seat TooltipText asks for.
  EXPECT_EQ(std::string(client::TooltipText(6515)), "Eve");
}

// A task list on an offscreen page of a real (dummy) display, the default font and the options' tips.
class PopupTest : public client::test::cClientTest {
 protected:
  // The display is built on the window, and the default font is set before the offscreen page and
  // the task list are made on it. The list has no timer, so tasks run only when the test calls
  // Run, Frame or DrawPass.
  PopupTest() : folder_("popups") {
    std::string error;
    window_ = platform::Window::Create("popups", 640, 480, &error);
    display_ =
        std::make_unique<engine::cDISPLAY>(window_.get(), 640u, 480u, 16u, engine::kDisplayWindowed, nullptr);
    font_ = std::make_unique<engine::cFONT>(nullptr, nullptr);
    engine::gDefaultFont = font_.get();
    page_.reset(engine::cPAGE::CreateOffscreen(640, 480, 0, nullptr));
    list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get());
  }
  // Teardown runs in reverse order of creation: the list goes before the page it draws on, and
  // gDefaultFont is cleared before its font is freed.
  ~PopupTest() override {
    list_.reset();
    page_.reset();
    engine::gDefaultFont = nullptr;
    font_.reset();
    display_.reset();
    window_.reset();
  }
  // Clicks the control in the task's next run.
  static void Click(engine::cTASK* task, uint32_t id) {
    // The task's Run is called directly, so the click is handled at once rather than at the next
    // frame.
    task->Events = engine::kTaskClick;
    task->ClickId = id;
    task->Run(task);
  }

  // Declared first, so it is built before the window and the display and destroyed after them.
  client::test::cScratchFolder folder_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<engine::cDISPLAY> display_;
  std::unique_ptr<engine::cFONT> font_;
  std::unique_ptr<engine::cPAGE> page_;
  std::unique_ptr<engine::cTASKLIST> list_;
};

TEST_F(PopupTest, RenderTextDrawsFormatsAsTextAndRestoresTheFont) {
  engine::sTextStyle style{};
  client::InitTextStyle(&style, 16, 16, 0x080808, 0, 0, 0, 0, 0);
  const engine::sTextStyle before = font_->Style;
  const uint32_t flagsBefore = font_->FontFlags;
  struct sCase {
    const char* text;
    const char* shown;
  };
  // "%%" is one "%"; any other '%' is drawn as it is (a name holding "%s%n" cannot format anything).
  const sCase kCases[] = {{"100%%", "100%"}, {"%s%n", "%s%n"}, {"%d%%%x", "%d%%x"}};
  for (const sCase& c : kCases) {
    // Each picture is freed below with FreePicData.
    engine::cPICDATA* picture = client::RenderText(c.text, &style, nullptr, 300, client::kFrontTextFlags);
    ASSERT_NE(picture, nullptr) << c.text;
    font_->SetStyle(style);
    // Measuring the shown text through "%s" gives the width of that text drawn literally. The
    // font's style is set for the measure and put back afterwards, so the checks after the loop
    // see only RenderText's effect.
    const int32_t* box = font_->Measure(300, "%s", c.shown);
    EXPECT_EQ(static_cast<int32_t>(picture->Width), box[2]) << c.text;
    font_->SetStyle(before);
    engine::FreePicData(picture);
  }
  // RenderText must leave the font's flags and style as it found them.
  EXPECT_EQ(font_->FontFlags, flagsBefore);
  EXPECT_EQ(font_->Style.CellWidth, before.CellWidth);
  EXPECT_EQ(font_->Style.StyleCode, before.StyleCode);
}

TEST_F(PopupTest, NotesTakeTheNineCascadePlacesThenWrap) {
  engine::cTASK* board = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  board->X = 5;
  board->Y = 7;
  // The board at (5, 7) moves every note by that offset.
  client::gBoardTask = board;
  std::vector<client::cPopupNote*> notes;
  for (int n = 0; n < 10; ++n) notes.push_back(client::ShowPopupNote(nullptr, "note", 0, 0));
  EXPECT_EQ(client::gPopupNoteCount, 10);
  EXPECT_EQ(client::gOpenDialogCount, 10);
  for (int n = 0; n < 10; ++n) {
    ASSERT_NE(notes[n], nullptr);
    const client::sNotePlace& place = client::kNoteCascade[n % 9];
    // The tenth note, n = 9, takes kNoteCascade[0] again, since 9 % 9 is 0.
    EXPECT_EQ(notes[n]->Task->X, place.X + 5) << n;
    EXPECT_EQ(notes[n]->Task->Y, place.Y + 7) << n;
    EXPECT_NE(notes[n]->TextPicture, nullptr);  // no bank: no background, the text still drawn
  }
  // Closing notes lowers the count: the next note takes the place of one still open.
  client::CloseScreenTask(notes[0]->Task);
  client::CloseScreenTask(notes[1]->Task);
  // The closed notes are counted off only once the frame has removed their tasks: 10 becomes 8.
  list_->Frame();
  EXPECT_EQ(client::gPopupNoteCount, 8);
  client::cPopupNote* next = client::ShowPopupNoteF(nullptr, 1, "%d%s", 42, "%n");
  // With 8 notes open, the next note takes place 8, not one of the freed places 0 or 1. The "%n"
  // passed as an argument is only text.
  EXPECT_EQ(next->Task->X, client::kNoteCascade[8].X + 5);
  client::gBoardTask = nullptr;
  // Deleting the list removes the remaining tasks, and with them both counts drop to zero.
  list_.reset();
  EXPECT_EQ(client::gPopupNoteCount, 0);
  EXPECT_EQ(client::gOpenDialogCount, 0);
}

// A note stands at its cascade place from the board's position, but wholly on the 640 x 480 page wherever
// the board was dragged: it holds the input, and a note out of view would take the clicks unseen.
TEST_F(PopupTest, NotesStayInViewWhereverTheBoardWasDragged) {
  engine::cTASK* board = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  client::gBoardTask = board;
  const struct {
    const char* name;
    int32_t x, y;
  } kBoards[] = {{"in place", 0, 0},
                 {"dragged to the lower right", 330, 450},
                 {"dragged off the upper left", -900, -700},
                 {"far off", 5000, 5000}};
  for (const auto& b : kBoards) {
    SCOPED_TRACE(b.name);
    board->X = b.x;
    board->Y = b.y;
    for (int n = 0; n < client::kNoteCascadePlaces; ++n) {
      client::cPopupNote* note = client::ShowPopupNote(nullptr, "a note of two lines of text", 0, 0);
      ASSERT_NE(note, nullptr);
      // The minimums start at kBoundsStart and the maximums at its negative, so only the layers'
      // real extents move them; ASSERT_LT checks that at least one layer did.
      int32_t minX = engine::kBoundsStart, minY = engine::kBoundsStart;
      int32_t maxX = -engine::kBoundsStart, maxY = -engine::kBoundsStart;
      note->Task->LayerBounds(&minX, &minY, &maxX, &maxY);
      ASSERT_LT(minX, maxX);
      EXPECT_GE(note->Task->X + minX, 0) << n;
      EXPECT_GE(note->Task->Y + minY, 0) << n;
      EXPECT_LE(note->Task->X + maxX, 640) << n;
      EXPECT_LE(note->Task->Y + maxY, 480) << n;
      if (b.x == 0 && b.y == 0) {
        EXPECT_EQ(note->Task->X, client::kNoteCascade[n].X) << n;
        EXPECT_EQ(note->Task->Y, client::kNoteCascade[n].Y) << n;
      }
    }
    // Closing only marks the notes; the Frame after the loop removes them. That brings the count
    // back to zero, so each board position starts again at cascade place 0.
    for (engine::cTASK* task = list_->FrontTask; task; task = task->TowardBack) {
      if (client::PopupNoteOf(task)) client::CloseScreenTask(task);
    }
    list_->Frame();
    EXPECT_EQ(client::gPopupNoteCount, 0);
  }
  client::gBoardTask = nullptr;
}

TEST_F(PopupTest, MessageBoxIsReusedAndKeptOpenUntilClosed) {
  client::cMessageBox* box = client::ShowMessageBox(nullptr, "wait", 1);
  ASSERT_NE(box, nullptr);
  // The second call returns the same box and replaces its keep-open flag with 0.
  EXPECT_EQ(client::ShowMessageBox(nullptr, "a longer second text", 0), box);
  EXPECT_EQ(box->KeepOpen, 0);
  EXPECT_EQ(client::gOpenDialogCount, 1);
  // Centred in the 240 x 120 area at (220, 70).
  EXPECT_EQ(box->TextLayer->X, 220 + (240 - static_cast<int32_t>(box->TextPicture->Width)) / 2);
  EXPECT_EQ(box->TextLayer->Y, 70 + (120 - static_cast<int32_t>(box->TextPicture->Height)) / 2);
  // A text with nothing to draw leaves the layer without a picture, not with the freed one.
  client::ShowMessageBox(nullptr, "", 0);
  EXPECT_EQ(box->TextPicture, nullptr);
  // Drawing must cope with the layer left without a picture.
  list_->DrawPass();
  client::ShowMessageBox(nullptr, "kept", 1);
  // gFrameKey is cleared right after the run so that no later code sees the key.
  engine::gFrameKey = 32;  // a key this frame
  engine::cTASK* task = client::MessageBoxTask();
  task->Run(task);
  engine::gFrameKey = 0;
  EXPECT_NE(task->Run, nullptr);  // kept open
  // The box goes only when the frame removes its task; the second CloseMessageBox has nothing to
  // close.
  client::CloseMessageBox();
  list_->Frame();
  EXPECT_EQ(client::CurrentMessageBox(), nullptr);
  EXPECT_EQ(client::gOpenDialogCount, 0);
  client::CloseMessageBox();  // none open: nothing
}

TEST_F(PopupTest, QuestionBoxKeepsItsFirstQuestionAndHandsOverTheAnswer) {
  struct sCase {
    uint32_t clicked;  // 0: cancel event
    int32_t answer;
  };
  // A clicked id of 0 stands for the cancel event instead of a click.
  for (const sCase& c : {sCase{client::kQuestionOkId, 1}, sCase{client::kQuestionCancelId, 0}, sCase{0, 0}}) {
    client::cQuestionBox* box = client::ShowQuestionBox(nullptr, "first?");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(client::gQuestionAnswer, -1);
    // While a box is open, another question returns the same box and keeps its first text.
    EXPECT_EQ(client::ShowQuestionBox(nullptr, "second?"), box);
    EXPECT_STREQ(box->Text, "first?");
    engine::cTASK* task = client::QuestionBoxTask();
    if (c.clicked) {
      Click(task, c.clicked);
    } else {
      task->Events = engine::kTaskCancel;
      task->Run(task);
    }
    EXPECT_EQ(client::gQuestionAnswer, -1);  // until the box has gone
    list_->Frame();
    // The answer is handed over only when the frame removes the box: 1 for OK, 0 for cancel by
    // button or event.
    EXPECT_EQ(client::gQuestionAnswer, c.answer);
    EXPECT_EQ(client::CurrentQuestionBox(), nullptr);
    EXPECT_EQ(client::gOpenDialogCount, 0);
  }
  // A long question is cut whole.
  const std::string longText(300, 'q');
  // 300 characters come out as the first 255.
  EXPECT_EQ(std::string(client::ShowQuestionBox(nullptr, longText.c_str())->Text), std::string(255, 'q'));
}

TEST_F(PopupTest, TipBoxStartsOverAfterTheLargestIndexAndCutsALongTipAtItsFrame) {
  std::filesystem::create_directories("Help");
  std::string longTip;
  for (int i = 0; i < 120; ++i) longTip += "a long tip ";
  std::ofstream("Help/Tips.txt") << "one\r\n" << longTip << "\r\n";
  // An index past the last tip makes the box start over at tip 0.
  client::gGameOptions.TipIndex = 0x7FFFFFFF;
  client::cTipBox* box = client::ShowTipBox(nullptr, client::kGameTipsFile, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(client::gGameOptions.TipIndex, 0);
  engine::cTASK* task = client::TipBoxTask();
  // Next moves to tip 1, the long tip that overflows its frame.
  Click(task, client::kTipNextId);
  ASSERT_EQ(client::gGameOptions.TipIndex, 1);
  ASSERT_NE(box->TipPicture, nullptr);
  ASSERT_NE(box->TipLayer, nullptr);
  const engine::cLAYER& layer = *box->TipLayer;
  // The tip runs far below its frame, which ends where the show-again caption starts.
  EXPECT_TRUE(layer.State & engine::kLayerClipped);
  EXPECT_GT(static_cast<int32_t>(box->TipPicture->Height), layer.ClipHeight);
  // The clip ends at y = 189 within the box, where the show-again caption starts.
  EXPECT_EQ(layer.ClipY + layer.ClipHeight, 189);
  // Drawn, nothing of it stands below the caption's line.
  page_->FillSurface(0, 0, 0, 640, 480, 0);
  list_->DrawPass();
  page_->RenderSpans(true, false);
  const int32_t left = *task->XPointer + layer.ClipX, top = *task->YPointer + 189 + 20;
  int drawn = 0;
  for (int32_t y = std::max(top, 0); y < 480; ++y) {
    for (int32_t x = std::max(left, 0); x < std::min(left + layer.ClipWidth, 640); ++x) {
      // The pixel is read at two bytes a pixel; any nonzero byte counts as drawn from 20 pixels
      // below the frame's end downward.
      const uint8_t* pixel = page_->Memory + static_cast<size_t>(page_->Pitch) * y + 2 * x;
      drawn += pixel[0] != 0 || pixel[1] != 0;
    }
  }
  EXPECT_EQ(drawn, 0);
  // The box is closed and removed before the fixture tears the list down.
  Click(task, client::kTipCloseId);
  list_->Frame();
}

TEST_F(PopupTest, TipBoxPagesRoundAndStartsAfterTheTipShownLast) {
  std::filesystem::create_directories("Help");
  // The blank line is not a tip, so the file holds three tips.
  std::ofstream("Help/Tips.txt") << "one\r\n\r\ntwo\r\nthree\r\n";
  client::gGameOptions.TipIndex = -1;
  client::gGameOptions.ShowTips = 1;
  EXPECT_EQ(client::ShowTipBox(nullptr, ".\\Help\\Missing.txt", 1), nullptr);
  client::cTipBox* box = client::ShowTipBox(nullptr, client::kGameTipsFile, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Tips, (std::vector<std::string>{"one", "two", "three"}));
  // An index of -1 makes the first tip shown tip 0.
  EXPECT_EQ(client::gGameOptions.TipIndex, 0);
  EXPECT_NE(client::TooltipText(client::kTipNextId), nullptr);  // its tooltips while it is open
  engine::cTASK* task = client::TipBoxTask();
  std::vector<int32_t> shown;
  for (int click = 0; click < 4; ++click) {
    Click(task, client::kTipNextId);
    shown.push_back(client::gGameOptions.TipIndex);
  }
  // Next wraps after the last tip: 1, 2, 0, 1.
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 0, 1}));
  Click(task, client::kTipShowAgainId);
  // Each click on show-again flips ShowTips.
  EXPECT_EQ(client::gGameOptions.ShowTips, 0);
  Click(task, client::kTipShowAgainId);
  EXPECT_EQ(client::gGameOptions.ShowTips, 1);
  Click(task, client::kTipCloseId);
  list_->Frame();
  EXPECT_EQ(client::CurrentTipBox(), nullptr);
  EXPECT_EQ(client::TooltipText(client::kTipNextId), nullptr);
  ASSERT_NE(client::ShowTipBox(nullptr, client::kGameTipsFile, 1), nullptr);
  // The last tip shown was 1, so the box opens on tip 2.
  EXPECT_EQ(client::gGameOptions.TipIndex, 2);
  // The lobby's tips keep their own index; a file without tips shows an empty box.
  EXPECT_EQ(client::gGameOptions.LobbyTipIndex, -1);
  Click(client::TipBoxTask(), client::kTipCloseId);
  list_->Frame();
  std::ofstream("Help/LobbyTip.txt") << "\r\n";
  // A file holding only a blank line gives a box with no tips.
  client::cTipBox* empty = client::ShowTipBox(nullptr, client::kLobbyTipsFile, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Tips.empty());
  Click(client::TipBoxTask(), client::kTipNextId);
  list_->DrawPass();
  // Next and a draw on the empty box leave the lobby's index at 0.
  EXPECT_EQ(client::gGameOptions.LobbyTipIndex, 0);
}

}  // namespace
