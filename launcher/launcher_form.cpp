// The launcher's window and its requests.
#include "launcher/launcher_form.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <cstdio>
#include <iostream>

#include "launcher/launcher_pictures.h"
#include "launcher/launcher_texts.h"
#include "launcher/process_start.h"
#include "platform/text_encoding.h"

namespace launcher {
namespace {

// The most update attempts UpDataClick makes in one click.
constexpr int kMaximumAttempts = 3;

// The default questionBox_: blocks the whole application and returns true only when Ok is pressed.
bool AskOkCancel(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok | QMessageBox::Cancel);
  box.setWindowModality(Qt::ApplicationModal);
  return box.exec() == QMessageBox::Ok;
}

// Bytes that are not valid GBK become "?" instead of failing the conversion.
QString FromGbk(const std::string& text) {
  return QString::fromStdString(
      platform::ConvertTextLossy(text, platform::Encoding::kGbk, platform::Encoding::kUtf8, "?"));
}

// The format receives the latest version first, then the installed one; snprintf cuts the line at
// 255 bytes.
QString VersionLine(const char* format, int32_t latest, int32_t installed) {
  char line[256];
  std::snprintf(line, sizeof line, format, latest, installed);
  return QString::fromUtf8(line);
}

// The glyph is 4 px smaller than the button each way, so a 123x53 button draws a 119x49 icon. The
// hint text is used for both the glyph and the tooltip.
QToolButton* MakeButton(QWidget* parent, const char* name, QRect place, const char* hint, QColor colour) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setGeometry(place);
  button->setAutoRaise(true);
  const QSize glyph = place.size() - QSize(4, 4);
  button->setIcon(ButtonGlyph(glyph, colour, QString::fromUtf8(hint)));
  button->setIconSize(glyph);
  button->setToolTip(QString::fromUtf8(hint));
  return button;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, QRect place, const char* hint) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setGeometry(place);
  memo->setReadOnly(true);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setToolTip(QString::fromUtf8(hint));
  return memo;
}

// The kilobyte labels start hidden; ReceiveFile shows them only while a download runs.
QLabel* MakeKilobyteLabel(QWidget* parent, const char* name, QRect place, const char* hint) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setToolTip(QString::fromUtf8(hint));
  label->hide();
  return label;
}

}  // namespace

// The window has a fixed size of 402x422 and every widget sits at absolute coordinates. The
// background label is created first so the widgets made after it draw on top.
TForm1::TForm1(LauncherLimits limits)
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint),
      limits_(limits),
      questionBox_(AskOkCancel) {
  setObjectName("Form1");
  setFixedSize(402, 422);
  setWindowTitle("Renovo");
  setToolTip(QString::fromUtf8(texts::kFormHint));

  auto* background = new QLabel(this);
  background->setGeometry(rect());
  background->setPixmap(BackgroundPicture(size()));

  memo2_ = MakeMemo(this, "Memo2", QRect(12, 12, 378, 196), texts::kNewsHint);
  memo2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo2_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo1_ = MakeMemo(this, "Memo1", QRect(12, 218, 242, 168), texts::kLogHint);

  play_ = MakeButton(this, "Play", QRect(267, 218, 123, 53), texts::kPlayHint, QColor(200, 40, 40));
  upData_ = MakeButton(this, "UpData", QRect(267, 279, 123, 33), texts::kUpdateHint, QColor(40, 120, 200));
  quit_ = MakeButton(this, "Quit", QRect(267, 320, 123, 33), texts::kQuitHint, QColor(90, 90, 90));
  connect(play_, &QToolButton::clicked, this, &TForm1::PlayClick);
  connect(upData_, &QToolButton::clicked, this, &TForm1::UpDataClick);
  connect(quit_, &QToolButton::clicked, this, &TForm1::QuitClick);

  label1_ = MakeKilobyteLabel(this, "Label1", QRect(267, 358, 60, 20), texts::kReceivedHint);
  label2_ = MakeKilobyteLabel(this, "Label2", QRect(330, 358, 60, 20), texts::kTotalHint);
  progressBar1_ = new QProgressBar(this);
  progressBar1_->setObjectName("ProgressBar1");
  progressBar1_->setGeometry(0, 396, 402, 26);
  progressBar1_->setToolTip(QString::fromUtf8(texts::kProgressHint));
  progressBar1_->hide();
}

TForm1::~TForm1() = default;

