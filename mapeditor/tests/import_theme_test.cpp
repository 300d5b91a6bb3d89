// The theme import: by hand through its dialog on the sample theme's source folder (theme file and banks
// against the sample world's), pictures split into facings, and a table of folders it refuses whole.
#include "mapeditor/theme_import/import_theme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/map/theme_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/tests/editor_fixture.h"
#include "mapeditor/theme_import/theme_import.h"
#include "tools/psd_writer.h"
#include "tools/sample_banks.h"
#include "tools/sample_theme.h"
#include "tools/sample_world.h"

namespace mapeditor {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the bytes come back exactly as stored, with no newline
// translation, and can be compared byte for byte.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  // Keys each file by its bare name, not its path. Because of this, two snapshots of one folder
  // taken at different times compare equal with == only when they hold the same names with the
  // same contents.
  std::map<std::string, std::string> files;
  // The iterator is not recursive, so files in subfolders are left out of the snapshot.
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadBytes(entry);
  return files;
}

// The entry names a bank's C header defines, by entry.
std::map<uint32_t, std::string> HeaderNames(const fs::path& header) {
  std::map<uint32_t, std::string> names;
  const std::string text = ReadBytes(header);
  // Matches lines such as "#define Land3 3": group 1 is the name and group 2 is the decimal entry
  // number.
  const std::regex define(R"(#define (\S+)\s+(\d+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), define); it != std::sregex_iterator(); ++it)
    names[static_cast<uint32_t>(std::stoul((*it)[2]))] = (*it)[1];
  return names;
}

// The frames of a bank entry (a list's frames, or the single picture), unpacked, as the bank holds them.
struct sEntryFrames {
  // Reads one entry unpacked. The struct owns the block until it is destroyed, and every pointer
  // that Frames returns points into that block, so the frames must not be used after the struct is
  // gone.
  explicit sEntryFrames(engine::cBANKREAD& bank, uint32_t index)
      : block(bank.GetEntry(index, engine::kBankUnpack, 0)) {}
  ~sEntryFrames() { engine::FreeBankEntry(block); }
  std::vector<engine::cPICDATA*> Frames() const {
    std::vector<engine::cPICDATA*> frames;
    // An entry that could not be read gives no frames. The caller treats an empty list for the
    // expected bank as a failure.
    if (!block) return frames;
    // Size is taken from the head of the block and handed to both checks. A list's frames are
    // returned in order; a lone picture is returned as a one-frame list; a block that passes
    // neither check gives no frames.
    const uint32_t size = static_cast<engine::cPICDATA*>(block)->Size;
    if (engine::CheckPicLink(block, size)) {
      auto* list = static_cast<engine::cPICLINK*>(block);
      for (uint32_t i = 0; i < list->FrameCount; ++i) frames.push_back(list->Frame(i));
    } else if (engine::CheckPicData(block, size)) {
      frames.push_back(static_cast<engine::cPICDATA*>(block));
    }
    return frames;
  }
  void* block;
};

// Size, offsets, form and data of two pictures.
void ExpectSamePicture(engine::cPICDATA* made, engine::cPICDATA* expected, const std::string& where) {
  // The sizes and the pixel form are asserted before the memcmp. This ensures the memcmp reads the
  // same number of bytes from both pictures; a failed assertion returns from this helper only.
  ASSERT_EQ(made->Width, expected->Width) << where;
  ASSERT_EQ(made->Height, expected->Height) << where;
  EXPECT_EQ(made->OffsetX, expected->OffsetX) << where;
  EXPECT_EQ(made->OffsetY, expected->OffsetY) << where;
  ASSERT_EQ(made->PixelType, expected->PixelType) << where;
  ASSERT_EQ(made->WorkFlag, expected->WorkFlag) << where;
  ASSERT_EQ(made->PixelsSize(), expected->PixelsSize()) << where;
  EXPECT_EQ(std::memcmp(made->GetPixels(), expected->GetPixels(), made->PixelsSize()), 0) << where;
}

using ImportThemeTest = testing::ImportFrameTest;

// The frame starts with TBNew disabled, since it has no theme yet. The dialog's OK button
// (Button3) imports the folder selected in ComboBox1, which is "Normal" here.
TEST_F(ImportThemeTest, ByHandTheSampleSourceGivesTheSampleThemeAndItsBanks) {
  ASSERT_FALSE(frame_->Action("TBNew")->isEnabled());
  ASSERT_NE(OpenDialog(), nullptr);
  // While the import dialog is open, the frame underneath is disabled.
  EXPECT_FALSE(frame_->isEnabled());
  EXPECT_EQ(Control<QComboBox>("ComboBox1")->currentText(), "Normal");
  EXPECT_EQ(dialog_->windowTitle(), UiText(27));
  QTest::mouseClick(Control<QPushButton>("Button3"), Qt::LeftButton);
  QApplication::processEvents();
  // On failure the message shows the text of the first unexpected box.
  EXPECT_TRUE(dialogs_.boxes.empty()) << dialogs_.Texts().front().toStdString();
  EXPECT_FALSE(Control<QLabel>("Loading")->isVisible());
  EXPECT_TRUE(Control<QLabel>("LoadingFinish")->isVisible());
  EXPECT_FALSE(Control<QPushButton>("Button3")->isVisible());
  // After a successful import, OK is hidden and the remaining button (Button4) is relabelled with
  // text 41.
  EXPECT_EQ(Control<QPushButton>("Button4")->text(), UiText(41));

  // The theme file is the sample world's, byte for byte; nothing else than it and its banks was written.
  const fs::path sampleThemes = fs::path(testing::SampleWorld()) / "PicData" / "Themes";
  // == inside EXPECT_TRUE is used so that a mismatch does not print two whole files.
  EXPECT_TRUE(ReadBytes(Themes() / "Normal.YTD") == ReadBytes(sampleThemes / "Normal.YTD"));
  EXPECT_FALSE(fs::exists(folder_.Path("PicData/~import")));

  // Each bank holds the counts and names of the element files and the generator's pictures.
  const std::map<char, std::map<uint32_t, std::string>> names = {
      {'A', {{0, "Land0"}, {3, "Land3"}, {4, "1F0"}, {43, "Park3"}}},
      {'B', {{0, "Airport"}, {14, "Hospital2"}}},
      {'C', {{0, "Tree0"}, {7, "Bush3"}}},
      {'D', {{0, "Tower0"}}},
      {'E', {{0, "Airport0"}, {35, "Spare3"}}},
      {'F', {{0, "Box0"}, {19, "Light3"}}},
      {'G', {{0, "Player10"}, {71, "Player183"}}},
      {'H', {{0, "Wealth0"}, {39, "Dog3"}}},
  };
  // One pass per bank letter, starting at 'A'. Each pass compares the written bank
  // "<letter>Normal.Qrx" with the sample bank of the same letter: first its count, then its header
  // names, then every frame of every entry.
  for (uint32_t b = 0; b < client::kThemeBankCount; ++b) {
    const char letter = static_cast<char>('A' + b);
    SCOPED_TRACE(letter);
    engine::cBANKREAD made((Themes() / (std::string(1, letter) + "Normal.Qrx")).string().c_str());
    engine::cBANKREAD expected(tools::ObjectBankPath(sampleThemes.string(), letter, "Normal").c_str());
    ASSERT_EQ(made.Count, client::kThemeBankManifest[b].Entries);
    ASSERT_EQ(made.Count, expected.Count);
    const std::map<uint32_t, std::string> defined =
        HeaderNames(Themes() / (std::string(1, letter) + "Normal.H"));
    // The header defines exactly one name per entry, so the number of distinct numbers equals the
    // bank's count.
    EXPECT_EQ(defined.size(), made.Count);
    for (const auto& [entry, name] : names.at(letter)) EXPECT_EQ(defined.at(entry), name) << entry;
    for (uint32_t i = 0; i < made.Count; ++i) {
      // got and want are declared inside the loop body, so both blocks are freed before the next
      // entry is read.
      const sEntryFrames got(made, i), want(expected, i);
      const std::vector<engine::cPICDATA*> gotFrames = got.Frames(), wantFrames = want.Frames();
      ASSERT_FALSE(wantFrames.empty()) << i;
      ASSERT_EQ(gotFrames.size(), wantFrames.size()) << i;
      // Single pictures in the spots' bank, lists elsewhere.
      EXPECT_EQ(engine::CheckPicLink(got.block, static_cast<engine::cPICDATA*>(got.block)->Size), b != 1)
          << i;
      // A failure is labelled "entry/frame"; for example, "12/2" is the third frame of entry 12.
      for (size_t f = 0; f < gotFrames.size(); ++f)
        ExpectSamePicture(gotFrames[f], wantFrames[f], std::to_string(i) + "/" + std::to_string(f));
    }
  }

  // The frame has the theme: its name, its tree and the map commands; a second import is refused.
  EXPECT_EQ(frame_->findChild<QLabel*>("StatusPanel1")->text(), "Normal");
  // The bank tree's top row carries the imported theme's name.
  EXPECT_EQ(frame_->findChild<QTreeWidget*>("BankTreeView")->topLevelItem(0)->text(0), "Normal");
  // Closes the dialog. The frame is enabled again, and the map commands become available because a
  // theme is now loaded.
  QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(frame_->isEnabled());
  for (const char* name : {"CreateChildWin", "MapLoad", "TBNew", "TBLoad"})
    EXPECT_TRUE(frame_->Action(name)->isEnabled()) << name;
  // With a theme already loaded, a second import is refused and only shows a message.
  frame_->ImportPSDClick();
  EXPECT_EQ(dialogs_.Texts().back(), UiText(kTextImportAfterTheme));
}

// Files of 13 and 14 layers give 12 and 13 pictures: three a facing, the last of the second not used.
TEST_F(ImportThemeTest, PicturesSplitIntoFourEqualFacingRuns) {
  // A 2x2 opaque picture. Layer 0 is named "unused" and has no position. Layers 1 to count-1 are
  // placed at x = 160 + i, y = 82 on a 320x164 canvas, so picture i sits i pixels right of the
  // origin.
  tools::sRgbaImage pixel(2, 2);
  for (uint32_t& p : pixel.pixels) p = 0xFF000000u | 0x204060;
  auto layers = [&](uint32_t count) {
    std::vector<tools::sPsdLayerImage> made{{"unused", pixel}};
    for (uint32_t i = 1; i < count; ++i) made.push_back({"p" + std::to_string(i), pixel, 160 + i, 82});
    return made;
  };
  // With 13 layers, layer 0 is dropped and p1..p12 split into four facings of three pictures each.
  // With 14 layers there are p1..p13, and p13 is left over.
  ASSERT_TRUE(tools::WritePsd((Source("Normal") / "AC01.PSD").string(), 320, 164, layers(13)));
  ASSERT_TRUE(tools::WritePsd((Source("Normal") / "AC02.PSD").string(), 320, 164, layers(14)));
  mapdoc::cTHEME theme;
  std::string why;
  ASSERT_TRUE(ImportTheme(folder_.Work(), "Normal", &theme, &why)) << why;
  engine::cBANKREAD scenery((Themes() / "CNormal.Qrx").string().c_str());
  // Two files times four facings gives eight scenery entries: entries 0 to 3 come from AC01 and
  // entries 4 to 7 from AC02.
  ASSERT_EQ(scenery.Count, 8u);
  for (uint32_t entry = 0; entry < 8; ++entry) {
    const sEntryFrames got(scenery, entry);
    const std::vector<engine::cPICDATA*> frames = got.Frames();
    ASSERT_EQ(frames.size(), 3u) << entry;
    // Facing f of a file holds its pictures 3f to 3f + 2, placed 1 to 12 pixels right of the origin.
    for (uint32_t k = 0; k < 3; ++k) {
      // Worked example: entry 5 is AC02, facing 1. Its frame k = 2 is layer p6, which lies at x =
      // 166, so OffsetX = 1 + 3 + 2 = 6.
      EXPECT_EQ(frames[k]->OffsetX, static_cast<int16_t>(1 + (entry % 4) * 3 + k)) << entry;
      EXPECT_EQ(frames[k]->OffsetY, 0) << entry;
    }
  }
}

// A copy of the Normal source, named by folder, is spoiled by spoil. The single error box must
// then contain named.
struct RefusalCase {
  const char* folder;
  std::function<void(const fs::path& folder)> spoil;
  const char* named;  // what the message names
};

TEST_F(ImportThemeTest, AMissingSourceFolderIsReportedAndListsNothing) {
  fs::remove_all(folder_.Path("PicSou/MapData"));
  ::testing::internal::CaptureStderr();
  ASSERT_NE(OpenDialog(), nullptr);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("Unable to open directory\n"), std::string::npos) << errors;
  EXPECT_EQ(Control<QComboBox>("ComboBox1")->count(), 0);
}

