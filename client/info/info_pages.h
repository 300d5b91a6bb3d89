// The pages of the information windows: assets, stocks, mini-map, close-up, news and two blank ones. Each
// page object exists while its page is shown, as a task that follows its window's position and is drawn
// right behind the window's task.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/status_bar.h"
#include "client/players/money_text.h"
#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
struct cPICDATA;
}  // namespace engine

namespace client {

class cInfoPage {
 public:
  explicit cInfoPage(int32_t kind) : Kind(kind) {}
  virtual ~cInfoPage() = default;
  cInfoPage(const cInfoPage&) = delete;
  cInfoPage& operator=(const cInfoPage&) = delete;

  // The page's layers on its task (the background first).
  virtual void Create(engine::cTASK* task);
  virtual void Run(engine::cTASK*) {}

  const int32_t Kind;
  engine::cTASK* Task = nullptr;
};

// Registers the page task of the kind (its page object made); the holder takes the page and its task.
// Null when the task list is closing.
engine::cTASK* OpenInfoPage(int32_t kind);

class cAssetsPage final : public cInfoPage {
 public:
  static constexpr int kRows = 8;
  cAssetsPage() : cInfoPage(0) {}
  void Create(engine::cTASK* task) override;
  void Run(engine::cTASK* task) override;

  cMoneyText Cash{0, 1}, Deposit{0, 1};
  cMoneyText Total{0, 1};
  std::array<engine::cLAYER*, kRows> Rows{};
  int32_t InsuranceLeft = 0, Lots = 0, Chains = 0, Parks = 0;
  char FloorsText[32] = {};
  sRollingValue TotalRoll, CashRoll, DepositRoll;
  engine::sTextStyle Style{};
};

class cStocksPage final : public cInfoPage {
 public:
  cStocksPage() : cInfoPage(1) {}
  void Create(engine::cTASK* task) override;
  void Run(engine::cTASK* task) override;

  cMoneyText MarketValue{0, 1}, TotalCost{0, 1};
  std::array<engine::cLAYER*, 2> Rows{};
  engine::sTextStyle Style{};
};

class cMiniMapPage final : public cInfoPage {
 public:
  cMiniMapPage() : cInfoPage(2) {}
  ~cMiniMapPage() override;
  void Create(engine::cTASK* task) override;
  void Run(engine::cTASK* task) override;
  // Board pixel of a point of the window (from the window's position).
  void BoardPixelAt(int32_t x, int32_t y, int32_t* boardX, int32_t* boardY) const;
  // The marker's place in the window of a board pixel.
  void MarkerAt(int32_t boardX, int32_t boardY, int32_t* x, int32_t* y) const;

  engine::cPICLINK* Markers = nullptr;
  engine::cLAYER* MapLayer = nullptr;
  engine::cLAYER* ViewBox = nullptr;
  engine::cLAYER* Hint = nullptr;
  std::vector<engine::cLAYER*> MarkerLayers;
  int32_t Width = 0, Height = 0, X0 = 0, Y0 = 0;
  double ScaleX = 0, ScaleY = 0;
  int32_t BoxWidth = 0, BoxHeight = 0;
  int32_t LookFrames = 0;
  bool ViewMoved = false;
  engine::sTextStyle HintStyle{};
};

class cCloseUpPage final : public cInfoPage {
 public:
  cCloseUpPage() : cInfoPage(3) {}
  void Create(engine::cTASK* task) override;

  engine::cLAYER* View = nullptr;
};

class cNewsPage final : public cInfoPage {
 public:
  static constexpr int32_t kTickerSpeed = 48;  // pixels a second
  cNewsPage() : cInfoPage(4) {}
  ~cNewsPage() override;
  void Create(engine::cTASK* task) override;
  void Run(engine::cTASK* task) override;
  // A news item starts its sequence (its text copied).
  void ShowNews(int32_t kind, int32_t group, int32_t picture, const char* text);
  // The ticker's x at the game clock now (state 10).
  int32_t TickerX(uint32_t now) const;

  engine::cPICLINK* NewsPictures = nullptr;
  engine::cPICLINK* Intro = nullptr;
  engine::cPICLINK* Loop = nullptr;
  engine::cPICDATA* TickerPicture = nullptr;
  engine::cLAYER* Still = nullptr;
  engine::cLAYER* Animation = nullptr;
  engine::cLAYER* Ticker = nullptr;
  int32_t State = 0;
  int32_t NewsKind = 0, Group = 0, Picture = 0;
  bool Pending = false;
  std::string Text;
  int32_t StartX = 0;
  uint32_t StartTime = 0, AnimationStart = 0;
  engine::sTextStyle Style{};

 private:
  void ShowAnimationFrame(uint32_t now, bool loop);
  static engine::cPICLINK* NewsAnimation(uint32_t animation, bool loop);
};

class cBlankPage final : public cInfoPage {
 public:
  explicit cBlankPage(int32_t kind) : cInfoPage(kind) {}
};

// The news page plays a news item when it is open; otherwise nothing happens.
void ShowInfoNews(int32_t kind, int32_t group, int32_t picture, const char* text);

// Tooltip hit tests from the pointer: the assets page's row (0-7), the stocks page's row (0-1), or -1.
int32_t AssetsPageRowAtPointer();
int32_t StockPageRowAtPointer();
// The same tests at a point from the page task's position.
int32_t AssetsRowAt(int32_t x, int32_t y, int32_t rows);

}  // namespace client
