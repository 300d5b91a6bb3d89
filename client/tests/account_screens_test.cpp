// The local account lists, their entry dialogs and Save/Account.dat: the file written by the engine read back
// by Python from its field order and the other way round, damaged files refused whole and kept, the name
// rules, the cut at 20 bytes, the scrolling to a new name, double clicks and the two lists sharing the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/account_entry.h"
#include "client/front/account_file.h"
#include "client/front/account_list.h"
#include "client/front/front_texts.h"
#include "client/front/lan_lobby_screens.h"
#include "client/front/single_player_menu.h"
#include "client/front/title_screen.h"
#include "client/net/lan_lobby.h"
#include "client/net/local_game_start.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "front_screen_fixture.h"
#include "testing/run_command.h"

namespace {

namespace fs = std::filesystem;
using client::eFrontText;
using client::FrontText;
using client::kAccountFile;
using client::test::Big5;
using client::test::TestScript;
using testing_support::RunCommand;

// The path the tests write, read back and remove directly on disk, beside the engine's own
// kAccountFile handle.
constexpr const char* kAccountPath = "Save/Account.dat";

// Reads the whole file in binary mode; a missing file gives an empty string. Used to prove a
// damaged file is left byte for byte as it was.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A stream file of plain bytes, scrambled as the save stream stores them (not packed).
void WritePlainStream(const std::vector<uint8_t>& plain) {
  // The folder is made first so that the write also succeeds before the engine has saved anything.
  fs::create_directories("Save");
  std::string stored;
  // Each byte is XORed with the low eight bits of its index, so the key runs 0 to 255 and starts
  // again at byte 256. For example, plain {2, 0} is stored as {2, 1}.
  for (size_t i = 0; i < plain.size(); ++i) stored += static_cast<char>(plain[i] ^ static_cast<uint8_t>(i));
  // The temporary stream truncates any earlier file and is closed at the end of the statement,
  // before the reader opens it.
  std::ofstream(kAccountPath, std::ios::binary) << stored;
}

// The plain bytes of names as the file holds them, with a count of its own.
std::vector<uint8_t> PlainNames(int32_t count, const std::vector<std::string>& names) {
  std::vector<uint8_t> plain;
  // The count is four bytes, lowest first, so 2 becomes 02 00 00 00. Because the count is passed
  // apart from the names, a file can claim more or fewer names than it holds.
  for (int shift = 0; shift < 32; shift += 8) plain.push_back(static_cast<uint8_t>(count >> shift));
  for (const std::string& name : names) {
    // The two-byte length counts the closing zero, so "Bob" becomes 04 00 'B' 'o' 'b' 00. A name
    // of 255 bytes gives 256 (00 01), and one of 256 bytes gives 257 (01 01).
    const size_t length = name.size() + 1;
    plain.push_back(static_cast<uint8_t>(length));
    plain.push_back(static_cast<uint8_t>(length >> 8));
    plain.insert(plain.end(), name.begin(), name.end());
    plain.push_back(0);
  }
  return plain;
}

// The names Python reads from the file's plain bytes: "count=N", then "name=..." (UTF-8).
std::string PythonReads() {
  // The stream's bytes are unscrambled first, because the Python script reads only the plain
  // layout. It gets them through a temporary file, which is removed before the result is checked.
  const std::vector<uint8_t> plain = client::test::PlainStreamBytes(kAccountFile);
  std::ofstream("plain.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
  int status = 0;
  const std::string out =
      RunCommand("python3 " + TestScript("account_layout.py") + " read plain.bin", &status);
  fs::remove("plain.bin");
  // This is EXPECT rather than ASSERT, since the helper returns a value; the output is still
  // returned on failure, so the caller's comparison shows what Python printed.
  EXPECT_EQ(status, 0) << out;
  return out;
}

class AccountScreensTest : public client::test::cFrontScreenTest {
 protected:
  AccountScreensTest() : cFrontScreenTest("account_screens") {}

  // The single-play list is the cLocalSelectID task and the LAN list is the cSelectConnect task,
  // both made with gLoginBank. One frame lets the task build its list before CurrentAccountList
  // looks it up.
  client::cAccountList* OpenList(client::eAccountListKind kind) {
    if (kind == client::eAccountListKind::kSinglePlay) {
      client::cLocalSelectID::New(&client::gLoginBank);
    } else {
      client::cSelectConnect::New(&client::gLoginBank);
    }
    Frame();
    return client::CurrentAccountList(kind);
  }
  // This maps a list kind to its task, so that each test body can run the same steps for both
  // kinds.
  static engine::cTASK* ListTask(client::eAccountListKind kind) {
    return kind == client::eAccountListKind::kSinglePlay ? client::cLocalSelectID::Task()
                                                         : client::cSelectConnect::Task();
  }
  // The entry dialog's task, or null once the dialog has closed. Tests use the null to see whether
  // a name was taken.
  static engine::cTASK* EntryTask(client::eAccountListKind kind) {
    return kind == client::eAccountListKind::kSinglePlay ? client::cLocalNewID::Task()
                                                         : client::cNewAccount::Task();
  }
  // Types a name into the open list's entry dialog and confirms it with OK.
  void AddName(client::eAccountListKind kind, const std::string& name) {
    // The New button opens the entry dialog, and the frame after it lets the dialog start. The
    // name is then put straight into gInputLine instead of being typed key by key.
    Click(ListTask(kind), client::kAccountNewId);
    Frame();
    client::gInputLine.Text = name;
    Click(EntryTask(kind), client::kAccountEntryOkId);
    Frame();
  }
  void CloseList(client::eAccountListKind kind) {
    // Back leaves the list, which writes the account file. The title screen is then deleted so
    // that the next OpenList starts from no open screen.
    Click(ListTask(kind), client::kAccountBackId);
    Frame();
    client::cZandorTitle::Delete();
    Frame();
  }
  static int32_t VisibleRows(const client::cAccountList& list) {
    int32_t visible = 0;
    // A row counts as shown only while its kLayerHidden bit is clear.
    for (const engine::cLAYER* row : list.Rows) visible += (row->State & engine::kLayerHidden) ? 0 : 1;
    return visible;
  }
};

TEST_F(AccountScreensTest, FileWrittenIsReadByPythonAndPythonsFileIsRead) {
  // The engine writes a Big5 name, and Python reads it back as UTF-8. An empty list still writes a
  // file with a count of 0.
  ASSERT_TRUE(client::WriteAccountFile(kAccountFile, {"Alice_1", Big5("龍門"), "b"}));
  EXPECT_EQ(PythonReads(), "count=3\nname=Alice_1\nname=龍門\nname=b\n");
  ASSERT_TRUE(client::WriteAccountFile(kAccountFile, {}));
  EXPECT_EQ(PythonReads(), "count=0\n");

  int status = 0;
  // Python is given UTF-8 names on the command line, and the engine reads them back as Big5.
  RunCommand("python3 " + TestScript("account_layout.py") + " write " + kAccountPath + " Zed 王小明 x_9",
             &status);
  ASSERT_EQ(status, 0);
  std::vector<std::string> names;
  EXPECT_EQ(client::ReadAccountFile(kAccountFile, &names), client::eAccountFileRead::kRead);
  EXPECT_EQ(names, (std::vector<std::string>{"Zed", Big5("王小明"), "x_9"}));

  fs::remove(kAccountPath);
  // The vector is filled beforehand to prove that reading a missing file clears it. A missing file
  // is reported as kMissing, not as damaged.
  names = {"left over"};
  EXPECT_EQ(client::ReadAccountFile(kAccountFile, &names), client::eAccountFileRead::kMissing);
  EXPECT_TRUE(names.empty());
}

TEST_F(AccountScreensTest, DamagedFilesGiveNoNames) {
  std::vector<uint8_t> whole = PlainNames(2, {"Alice", "Bob"});
  // Dropping the last three bytes cuts off "ob" and the zero of "Bob". The trailing case instead
  // adds a single byte after a complete file.
  std::vector<uint8_t> truncated(whole.begin(), whole.end() - 3);
  std::vector<uint8_t> trailing = whole;
  trailing.push_back(7);
  struct sCase {
    const char* name;
    std::vector<uint8_t> plain;
  };
  const sCase kCases[] = {
      {"empty file", {}},
      {"cut inside the count", {2, 0}},
      {"cut inside the last name", truncated},
      {"bytes after the last name", trailing},
      {"more names counted than stored", PlainNames(3, {"Alice", "Bob"})},
      {"a negative count", PlainNames(-1, {"Alice"})},
      {"a huge count", PlainNames(0x7FFFFFFF, {"Alice"})},
      {"an empty name", PlainNames(1, {""})},
      {"a name of 256 bytes", PlainNames(1, {std::string(256, 'a')})},
      {"a control byte", PlainNames(1, {"a\tb"})},
      {"garbage", {0x13, 0x37, 0xC0, 0xDE, 0xFF, 0x00, 0x41, 0x42, 0x43, 0x44, 0x45}},
  };
  // Each case is written through the same scrambling and must be refused as a whole. Even a
  // readable first name, such as "Alice" under a count of 3, must not reach the vector.
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    WritePlainStream(c.plain);
    std::vector<std::string> names;
    EXPECT_EQ(client::ReadAccountFile(kAccountFile, &names), client::eAccountFileRead::kDamaged);
    EXPECT_TRUE(names.empty());
  }
  // The longest name that fits the reading buffer is read.
  WritePlainStream(PlainNames(1, {std::string(255, 'a')}));
  std::vector<std::string> names;
  EXPECT_EQ(client::ReadAccountFile(kAccountFile, &names), client::eAccountFileRead::kRead);
  EXPECT_EQ(names, std::vector<std::string>{std::string(255, 'a')});
}

TEST_F(AccountScreensTest, DamagedFileGivesAnEmptyListAndIsKeptUntilANameIsAdded) {
  using enum client::eAccountListKind;
  // The count of 5 against one stored name makes the file damaged.
  WritePlainStream(PlainNames(5, {"Alice"}));
  const std::string damaged = FileBytes(kAccountPath);
  client::cAccountList* list = OpenList(kSinglePlay);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->Names.empty());
  EXPECT_EQ(MessageText(), FrontText(eFrontText::kAccountFileDamaged));
  client::CloseMessageBox();
  CloseList(kSinglePlay);
  // Closing a list that has no names does not write over the damaged file.
  EXPECT_EQ(FileBytes(kAccountPath), damaged);  // not overwritten

