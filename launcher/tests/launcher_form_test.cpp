// The launcher's window, clicked with QTest against a scripted loopback update server: starting the game,
// updates, news, busy clicks, missing installations, and servers that misbehave.
#include "launcher/launcher_form.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "launcher/launcher_texts.h"
#include "launcher/tests/launcher_fixture.h"
#include "launcher/tests/update_server_fixture.h"
#include "platform/text_encoding.h"
#include "testing/held_port.h"

namespace launcher {
namespace {

using testing::Button;
using testing::LauncherFolders;
using testing::Lines;
using testing::ScriptedUpdateServer;
using testing::WireFileName;
using testing::WireInt;
using testing::WireSize;

// The texts constants are UTF-8, so they are decoded as such before being compared with memo
// lines.
QString Text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The format takes the latest version first and the installed one second.
QString Versions(const char* format, int latest, int installed) {
  return QString::asprintf(format, latest, installed);
}

// Gives the GBK bytes the server sends as news; the optional returned by ConvertText is
// dereferenced without a check.
std::string Gbk(const char* utf8) {
  return *platform::ConvertText(utf8, platform::Encoding::kUtf8, platform::Encoding::kGbk);
}

// The server's answers: the latest version, for each update request in turn what follows the latest version
// (the last one repeats), and the news (size and data).
ScriptedUpdateServer::Script Serve(int32_t latest, std::vector<std::string> updates = {},
                                   std::string news = WireSize(0)) {
  // The counter sits behind a shared_ptr because the lambda captures by copy, and every copy must
  // advance the same count. With updates {A, B}, update requests get latest+A, then latest+B, then
  // latest+B again, because min(1, 2) is 1. News requests get only the news, other requests only
  // the latest version.
  auto updateCount = std::make_shared<size_t>(0);
  return [=](const testing::ServerRequest& request, int) -> std::optional<std::string> {
    if (request.code == kNews) return news;
    std::string answer = WireInt(latest);
    if (request.code == kUpdate && !updates.empty())
      answer += updates[std::min(updates.size() - 1, (*updateCount)++)];
    return answer;
  };
}

// Run in the working folder, the script leaves update_marker there, which shows that the
// downloaded update was started.
const std::string kUpdateScript = "#!/bin/sh\necho updated > update_marker\n";

// An offer is the name, the size and exactly that many data bytes.
std::string Offer(const std::string& name, const std::string& data) {
  return WireFileName(name) + WireSize(static_cast<int32_t>(data.size())) + data;
}

class LauncherFormTest : public ::testing::Test {
 protected:
  // A QApplication must exist before any form or widget is made.
  void SetUp() override { testing::EnsureApplication(); }

  // Settings for the server's port, the installation at `installed`, and the form made and shown.
  std::unique_ptr<TForm1> Open(int port, int installed) {
    // Settings and registry are written before the form exists, because FormCreate reads them. The
    // question box is replaced so no dialog blocks: it records the text, runs the onQuestion_ hook
    // and returns answer_.
    folders_.WriteSettings(port);
    folders_.WriteInstallation(installed);
    auto form = std::make_unique<TForm1>(testing::ShortLimits());
    form->SetQuestionBox([this](const QString& text) {
      questions_.push_back(text);
      if (onQuestion_) onQuestion_();
      return answer_;
    });
    // FormCreate already requests the news, so the first log line and the server's first request
    // belong to the news.
    EXPECT_TRUE(form->FormCreate());
    form->show();
    return form;
  }

  static void Click(const TForm1& form, const char* button) {
    QTest::mouseClick(Button(form, button), Qt::LeftButton);
  }

  std::string GameMarker() const { return folders_.Game() + "/" + LauncherFolders::kGameMarker; }
  // Only the top level of the working folder is listed, by name and sorted, so leftover temporary
  // files would show up.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folders_.Work())) {
      files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // Every file of the temporary tree outside the working folder.
  std::vector<std::string> OutsideWork() const {
    std::vector<std::string> files = folders_.AllFiles();
    std::erase_if(files, [](const std::string& file) { return file.starts_with("work/"); });
    return files;
  }