// Returns false only when LOCAL.INI cannot be opened. Problems with individual settings are only
// logged to Memo1, and the news is fetched straight away.
bool TForm1::FormCreate() {
  playBusy_ = updateBusy_ = newsBusy_ = 0;
  requestCode_ = kNoRequest;
  std::vector<std::string> problems;
  std::optional<LauncherSettings> settings = ReadLauncherConfig(kLauncherConfigFile, problems);
  if (!settings) {
    std::cout << "Can't open file " << kLauncherConfigFile << std::endl;
    return false;
  }
  settings_ = std::move(*settings);
  for (const std::string& problem : problems) Log(QString::fromStdString(problem));
  if (settings_.gameName) setWindowTitle("Renovo - " + FromGbk(*settings_.gameName));
  News();
  return true;
}

void TForm1::Log(const QString& line) {
  memo1_->appendPlainText(line);
}

cSSSock::Timeouts TForm1::SocketTimeouts() const {
  return {limits_.connectTimeoutMs, limits_.sendTimeoutMs, limits_.receiveTimeoutMs};
}

// The port is not checked here; a missing SERVERPORT still connects, using the value -1.
bool TForm1::HasServerSettings() const {
  return settings_.gameName && settings_.serverAddress;
}

// newsBusy_ stops re-entry. Any exception from the connect, the request or the receive is logged
// as kNoServer, and both flags are reset on either path. Blocks are fetched only when the
// announced size is positive.
void TForm1::News() {
  if (newsBusy_ || !HasServerSettings()) return;
  newsBusy_ = 1;
  memo2_->clear();
  try {
    cSSSock socket(SocketTimeouts());
    socket.Connect(*settings_.serverAddress, settings_.serverPort);
    Log(QString::fromUtf8(texts::kConnecting));
    requestCode_ = kNews;
    const int32_t size = RequestNews(socket, *settings_.gameName, limits_.newsCap);
    if (size > 0) {
      ReceiveBlocks(socket, size, [this](const char* block, int length) {
        memo2_->appendPlainText(FromGbk(NewsLine(block, length)));
        return true;
      });
    }
  } catch (...) {
    Log(QString::fromUtf8(texts::kNoServer));
  }
  requestCode_ = kNoRequest;
  newsBusy_ = 0;
}

// The installation is read before any network use, so a game that is not installed is logged
// without connecting. Any failure of the version check resets latest, and the player is then asked
// whether to start offline.
void TForm1::PlayClick() {
  if (playBusy_) {
    Log(QString::fromUtf8(texts::kStarting));
    return;
  }
  if (!HasServerSettings() || !settings_.registryKey || !settings_.playFile) return;
  playBusy_ = 1;
  const std::optional<InstallationValues> installation = ReadInstallationValues(*settings_.registryKey);
  if (!installation) {
    Log(QString::fromUtf8(texts::kNotInstalled));
    playBusy_ = 0;
    return;
  }
  std::optional<int32_t> latest;
  try {
    Log(QString::fromUtf8(texts::kConnecting));
    cSSSock socket(SocketTimeouts());
    socket.Connect(*settings_.serverAddress, settings_.serverPort);
    Log(QString::fromUtf8(texts::kConnected));
    requestCode_ = kVersionCheck;
    latest = SendVersionRequest(socket, kVersionCheck, *settings_.gameName, installation->version);
    socket.Close();
    Log(VersionLine(texts::kPlayVersions, *latest, installation->version));
  } catch (...) {
    latest.reset();
  }
  requestCode_ = kNoRequest;
  bool start;
  if (!latest) {
    start = questionBox_(QString::fromUtf8(texts::kAskOffline));
  } else {
    // Only equal versions start without a question; a server version either higher or lower than
    // the installed one asks first.
    start = *latest == installation->version || questionBox_(QString::fromUtf8(texts::kAskOutdated));
  }
  if (start) StartGame(*installation);
  playBusy_ = 0;
}

// A relative play file is prefixed with "./". The game runs with the installation directory as its
// folder, and the window then closes.
void TForm1::StartGame(const InstallationValues& installation) {
  const std::string& file = *settings_.playFile;
  // As the system it was made for did, the result is not checked: the launcher's work is done.
  StartProgram(file.starts_with('/') ? file : "./" + file, installation.directory);
  close();
}

