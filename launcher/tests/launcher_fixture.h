// Folders, settings and the Qt application for the launcher's tests: a temporary tree with the config
// folder (XDG_CONFIG_HOME), the working folder (made current) and the game's folder with a fake game.
#pragma once

#include <QStringList>
#include <ostream>
#include <string>

#include "launcher/launcher_form.h"
#include "testing/qt_application.h"

class QPlainTextEdit;
class QToolButton;

namespace launcher::testing {

using testing_support::EnsureApplication;

class LauncherFolders {
 public:
  static constexpr char kRegistryKey[] = "Software\\Zandor";
  static constexpr char kGameName[] = "Zandor";
  static constexpr char kGameMarker[] = "game_started";

  LauncherFolders();
  ~LauncherFolders();
  LauncherFolders(const LauncherFolders&) = delete;
  LauncherFolders& operator=(const LauncherFolders&) = delete;

  const std::string& Root() const { return root_; }
  const std::string& Work() const { return work_; }
  const std::string& Game() const { return game_; }

  void WriteLocalIni(const std::string& content) const;
  // A LOCAL.INI naming our game, registry key, loopback and the port, and the fake game.
  void WriteSettings(int port) const;
  void WriteRegistry(const std::string& content) const;
  void WriteInstallation(int version) const;  // DIRECTORY = the game's folder

  // Waits (bounded) for a file that a started program writes.
  static bool WaitForFile(const std::string& path);
  // Every file under the temporary tree, relative to it.
  std::vector<std::string> AllFiles() const;

 private:
  std::string root_;
  std::string work_;
  std::string game_;
  std::string oldDirectory_;
};

// The form, made after the folders and settings, with short time-outs.
LauncherLimits ShortLimits();

// A memo's lines and the form's controls by their names.
QStringList Lines(const TForm1& form, const char* memo);
QToolButton* Button(const TForm1& form, const char* name);

}  // namespace launcher::testing
