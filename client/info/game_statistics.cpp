// The statistics screen.
#include "client/info/game_statistics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/info/info_texts.h"
#include "client/info/player_results.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "platform/key_numbers.h"

namespace client {

// The one open statistics screen, made by OpenGameStatistics and set back to null by its
// destructor; the task callbacks below reach the screen through it.
cGameStatistics* gGameStatistics = nullptr;
engine::cTASK* gGameStatisticsTask = nullptr;

namespace {

// The tab ids run from 2001 for page 0 up to 2004, so the leave button's id 2005 equals
// kFirstTabId + kPages, and the tab test in Run stops just below it.
constexpr uint32_t kFrameId = 2000, kFirstTabId = 2001, kLeaveId = 2005, kHotAreaId = 2006, kWinnerId = 2047;
// Per page: the id of the first chart key (page 0 has no charts), the first key picture's offset
// among the key frames, and the number of charts, which matches the page * 4 + chart cases in
// ChartFigure (4 to 6, 8 to 10, 12 to 15).
constexpr uint32_t kChartIds[cGameStatistics::kPages] = {0, 2010, 2020, 2030};
constexpr int32_t kChartKeyOffsets[cGameStatistics::kPages] = {0, 0, 3, 6};
constexpr int32_t kCharts[cGameStatistics::kPages] = {0, 3, 3, 4};
constexpr int32_t kTabSound = 87, kLeaveSound = 88;
constexpr int32_t kTabX = 30, kTabY = 20, kTabStep = 40;
constexpr int32_t kChartKeyX = 40, kChartKeyY = 60, kChartKeyStep = 60;
constexpr int32_t kLeaveX = 500, kLeaveY = 350;
// Bar colours as 0xRRGGBB, indexed by a result's Colour; ChartColour reorders the bytes for the
// engine.
constexpr uint32_t kBarColours[12] = {0xF0C800, 0xFF1414, 0x961919, 0xD61EE6, 0xB464FA, 0x0000FF,
                                      0x1E6EFA, 0x0A3C96, 0xB4B4B4, 0x6EC80A, 0x1EF0FA, 0x1EFA9B};
// Row pitch in pixels; the drawing and RankingRowAtPointer must use the same value.
constexpr int32_t kRowStep = 20;
constexpr uint32_t kBoxFill = 0;
// The players' small portraits: the team mates' faces of the interface bank, by character.
constexpr uint32_t kFaceFrameBase = 12;

// The layers of a page are everything made after the tabs: the page's first layer is remembered.
engine::cLAYER* gPageStart = nullptr;

// A style of size by size, style code 2, with every other field zero.
engine::sTextStyle Plain(int32_t size) {
  return {size, size, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
}

void* Picture(engine::cTASK* task, uint32_t frame) {
  return DialogPicture(task, gBulletinBank, kStatisticsEntry, static_cast<int32_t>(frame));
}

// Faces sit two frames apart from frame 12; character 3, for example, gives frame 18.
void* Face(engine::cTASK* task, uint8_t character) {
  return DialogPicture(task, gInterfaceBank, kTeamMatesEntry,
                       static_cast<int32_t>(kFaceFrameBase + 2u * character));
}

// Gives the layer one picture for all three button states and returns null when no layer could be
// made; unlike PageLayer, it leaves gPageStart unchanged.
engine::cLAYER* PictureLayer(engine::cTASK* task, uint32_t id, void* picture, int32_t x, int32_t y) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetButton(id, picture, picture, picture);
  layer->X = x;
  layer->Y = y;
  return layer;
}

// The dialog's create callback. It makes kPages + 1 tab layers: the first kPages get their
// pictures and places in ShowPage, and the last is the leave button at (500, 350), whose third
// picture is the next frame. ShowPage(0) returns early when Page is already 0, so this first draw
// needs Page to start at some other value.
void StatisticsCreate(engine::cTASK* task) {
  cGameStatistics& screen = *gGameStatistics;
  screen.Task = task;
  gGameStatisticsTask = task;
  PlaceDialogTask(30, 45, task);
  screen.SmallStyle = Plain(10);
  screen.LargeStyle = Plain(13);
  if (engine::cLAYER* frame = task->NewLayer()) {
    void* picture = Picture(task, kStatisticsScreenFrame);
    frame->SetDragButton(kFrameId, picture, picture, picture);
  }
  for (int t = 0; t <= cGameStatistics::kPages; ++t) {
    engine::cLAYER* tab = task->NewLayer();
    screen.Tabs[static_cast<size_t>(t)] = tab;
    if (!tab) continue;
    if (t == cGameStatistics::kPages) {
      tab->SetButton(kLeaveId, Picture(task, kStatisticsLeaveFrame), Picture(task, kStatisticsLeaveFrame),
                     Picture(task, kStatisticsLeaveFrame + 1));
      tab->X = kLeaveX;
      tab->Y = kLeaveY;
    }
  }
  // Without a world, victory condition 0 is used.
  const int32_t condition = gGameWorld ? gGameWorld->Scenario.WinCondition : 0;
  screen.Winner = WinningTeam(condition);
  RankByVictory();
  // The log stops at the first empty ranking entry.
  for (size_t rank = 0; rank < gRanking.size() && gRanking[rank]; ++rank)
    ShellLog("statistics rank %zu by victory %d: seat %d figure %lld", rank, condition, gRanking[rank]->Seat,
             static_cast<long long>(VictoryFigure(*gRanking[rank], condition)));
  screen.ShowPage(0);
}

void StatisticsRun(engine::cTASK* task) {
  if (gGameStatistics) gGameStatistics->Run(task);
}

// Deleting the screen runs its destructor, which clears the globals and the open dialog count.
void StatisticsClose(engine::cTASK*) {
  delete gGameStatistics;
}

// Takes a key once (the screen reads keys with or without modifiers).
bool Take(uint32_t key) {
  engine::cKEYBOARD* keys = engine::gKeyboardObj;
  // Only the high bit marks a pressed key; zeroing the state afterwards keeps a held key from
  // acting again on the next frame.
  if (!keys || !(keys->KeyState[key] & 0x80)) return false;
  keys->KeyState[key] = 0;
  return true;
}

}  // namespace

int32_t ChartCount(int32_t page) {
  // Page 0 and any page out of range have no charts.
  return page >= 0 && page < cGameStatistics::kPages ? kCharts[page] : 0;
}

uint32_t ChartColour(uint8_t colour) {
  // Colour indexes from 12 upward give 0. Example: 0xF0C800 becomes 0x00C8F0.
  if (colour >= 12) return 0;
  // The table is 0xRRGGBB; the engine takes red in the low byte.
  const uint32_t rgb = kBarColours[colour];
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

int64_t ChartFigure(const sPlayerResult& r, int32_t page, int32_t chart) {
  // The page and chart are combined as page * 4 + chart; page 2, chart 1, for example, gives 9,
  // total cost. Any pair with no figure gives 0.
  switch (page * 4 + chart) {
    case 4:
      return r.TotalAssets;
    case 5:
      return r.Cash;
    case 6:
      return r.Deposit;
    case 8:
      return r.MarketValue;
    case 9:
      return r.TotalCost;
    case 10:
      return r.Performance;
    case 12:
      return r.LandValue;
    case 13:
      return r.RoadIncome;
    case 14:
      return r.HouseFloors;
    case 15:
      return r.ChainCount;
    default:
      return 0;
  }
}

int32_t ChartLargest(int32_t page, int32_t chart) {
  int32_t largest = 0;
  // The maximum starts at 0, so all-negative figures give 0.
  for (const sPlayerResult& result : gPlayerResults) {
    // A 64-bit figure enters as its low 32 bits taken as signed.
    const auto figure =
        static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ChartFigure(result, page, chart))));
    largest = std::max(largest, figure);
  }
  return largest;
}