  OpenList(kSinglePlay);
  client::CloseMessageBox();
  // Once a name is added, closing writes a fresh file holding only that name, and the damaged
  // contents are gone.
  AddName(kSinglePlay, "Carol");
  CloseList(kSinglePlay);
  EXPECT_EQ(PythonReads(), "count=1\nname=Carol\n");
}

TEST_F(AccountScreensTest, NameRulesAndTheCutAt20Bytes) {
  using enum client::eAccountListKind;
  struct sCase {
    std::string typed;
    bool accepted;
  };
  const sCase kCases[] = {{"a-b", false}, {"a b", false},          {"100%", false},
                          {"x.y", false}, {"Alice_9", true},       {Big5("王小明"), true},
                          {"_", true},    {"Z" + Big5("龍"), true}};
  for (client::eAccountListKind kind : {kSinglePlay, kLan}) {
    client::cAccountList* list = OpenList(kind);
    ASSERT_NE(list, nullptr);
    // The count starts from the list itself, so the later checks hold whatever names the list
    // opened with.
    size_t count = list->Names.size();
    for (const sCase& c : kCases) {
      SCOPED_TRACE(c.typed);
      AddName(kind, c.typed);
      if (c.accepted) {
        ++count;
        // An accepted name is appended at the end and closes the dialog.
        EXPECT_EQ(list->Names.back(), c.typed);
        EXPECT_EQ(EntryTask(kind), nullptr);
      } else {
        // The message, and the dialog stays open with the text.
        EXPECT_EQ(MessageText(), FrontText(eFrontText::kBadAccountName));
        // A refused name keeps the dialog open with the text as typed. The message box is closed
        // and the dialog cancelled, so the next case starts from the list.
        ASSERT_NE(EntryTask(kind), nullptr);
        EXPECT_EQ(client::gInputLine.Text, c.typed);
        client::CloseMessageBox();
        Cancel(EntryTask(kind));
        Frame();
      }
      EXPECT_EQ(list->Names.size(), count);
    }
    // An empty line does nothing: the dialog stays.
    AddName(kind, "");
    EXPECT_NE(EntryTask(kind), nullptr);
    EXPECT_EQ(MessageText(), "");
    // Typed past 20 bytes: cut whole characters at 20 bytes every frame; Enter confirms.
    EXPECT_EQ(client::gInputLine.Limit, 20u);
    EXPECT_EQ(client::gInputLine.Active, 1);
    // 25 'a' bytes are cut to 20. 19 'b' bytes plus a two-byte character make 21 bytes, and
    // cutting at 20 would split that character, so the text is cut to 19.
    for (const std::string& typed : {std::string(25, 'a'), std::string(19, 'b') + Big5("龍")}) {
      client::gInputLine.Text = typed;
      Idle(EntryTask(kind));
      EXPECT_EQ(client::gInputLine.Text, typed.substr(0, typed[0] == 'a' ? 20 : 19));
    }
    // Enter is given through gFrameKey during one Idle call, then cleared so that later frames see
    // no key.
    engine::gFrameKey = engine::kKeyEnter;
    Idle(EntryTask(kind));
    engine::gFrameKey = 0;
    Frame();
    EXPECT_EQ(list->Names.back(), std::string(19, 'b'));
    EXPECT_EQ(client::gInputLine.Active, 0);
    CloseList(kind);
  }
}

