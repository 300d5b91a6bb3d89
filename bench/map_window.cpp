// Map window benchmarks (offscreen Qt): a full redraw for a new scroll position and the repaint after a road
// press, on a 100x100 map with roads and objects in a 1280x800 client, each beside a 16 ms frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "mapdoc/map_document.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/map_child.h"
#include "testing/sample_world.h"
#include "tools/sample_theme.h"

namespace {

namespace fs = std::filesystem;
using mapeditor::TMapChild;
using mapeditor::TZqMain;

constexpr double kFrameNanoseconds = 16e6;
constexpr int kClientWidth = 1280;
constexpr int kClientHeight = 800;
constexpr int32_t kSide = 100;

// A frame in a copy of the build's sample world with a new 100x100 map: a road every sixth row with lots
// above it and scenery below.
class MapWindow {
 public:
  MapWindow() {
    char pattern[] = "/tmp/zqmapedit-bench-XXXXXX";
    if (!::mkdtemp(pattern)) std::abort();
    work_ = pattern;
    testing_support::CopySampleWorld(work_, {"."});
    fs::current_path(work_);
    mapeditor::ResetEditorState();
    const QString theme =
        QString::fromStdString(work_ + "/PicData/Themes/" + tools::kSampleThemeName + ".YTD");
    mapeditor::EditorDialogs().messageBox = [](mapeditor::eBoxKind, const QString&, bool) {
      return static_cast<int>(mapeditor::kAnswerOk);
    };
    mapeditor::EditorDialogs().chooseFile = [theme](const mapeditor::sFileChoice&) { return theme; };
    frame_ = std::make_unique<TZqMain>();
    frame_->resize(1600, 1000);
    frame_->FormCreate();
    frame_->show();
    QApplication::processEvents();
    mapeditor::gNewMapWidth = kSide;
    mapeditor::gNewMapHeight = kSide;
    mapeditor::gNewMapName = "bench";
    mapeditor::gMapOpen = 1;
    frame_->CreateNewChildWin();
    QApplication::processEvents();
    child_ = frame_->ActiveMapChild();
    if (!child_) std::abort();
    // Grow the frame until the client is 1280x800.
    for (int i = 0; i < 3; ++i) {
      const QSize client = child_->viewport()->size();
      frame_->resize(frame_->size() + QSize(kClientWidth - client.width(), kClientHeight - client.height()));
      QApplication::processEvents();
    }
    for (int32_t y = 4; y < kSide - 6; y += 6) {
      // A zigzag road on rows y and y + 1, lots above it, scenery below.
      for (int32_t x = 3; x < kSide - 3; ++x) Press(4, x, y + (x & 1), false);
      for (int32_t x = 6; x < kSide - 3; x += 8) Press(5, x, y, false);
      for (int32_t x = 4; x < kSide - 3; x += 6) Press(8, x, y + 4, false);
    }
  }
  ~MapWindow() {
    frame_.reset();
    mapeditor::ResetEditorDialogs();
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(work_, ignored);
  }

  void Press(uint32_t kind, int32_t x, int32_t y, bool erase) {
    frame_->SelKind = kind;
    child_->CurX = x;
    child_->CurY = y;
    child_->DrawMap(erase);
  }
  TMapChild& Child() { return *child_; }

 private:
  std::string work_;
  std::unique_ptr<TZqMain> frame_;
  TMapChild* child_ = nullptr;
};

void Report(benchmark::State& state, std::chrono::steady_clock::time_point start) {
  const double nanoseconds =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["ms_per_repaint"] = nanoseconds / 1e6;
  state.counters["of_16ms_frame"] = nanoseconds / kFrameNanoseconds;
}

void BM_MapWindowFullRedraw(benchmark::State& state) {
  MapWindow window;
  QScrollBar* horizontal = window.Child().horizontalScrollBar();
  QScrollBar* vertical = window.Child().verticalScrollBar();
  int step = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // Positions in other cells each time: the whole view is drawn again.
    ++step;
    horizontal->setValue(step % 2 ? 1600 + 160 * (step % 7) : 400);
    vertical->setValue(step % 2 ? 820 + 82 * (step % 5) : 246);
    window.Child().viewport()->repaint();
  }
  Report(state, start);
}
BENCHMARK(BM_MapWindowFullRedraw)->Unit(benchmark::kMillisecond);

void BM_MapWindowEditRepaint(benchmark::State& state) {
  MapWindow window;
  window.Child().horizontalScrollBar()->setValue(800);
  window.Child().verticalScrollBar()->setValue(410);
  window.Child().viewport()->repaint();
  // A cell in view between two roads: laid, then erased.
  const int32_t x = 14, y = 14;
  bool erase = false;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    window.Press(4, x, y, erase);
    erase = !erase;
    window.Child().viewport()->repaint();
  }
  Report(state, start);
}
BENCHMARK(BM_MapWindowEditRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