cGameStatistics::~cGameStatistics() {
  ClearPlayerResults();
  // OpenGameStatistics nulls Task when the task could not be made, so the open dialog count drops
  // only for a screen whose task opened.
  if (Task) --gOpenDialogCount;
  gPageStart = nullptr;
  // The globals are cleared only when they still point at this screen.
  if (gGameStatistics == this) {
    gGameStatistics = nullptr;
    gGameStatisticsTask = nullptr;
  }
}

engine::cLAYER* cGameStatistics::PageLayer() {
  engine::cLAYER* layer = Task ? Task->NewLayer() : nullptr;
  // The first layer made since the last ClearPage marks where the page starts.
  if (layer && !gPageStart) gPageStart = layer;
  return layer;
}

void cGameStatistics::ClearPage() {
  // With no page start recorded, nothing is deleted, so the tabs and frame made earlier survive
  // every page change.
  if (!Task || !gPageStart) return;
  // Everything from the page's first layer on belongs to the page.
  while (Task->LastLayer && Task->LastLayer != gPageStart) Task->DeleteLayer(Task->LastLayer);
  if (Task->LastLayer == gPageStart) Task->DeleteLayer(gPageStart);
  gPageStart = nullptr;
}

void cGameStatistics::ShowPage(int32_t page) {
  // Asking for the shown page, an out-of-range page, or a page with no task does nothing. Each
  // page switch resets the chart to the first.
  if (page == Page || page < 0 || page >= kPages || !Task) return;
  Page = page;
  Chart = 0;
  for (int t = 0; t < kPages; ++t) {
    engine::cLAYER* tab = Tabs[static_cast<size_t>(t)];
    if (!tab) continue;
    // The selected tab uses the frame four past its normal one; tab t stands at x = 30 + 40t.
    void* picture = Picture(Task, kStatisticsTabFrames + static_cast<uint32_t>(t) + (t == page ? 4u : 0u));
    tab->SetButton(kFirstTabId + static_cast<uint32_t>(t), picture, picture, picture);
    tab->X = kTabX + kTabStep * t;
    tab->Y = kTabY;
  }
  ClearPage();
  if (page == 0) {
    DrawGeneral();
  } else {
    DrawChart();
  }
}