TEST_F(AccountScreensTest, SimplifiedCharactersAreConvertedBeforeTheyAreKept) {
  using enum client::eAccountListKind;
  // The GB2312 codes of the simplified "dragon gate", typed where Big5 was expected.
  const std::string typed = "\xC1\xFA\xC3\xC5";
  for (client::eAccountListKind kind : {kSinglePlay, kLan}) {
    client::cAccountList* list = OpenList(kind);
    AddName(kind, typed);
    EXPECT_EQ(list->Names.back(), Big5("龍門"));
    // A refused name stays on screen converted in the single-play dialog, as typed in the LAN one.
    AddName(kind, typed + "-");
    // When the dash is refused, the single-play dialog shows the converted Big5 text, while the
    // LAN dialog shows the bytes as typed.
    EXPECT_EQ(client::gInputLine.Text, kind == kSinglePlay ? Big5("龍門") + "-" : typed + "-");
    client::CloseMessageBox();
    Cancel(EntryTask(kind));
    Frame();
    CloseList(kind);
  }
}

TEST_F(AccountScreensTest, TheEleventhNameScrollsToRowNineSelected) {
  using enum client::eAccountListKind;
  client::cAccountList* list = OpenList(kSinglePlay);
  // The file is empty here, so no rows are shown.
  EXPECT_EQ(VisibleRows(*list), 0);
  // With nothing selected, Idle hides Delete and Log in, and Log in also loses its control id, so
  // it cannot be clicked.
  Idle(client::cLocalSelectID::Task());
  EXPECT_TRUE(list->DeleteButton->State & engine::kLayerHidden);
  EXPECT_TRUE(list->LogInButton->State & engine::kLayerHidden);
  EXPECT_EQ(list->LogInButton->ControlId, 0u);
  // Each new name becomes the selection and is scrolled to the last shown row. For example, at n =
  // 11 FirstRow is 1 and Selected is 10, so it stands on row 9; at most 10 rows are shown.
  for (int n = 1; n <= 11; ++n) {
    AddName(kSinglePlay, "name" + std::to_string(n));
    const int32_t shown = n < 10 ? n : 10;
    EXPECT_EQ(VisibleRows(*list), shown) << n;
    EXPECT_EQ(list->Selected, n - 1) << n;
    EXPECT_EQ(list->Selected - list->FirstRow, shown - 1) << n;
  }
  EXPECT_EQ(list->FirstRow, 1);
  // 11 names with 10 rows give a scroll range of 11 - 10 = 1.
  EXPECT_EQ(list->Range.Maximum, 1);
  // The selected row uses list picture frame 6, and the other rows use frame 5.
  EXPECT_EQ(list->Rows[9]->Picture1, client::ListFrame(list->Pictures, 6));
  EXPECT_EQ(list->Rows[8]->Picture1, client::ListFrame(list->Pictures, 5));
  // Row 9 with FirstRow 1 shows name index 10, which is "name11".
  EXPECT_STREQ(list->Rows[9]->Caption, "name11");
  Idle(client::cLocalSelectID::Task());
  EXPECT_FALSE(list->LogInButton->State & engine::kLayerHidden);
  EXPECT_EQ(list->LogInButton->ControlId, client::kAccountLogInId);

  // Deleting clears the selection; the first row stays in the smaller range.
  Click(client::cLocalSelectID::Task(), client::kAccountDeleteId);
  EXPECT_EQ(list->Names.size(), 10u);
  EXPECT_EQ(list->Selected, -1);
  EXPECT_EQ(list->FirstRow, 0);
  EXPECT_EQ(VisibleRows(*list), 10);
  Idle(client::cLocalSelectID::Task());
  EXPECT_TRUE(list->DeleteButton->State & engine::kLayerHidden);
  CloseList(kSinglePlay);
  // The file is removed, and opening and closing the list with no changes writes it again.
  fs::remove(kAccountPath);
  // Written on closing even when nothing changed.
  OpenList(kSinglePlay);
  CloseList(kSinglePlay);
  EXPECT_TRUE(fs::exists(kAccountPath));
}

