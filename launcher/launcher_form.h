// TForm1: the launcher's window. Shows the news, checks the version and starts the game, downloads and runs
// updates. Every request blocks the window's thread, bounded by our time-outs; busy flags refuse a second
// run of the same request while one is under way (a question box lets clicks through).
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "launcher/installation_values.h"
#include "launcher/launcher_config.h"
#include "launcher/ss_sock.h"
#include "launcher/update_file.h"
#include "launcher/update_protocol.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace launcher {

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // A task-modal box without owner or caption with OK (true) and Cancel (false).
  using QuestionBox = std::function<bool(const QString& text)>;

  explicit TForm1(LauncherLimits limits = {});
  ~TForm1() override;

  // Reads LOCAL.INI from the working folder, then runs News. False, after writing "Can't open file
  // LOCAL.INI" to standard output, when the file cannot be opened: the program then ends.
  bool FormCreate();
  void News();
  void PlayClick();
  void UpDataClick();
  void QuitClick();
  // Receives the offered file into `file` with the progress display; the bytes written, or -1 when fewer
  // arrived or could be written than were received.
  int64_t ReceiveFile(cSSSock& socket, const UpdateOffer& offer, UpdateFile& file);

  // Replaces the question box (tests answer it themselves).
  void SetQuestionBox(QuestionBox box) { questionBox_ = std::move(box); }

 private:
  void Log(const QString& line);
  cSSSock::Timeouts SocketTimeouts() const;
  bool HasServerSettings() const;
  void StartGame(const InstallationValues& installation);
  // One attempt of the update; true when the update program was started.
  bool UpdateAttempt(const InstallationValues& installation, int32_t& latest, bool& complete);

  LauncherLimits limits_;
  LauncherSettings settings_;
  QuestionBox questionBox_;

  uint8_t playBusy_ = 0;
  uint8_t updateBusy_ = 0;
  uint8_t newsBusy_ = 0;
  int32_t requestCode_ = kNoRequest;
  int32_t receivedBytes_ = 0;
  int32_t fileSize_ = 0;

  QToolButton* play_;
  QToolButton* upData_;
  QToolButton* quit_;
  QPlainTextEdit* memo1_;
  QPlainTextEdit* memo2_;
  QProgressBar* progressBar1_;
  QLabel* label1_;
  QLabel* label2_;
};

}  // namespace launcher