void cGameStatistics::ShowChart(int32_t chart) {
  if (Page <= 0 || chart < 0 || chart >= ChartCount(Page)) return;
  Chart = chart;
  ClearPage();
  DrawChart();
}

void cGameStatistics::DrawGeneral() {
  engine::cTASK* task = Task;
  const cGameWorld* world = gGameWorld;
  if (engine::cLAYER* heading = PageLayer()) {
    void* picture = Picture(task, kGeneralHeadingFrame);
    heading->SetButton(kHotAreaId, picture, picture, picture);
  }
  char text[32];
  // The stock index is shown only when the scenario enables the stock market; the price index is
  // always shown, as 0 without a world.
  if (world && world->Scenario.StockMarketEnabled) {
    std::snprintf(text, sizeof text, "%9d", world->StockIndex);
    if (engine::cLAYER* layer = PageLayer()) {
      layer->SetText(410, 65, text);
      layer->NormalStyle = &SmallStyle;
    }
  }
  std::snprintf(text, sizeof text, "%9d", world ? world->PriceIndex : 0);
  if (engine::cLAYER* layer = PageLayer()) {
    layer->SetText(470, 65, text);
    layer->NormalStyle = &SmallStyle;
  }
  if (Winner) {
    // Up to three of the winner's best players are drawn at x = 55, 155 and 255, stopping at the
    // first empty entry; with no winner, the not-winner text stands alone.
    for (int m = 0; m < 3; ++m) {
      const sPlayerResult* best = Winner->Best[static_cast<size_t>(m)];
      if (!best) break;
      const int32_t x = 55 + 100 * m;
      if (engine::cLAYER* frame = PageLayer()) {
        void* picture = Picture(task, kWinnerFrame);
        frame->SetButton(kWinnerId, picture, picture, picture);
        frame->X = x;
        frame->Y = 60;
      }
      if (engine::cLAYER* face = PageLayer()) {
        void* picture = Face(task, best->Character);
        face->SetButton(kWinnerId, picture, picture, picture);
        face->X = x;
        face->Y = 60;
      }
      if (engine::cLAYER* name = PageLayer()) {
        name->SetText(x + 28, 65, best->Name);
        name->NormalStyle = &LargeStyle;
      }
    }
  } else if (engine::cLAYER* layer = PageLayer()) {
    layer->SetText(65, 65, InfoText(eInfoText::kNotWinner));
    layer->NormalStyle = &LargeStyle;
  }
  RankByVictory();
  // Rows follow the victory ranking and start at y = 115, 20 pixels apart, matching the top that
  // RankingRowAtPointer uses for page 0.
  for (int r = 0; r < kRankedResults; ++r) {
    const sPlayerResult* result = gRanking[static_cast<size_t>(r)];
    if (!result) break;
    const int32_t y = 115 + kRowStep * r;
    if (engine::cLAYER* mark = PageLayer()) {
      void* picture = Picture(task, kColourMarkFrames + result->Colour);
      mark->SetButton(kHotAreaId, picture, picture, picture);
      mark->X = 30;
      mark->Y = y;
    }
    if (engine::cLAYER* face = PageLayer()) {
      void* picture = Face(task, result->Character);
      face->SetButton(kHotAreaId, picture, picture, picture);
      face->X = 30;
      face->Y = y;
    }
    struct sColumn {
      int32_t X;
      char Text[24];
    } columns[4] = {{170, {}}, {270, {}}, {370, {}}, {470, {}}};
    std::snprintf(columns[0].Text, sizeof columns[0].Text, "%9d", result->FramingScore);
    std::snprintf(columns[1].Text, sizeof columns[1].Text, "%9d", result->Touchdowns);
    if (result->LeftEarly) {
      const int32_t t = result->Time;
      // Hours, minutes and seconds; 3725, for example, gives 01:02:05. Results without LeftEarly
      // show dashes.
      std::snprintf(columns[2].Text, sizeof columns[2].Text, "%02d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
    } else {
      std::snprintf(columns[2].Text, sizeof columns[2].Text, "------");
    }
    std::snprintf(columns[3].Text, sizeof columns[3].Text, "%9d", result->Level);
    if (engine::cLAYER* name = PageLayer()) {
      name->SetText(70, 118 + kRowStep * r, result->Name);
      name->NormalStyle = &LargeStyle;
    }
    for (const sColumn& column : columns) {
      if (engine::cLAYER* layer = PageLayer()) {
        layer->SetText(column.X, 120 + kRowStep * r, column.Text);
        layer->NormalStyle = &SmallStyle;
      }
    }
  }
}

void cGameStatistics::DrawChart() {
  engine::cTASK* task = Task;
  for (int c = 0; c < ChartCount(Page); ++c) {
    const uint32_t key = static_cast<uint32_t>(kChartKeyOffsets[Page] + c);
    // The selected chart's key uses the frame ten past its normal one.
    const uint32_t frame = kChartKeyFrames + key + (c == Chart ? 10u : 0u);
    PictureLayer(task, kChartIds[Page] + static_cast<uint32_t>(c), Picture(task, frame),
                 kChartKeyX + kChartKeyStep * c, kChartKeyY);
  }
  switch (Page * 4 + Chart) {
    case 4:
      RankByTotalAssets();
      break;
    case 5:
      RankByCash();
      break;
    case 6:
      RankByDeposit();
      break;
    case 8:
      RankByMarketValue();
      break;
    case 9:
      RankByTotalCost();
      break;
    case 10:
      RankByPerformance();
      break;
    case 12:
      RankByLandValue();
      break;
    case 13:
      RankByRoadIncome();
      break;
    case 14:
      RankByHouseFloors();
      break;
    // The default case covers case 15 (chain count) and any other pair.
    default:
      RankByChainCount();
      break;
  }
  Scale = ChartScale(ChartLargest(Page, Chart));
  for (int r = 0; r < kRankedResults; ++r) {
    const sPlayerResult* result = gRanking[static_cast<size_t>(r)];
    if (!result) break;
    // Chart rows start at y = 95, the top RankingRowAtPointer uses for chart pages.
    const int32_t y = 95 + kRowStep * r;
    PictureLayer(task, kHotAreaId, Picture(task, kColourMarkFrames + result->Colour), 35, y);
    PictureLayer(task, kHotAreaId, Face(task, result->Character), 35, y);
    if (engine::cLAYER* name = PageLayer()) {
      name->SetText(70, 98 + kRowStep * r, result->Name);
      name->NormalStyle = &LargeStyle;
    }
    const int64_t figure = ChartFigure(*result, Page, Chart);
    // Negative figures draw as length 0. The box is length + 1 wide, so a zero figure still shows
    // one pixel, and the figure's text follows the bar's end at x = 100 + length.
    const int32_t length = static_cast<int32_t>(std::max<int64_t>(figure, 0) / Scale);
    if (engine::cLAYER* bar = PageLayer())
      bar->SetBox(160, 98 + kRowStep * r, length + 1, 10, kBoxFill, ChartColour(result->Colour));
    // Each ranked row keeps its own money text.
    cMoneyText& money = Figures[static_cast<size_t>(r)];
    money.SetValue(figure);
    if (engine::cLAYER* text = PageLayer()) {
      text->SetText(100 + length, 108 + kRowStep * r, money.GetText());
      text->NormalStyle = &SmallStyle;
    }
  }
}

void cGameStatistics::Run(engine::cTASK* task) {
  // Leaving or cancelling closes the screen with sound 88. A tab click switches pages with sound
  // 87, and a chart key click switches charts with sound 88.
  if (Clicked(task, kLeaveId) || Cancelled(task)) {
    PlaySound(kLeaveSound);
    CloseScreenTask(task);
    return;
  }
  if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    if (id >= kFirstTabId && id < kFirstTabId + kPages) {
      PlaySound(kTabSound);
      ShowPage(static_cast<int32_t>(id - kFirstTabId));
      return;
    }
    if (Page > 0 && id >= kChartIds[Page] && id < kChartIds[Page] + static_cast<uint32_t>(ChartCount(Page))) {
      PlaySound(kLeaveSound);
      ShowChart(static_cast<int32_t>(id - kChartIds[Page]));
      return;
    }
  }
  const int32_t x = *task->XPointer, y = *task->YPointer;
  int32_t step = 0;
  // Stepping back by kPages - 1 is one page back modulo kPages: from page 0, up gives (0 + 3) % 4
  // = 3. When both directions are pressed, the later assignment wins and the screen moves forward.
  if (Take(platform::kKeyArrowUp) || Take(platform::kKeyArrowLeft)) step = kPages - 1;
  if (Take(platform::kKeyArrowDown) || Take(platform::kKeyArrowRight)) step = 1;
  if (step) {
    const int32_t page = (Page + step) % kPages;
    ShowPage(page);
    // The pointer is moved onto the newly selected tab, so hover stays on the tab now shown.
    if (engine::gMouseObj) engine::gMouseObj->SetPos(x + 50 + kTabStep * page, y + 30);
  }
  // Tab cycles charts only on chart pages, wrapping from the last chart back to the first.
  if (Take(platform::kKeyTab) && Page > 0) {
    const int32_t chart = (Chart + 1) % ChartCount(Page);
    ShowChart(chart);
    if (engine::gMouseObj) engine::gMouseObj->SetPos(x + 70 + kChartKeyStep * chart, y + 70);
  }
}

