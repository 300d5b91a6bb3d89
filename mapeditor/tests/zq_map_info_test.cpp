// The map-information dialog: its counts against the map's own cell words and lists, the marks a picked
// fine or group leaves on the mini map, the description's Big5 field, the message file's line formats, and
// what opening and closing change.
#include "mapeditor/dialogs/zq_map_info.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "mapdoc/list_objects.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/small_map.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/frame/page_image.h"
#include "mapeditor/frame/preview_box.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/editor_fixture.h"
#include "platform/text_encoding.h"

namespace mapeditor {
namespace {

// Turns Qt text into the Big5 bytes the map's description field stores; characters Big5 lacks
// become "?".
std::string Big5(const QString& text) {
  return platform::ConvertTextLossy(text.toStdString(), platform::Encoding::kUtf8, platform::Encoding::kBig5,
                                    "?");
}

// GBK bytes for the message-file entries a test sets.
std::string Gbk(const char* utf8) {
  return platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kGbk, "?");
}

// A line as the C library formats it (Qt's own formatter shows a zero where "%.d" shows nothing).
QString Printf(const char* format, int first, int second = 0) {
  char line[256];
  // The second value is passed even to formats with one conversion, where it is ignored; "%6.d"
  // gives six spaces for 0 and four spaces then 12 for 12.
  std::snprintf(line, sizeof line, format, first, second);
  return QString::fromUtf8(line);
}

// Item texts from top to bottom.
QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// What the test reads from the map itself: cell bits 11 (road), 11-13 (object kind) and 0-10 (object index).
struct sExpected {
  uint32_t roads = 0;
  uint32_t lots = 0;
  // A std::map, so the fines come out in ascending order.
  std::map<int32_t, uint32_t> lotsPerFine;
  std::map<uint32_t, uint32_t> spots;  // by kind, passing jail and hospital at 13 and 14
  std::map<uint32_t, uint32_t> items;  // by group
};

// Counts are per cell, so an object covering several cells adds one for each of them.
sExpected Read(const mapdoc::cZANDMAP& map) {
  sExpected expected;
  for (size_t i = 0; i < map.mapData.size(); ++i) {
    if (map.mapData[i] & 0x800) ++expected.roads;
    // mapSym 0x2005 gives kind 4 and object index 5.
    const uint32_t kind = map.mapSym[i] >> 11 & 7;
    const mapdoc::cPlacedObject* object = map.objects[map.mapSym[i] & 0x7FF].get();
    if (kind == 4) {
      ++expected.lots;
      ++expected.lotsPerFine[static_cast<const mapdoc::cBUILDIN*>(object)->baseFine];
    } else if (kind == 1) {
      const auto* spot = static_cast<const mapdoc::cSPECIAL*>(object);
      // Picture 8 or 9 with flag 4 is counted 5 higher, so a passing jail of picture 8 lands at
      // key 13.
      const bool passing = (spot->pictureIndex == 8 || spot->pictureIndex == 9) && (spot->flags & 4);
      ++expected.spots[spot->pictureIndex + (passing ? 5 : 0)];
    }
  }
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next()) {
    // The group is pictureBase divided by 4, so bases 4 to 7 all count for group 1.
    ++expected.items[item->pictureBase / 4];
  }
  return expected;
}