// The registry is re-read before each attempt. The loop stops when an attempt starts the update
// program, when the installed version is at least the latest, or after three attempts. It also
// stops once a completed download would bring the installed version to the latest: installed 5,
// latest 6, complete gives 6 < 6, so no retry.
void TForm1::UpDataClick() {
  if (updateBusy_ || !HasServerSettings() || !settings_.registryKey) return;
  updateBusy_ = 1;
  try {
    int attempts = 0;
    int32_t installed = 0;
    int32_t latest = 0;
    bool complete = false;
    do {
      const std::optional<InstallationValues> installation = ReadInstallationValues(*settings_.registryKey);
      if (!installation) {
        Log(QString::fromUtf8(texts::kNotInstalled));
        break;
      }
      installed = installation->version;
      if (UpdateAttempt(*installation, latest, complete) || installed >= latest) break;
      ++attempts;
    } while (attempts < kMaximumAttempts && installed + (complete ? 1 : 0) < latest);
    // The disconnect line is logged only when all three attempts ran without a complete download.
    if (attempts == kMaximumAttempts && !complete) Log(QString::fromUtf8(texts::kDisconnected));
  } catch (...) {
    Log(QString::fromUtf8(texts::kNoServer));
  }
  requestCode_ = kNoRequest;
  updateBusy_ = 0;
  upData_->setDown(false);
}

// Socket errors throw straight out to UpDataClick's catch, which ends the whole loop. Returns true
// only when the downloaded program was started. Being up to date disables the update button.
bool TForm1::UpdateAttempt(const InstallationValues& installation, int32_t& latest, bool& complete) {
  Log(QString::fromUtf8(texts::kConnecting));
  cSSSock socket(SocketTimeouts());
  socket.Connect(*settings_.serverAddress, settings_.serverPort);
  Log(QString::fromUtf8(texts::kConnected));
  requestCode_ = kUpdate;
  latest = SendVersionRequest(socket, kUpdate, *settings_.gameName, installation.version);
  Log(VersionLine(texts::kUpdateVersions, latest, installation.version));
  if (installation.version >= latest) {
    Log(QString::fromUtf8(texts::kUpToDate));
    upData_->setEnabled(false);
    return false;
  }
  complete = false;
  const std::optional<UpdateOffer> offer = ReceiveUpdateOffer(socket, limits_.updateFileCap);
  UpdateFile file;
  if (offer && file.Create(".", offer->fileName)) {
    // Because of short-circuit evaluation, Commit runs only when the received byte count equals
    // the offered size.
    complete = ReceiveFile(socket, *offer, file) == offer->size && file.Commit();
    Log(QString::fromUtf8(texts::kTransferEnded));
  }
  socket.Close();
  if (!complete) return false;
  Log(QString::fromUtf8(texts::kUpdateIntact));
  // The update program is started from the current folder with an empty working-directory
  // argument.
  if (!StartProgram("./" + offer->fileName, std::string())) {
    Log(QString::fromUtf8(texts::kCannotRun));
    return false;
  }
  Log(QString::fromUtf8(texts::kUpdateStarted));
  return true;
}

// Returns the written byte count, or -1 when a write failed or the counts disagree. The sizes are
// shown in whole kilobytes, so 1500 bytes shows as 1.
int64_t TForm1::ReceiveFile(cSSSock& socket, const UpdateOffer& offer, UpdateFile& file) {
  fileSize_ = offer.size;
  receivedBytes_ = 0;
  progressBar1_->setMaximum(offer.size);
  progressBar1_->setValue(0);
  progressBar1_->show();
  label2_->setText(QString::number(offer.size / 1024));
  label1_->setText("0");
  label1_->show();
  label2_->show();
  bool written = true;
  // A failed write returns false to ReceiveBlocks and leaves written false for the result.
  ReceiveBlocks(socket, offer.size, [&](const char* block, int length) {
    written = file.Write(block, length);
    if (!written) return false;
    receivedBytes_ += length;
    progressBar1_->setValue(receivedBytes_);
    // The progress bar moves on every block, but the kilobyte text changes only on full blocks, so
    // a short last block leaves it unchanged.
    if (length == kBlockSize) {
      label1_->setText(QString::number(receivedBytes_ / 1024));
      // Repaints at once, because the blocking receive gives the event loop no chance to redraw.
      label1_->repaint();
    }
    return true;
  });
  progressBar1_->setValue(0);
  progressBar1_->hide();
  label1_->hide();
  label2_->hide();
  return written && receivedBytes_ == file.Written() ? file.Written() : -1;
}

void TForm1::QuitClick() {
  close();
}

}  // namespace launcher
