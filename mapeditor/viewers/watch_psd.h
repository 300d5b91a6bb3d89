// TWatchPSD: the animation viewer: the frames of a layered or animated picture file played as a loop on a
// chequered page, with a frame rate, a start and an end frame, and the four facing runs of an element file.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollBar;
class QTimer;

namespace engine {
class cPAGE;
struct cPICLINK;
}  // namespace engine

namespace mapeditor {

class TPagePaintBox;

class TWatchPSD : public QWidget {
  Q_OBJECT

 public:
  // The viewer of a file; null after an error box when the file does not read or holds no frame.
  static TWatchPSD* Create(const QString& path);
  ~TWatchPSD() override;

  // Keeps the current frame within the start and end frames, draws it and shows the page counter.
  void Form2Update();
  void Timer1Timer();
  void ScrollBar1Change();
  void ScrollBar2Change();
  void ScrollBar3Change();
  void ScrollBar4Change();
  // Play, pause or resume, stop.
  void ToolButton1Click();
  void ToolButton2Click();
  void ToolButton3Click();
  // Facing run q (0-3; the buttons 4 to 7): frames q x m + 1 to (q + 1) x m.
  void FacingRunClick(uint32_t q);

  uint32_t FrameCount() const;
  uint32_t CurrentFrame() const;
  uint32_t FacingRunLength() const { return runLength_; }
  const QString& Path() const { return path_; }
  engine::cPAGE& Page() { return *page_; }
  QTimer* Timer1() const { return timer_; }

 private:
  struct sFreeList {
    void operator()(engine::cPICLINK* list) const;
  };
  TWatchPSD(const QString& path, engine::cPICLINK* frames, engine::cPAGE* page);
  // The page of the current frame (kept within start and end) and the counter, without showing the page.
  void DrawFrame();
  // The frame bar at a position, its change handler run whether or not the position moved.
  void SetFramePosition(int position);

  QString path_;
  std::unique_ptr<engine::cPICLINK, sFreeList> frames_;
  std::unique_ptr<engine::cPAGE> page_;
  // The facing run length: (frame count - 1) / 4.
  uint32_t runLength_ = 0;
  TPagePaintBox* paintBox_;
  QScrollBar* frameBar_;  // ScrollBar1
  QScrollBar* rateBar_;   // ScrollBar2
  QScrollBar* startBar_;  // ScrollBar3
  QScrollBar* endBar_;    // ScrollBar4
  QLineEdit* rateEdit_;   // Edit1
  QLineEdit* startEdit_;  // Edit2
  QLineEdit* endEdit_;    // Edit3
  QLabel* pageText_;
  QTimer* timer_;
};

}  // namespace mapeditor