class MapInfoTest : public testing::MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    // Each test starts on the sample harbour map; boxes from loading are cleared so each test sees
    // only its own.
    child_ = LoadMap("MapData/Harbour.YMD");
    ASSERT_NE(child_, nullptr);
    dialogs_.boxes.clear();
  }
  void TearDown() override {
    // dialog_ is a QPointer and is null once the dialog has been deleted, so this deletes only a
    // dialog a test left open.
    delete dialog_.data();
    MapWindowTest::TearDown();
  }
  mapdoc::cZANDMAP& Map() { return child_->Map(); }
  // Opens the dialog through the toolbar action, then takes the visible instance from the
  // top-level windows.
  void Open() {
    frame_->Action("TbMapInfo")->trigger();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = qobject_cast<TZqMapInfo*>(widget); found && found->isVisible()) dialog_ = found;
    }
    ASSERT_NE(dialog_.data(), nullptr);
    // The frame stays enabled and the dialog stays above it.
    EXPECT_TRUE(frame_->isEnabled());
    EXPECT_TRUE(dialog_->windowFlags() & Qt::WindowStaysOnTopHint);
  }
  template <class W>
  W* Control(const char* name) {
    // Yields null, and a test failure, when the dialog is gone or lacks the child.
    W* control = dialog_ ? dialog_->findChild<W*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  void Leave() {
    QTest::mouseClick(Control<QPushButton>("Button1"), Qt::LeftButton);
    // Deletion is deferred, so deferred deletes are flushed before the QPointer is checked for
    // null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(dialog_.isNull());
  }
  // Clicks the line of a list; returns false when no line has that text.
  bool Click(const char* list, const QString& text) {
    QListWidget* lines = Control<QListWidget>(list);
    const auto found = lines->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    // Scrolls first so the item's visual rectangle lies inside the viewport before the click at
    // its centre.
    lines->scrollToItem(found[0]);
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualItemRect(found[0]).center());
    return true;
  }
  // The mini map's mark page after a repaint: the number of marked pixels, and whether every pixel of the
  // blocks of the given cells is marked.
  std::pair<int, bool> Marks(const std::vector<std::pair<int32_t, int32_t>>& cells) {
    // grab() paints the preview box, which brings the mark page up to date before it is read.
    frame_->PreviewBox()->grab();
    const QImage marks =
        PageImage(child_->SmallMap().smallMapShowPage.get()).convertToFormat(QImage::Format_RGB32);
    int marked = 0;
    for (int y = 0; y < marks.height(); ++y) {
      // Any pixel with a non-zero RGB value counts as marked.
      for (int x = 0; x < marks.width(); ++x) marked += (marks.pixel(x, y) & 0xFFFFFF) != 0;
    }
    bool covered = true;
    for (const auto& [cx, cy] : cells) {
      const auto& column = child_->SmallMap().columnSpans[static_cast<size_t>(cx)];
      const auto& row = child_->SmallMap().rowSpans[static_cast<size_t>(cy)];
      // For each cell the checked block starts count pixels past the span's first pixel and is
      // count pixels wide and high.
      for (int y = row.first + row.count; y < row.first + 2 * row.count; ++y) {
        for (int x = column.first + column.count; x < column.first + 2 * column.count; ++x) {
          covered = covered && (marks.pixel(x, y) & 0xFFFFFF) != 0;
        }
      }
    }
    return {marked, covered};
  }
  // Pixels in one cell's block; summed over the picked cells it must equal the marked total, so
  // nothing else is marked.
  int BlockArea(int32_t x, int32_t y) {
    return child_->SmallMap().columnSpans[static_cast<size_t>(x)].count *
           child_->SmallMap().rowSpans[static_cast<size_t>(y)].count;
  }
  mapdoc::cBUILDIN* LotNumber(int n) {
    int seen = 0;
    for (auto& object : Map().objects) {
      // seen++ compares before counting, so n 0 returns the first lot in object order.
      if (object && object->Kind() == mapdoc::kKindBuildin && seen++ == n)
        return static_cast<mapdoc::cBUILDIN*>(object.get());
    }
    return nullptr;
  }

  TMapChild* child_ = nullptr;
  QPointer<TZqMapInfo> dialog_;
};