  LauncherFolders folders_;
  QStringList questions_;
  bool answer_ = false;
  std::function<void()> onQuestion_;
};

// mid(1) skips the news line that FormCreate logged. The server sees two requests: the news at
// index 0 and the version check at index 1.
TEST_F(LauncherFormTest, EqualVersionsStartTheGameInItsFolderAndEndTheLauncher) {
  ScriptedUpdateServer server(Serve(5));
  auto form = Open(server.Port(), 5);
  Click(*form, "Play");

  EXPECT_TRUE(LauncherFolders::WaitForFile(GameMarker()));
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(questions_.empty());
  EXPECT_EQ(Lines(*form, "Memo1").mid(1), (QStringList{Text(texts::kConnecting), Text(texts::kConnected),
                                                       Versions(texts::kPlayVersions, 5, 5)}));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, kVersionCheck);
  EXPECT_EQ(requests[1].gameName, LauncherFolders::kGameName);
  EXPECT_EQ(requests[1].version, 5);
}

TEST_F(LauncherFormTest, DifferentVersionsAskFirst) {
  struct Case {
    int installed;
    bool answer;
  };
  // Installed versions below and above the latest (5) both ask; the answer decides whether the
  // game starts.
  for (const Case c : {Case{4, true}, Case{4, false}, Case{6, true}, Case{6, false}}) {
    SCOPED_TRACE(::testing::Message() << "installed " << c.installed << " answer " << c.answer);
    // The marker and the recorded questions are cleared because the fixture's folders persist
    // across iterations. Each iteration makes a new server, and Open rewrites the settings with
    // its port.
    std::filesystem::remove(GameMarker());
    questions_.clear();
    answer_ = c.answer;
    ScriptedUpdateServer server(Serve(5));
    auto form = Open(server.Port(), c.installed);
    Click(*form, "Play");
    EXPECT_EQ(questions_, QStringList{Text(texts::kAskOutdated)});
    EXPECT_EQ(Lines(*form, "Memo1").back(), Versions(texts::kPlayVersions, 5, c.installed));
    // The game starts only on a yes, and a started game hides the launcher.
    EXPECT_EQ(LauncherFolders::WaitForFile(GameMarker()), c.answer);
    EXPECT_EQ(form->isVisible(), !c.answer);
  }
}

TEST_F(LauncherFormTest, ASecondPlayClickWhileBusyIsRefused) {
  ScriptedUpdateServer server(Serve(5));
  auto form = Open(server.Port(), 4);
  // The hook clears itself before clicking again, so the nested click cannot recurse. It arrives
  // while the first click is still waiting on the question, and it must be refused: one question,
  // one kStarting line.
  onQuestion_ = [&] {
    onQuestion_ = nullptr;
    Click(*form, "Play");
  };
  Click(*form, "Play");
  EXPECT_EQ(questions_.size(), 1u);
  EXPECT_EQ(Lines(*form, "Memo1").count(Text(texts::kStarting)), 1);
  // With answer_ false the first click has finished without starting the game, so a new click is
  // accepted and asks again.
  Click(*form, "Play");  // the flag is clear again
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(LauncherFormTest, AnUpdateIsDownloadedAndRunAfterAFailedAttempt) {
  // Two different size copies make the first update attempt fail. Serve then hands the second
  // attempt the valid offer.
  const std::string sizesDiffer = WireFileName("update.sh") + WireInt(3) + WireInt(4);
  ScriptedUpdateServer server(Serve(5, {sizesDiffer, Offer("update.sh", kUpdateScript)}));
  std::ofstream(folders_.Work() + "/update.sh") << "old";
  auto form = Open(server.Port(), 4);
  Click(*form, "UpData");

  EXPECT_TRUE(LauncherFolders::WaitForFile(folders_.Work() + "/update_marker"));
  const QStringList log = Lines(*form, "Memo1");
  EXPECT_EQ(log.mid(log.size() - 4),
            (QStringList{Versions(texts::kUpdateVersions, 5, 4), Text(texts::kTransferEnded),
                         Text(texts::kUpdateIntact), Text(texts::kUpdateStarted)}));
  // Three connections: the news at creation and the two update attempts.
  EXPECT_EQ(log.count(Text(texts::kConnecting)), 3);  // the news and two attempts
  std::ifstream file(folders_.Work() + "/update.sh");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), kUpdateScript);
  struct stat status {};
  ASSERT_EQ(::stat((folders_.Work() + "/update.sh").c_str(), &status), 0);
  EXPECT_TRUE(status.st_mode & S_IXUSR);
  // The downloaded script replaced "old", is executable, ran in the working folder, and left no
  // other file there.
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"LOCAL.INI", "update.sh", "update_marker"}));
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(Button(*form, "UpData")->isEnabled());
  EXPECT_FALSE(form->findChild<QProgressBar*>("ProgressBar1")->isVisible());
  EXPECT_FALSE(form->findChild<QLabel*>("Label1")->isVisible());
}

