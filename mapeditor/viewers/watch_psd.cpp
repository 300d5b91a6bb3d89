// The animation viewer.
#include "mapeditor/viewers/watch_psd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/display/span_list.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/theme_display.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/viewers/viewer_page.h"

namespace mapeditor {
namespace {

enum : uint32_t {
  kTextRate = 93,
  kTextStart = 94,
  kTextEnd = 95,
  kTextPage = 96,
};
constexpr int kPanelWidth = 170;
constexpr int kPaintBoxMinWidth = 480;
constexpr int kPaintBoxMinHeight = 246;
constexpr int kRateMin = 1;
constexpr int kRateMax = 30;
constexpr int kRateStart = 10;
// This matches kRateStart: 1000 / 10 gives 100 ms.
constexpr int kFirstInterval = 100;
// Tool-bar images of play, pause, stop and the four facing runs.
constexpr int kButtonImages[7] = {16, 17, 18, 19, 20, 21, 22};

QScrollBar* Bar(QWidget* parent, const char* name, int maximum) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setPageStep(0);
  bar->setRange(0, maximum);
  return bar;
}

QLineEdit* Edit(QWidget* parent, const char* name, int value) {
  auto* edit = new QLineEdit(QString::number(value), parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

void TWatchPSD::sFreeList::operator()(engine::cPICLINK* list) const {
  engine::FreePicLink(list);
}

TWatchPSD* TWatchPSD::Create(const QString& path) {
  engine::cPICLINK* frames = mapdoc::PsdToPicLink(path.toStdString().c_str());
  // A list with no frames is refused here, which keeps last at 0 or more and makes Frame(0) valid
  // later.
  if (!frames || frames->FrameCount == 0) {
    if (frames) engine::FreePicLink(frames);
    ShowBox(eBoxKind::kError, QString::fromStdString(CannotReadText(path.toStdString())));
    return nullptr;
  }
  engine::cPAGE* page = engine::cPAGE::CreateOffscreen(kViewerPageWidth, kViewerPageHeight, 0, nullptr);
  if (!page) {
    engine::FreePicLink(frames);
    ShowBox(eBoxKind::kError, QString::fromStdString(CannotReadText(path.toStdString())));
    return nullptr;
  }
  return new TWatchPSD(path, frames, page);
}

TWatchPSD::TWatchPSD(const QString& path, engine::cPICLINK* frames, engine::cPAGE* page)
    : path_(path), frames_(frames), page_(page) {
  setObjectName("WatchPSD");
  setFont(QFont(kDialogFace));
  setWindowTitle(path);
  // Spans compose over the chequered surface.
  page_->Flags |= engine::kPageKeepBase;
  const int last = static_cast<int>(FrameCount()) - 1;
  // Example: 13 frames give 3, so the runs are 1-3, 4-6, 7-9 and 10-12. Frame 0 belongs to no run.
  runLength_ = (FrameCount() - 1) / 4;
  frames_->CurFrame = 0;

  paintBox_ = new TPagePaintBox(this, [this] { DrawFrame(); });
  paintBox_->setObjectName("PaintBox1");
  paintBox_->SetPage(page_.get());
  paintBox_->setMinimumSize(kPaintBoxMinWidth, kPaintBoxMinHeight);
  paintBox_->resize(kViewerPageWidth, kViewerPageHeight);

  auto* panel = new QWidget(this);
  panel->setObjectName("Panel1");
  panel->setFixedWidth(kPanelWidth);
  QFont labelFace(kFormFace);
  labelFace.setBold(true);
  auto label = [&](const char* name, uint32_t entry) {
    auto* shown = new QLabel(UiText(entry), panel);
    shown->setObjectName(name);
    shown->setFont(labelFace);
    return shown;
  };
  rateEdit_ = Edit(panel, "Edit1", kRateStart);
  rateBar_ = Bar(panel, "ScrollBar2", kRateMax);
  // The range becomes 1 to 30, so the 1000 / rate division never sees zero.
  rateBar_->setMinimum(kRateMin);
  rateBar_->setValue(kRateStart);
  startEdit_ = Edit(panel, "Edit2", 0);
  startBar_ = Bar(panel, "ScrollBar3", last);
  endEdit_ = Edit(panel, "Edit3", last);
  endBar_ = Bar(panel, "ScrollBar4", last);
  // The end bar starts at the last frame, as its box says: at 0 it would hold play on frame 0.
  endBar_->setValue(last);
  pageText_ = label("PageText", 0);
  pageText_->setText(QString());
  auto* tools = new QToolBar(panel);
  tools->setObjectName("ToolBar1");
  void (TWatchPSD::*const handlers[3])() = {&TWatchPSD::ToolButton1Click, &TWatchPSD::ToolButton2Click,
                                            &TWatchPSD::ToolButton3Click};
  // The first three buttons are play, pause and stop. Buttons 4 to 7 are facing runs 0 to 3.
  for (int i = 0; i < 7; ++i) {
    QAction* button = tools->addAction(ToolImage(kButtonImages[i]), QString());
    button->setObjectName(QString("ToolButton%1").arg(i + 1));
    if (i < 3) {
      connect(button, &QAction::triggered, this, handlers[i]);
    } else {
      connect(button, &QAction::triggered, this, [this, i] { FacingRunClick(static_cast<uint32_t>(i - 3)); });
    }
  }
  auto* column = new QVBoxLayout(panel);
  column->addWidget(label("Label1", kTextRate));
  column->addWidget(rateEdit_);
  column->addWidget(rateBar_);
  column->addWidget(label("Label2", kTextStart));
  column->addWidget(startEdit_);
  column->addWidget(startBar_);
  column->addWidget(label("Label3", kTextEnd));
  column->addWidget(endEdit_);
  column->addWidget(endBar_);
  column->addWidget(label("Label4", kTextPage));
  column->addWidget(pageText_);
  column->addWidget(tools);
  column->addStretch(1);

  frameBar_ = Bar(this, "ScrollBar1", last);
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setInterval(kFirstInterval);
  connect(timer_, &QTimer::timeout, this, &TWatchPSD::Timer1Timer);
  connect(frameBar_, &QScrollBar::valueChanged, this, &TWatchPSD::ScrollBar1Change);
  // The handlers are connected only after the bars have their initial values, so those setValue
  // calls above run no handler.
  connect(rateBar_, &QScrollBar::valueChanged, this, &TWatchPSD::ScrollBar2Change);
  connect(startBar_, &QScrollBar::valueChanged, this, &TWatchPSD::ScrollBar3Change);
  connect(endBar_, &QScrollBar::valueChanged, this, &TWatchPSD::ScrollBar4Change);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(paintBox_, 1);
  top->addWidget(panel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(top, 1);
  layout->addWidget(frameBar_);
  // The first draw clamps frame 0 into the start-end range.
  Form2Update();
}

TWatchPSD::~TWatchPSD() = default;

uint32_t TWatchPSD::FrameCount() const {
  return frames_->FrameCount;
}

uint32_t TWatchPSD::CurrentFrame() const {
  return frames_->CurFrame;
}

void TWatchPSD::DrawFrame() {
  const auto start = static_cast<uint32_t>(startBar_->value());
  const auto end = static_cast<uint32_t>(endBar_->value());
  uint32_t& current = frames_->CurFrame;
  // Example: start 4 and end 6 with frame 7 gives 4, so play loops inside the range.
  if (current < start || current > end) current = start;
  // The counter and the frame bar show the frame drawn.
  pageText_->setText(QString("%1/%2").arg(current).arg(FrameCount() - 1));
  {
    // Without the blocker, setting the bar would call ScrollBar1Change, which draws again and
    // loops back here.
    const QSignalBlocker quiet(frameBar_);
    frameBar_->setValue(static_cast<int>(current));
  }
  FillChequer(*page_);
  page_->DrawPicture(frames_->Frame(current), 0, 0, engine::kDrawKeyZero, 0, nullptr);
  page_->RenderSpans(true, false);
}

void TWatchPSD::Form2Update() {
  DrawFrame();
  paintBox_->update();
}

void TWatchPSD::SetFramePosition(int position) {
  {
    const QSignalBlocker quiet(frameBar_);
    frameBar_->setValue(position);
  }
  ScrollBar1Change();
}

void TWatchPSD::Timer1Timer() {
  uint32_t& current = frames_->CurFrame;
  // Past the last frame the count wraps to 0. DrawFrame then moves any frame outside start and end
  // onto start.
  current = current + 1 > FrameCount() - 1 ? 0 : current + 1;
  SetFramePosition(static_cast<int>(current));
}

void TWatchPSD::ScrollBar1Change() {
  // Position 0 stands for the start frame, so a wrap or a stop lands on start, not frame 0.
  if (frameBar_->value() == 0) {
    const QSignalBlocker quiet(frameBar_);
    frameBar_->setValue(startBar_->value());
  }
  frames_->CurFrame = static_cast<uint32_t>(frameBar_->value());
  Form2Update();
}

void TWatchPSD::ScrollBar2Change() {
  // Example: rate 30 gives an interval of 33 ms, and rate 1 gives 1000 ms.
  timer_->setInterval(1000 / rateBar_->value());
  rateEdit_->setText(QString::number(rateBar_->value()));
}

void TWatchPSD::ScrollBar3Change() {
  // Start is clamped to end with its own signal blocked, so this handler does not run a second
  // time.
  if (startBar_->value() > endBar_->value()) {
    const QSignalBlocker quiet(startBar_);
    startBar_->setValue(endBar_->value());
  }
  startEdit_->setText(QString::number(startBar_->value()));
  SetFramePosition(startBar_->value());
}

void TWatchPSD::ScrollBar4Change() {
  // End is clamped to start the same way. The frame is left alone and clamped at the next draw.
  if (endBar_->value() < startBar_->value()) {
    const QSignalBlocker quiet(endBar_);
    endBar_->setValue(startBar_->value());
  }
  endEdit_->setText(QString::number(endBar_->value()));
}

void TWatchPSD::ToolButton1Click() {
  timer_->start();
}

void TWatchPSD::ToolButton2Click() {
  if (timer_->isActive()) {
    timer_->stop();
  } else {
    timer_->start();
  }
}

void TWatchPSD::ToolButton3Click() {
  timer_->stop();
  frames_->CurFrame = 0;
  // Position 0 goes through ScrollBar1Change, which shows the start frame.
  SetFramePosition(0);
}

void TWatchPSD::FacingRunClick(uint32_t q) {
  // Widest first, so that neither bar clamps the other.
  startBar_->setValue(0);
  endBar_->setValue(static_cast<int>(FrameCount()) - 1);
  endBar_->setValue(static_cast<int>((q + 1) * runLength_));
  startBar_->setValue(static_cast<int>(q * runLength_ + 1));
}

}  // namespace mapeditor