TEST_F(MapInfoTest, CountsAreThoseOfTheCellWordsAndLists) {
  // A jail that acts when passed, a five-digit fine and an unset one.
  for (auto& object : Map().objects) {
    if (object && object->Kind() == mapdoc::kKindSpecial &&
        static_cast<mapdoc::cSPECIAL*>(object.get())->pictureIndex == 8) {
      // Flagging the first special of picture 8 moves it to key 13 in Read, which the ASSERT below
      // checks.
      static_cast<mapdoc::cSPECIAL*>(object.get())->flags |= mapdoc::cSPECIAL::kFlagActsOnPass;
      break;
    }
  }
  LotNumber(0)->baseFine = 12345;
  LotNumber(1)->baseFine = 0;
  const sExpected expected = Read(Map());
  ASSERT_GT(expected.spots.count(13), 0u);
  Open();

  // The dialog's lines are sorted as text, so the expected ones are sorted too; the total line
  // gives the lot cell count.
  QStringList fines{Printf("總共    %6.d格", static_cast<int>(expected.lots))};
  for (const auto& [fine, lots] : expected.lotsPerFine)
    fines << Printf("罰金 %4.d元 %2.d格", fine, static_cast<int>(lots));
  fines.sort();
  EXPECT_EQ(Lines(Control<QListWidget>("ListBox1")), fines);
  // "%4.d" widens to fit 12345 and "%2.d" pads one lot to " 1".
  EXPECT_TRUE(fines.contains(QString::fromUtf8("罰金 12345元  1格")));

  const auto& spotNames = Map().theme->indexLists[mapdoc::kBuildInx1];
  ASSERT_EQ(spotNames.size(), 15u);
  QStringList spots;
  for (uint32_t kind = 0; kind < spotNames.size(); ++kind) {
    // Starred kinds are 0, 2, 3, 8, 9, 13 and 14; every kind gets a line, at count 0 too.
    const bool starred =
        kind == 0 || kind == 2 || kind == 3 || kind == 8 || kind == 9 || kind == 13 || kind == 14;
    const uint32_t count = expected.spots.count(kind) ? expected.spots.at(kind) : 0;
    spots << QString::asprintf("%s%-8s : %u", starred ? "*" : " ", spotNames[kind].c_str(), count);
  }
  EXPECT_EQ(Lines(Control<QListWidget>("ListBox2")), spots);
  QStringList items;
  // Five groups, named from the theme's kSpecInx1 list.
  for (uint32_t group = 0; group < 5; ++group) {
    items << QString::asprintf("%-8s : %u", Map().theme->indexLists[mapdoc::kSpecInx1][group].c_str(),
                               expected.items.count(group) ? expected.items.at(group) : 0);
  }
  EXPECT_EQ(Lines(Control<QListWidget>("ListBox3")), items);
  EXPECT_EQ(Control<QLabel>("RoadLabel")->text(), QString::fromUtf8("道路總數:%1 格").arg(expected.roads));
  // The sample map is 40 by 32 cells.
  EXPECT_EQ(Control<QLabel>("WidthLabel")->text(), QString::fromUtf8("地圖寬度:40 格"));
  EXPECT_EQ(Control<QLabel>("HeightLabel")->text(), QString::fromUtf8("地圖長度:32 格"));
}

TEST_F(MapInfoTest, OpeningWritesOnlySizeAndStartFlagCount) {
  sMapScenario& scenario = Map().scenario;
  // Odd values are set so that any write made by opening shows up.
  scenario.MapWidth = 0;
  scenario.MapHeight = 0;
  scenario.StartFlagCount = 99;
  scenario.FinishLaps = 77;
  scenario.RoadCells = 5;
  scenario.LotsPlaced = 6;
  // A description whose characters the GB table lacks is not rewritten by opening.
  std::strcpy(scenario.Description, "\xC6\xA1\xC6\xA2 abc");
  // A byte copy of the whole record with only width, height and start-flag count set to what
  // opening writes: 40, 32 and the 12 flags in the sample's list.
  std::vector<uint8_t> expected(reinterpret_cast<uint8_t*>(&scenario),
                                reinterpret_cast<uint8_t*>(&scenario + 1));
  sMapScenario& wanted = *reinterpret_cast<sMapScenario*>(expected.data());
  wanted.MapWidth = 40;
  wanted.MapHeight = 32;
  wanted.StartFlagCount = 12;
  Open();
  // Equal bytes show FinishLaps, RoadCells, LotsPlaced and the description stay as set.
  EXPECT_EQ(std::memcmp(&scenario, expected.data(), expected.size()), 0);
}