// The offer announces 3000 bytes but sends 2000 and closes. Serve repeats this answer on every
// retry, so all attempts fail and the old file must stay untouched, with no partial file beside
// it.
TEST_F(LauncherFormTest, AFailedDownloadLeavesTheOldFileAsItWas) {
  ScriptedUpdateServer server(
      Serve(5, {WireFileName("update.sh") + WireSize(3000) + std::string(2000, 'x')}));
  std::ofstream(folders_.Work() + "/update.sh") << "old";
  auto form = Open(server.Port(), 4);
  Click(*form, "UpData");
  EXPECT_EQ(Lines(*form, "Memo1").back(), Text(texts::kDisconnected));
  std::ifstream file(folders_.Work() + "/update.sh");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "old");
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"LOCAL.INI", "update.sh"}));
}

// With the installation equal to or newer than the latest (5), Update reports up to date, disables
// its button and does not leave it pressed.
TEST_F(LauncherFormTest, UpdateDisablesItselfOnceCurrent) {
  for (const int installed : {5, 6}) {
    ScriptedUpdateServer server(Serve(5));
    auto form = Open(server.Port(), installed);
    Click(*form, "UpData");
    EXPECT_EQ(Lines(*form, "Memo1").back(), Text(texts::kUpToDate));
    EXPECT_FALSE(Button(*form, "UpData")->isEnabled());
    EXPECT_FALSE(Button(*form, "UpData")->isDown());
  }
}

TEST_F(LauncherFormTest, NewsIsShownAsLines) {
  // The GBK text is padded with NULs to 1024 bytes, so the first block ends in NULs. The memo
  // shows the text up to the first NUL as one line, then splits the following block at its
  // newline.
  std::string news = Gbk("第一条新闻");
  news.resize(1024, '\0');
  news += "second\nwith a break";
  ScriptedUpdateServer server(Serve(5, {}, WireSize(static_cast<int32_t>(news.size())) + news));
  auto form = Open(server.Port(), 5);
  EXPECT_EQ(Lines(*form, "Memo2"), (QStringList{Text("第一条新闻"), "second", "with a break"}));
  EXPECT_EQ(Lines(*form, "Memo1"), QStringList{Text(texts::kConnecting)});
  EXPECT_EQ(server.Requests()[0].code, kNews);
}