void OpenGameStatistics() {
  // The stock index is made non-negative, and missing results are added and team ranks recomputed
  // on every call, even when the screen is already open; only the screen itself is created once.
  if (gGameWorld) gGameWorld->StockIndex = std::abs(gGameWorld->StockIndex);
  AddMissingResults();
  RankResultTeams();
  if (gGameStatistics) return;
  gGameStatistics = new cGameStatistics;
  static const sDialogClass kClass{"cGameStatistics", &StatisticsCreate, &StatisticsRun, &StatisticsClose};
  if (!NewDialogTask(kClass)) {
    // Nulling Task first keeps the destructor from lowering the open dialog count for a task that
    // never opened.
    gGameStatistics->Task = nullptr;
    delete gGameStatistics;
  }
}

// Returns the ranking row under the pointer, or -1. For example, on page 0 a pointer 150 pixels
// below the task's top gives (150 - 115) / 20 = row 1. The pointer must also be 30 to 559 pixels
// right of the task's left, and the row must hold a ranked result.
int32_t RankingRowAtPointer() {
  const cGameStatistics* screen = gGameStatistics;
  const engine::cMOUSE* mouse = engine::gMouseObj;
  if (!screen || !screen->Task || !mouse) return -1;
  const int32_t top = screen->Page == 0 ? 115 : 95;
  const int32_t x = mouse->x - *screen->Task->XPointer, y = mouse->y - *screen->Task->YPointer - top;
  if (x < 30 || x >= 560 || y < 0) return -1;
  const int32_t row = y / kRowStep;
  return row < kRankedResults && gRanking[static_cast<size_t>(row)] ? row : -1;
}

}  // namespace client
