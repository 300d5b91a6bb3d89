// The element browser.
#include "mapeditor/viewers/map_element.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/display/span_list.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/object_drawing.h"
#include "mapdoc/theme.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/viewers/viewer_page.h"

namespace mapeditor {
namespace {

// The paint box shows this much of the page.
constexpr int kPaintBoxWidth = 1024;
constexpr int kPaintBoxHeight = 731;
// Where the corner bases are written in a cell: right, bottom, left and top vertex.
constexpr int32_t kBaseTextX = 110;
constexpr int32_t kBaseTextY = 35;
// Offsets from (110, 35) for each corner: right (110, 35), bottom (80, 55), left (50, 35), top
// (80, 15).
constexpr int32_t kBaseTextDx[4] = {0, -30, -60, -30};
constexpr int32_t kBaseTextDy[4] = {0, 20, 0, -20};
constexpr uint32_t kGridFrame = 0;

}  // namespace

TMapElement::TMapElement(TZqMain* frame) : frame_(frame) {
  setObjectName("MapElement");
  setWindowTitle(QString::fromUtf8("地圖元素"));  // "element map"
  // The page may be null, and DrawLayer then draws nothing.
  page_.reset(engine::cPAGE::CreateOffscreen(kViewerPageWidth, kViewerPageHeight, 0, nullptr));
  // Spans compose over the chequered surface.
  if (page_) page_->Flags |= engine::kPageKeepBase;
  paintBox_ = new TPagePaintBox(this, [this] { FormPaint(); });
  paintBox_->setObjectName("PaintBox1");
  paintBox_->SetPage(page_.get());
  paintBox_->setMinimumSize(kPaintBoxWidth, kPaintBoxHeight);
  scrollBar_ = new QScrollBar(Qt::Horizontal, this);
  scrollBar_->setObjectName("ScrollBar1");
  scrollBar_->setPageStep(0);
  // The range is fixed here from the theme's layer count at construction, with a floor of 0 when
  // there are no layers.
  scrollBar_->setRange(0, std::max<int>(0, static_cast<int>(frame->ThemeBanks().theme.layerMaps.size()) - 1));
  connect(scrollBar_, &QScrollBar::valueChanged, this, &TMapElement::ScrollBar1Change);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(paintBox_, 1);
  layout->addWidget(scrollBar_);
}

TMapElement::~TMapElement() = default;

void TMapElement::Form3Update(int32_t layer) {
  DrawLayer(layer);
  paintBox_->update();
}

void TMapElement::ScrollBar1Change() {
  Form3Update(scrollBar_->value());
}

void TMapElement::FormPaint() {
  DrawLayer(scrollBar_->value());
}

void TMapElement::DrawLayer(int32_t layer) {
  if (!page_ || !frame_) return;
  FillChequer(*page_);
  const mapdoc::cTHEME& theme = frame_->ThemeBanks().theme;
  cKeyedPictures& keyed = frame_->ThemeBanks().keyedPictures;
  engine::cPICDATA* grid = MarkFrame(frame_->MapPicMarks, kGridFrame);
  // An index outside layerMaps leaves only the chequer.
  const bool known = layer >= 0 && static_cast<size_t>(layer) < theme.layerMaps.size();
  const mapdoc::cThemeLayerMap* map = known ? &theme.layerMaps[static_cast<size_t>(layer)] : nullptr;
  const auto columns = map ? static_cast<int32_t>(map->header.columns) : 0;
  const auto rows = map ? static_cast<int32_t>(map->header.rows) : 0;
  // Codes that do not fill exactly columns x rows draw nothing but the background.
  if (map && map->codes.size() == static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
    // Every other row starts half a cell in and holds one cell less; an even width starts so.
    int32_t offset = columns % 2 == 0 ? mapdoc::kThemeRowShift : 0;
    for (int32_t r = 0; r < rows; ++r, offset ^= mapdoc::kThemeRowShift) {
      const int32_t cells = offset ? columns - 1 : columns;
      for (int32_t c = 0; c < cells; ++c) {
        // Rows stride by the full column count, so a shifted row's last code is never drawn.
        const uint32_t code = map->codes[static_cast<size_t>(r) * columns + c];
        // An empty cell gets no picture, no grid and no bases.
        if (code & mapdoc::kLayerCodeEmpty) continue;
        const int32_t x = c * static_cast<int32_t>(mapdoc::kThemeCellWidth) + offset;
        const int32_t y = r * static_cast<int32_t>(mapdoc::kThemeRowStep);
        const void* picture =
            mapdoc::sMapDataCell{code}.IsRoad() ? theme.GetWayPicture(code) : theme.GetFacePicture(code);
        if (picture) page_->DrawPicture(keyed.Get(picture), x, y, engine::kDrawKeyZero, 0, nullptr);
        if (grid) page_->DrawPicture(grid, x, y, engine::kDrawKeyZero, 0, nullptr);
        if (!mapdoc::gEditorFont) continue;
        for (uint32_t i = 0; i < 4; ++i) {
          page_->DrawText(mapdoc::gEditorFont, x + kBaseTextX + kBaseTextDx[i],
                          y + kBaseTextY + kBaseTextDy[i], 0, 0, nullptr, "%u", (code >> (2 * i)) & 3);
        }
      }
    }
  }
  // The spans drawn above become pixels over the chequer, which kPageKeepBase preserves.
  page_->RenderSpans(true, false);
}

}  // namespace mapeditor