TEST_F(LauncherFormTest, WithoutTheInstallationNothingIsAsked) {
  const std::string section = std::string("[") + LauncherFolders::kRegistryKey + "]\n";
  const std::string directory = "DIRECTORY=" + folders_.Game() + "\n";
  // Each registry fails differently: empty, section name in the wrong case, no DIRECTORY, no
  // VERSION, a non-numeric VERSION, and an 80-character DIRECTORY.
  for (const std::string& registry :
       {std::string(), "[software\\zandor]\n" + directory + "VERSION=5\n", section + "VERSION=5\n",
        section + directory, section + directory + "VERSION=five\n",
        section + "DIRECTORY=" + std::string(80, 'd') + "\nVERSION=5\n"}) {
    SCOPED_TRACE(registry);
    ScriptedUpdateServer server(Serve(5));
    auto form = Open(server.Port(), 5);
    // Written after Open, so this registry replaces a valid one and is read again on each click.
    folders_.WriteRegistry(registry);
    Click(*form, "Play");
    Click(*form, "UpData");
    EXPECT_EQ(Lines(*form, "Memo1").mid(1),
              (QStringList{Text(texts::kNotInstalled), Text(texts::kNotInstalled)}));
    // Neither click opens a connection, so the server only ever saw the news request made at
    // creation.
    EXPECT_EQ(server.Connections(), 1);  // the news only
    EXPECT_TRUE(questions_.empty());
  }
}

TEST_F(LauncherFormTest, MissingSettingsAreLoggedOnceAndRequestsDoNothing) {
  ScriptedUpdateServer server(Serve(5));
  // REGEDIT is left out and PLAYFILE is 259 characters long; each problem is logged once at
  // creation.
  folders_.WriteLocalIni("[SETUP]\nGAMENAME=Zandor\nIPADDR=127.0.0.1\nSERVERPORT=" +
                         std::to_string(server.Port()) + "\nPLAYFILE=" + std::string(259, 'p') + "\n");
  folders_.WriteInstallation(5);
  TForm1 form(testing::ShortLimits());
  ASSERT_TRUE(form.FormCreate());
  const QStringList log = Lines(form, "Memo1");
  ASSERT_EQ(log.size(), 3);  // REGEDIT, PLAYFILE, then the news
  EXPECT_TRUE(log[0].contains("REGEDIT"));
  EXPECT_TRUE(log[1].contains("PLAYFILE"));
  Click(form, "Play");
  Click(form, "UpData");
  // The clicks add no log line and make no connection.
  EXPECT_EQ(Lines(form, "Memo1"), log);
  EXPECT_EQ(server.Connections(), 1);
}

TEST_F(LauncherFormTest, AnUnreachableServerLeavesEveryButtonUsable) {
  // Nothing answers on this port, so the news at creation logs kNoServer and the news memo stays
  // empty.
  auto form = Open(testing_support::HeldPort(), 4);
  EXPECT_EQ(Lines(*form, "Memo1"), QStringList{Text(texts::kNoServer)});
  EXPECT_TRUE(Lines(*form, "Memo2").isEmpty());
  Click(*form, "UpData");
  Click(*form, "UpData");
  Click(*form, "Play");
  Click(*form, "Play");
  EXPECT_EQ(Lines(*form, "Memo1").count(Text(texts::kNoServer)), 3);
  // Each Play asks whether to start offline. Update asks nothing, and with answer_ false nothing
  // is started.
  EXPECT_EQ(questions_, (QStringList{Text(texts::kAskOffline), Text(texts::kAskOffline)}));
  EXPECT_TRUE(Button(*form, "UpData")->isEnabled());
  EXPECT_TRUE(form->isVisible());
  answer_ = true;
  // A yes to the offline question starts the game without any server.
  Click(*form, "Play");  // offline start
  EXPECT_TRUE(LauncherFolders::WaitForFile(GameMarker()));
}

TEST_F(LauncherFormTest, ASilentServerIsEndedByOurTimeouts) {
  // The server accepts connections but never answers.
  ScriptedUpdateServer server([](const testing::ServerRequest&, int) { return std::nullopt; });
  const auto start = std::chrono::steady_clock::now();
  auto form = Open(server.Port(), 4);
  Click(*form, "Play");
  Click(*form, "UpData");
  // The news, Play and Update each wait for a reply, and the short time-outs keep the whole
  // sequence under ten seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(Lines(*form, "Memo1").count(Text(texts::kNoServer)), 2);
  EXPECT_EQ(questions_, QStringList{Text(texts::kAskOffline)});
  // Three connections: the news, Play and Update.
  EXPECT_EQ(server.Connections(), 3);
}