TEST_F(MapInfoTest, APickedFineOrGroupMarksExactlyItsObjects) {
  mapdoc::cBUILDIN* big = LotNumber(3);
  // A fine of its own, so one fine line picks a single lot.
  big->baseFine = 12345;
  Open();
  // Opening turns grid marks on; leaving at the end turns them off.
  EXPECT_EQ(gGridMarks, 1u);
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> lotsByFine;
  for (auto& object : Map().objects) {
    if (object && object->Kind() == mapdoc::kKindBuildin) {
      auto* lot = static_cast<mapdoc::cBUILDIN*>(object.get());
      // Lots grouped by fine with their cells, matching the dialog's fine lines.
      lotsByFine[lot->baseFine].emplace_back(lot->x, lot->y);
    }
  }
  for (const auto& [fine, cells] : lotsByFine) {
    SCOPED_TRACE(fine);
    ASSERT_TRUE(Click("ListBox1", Printf("罰金 %4.d元 %2.d格", fine, static_cast<int>(cells.size()))));
    // A fine line sets mark kind 0 with the fine as value; the marked pixels are exactly the
    // blocks of that fine's lots.
    EXPECT_EQ(frame_->MarkKind, 0u);
    EXPECT_EQ(frame_->MarkValue, fine);
    int area = 0;
    for (const auto& [x, y] : cells) area += BlockArea(x, y);
    EXPECT_EQ(Marks(cells), std::make_pair(area, true));
  }
  // The total line picks fine 0: no lot has it.
  ASSERT_TRUE(Click("ListBox1", Printf("總共    %6.d格", static_cast<int>(Read(Map()).lots))));
  EXPECT_EQ(frame_->MarkValue, 0);
  EXPECT_EQ(Marks({}).first, 0);

  // Group 1, the start flags.
  ASSERT_TRUE(Click("ListBox3", Control<QListWidget>("ListBox3")->item(1)->text()));
  // Item 1 of the group list sets kind 1, value 1; all 12 items in the list are marked.
  EXPECT_EQ(frame_->MarkKind, 1u);
  EXPECT_EQ(frame_->MarkValue, 1);
  std::vector<std::pair<int32_t, int32_t>> flags;
  int area = 0;
  for (const mapdoc::cSPEITEM* item = mapdoc::gSpeItemList.Head(); item; item = item->Next()) {
    flags.emplace_back(item->x, item->y);
    area += BlockArea(item->x, item->y);
  }
  ASSERT_EQ(flags.size(), 12u);
  EXPECT_EQ(Marks(flags), std::make_pair(area, true));
  Leave();
  EXPECT_EQ(gGridMarks, 0u);
}

TEST_F(MapInfoTest, DescriptionKeepsWholeBig5CharactersWithinItsField) {
  Open();
  QPlainTextEdit* memo = Control<QPlainTextEdit>("Memo1");
  // The sample's description names the lot count Read finds.
  EXPECT_EQ(memo->toPlainText().toStdString(),
            "Harbour: a 40x32 sample map, a ring road with " + std::to_string(Read(Map()).lots) + " lots.");
  char* field = Map().scenario.Description;
  struct Case {
    QString typed;
    QString kept;
  };
  const QString dong = QString::fromUtf8("东");
  const Case cases[] = {
      {dong.repeated(128), dong.repeated(128)},              // 256 bytes: whole
      {dong.repeated(129), dong.repeated(128)},              // 258: the last cut
      {"a" + dong.repeated(128), "a" + dong.repeated(127)},  // 257: cut before the character, 255 stored
      {QString(300, 'x'), QString(256, 'x')},
  };
  // The memo itself cuts each typed text to what fits, and the field is written at once, before
  // leaving.
  for (const Case& c : cases) {
    memo->setPlainText(c.typed);
    EXPECT_EQ(memo->toPlainText(), c.kept);
    QString traditional = c.kept;
    // The field holds Big5, so the simplified character is stored as its traditional form.
    traditional.replace(dong, QString::fromUtf8("東"));
    EXPECT_EQ(std::string(field), Big5(traditional));
    // Byte 256 stays zero in every case.
    EXPECT_EQ(field[256], 0);
  }
  memo->setPlainText(QString::fromUtf8("港口地图"));
  Leave();
  // Leaving stores the last text, converted the same way.
  EXPECT_EQ(std::string(field), Big5(QString::fromUtf8("港口地圖")));
}