TEST_F(ImportThemeTest, AFolderWithOneFaultIsRefusedWholeAndAGoodOneImportsAfter) {
  // Each helper returns a spoiler bound to one file. replace truncates the file and writes the
  // given bytes; layered writes a PSD of `layers` one-pixel layers, all named "l".
  auto remove = [](const char* file) { return [file](const fs::path& d) { fs::remove(d / file); }; };
  auto replace = [](const char* file, const char* bytes) {
    return [file, bytes](const fs::path& d) { std::ofstream(d / file, std::ios::binary) << bytes; };
  };
  auto layered = [](const char* file, uint32_t layers) {
    return [file, layers](const fs::path& d) {
      tools::sRgbaImage dot(1, 1);
      dot.pixels[0] = 0xFFFFFFFF;
      std::vector<tools::sPsdLayerImage> made(layers, tools::sPsdLayerImage{"l", dot});
      tools::WritePsd((d / file).string(), 320, 164, made);
    };
  };
  // OnlyLayer0 leaves no pictures once layer 0 is dropped. ThreePictures gives 3 pictures, which
  // cannot split into four facings. Pictures101 gives 101 pictures from 102 layers.
  // SixteenBytesName changes nothing, because its own folder name is 16 bytes long.
  const RefusalCase cases[] = {
      {"NoBase", remove(mapdoc::kThemeBaseFile), mapdoc::kThemeBaseFile},
      {"NoLot5", remove("AA05.PSD"), "AA05.PSD"},
      {"NoNpc10", remove("C10.PSD"), "C10.PSD"},
      {"Garbled", replace("AC01.PSD", "8BPS but no more"), "AC01.PSD"},
      {"OnlyLayer0", layered("AB03.PSD", 1), "AB03.PSD"},
      {"ThreePictures", layered("AD01.PSD", 4), "AD01.PSD"},
      {"Pictures101", layered("AE02.PSD", 102), "more than 100"},
      {"FewNpcs",
       [](const fs::path& d) {
         std::string index = ReadBytes(d / mapdoc::kThemeIndexFile);
         // Removes "NPCs " from the index line, leaving NpcIndex pointing at too few NPC pictures.
         index = std::regex_replace(index, std::regex("NpcIndex = NPCs "), "NpcIndex = ");
         std::ofstream(d / mapdoc::kThemeIndexFile, std::ios::binary) << index;
       },
       "NpcIndex"},
      {"SixteenBytesName", [](const fs::path&) {}, "15 bytes"},
  };
  // A theme imported before: a refused import leaves it as it is.
  {
    mapdoc::cTHEME before;
    std::string why;
    // A good theme is already present, so each refusal can be checked to leave the earlier files
    // untouched.
    ASSERT_TRUE(ImportTheme(folder_.Work(), "Normal", &before, &why)) << why;
  }
  const std::map<std::string, std::string> kept = FolderBytes(Themes());
  ASSERT_NE(OpenDialog(), nullptr);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.folder);
    // A fresh copy of the good source is made for every case, so each folder carries exactly one
    // fault.
    fs::copy(Source("Normal"), Source(c.folder), fs::copy_options::recursive);
    c.spoil(Source(c.folder));
    const size_t shown = dialogs_.boxes.size();
    Import(c.folder);
    ASSERT_EQ(dialogs_.boxes.size(), shown + 1);
    EXPECT_EQ(dialogs_.boxes.back().first, eBoxKind::kError);
    // The named text goes through FromBig5 before the search, matching how it appears in the
    // message box.
    EXPECT_TRUE(dialogs_.boxes.back().second.contains(FromBig5(c.named)))
        << dialogs_.boxes.back().second.toStdString();
    // Refusal is all or nothing: the themes folder must be byte for byte what it was before.
    EXPECT_TRUE(FolderBytes(Themes()) == kept);
    EXPECT_FALSE(fs::exists(folder_.Path("PicData/~import")));
    // The dialog offers OK again; the frame has no theme.
    EXPECT_TRUE(Control<QPushButton>("Button3")->isVisible());
    EXPECT_FALSE(Control<QLabel>("LoadingFinish")->isVisible());
    EXPECT_FALSE(frame_->Action("TBNew")->isEnabled());
  }
  // Cancel: the frame is usable, and a good import works.
  QTest::mouseClick(Control<QPushButton>("Button4"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(frame_->isEnabled());
  ASSERT_NE(OpenDialog(), nullptr);
  Import("Normal");
  EXPECT_TRUE(Control<QLabel>("LoadingFinish")->isVisible());
  EXPECT_TRUE(frame_->Action("TBNew")->isEnabled());
}

}  // namespace
}  // namespace mapeditor