// Answers of the news and update requests, with what the log, the news memo and the working folder show.
struct ExchangeCase {
  const char* name;
  std::string news;
  std::string update;  // after the latest version 5; empty: no update click
  QStringList newsLines;
  // The last lines of the log in order. An empty string accepts any line at its place.
  std::vector<const char*> logEnd;
  std::vector<std::string> workFiles;
  // The number of update requests the server saw; 3 means every attempt the launcher makes failed.
  int updateRequests;
};

// Prints only the name, so gtest reports do not dump the raw bytes.
void PrintTo(const ExchangeCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kMarkerScript = "#!/bin/sh\necho run > run_marker\n";
// 255 characters is the longest name accepted; one more is refused (NameOver256).
const std::string k255(255, 'n');

std::string News(const std::string& data) {
  return WireSize(static_cast<int32_t>(data.size())) + data;
}

// The empty entry stands for the varying line between kConnected and kDisconnected.
const std::vector<const char*> kThreeFailures = {texts::kConnecting, texts::kConnected, "",
                                                 texts::kDisconnected};
// A zero-byte file is received intact but cannot be run.
const std::vector<const char*> kRunFails = {texts::kTransferEnded, texts::kUpdateIntact, texts::kCannotRun};
const std::vector<const char*> kRuns = {texts::kTransferEnded, texts::kUpdateIntact, texts::kUpdateStarted};
const std::vector<std::string> kNothingWritten = {"LOCAL.INI"};

class LauncherExchangeTest : public LauncherFormTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(LauncherExchangeTest, ShowsWritesAndRunsOnlyWhatIsSound) {
  const ExchangeCase& c = GetParam();
  // The single update answer repeats on every retry, so a bad offer fails every attempt.
  ScriptedUpdateServer server(Serve(5, {c.update}, c.news));
  auto form = Open(server.Port(), 4);
  // Taken right after the form opens, so the comparison at the end covers only the update click.
  const std::vector<std::string> before = OutsideWork();
  EXPECT_EQ(Lines(*form, "Memo2"), c.newsLines);
  if (!c.update.empty()) Click(*form, "UpData");

  const QStringList log = Lines(*form, "Memo1");
  ASSERT_GE(log.size(), static_cast<int>(c.logEnd.size()));
  for (size_t i = 0; i < c.logEnd.size(); ++i) {
    // Lines up logEnd with the tail of the log: with 10 lines and 4 expected entries, indexes 6 to
    // 9 are checked.
    const QString& line = log[log.size() - static_cast<int>(c.logEnd.size()) + static_cast<int>(i)];
    if (c.logEnd[i][0] != '\0') {
      EXPECT_EQ(line, Text(c.logEnd[i])) << i;
    }
  }
  int updates = 0;
  for (const auto& request : server.Requests()) updates += request.code == kUpdate;
  EXPECT_EQ(updates, c.updateRequests);
  // The marker comes from a started process, so it is waited for before the folder is listed.
  if (std::count(c.workFiles.begin(), c.workFiles.end(), "run_marker") > 0) {
    EXPECT_TRUE(LauncherFolders::WaitForFile(folders_.Work() + "/run_marker"));
  }
  EXPECT_EQ(WorkFiles(), c.workFiles);
  EXPECT_EQ(OutsideWork(), before);
  // An absolute offered name must never be written to that absolute path.
  EXPECT_FALSE(std::filesystem::exists("/tmp/renovo-absolute-name"));
}

// News arrives in blocks of up to 1024 bytes, one line each, so 2049 bytes give 1024, 1024 and 1.
// A cut-short stream shows what did arrive: 1500 of 2000 gives 1024 and 476. A bad size shows
// nothing. Every refused offer is retried until three update requests have failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherExchangeTest,
    ::testing::Values(
        ExchangeCase{"News2048",
                     News(std::string(2048, 'a')),
                     "",
                     {QString(1024, 'a'), QString(1024, 'a')},
                     {texts::kConnecting},
                     kNothingWritten,
                     0},
        ExchangeCase{"News2049",
                     News(std::string(2049, 'a')),
                     "",
                     {QString(1024, 'a'), QString(1024, 'a'), "a"},
                     {texts::kConnecting},
                     kNothingWritten,
                     0},
        ExchangeCase{
            "NewsNulInsideABlock", News(std::string("ab\0cd", 5)), "", {"ab"}, {}, kNothingWritten, 0},
        ExchangeCase{"NewsSizesDiffer", WireInt(3) + WireInt(4) + "abc", "", {}, {}, kNothingWritten, 0},
        ExchangeCase{"NewsSizeNegative", WireSize(-5), "", {}, {}, kNothingWritten, 0},
        ExchangeCase{"NewsSizeLargest", WireSize(2147483647), "", {}, {}, kNothingWritten, 0},
        ExchangeCase{"NewsCutShort",
                     WireSize(2000) + std::string(1500, 'b'),
                     "",
                     {QString(1024, 'b'), QString(476, 'b')},
                     {},
                     kNothingWritten,
                     0},
        ExchangeCase{"ZeroByteUpdate",
                     WireSize(0),
                     Offer("empty.sh", ""),
                     {},
                     kRunFails,
                     {"LOCAL.INI", "empty.sh"},
                     1},
        ExchangeCase{"LongestName",
                     WireSize(0),
                     Offer(k255, kMarkerScript),
                     {},
                     kRuns,
                     {"LOCAL.INI", k255, "run_marker"},
                     1},
        ExchangeCase{"SizesDifferOnEveryAttempt",
                     WireSize(0),
                     WireFileName("u.sh") + WireInt(1) + WireInt(2) + "x",
                     {},
                     kThreeFailures,
                     kNothingWritten,
                     3},
        ExchangeCase{
            "CloseAfterTheName", WireSize(0), WireFileName("u.sh"), {}, kThreeFailures, kNothingWritten, 3},
        ExchangeCase{"DataCutShort",
                     WireSize(0),
                     WireFileName("u.sh") + WireSize(3000) + std::string(2000, 'x'),
                     {},
                     {texts::kTransferEnded, texts::kDisconnected},
                     kNothingWritten,
                     3},
        ExchangeCase{"UpdateSizeNegative",
                     WireSize(0),
                     WireFileName("u.sh") + WireSize(-5),
                     {},
                     kThreeFailures,
                     kNothingWritten,
                     3},
        ExchangeCase{"UpdateSizeLargest",
                     WireSize(0),
                     WireFileName("u.sh") + WireSize(2147483647),
                     {},
                     kThreeFailures,
                     kNothingWritten,
                     3},
        ExchangeCase{"NameClimbsOut",
                     WireSize(0),
                     Offer("../escape.sh", kMarkerScript),
                     {},
                     kThreeFailures,
                     kNothingWritten,
                     3},
        ExchangeCase{"NameAbsolute",
                     WireSize(0),
                     Offer("/tmp/renovo-absolute-name", kMarkerScript),
                     {},
                     kThreeFailures,
                     kNothingWritten,
                     3},
        ExchangeCase{"NameWithBackslash",
                     WireSize(0),
                     Offer("a\\b.sh", kMarkerScript),
                     {},
                     kThreeFailures,
                     kNothingWritten,
                     3},
        ExchangeCase{
            "NameDotDot", WireSize(0), Offer("..", kMarkerScript), {}, kThreeFailures, kNothingWritten, 3},
        ExchangeCase{
            "NameEmpty", WireSize(0), Offer("", kMarkerScript), {}, kThreeFailures, kNothingWritten, 3},
        ExchangeCase{"NameWithoutNul",
                     WireSize(0),
                     WireInt(4) + "u.sh" + WireSize(1) + "x",
                     {},
                     kThreeFailures,
                     kNothingWritten,
                     3},
        ExchangeCase{"NameOver256",
                     WireSize(0),
                     Offer(k255 + "n", kMarkerScript),
                     {},
                     kThreeFailures,
                     kNothingWritten,
                     3}),
    [](const ::testing::TestParamInfo<ExchangeCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace launcher