TEST_F(AccountScreensTest, DoubleClickLogsInAndTheListsShareTheFile) {
  using enum client::eAccountListKind;
  // The LAN log-in makes the LAN lobby, whose network client is asked for with the player's name.
  static std::string lobbyName;
  // The factory is swapped for a lambda that records the name and returns null. The old factory is
  // restored at the end. The name is a static so that the lambda, which captures nothing, can
  // convert to the function pointer.
  auto* const makeClient = client::gMakeLanLobbyClient;
  client::gMakeLanLobbyClient = [](int32_t, int32_t, const char* name) -> ILanLobbyClient* {
    lobbyName = name;
    return nullptr;
  };
  // Both lists read and write the same file, so Carol, added in the LAN list, shows up third in
  // the single-play list.
  ASSERT_TRUE(client::WriteAccountFile(kAccountFile, {"Alice", "Bob"}));
  OpenList(kLan);
  AddName(kLan, "Carol");
  CloseList(kLan);

  client::cAccountList* list = OpenList(kSinglePlay);
  EXPECT_EQ(list->Names, (std::vector<std::string>{"Alice", "Bob", "Carol"}));
  // A single click only selects; a double click logs in.
  Click(client::cLocalSelectID::Task(), client::kAccountFirstRowId + 1);
  EXPECT_EQ(list->Selected, 1);
  EXPECT_NE(client::cLocalSelectID::Task()->Run, nullptr);
  // The double-click count is set before the click, and the click uses it up.
  mouse_->keysPerKind[engine::kMouseLeftDoubleClick] = 1;
  Click(client::cLocalSelectID::Task(), client::kAccountFirstRowId + 2);
  EXPECT_EQ(mouse_->keysPerKind[engine::kMouseLeftDoubleClick], 0u);  // counted in its frame only
  // Clearing Run ends the list task and logs in the name on the clicked row, index 2, which is
  // Carol. The frame after that removes the list.
  EXPECT_EQ(client::cLocalSelectID::Task()->Run, nullptr);
  EXPECT_STREQ(client::gLocalPlayerName, "Carol");
  Frame();
  EXPECT_EQ(client::cLocalSelectID::Current(), nullptr);
  // The log-in opens the single-player menu.
  EXPECT_NE(client::cSinglePlayerMenu::Current(), nullptr);
  client::cSinglePlayerMenu::Delete();
  Frame();

  OpenList(kLan);
  // The LAN list logs in through a row click followed by the Log in button. The lobby client is
  // then asked for with the selected name.
  Click(client::cSelectConnect::Task(), client::kAccountFirstRowId);
  Click(client::cSelectConnect::Task(), client::kAccountLogInId);
  EXPECT_EQ(lobbyName, "Alice");
  EXPECT_NE(client::cLanLobby::Current(), nullptr);
  Frame();
  EXPECT_EQ(client::cSelectConnect::Current(), nullptr);
  // The chat room is left and the lobby deleted, so that no LAN screen is still open when the
  // factory is restored.
  client::cLanChatRoom::Leave();
  client::cLanLobby::Delete();
  Frame();
  client::gMakeLanLobbyClient = makeClient;
}

}  // namespace
