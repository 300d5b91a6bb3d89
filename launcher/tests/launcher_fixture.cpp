// The launcher's test folders and Qt application.
#include "launcher/tests/launcher_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QPlainTextEdit>
#include <QToolButton>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace launcher::testing {
namespace {

// Writes the content in binary mode over any existing file, then checks the stream state and
// throws with the path on failure, so a fixture that cannot lay out its files stops the test
// rather than running it against stale data.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// The steps run in order: mkdtemp fills in the XXXXXX of the pattern in place (hence
// pattern.data()), the subfolders are made, XDG_CONFIG_HOME is pointed at root/config so
// config/zandor/registry.ini is the registry the launcher reads, and the old current folder is
// saved before switching to work_.
LauncherFolders::LauncherFolders() {
  std::string pattern = (std::filesystem::temp_directory_path() / "renovo-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  root_ = pattern;
  work_ = root_ + "/work";
  game_ = root_ + "/game";
  std::filesystem::create_directories(work_);
  std::filesystem::create_directories(game_);
  std::filesystem::create_directories(root_ + "/config/zandor");
  setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  oldDirectory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(work_);
  const std::string game = game_ + "/game.sh";
  // The script writes its marker to a relative path, so game_/game_started appears only when the
  // game is run with its own folder as the current folder.
  WriteFile(game, std::string("#!/bin/sh\necho started > ") + kGameMarker + "\n");
  ::chmod(game.c_str(), 0755);
}

// The original current folder is restored before the tree is removed. The error_code overload of
// remove_all keeps the destructor from throwing.
LauncherFolders::~LauncherFolders() {
  std::filesystem::current_path(oldDirectory_);
  unsetenv("XDG_CONFIG_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void LauncherFolders::WriteLocalIni(const std::string& content) const {
  WriteFile(work_ + "/LOCAL.INI", content);
}

// For port 4000 this writes five keys under [SETUP], ending in SERVERPORT=4000 and
// PLAYFILE=game.sh, which names the script made by the constructor.
void LauncherFolders::WriteSettings(int port) const {
  WriteLocalIni(std::string("[SETUP]\nGAMENAME=") + kGameName + "\nREGEDIT=" + kRegistryKey +
                "\nIPADDR=127.0.0.1\nSERVERPORT=" + std::to_string(port) + "\nPLAYFILE=game.sh\n");
}

void LauncherFolders::WriteRegistry(const std::string& content) const {
  WriteFile(root_ + "/config/zandor/registry.ini", content);
}

void LauncherFolders::WriteInstallation(int version) const {
  WriteRegistry(std::string("[") + kRegistryKey + "]\nDIRECTORY=" + game_ +
                "\nVERSION=" + std::to_string(version) + "\n");
}

// 250 tries at 20 ms each bound the wait at about five seconds; returns false if the file never
// appears.
bool LauncherFolders::WaitForFile(const std::string& path) {
  for (int i = 0; i < 250; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Directories are listed as well as files, for example "config" and "config/zandor". The result is
// sorted so that two listings compare equal regardless of traversal order.
std::vector<std::string> LauncherFolders::AllFiles() const {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
    files.push_back(std::filesystem::relative(entry.path(), root_).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The caps are 64 KiB for news and 1 MiB (1 << 20) for an update file.
LauncherLimits ShortLimits() {
  LauncherLimits limits;
  limits.connectTimeoutMs = 1000;
  limits.sendTimeoutMs = 1000;
  limits.receiveTimeoutMs = 500;
  limits.newsCap = 64 * 1024;
  limits.updateFileCap = 1 << 20;
  return limits;
}

QStringList Lines(const TForm1& form, const char* memo) {
  const QString text = form.findChild<QPlainTextEdit*>(memo)->toPlainText();
  // An empty memo gives an empty list; split would give one empty string instead.
  return text.isEmpty() ? QStringList() : text.split('\n');
}

QToolButton* Button(const TForm1& form, const char* name) {
  return form.findChild<QToolButton*>(name);
}

}  // namespace launcher::testing