TEST_F(MapInfoTest, LineFormatsFromTheMessageFileAreUsedOnlyWithTheirConversions) {
  struct Case {
    const char* total;
    const char* fine;
    const char* totalShown;  // formats the lot count as the line should show it
    const char* fineShown;   // fine 12345 on one lot
  };
  // Only the first pair has the conversions used here, one %d for the total and two for a fine;
  // each of the other pairs falls back to the built-in lines.
  const Case cases[] = {
      {"all %d", "fine %d/%d%%", "all %d", "fine 12345/1%"},
      {"%s%n", "%s%n", "總共    %6.d格", "罰金 12345元  1格"},
      {"%d %d", "%d", "總共    %6.d格", "罰金 12345元  1格"},
      {"%5$d", "%*d %d", "總共    %6.d格", "罰金 12345元  1格"},
      {"%ld", "%d %x", "總共    %6.d格", "罰金 12345元  1格"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fine);
    // Entries 54 and 55 hold the total and fine formats, read again at each opening.
    gUiText[54] = Gbk(c.total);
    gUiText[55] = Gbk(c.fine);
    LotNumber(0)->baseFine = 12345;
    Open();
    const QStringList lines = Lines(Control<QListWidget>("ListBox1"));
    EXPECT_TRUE(lines.contains(Printf(c.totalShown, static_cast<int>(Read(Map()).lots))))
        << lines.join("|").toStdString();
    EXPECT_TRUE(lines.contains(QString::fromUtf8(c.fineShown))) << lines.join("|").toStdString();
    Leave();
  }
}

TEST_F(MapInfoTest, NoLotsShowBlankDigitsAndClosingTurnsMarksOff) {
  // Closes the harbour map's window and opens an empty 20 by 20 map, which has no lots.
  child_->parentWidget()->close();
  QApplication::processEvents();
  child_ = NewMap(20, 20);
  ASSERT_NE(child_, nullptr);
  // Set by hand so that closing can be seen to clear it.
  gGridMarks = 1;
  Open();
  // With 0 lots "%6.d" prints six spaces, so the total line shows no digits.
  EXPECT_EQ(Lines(Control<QListWidget>("ListBox1")), QStringList{QString::fromUtf8("總共          格")});
  // The close box closes as "離開" does.
  dialog_->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog_.isNull());
  EXPECT_EQ(gGridMarks, 0u);
}

TEST_F(MapInfoTest, DescriptionIsNotStoredAfterItsMapClosed) {
  Open();
  // Closing the map while the dialog is open leaves no current map.
  child_->parentWidget()->close();
  QApplication::processEvents();
  ASSERT_EQ(gCurrentMap, nullptr);
  Control<QPlainTextEdit>("Memo1")->setPlainText("late");
  // Leaving with the map gone must store nothing; the next map-info command shows exactly one
  // refusal box.
  Leave();
  dialogs_.boxes.clear();
  frame_->MenuMapInfoClick();
  EXPECT_EQ(dialogs_.Texts(), std::vector<QString>{UiText(kTextOpenMapFirst)});
}

}  // namespace
}  // namespace mapeditor
