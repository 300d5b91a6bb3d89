// The pages of the information windows.
#include "client/info/info_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/play_dialogs.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/info/info_texts.h"
#include "client/info/info_window.h"
#include "client/info/stock_quote_board.h"
#include "client/play/board_scroll.h"
#include "client/play/board_values.h"
#include "client/players/player.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/key_numbers.h"

namespace client {

namespace {

// Each page kind owns a block of 50 control ids from kPageControlBase (see PageBase). The
// background sits 40 into its block, and rows, the map and the markers reuse that id, so clicks on
// them count as clicks on the background.
constexpr uint32_t kBackgroundOffset = 40;
constexpr uint32_t kTextColour = 0x080808;
constexpr int32_t kPlainStyle = 2;
constexpr uint32_t kClickEffect = 'X';
// The page's rows: 23 pixels apart from y 30; the tooltip rows from y 28, 18 high, x 11 to 191.
constexpr int32_t kRowTop = 30, kRowStep = 23;
// Tooltip row r covers y from 28 + 23r up to 45 + 23r. Row 2, for example, covers y 74 to 91,
// around its text at y 76.
constexpr int32_t kHitTop = 28, kHitHeight = 18, kHitLeft = 11, kHitRight = 191;
// The mini-map's area of the page and the look around.
constexpr int32_t kMapLeft = 15, kMapTop = 47, kMapWidth = 170, kMapHeight = 160;
constexpr int32_t kHintX = 11, kHintY = 23;
constexpr uint32_t kMarkersEntry = info_pictures::kMarkersEntry;
// A marker is shown while now / 500 is even, so it is on for 500 ms and off for 500 ms.
constexpr uint32_t kBlinkMs = 500;
constexpr uint32_t kViewBoxFill = 0x20, kViewBoxColour = 0xFFFFFF;
// The news page: the pictures, the animations by news kind and group, the ticker's clip.
constexpr uint32_t kNewsPicturesEntry = info_pictures::kNewsPicturesEntry;
// Each animation takes three bank entries: the loop at base + 3a and the intro one after it.
// Animation a is 5 × kind + group, so kind 1, group 2 gives a = 7, the loop at base + 21 and the
// intro at base + 22.
constexpr uint32_t kLoopEntryBase = info_pictures::kFirstNewsAnimation, kIntroEntryBase = kLoopEntryBase + 1;
constexpr uint32_t kExpansionLoopEntryBase = info_pictures::kFirstExpansionNewsAnimation,
                   kExpansionIntroEntryBase = kExpansionLoopEntryBase + 1;
// The intro runs twice at 200 ms a frame: a 6-frame intro lasts 2400 ms before the loop and the
// ticker start.
constexpr uint32_t kIntroFrameMs = 200;
constexpr int32_t kIntroPlays = 2;
constexpr int32_t kNewsPictureX = 20, kNewsPictureY = 40;
constexpr int32_t kTickerClipX = 12, kTickerClipY = 177, kTickerClipWidth = 176, kTickerClipHeight = 26;
constexpr int32_t kTickerY = 181;
// The ticker starts 8 pixels to the right per byte of its text: 30 bytes start at x 240, then it
// moves left at kTickerSpeed.
constexpr int32_t kTickerStartPerByte = 8;
// The news page's states: waiting for a news item (or starting it), playing the intro, and running
// the ticker over the loop.
constexpr int32_t kStateIdle = 0, kStateIntro = 5, kStateTicker = 10;
// The play dialogs' slot of the board target picker.
constexpr size_t kTargetPickerSlot = 23;

// A plain text style of one size in both size fields, the plain style 2 and the colour; every
// other field is zero.
engine::sTextStyle Plain(int32_t size, uint32_t colour) {
  return {size, size, 0, 0, kPlainStyle, 0, 0, static_cast<int32_t>(colour), 0, 0, 0, 0, 0};
}

// Kind 2, for example, gives kPageControlBase + 100, and its background id is kPageControlBase +
// 140.
uint32_t PageBase(int32_t kind) {
  return kPageControlBase + 50 * static_cast<uint32_t>(kind);
}

// Null when the task gives no layer. Every caller checks for null before using the row.
engine::cLAYER* TextLayer(engine::cTASK* task, int32_t x, int32_t y, const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetText(x, y, "");
  // Rows answer the pointer as the page's background: they keep their look under it.
  layer->NormalStyle = layer->HoverStyle = layer->PressedStyle = style;
  return layer;
}

// Skips the redraw when the layer already shows the same text. The control id is saved and
// restored around SetText, so the row keeps the background's id it was given at creation.
void ShowText(engine::cLAYER* layer, const char* text) {
  if (!layer) return;
  const char* shown = static_cast<const char*>(layer->Content);
  if (shown && std::strcmp(shown, text) == 0) return;
  const uint32_t id = layer->ControlId;
  layer->SetText(layer->X, layer->Y, text);
  layer->ControlId = id;
}

const cPLAYER* LocalPlayer() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

// The task's user data is the page object that OpenInfoPage made. The page learns its task here
// before building its layers.
void PageCreate(engine::cTASK* task) {
  auto* page = static_cast<cInfoPage*>(task->User);
  page->Task = task;
  page->Create(task);
}

void PageRun(engine::cTASK* task) {
  if (auto* page = static_cast<cInfoPage*>(task->User)) page->Run(task);
}

// Clears the holder only if it still points at this page, so a newer page of the same kind keeps
// its entry. The page is deleted here, when its task closes.
void PageClose(engine::cTASK* task) {
  auto* page = static_cast<cInfoPage*>(task->User);
  if (!page) return;
  sInfoPageHolder& holder = gInfoShared.Holders[static_cast<size_t>(page->Kind)];
  if (holder.Page == page) {
    holder.Page = nullptr;
    holder.Task = nullptr;
  }
  delete page;
}

// Kinds with no class of their own become blank pages that keep their kind, so they still get a
// background.
cInfoPage* MakePage(int32_t kind) {
  switch (kind) {
    case kAssetsPage:
      return new cAssetsPage;
    case kStocksPage:
      return new cStocksPage;
    case kMiniMapPage:
      return new cMiniMapPage;
    case kCloseUpPage:
      return new cCloseUpPage;
    case kNewsPage:
      return new cNewsPage;
    default:
      return new cBlankPage(kind);
  }
}

// The cast holds because MakePage chooses the class by kind, so the holder of a kind only ever
// holds that kind's class. Null when the page is not open.
template <class Page>
Page* OpenPageOf(int32_t kind) {
  return static_cast<Page*>(gInfoShared.Holders[static_cast<size_t>(kind)].Page);
}

// Turns the pointer into page coordinates through the task's position pointers. Returns -1 when
// the page is not open or there is no mouse.
int32_t RowAtPointer(int32_t kind, int32_t rows) {
  const sInfoPageHolder& holder = gInfoShared.Holders[static_cast<size_t>(kind)];
  const engine::cMOUSE* mouse = engine::gMouseObj;
  if (!holder.Task || !mouse) return -1;
  return AssetsRowAt(mouse->x - *holder.Task->XPointer, mouse->y - *holder.Task->YPointer, rows);
}

}  // namespace

// Returns null for a kind outside 0 to kInfoPageKinds − 1 or when there is no task list. If
// NewTask fails, the page is deleted here, because PageClose will never run for it.
engine::cTASK* OpenInfoPage(int32_t kind) {
  if (kind < 0 || kind >= kInfoPageKinds || !engine::gTaskListObj) return nullptr;
  cInfoPage* page = MakePage(kind);
  engine::cTASK* task = engine::gTaskListObj->NewTask(0, &PageCreate, &PageRun, &PageClose, nullptr, page);
  if (!task) {
    delete page;
    return nullptr;
  }
  sInfoPageHolder& holder = gInfoShared.Holders[static_cast<size_t>(kind)];
  holder.Task = task;
  holder.Page = page;
  return task;
}

// The background frame is kPageBackgroundFrames plus the kind. Kinds 5 and 6 take kind 3's frame
// instead.
void cInfoPage::Create(engine::cTASK* task) {
  // Pages 3, 5 and 6 share one background.
  const int32_t picture = Kind == kBlankPage5 || Kind == kBlankPage6 ? kCloseUpPage : Kind;
  void* background =
      ListFrame(gInfoShared.TabPictures, kPageBackgroundFrames + static_cast<uint32_t>(picture));
  const uint32_t id = PageBase(Kind) + kBackgroundOffset;
  if (engine::cLAYER* layer = task->NewLayer()) layer->SetButton(id, background, background, background);
}

// The assets page.

void cAssetsPage::Create(engine::cTASK* task) {
  cInfoPage::Create(task);
  Style = Plain(16, kTextColour);
  // Row r is drawn at y 30 + 23r: row 0 at 30, row 7 at 191.
  constexpr int32_t kRowX[kRows] = {74, 74, 74, 90, 90, 122, 90, 90};
  for (int r = 0; r < kRows; ++r) {
    Rows[static_cast<size_t>(r)] = TextLayer(task, kRowX[r], kRowTop + kRowStep * r, &Style);
    if (Rows[static_cast<size_t>(r)])
      Rows[static_cast<size_t>(r)]->ControlId = PageBase(Kind) + kBackgroundOffset;
  }
  Run(task);
}

// Recomputes every figure each frame. The total is land value, stock value, cash and deposit added
// together. The rolling values' Advance gives the figure shown this frame for the money rows.
void cAssetsPage::Run(engine::cTASK*) {
  const cPLAYER* local = LocalPlayer();
  if (!local || !gGameWorld) return;
  const localserver::sPlayerBlock& block = local->Block;
  const int64_t total = GetPlayerLandValue(local->Seat) + local->StockValue + block.Cash + block.Deposit;
  Total.SetValue(TotalRoll.Advance(total));
  Cash.SetValue(CashRoll.Advance(block.Cash));
  Deposit.SetValue(DepositRoll.Advance(block.Deposit));
  const uint32_t now = gGameWorld->Now();
  // The unsigned difference, taken as signed, is negative once the end has passed. An end of 0
  // means no insurance. Milliseconds become whole seconds: 4500 ms left shows 4.
  const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(block.InsuranceEnd) - now);
  InsuranceLeft = block.InsuranceEnd != 0 && left > 0 ? left / 1000 : 0;
  Lots = local->LotsOwned;
  Chains = local->Level9Count;
  Parks = local->Level10Count;
  char text[48];
  ShowText(Rows[0], Total.GetText());
  ShowText(Rows[1], Cash.GetText());
  ShowText(Rows[2], Deposit.GetText());
  std::snprintf(text, sizeof text, "%11d     ", InsuranceLeft);
  ShowText(Rows[3], text);
  std::snprintf(text, sizeof text, "%11d     ", Lots);
  ShowText(Rows[4], text);
  // Floors over lots that are neither chains nor parks. For example, 20 floors with 12 lots, 2
  // chains and 1 park give " 20/  9".
  std::snprintf(FloorsText, sizeof FloorsText, "%3d/%3d", local->HouseFloors, Lots - Chains - Parks);
  ShowText(Rows[5], FloorsText);
  std::snprintf(text, sizeof text, "%11d     ", Chains);
  ShowText(Rows[6], text);
  std::snprintf(text, sizeof text, "%11d     ", Parks);
  ShowText(Rows[7], text);
}

// The stocks page.

void cStocksPage::Create(engine::cTASK* task) {
  cInfoPage::Create(task);
  Style = Plain(16, kTextColour);
  Rows[0] = TextLayer(task, 74, 33, &Style);
  Rows[1] = TextLayer(task, 74, 53, &Style);
  for (engine::cLAYER* row : Rows) {
    if (row) row->ControlId = PageBase(Kind) + kBackgroundOffset;
  }
  if (gGameWorld && gGameWorld->Scenario.StockMarketEnabled) {
    if (engine::cLAYER* button = task->NewLayer()) {
      button->SetButton(kQuoteBoardButtonId, ListFrame(gInfoShared.TabPictures, kQuoteButtonFrame),
                        ListFrame(gInfoShared.TabPictures, kQuoteButtonFrame),
                        ListFrame(gInfoShared.TabPictures, kQuoteButtonFrame + 1));
    }
  }
  Run(task);
}

void cStocksPage::Run(engine::cTASK* task) {
  const cPLAYER* local = LocalPlayer();
  if (!local) return;
  // Only the low 32 bits of the stock value are shown.
  MarketValue.SetValue(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(local->StockValue))));
  TotalCost.SetValue(local->Block.StockCost);
  ShowText(Rows[0], MarketValue.GetText());
  ShowText(Rows[1], TotalCost.GetText());
  // A click on the quote-board button opens the board and plays the click. The button exists only
  // when the scenario enables the stock market.
  if ((task->Events & engine::kTaskClick) && task->ClickId == kQuoteBoardButtonId) {
    OpenStockQuoteBoard(gInfoShared.Bank, -1);
    PlaySound(kClickEffect);
  }
}

// The mini-map page.

cMiniMapPage::~cMiniMapPage() {
  // Frees the marker pictures. The free scroll is reset when this page moved the view or any free
  // scroll remains.
  FreePictureList(&Markers);
  // Closing the page while looking around brings the view back to the camera.
  if (gGameWorld && gGameWorld->Map && (ViewMoved || gGameWorld->FreeScrollX || gGameWorld->FreeScrollY))
    SetFreeScroll(0, 0);
}

void cMiniMapPage::Create(engine::cTASK* task) {
  cInfoPage::Create(task);
  const uint32_t id = PageBase(Kind) + kBackgroundOffset;
  Markers = FetchPictureList(gInfoShared.Bank, kMarkersEntry);
  engine::cPICDATA* map = gInfoShared.MiniMap;
  // Without a mini-map picture, the width and height are 0 and every scale stays 0.
  Width = map ? static_cast<int32_t>(map->Width) : 0;
  Height = map ? static_cast<int32_t>(map->Height) : 0;
  // Centres the map in the 170 × 160 area: a map 150 wide gives X0 = 10 + 15 = 25.
  X0 = (kMapWidth - Width) / 2 + kMapLeft;
  Y0 = (kMapHeight - Height) / 2 + kMapTop;
  const cGameWorld* world = gGameWorld;
  // A board tile is 80 × 41 pixels. The scale is map pixels per board pixel, and the view box is a
  // 640 × 480 screen at that scale.
  const int32_t boardWidth = world ? static_cast<int32_t>(world->Scenario.MapWidth) * 80 : 0;
  const int32_t boardHeight = world ? static_cast<int32_t>(world->Scenario.MapHeight) * 41 : 0;
  ScaleX = boardWidth > 0 ? static_cast<double>(Width) / boardWidth : 0;
  ScaleY = boardHeight > 0 ? static_cast<double>(Height) / boardHeight : 0;
  BoxWidth = static_cast<int32_t>(640 * ScaleX);
  BoxHeight = static_cast<int32_t>(480 * ScaleY);
  if ((MapLayer = task->NewLayer())) {
    MapLayer->SetButton(id, map, map, map);
    MapLayer->X = X0;
    MapLayer->Y = Y0;
  }
  if ((ViewBox = task->NewLayer()))
    ViewBox->SetBox(X0, Y0, BoxWidth, BoxHeight, kViewBoxFill, kViewBoxColour);
  // Makes one hidden marker per player in list order. Run pairs markers with players by that same
  // order.
  if (world) {
    for (const cPLAYER* p = world->Players.Head(); p; p = p->Next()) {
      engine::cLAYER* marker = task->NewLayer();
      if (!marker) continue;
      // The marker's frame is the player's colour.
      void* picture = ListFrame(Markers, static_cast<uint32_t>(p->Block.Colour));
      marker->SetButton(id, picture, picture, picture);
      marker->Show(false);
      MarkerLayers.push_back(marker);
    }
  }
  HintStyle = Plain(13, 0xFFFFFF);
  if ((Hint = TextLayer(task, kHintX, kHintY, &HintStyle))) {
    ShowText(Hint, InfoText(eInfoText::kMiniMapHint));
    Hint->Show(false);
  }
  Run(task);
}

// The inverse of the scaling. Gives 0 on an axis whose scale is 0.
void cMiniMapPage::BoardPixelAt(int32_t x, int32_t y, int32_t* boardX, int32_t* boardY) const {
  *boardX = ScaleX > 0 ? static_cast<int32_t>((x - X0) / ScaleX) : 0;
  *boardY = ScaleY > 0 ? static_cast<int32_t>((y - Y0) / ScaleY) : 0;
}

// Needs gGameWorld set; Run checks it first. The 64-bit products keep large board coordinates from
// overflowing. Example: a board 4000 wide, a map 160 wide and boardX 2000 give x = 80 + X0 + 6.
void cMiniMapPage::MarkerAt(int32_t boardX, int32_t boardY, int32_t* x, int32_t* y) const {
  const cGameWorld* world = gGameWorld;
  const int64_t boardWidth = int64_t{world->Scenario.MapWidth} * 80;
  const int64_t boardHeight = int64_t{world->Scenario.MapHeight} * 41;
  *x = static_cast<int32_t>(boardWidth > 0 ? boardX * int64_t{Width} / boardWidth : 0) + X0 + 6;
  *y = static_cast<int32_t>(boardHeight > 0 ? boardY * int64_t{Height} / boardHeight : 0) + Y0 + 4;
}

void cMiniMapPage::Run(engine::cTASK* task) {
  cGameWorld* world = gGameWorld;
  if (!world) return;
  // Holding either Shift key shows the look-around hint.
  const bool shift = engine::KeyHeld(platform::kKeyLeftShift) || engine::KeyHeld(platform::kKeyRightShift);
  if (Hint) Hint->Show(shift);
  const uint32_t now = world->Now();
  size_t m = 0;
  for (const cPLAYER* p = world->Players.Head(); p && m < MarkerLayers.size(); p = p->Next(), ++m) {
    engine::cLAYER* marker = MarkerLayers[m];
    // Players out of the game have their marker hidden.
    if (!p->InGame) {
      marker->Show(false);
      continue;
    }
    MarkerAt(p->PixelX, p->PixelY, &marker->X, &marker->Y);
    // The local player's own marker blinks, twice a second.
    marker->Show(p != world->LocalPlayer || (now / kBlinkMs) % 2 == 0);
  }
  // Looking around: Shift and the left button on the mini-map move the view there.
  const engine::cMOUSE* mouse = engine::gMouseObj;
  // Pointer in page coordinates. Without a mouse it is −1, which lies outside the map area.
  const int32_t px = mouse ? mouse->x - *task->XPointer : -1, py = mouse ? mouse->y - *task->YPointer : -1;
  const bool inside =
      px >= kMapLeft && px < kMapLeft + kMapWidth && py >= kMapTop && py < kMapTop + kMapHeight;
  const cPLAYER* local = world->LocalPlayer;
  // Looking around is off while the board target picker is open, and works only while the
  // information window has the focus.
  const bool picking = gPlayDialogTasks[kTargetPickerSlot] != nullptr;
  if (gFocusKind == kFocusInfoWindow && !picking && shift && mouse &&
      (mouse->buttons & engine::kMouseLeftButton) && inside && local && world->Map) {
    PollMouseClick();
    int32_t boardX = 0, boardY = 0;
    BoardPixelAt(px, py, &boardX, &boardY);
    // The scroll is an offset from the local player's position. It is clamped so that view plus
    // offset stays between 0 and the board size less 720 × 521. For example, MapWidth 50 gives a
    // largest x of 4000 − 720 = 3280.
    int32_t offsetX = boardX - local->PixelX, offsetY = boardY - local->PixelY;
    const int32_t maxX = std::max<int32_t>(static_cast<int32_t>(world->Scenario.MapWidth) * 80 - 720, 0);
    const int32_t maxY = std::max<int32_t>(static_cast<int32_t>(world->Scenario.MapHeight) * 41 - 521, 0);
    offsetX = std::clamp(world->ViewX + offsetX, 0, maxX) - world->ViewX;
    offsetY = std::clamp(world->ViewY + offsetY, 0, maxY) - world->ViewY;
    SetFreeScroll(offsetX, offsetY);
    ++LookFrames;
    ViewMoved = true;
  } else if (!shift && ViewMoved) {
    SetFreeScroll(0, 0);
    ViewMoved = false;
    LookFrames = 0;
  }
  if (ViewBox) {
    // The view box follows the view plus the free scroll, shifted by 80 and 20 board pixels before
    // scaling.
    ViewBox->X = X0 + static_cast<int32_t>((world->ViewX + world->FreeScrollX + 80) * ScaleX);
    ViewBox->Y = Y0 + static_cast<int32_t>((world->ViewY + world->FreeScrollY + 20) * ScaleY);
  }
}

// The close-up page: a view that nothing tracks yet.

void cCloseUpPage::Create(engine::cTASK* task) {
  // The view layer is placed at (10, 52) with no content, and there is no Run override.
  cInfoPage::Create(task);
  if ((View = task->NewLayer())) {
    View->X = 10;
    View->Y = 52;
  }
}

// The news page.

cNewsPage::~cNewsPage() {
  FreePictureList(&NewsPictures);
  FreePictureList(&Intro);
  FreePictureList(&Loop);
  FreeTextPicture(&TickerPicture);
}

// The still and animation layers start empty and hidden. The ticker is clipped to 176 × 26 at (12,
// 177).
void cNewsPage::Create(engine::cTASK* task) {
  cInfoPage::Create(task);
  const uint32_t id = PageBase(Kind) + kBackgroundOffset;
  NewsPictures = FetchPictureList(gInfoShared.Bank, kNewsPicturesEntry);
  if ((Still = task->NewLayer())) {
    Still->SetButton(id, nullptr, nullptr, nullptr);
    Still->X = kNewsPictureX;
    Still->Y = kNewsPictureY;
    Still->Show(false);
  }
  if ((Animation = task->NewLayer())) {
    Animation->SetButton(id, nullptr, nullptr, nullptr);
    Animation->X = kNewsPictureX;
    Animation->Y = kNewsPictureY;
    Animation->Show(false);
  }
  Style = Plain(16, 0xFFFFFF);
  if ((Ticker = task->NewLayer())) {
    Ticker->State |= engine::kLayerClipped;
    Ticker->ClipX = kTickerClipX;
    Ticker->ClipY = kTickerClipY;
    Ticker->ClipWidth = kTickerClipWidth;
    Ticker->ClipHeight = kTickerClipHeight;
    Ticker->Show(false);
  }
}

// Negative values become 0. Pending and the idle state make the next Run start the item. The
// animation layer is cleared before the intro and loop lists are freed, so it never shows a freed
// frame.
void cNewsPage::ShowNews(int32_t kind, int32_t group, int32_t picture, const char* text) {
  NewsKind = std::max(kind, 0);
  Group = std::max(group, 0);
  Picture = std::max(picture, 0);
  Text = text ? text : "";
  // The animation layer may still show a frame of the lists: it is cleared before they go.
  if (Animation) {
    Animation->SetButton(Animation->ControlId, nullptr, nullptr, nullptr);
    Animation->Show(false);
  }
  if (Ticker) Ticker->Show(false);
  FreePictureList(&Intro);
  FreePictureList(&Loop);
  Pending = true;
  State = kStateIdle;
}

// The elapsed time is signed, and the ticker moves 48 pixels a second. StartX 240 after 2500 ms
// gives 240 − 120 = 120.
int32_t cNewsPage::TickerX(uint32_t now) const {
  return StartX - static_cast<int32_t>(int64_t{kTickerSpeed} * static_cast<int32_t>(now - StartTime) / 1000);
}

// The loop uses its list's frame time, or 200 ms when that is 0, and wraps around; the intro stays
// on its last frame. With 4 frames and 1000 ms elapsed, the frame is 5: the loop shows frame 1,
// the intro frame 3.
void cNewsPage::ShowAnimationFrame(uint32_t now, bool loop) {
  engine::cPICLINK* list = loop ? Loop : Intro;
  if (!Animation || !list || list->FrameCount == 0) return;
  const uint32_t period = loop && list->FrameTime ? list->FrameTime : kIntroFrameMs;
  uint32_t frame = (now - AnimationStart) / period;
  frame = loop ? frame % list->FrameCount : std::min(frame, list->FrameCount - 1);
  void* picture = ListFrame(list, frame);
  // The layer is reset only when the frame changes.
  if (Animation->Content != picture) {
    Animation->SetButton(Animation->ControlId, picture, picture, picture);
    Animation->X = kNewsPictureX;
    Animation->Y = kNewsPictureY;
  }
  Animation->Show(true);
}

// The intro or loop of an animation: the expansion edition's in the extern bank.
engine::cPICLINK* cNewsPage::NewsAnimation(uint32_t animation, bool loop) {
  // With the expansion, the animations come from the extern bank at the expansion bases.
  if (gGameWorld && gGameWorld->Expansion)
    return FetchPictureList(gExternBank,
                            3 * animation + (loop ? kExpansionLoopEntryBase : kExpansionIntroEntryBase));
  return FetchPictureList(gInfoShared.Bank, 3 * animation + (loop ? kLoopEntryBase : kIntroEntryBase));
}

// Nothing happens until a news item is pending.
void cNewsPage::Run(engine::cTASK*) {
  if (!Pending || !gGameWorld) return;
  const uint32_t now = gGameWorld->Now();
  const uint32_t animation = 5 * static_cast<uint32_t>(NewsKind) + static_cast<uint32_t>(Group);
  // Shows the still picture (hidden when its frame is null), fetches the intro and starts it.
  if (State == kStateIdle) {
    void* still = ListFrame(NewsPictures, static_cast<uint32_t>(Picture));
    if (Still) {
      Still->SetButton(Still->ControlId, still, still, still);
      Still->X = kNewsPictureX;
      Still->Y = kNewsPictureY;
      Still->Show(still != nullptr);
    }
    Intro = NewsAnimation(animation, false);
    AnimationStart = now;
    ShowAnimationFrame(now, false);
    State = kStateIntro;
    return;
  }
  if (State == kStateIntro) {
    const uint32_t frames = Intro ? Intro->FrameCount : 0;
    // The intro plays kIntroPlays full cycles. An intro with no frames passes at once, because 0 <
    // 0 is false.
    if (now - AnimationStart < frames * kIntroFrameMs * kIntroPlays) {
      if (frames) {
        const uint32_t frame = ((now - AnimationStart) / kIntroFrameMs) % frames;
        void* picture = ListFrame(Intro, frame);
        if (Animation && Animation->Content != picture)
          Animation->SetButton(Animation->ControlId, picture, picture, picture);
      }
      return;
    }
    // Starts the loop, renders the text as the ticker picture after freeing the old one, and
    // places the ticker at its start.
    Loop = NewsAnimation(animation, true);
    AnimationStart = now;
    ShowAnimationFrame(now, true);
    FreeTextPicture(&TickerPicture);
    if (Ticker) {
      TickerPicture = RenderText(Text.c_str(), &Style, nullptr, 0, kFrontTextFlags);
      Ticker->SetPicture(TickerPicture);
      Ticker->State |= engine::kLayerClipped;
      Ticker->Y = kTickerY;
    }
    StartTime = now;
    StartX = kTickerStartPerByte * static_cast<int32_t>(Text.size());
    State = kStateTicker;
  }
  // Reached in the same frame the intro ends, so the ticker is placed at once.
  if (State == kStateTicker) {
    ShowAnimationFrame(now, true);
    const int32_t x = TickerX(now);
    const int32_t width = TickerPicture ? static_cast<int32_t>(TickerPicture->Width) : 0;
    if (Ticker) {
      Ticker->X = x;
      Ticker->Show(TickerPicture != nullptr);
    }
    // Once the ticker's right edge passes x 0, the animation rests on the loop's first frame, the
    // ticker hides and the page waits for the next item.
    if (x + width < 0) {
      if (Animation) {
        void* first = ListFrame(Loop, 0);
        Animation->SetButton(Animation->ControlId, first, first, first);
        Animation->X = kNewsPictureX;
        Animation->Y = kNewsPictureY;
      }
      if (Ticker) Ticker->Show(false);
      Pending = false;
      State = kStateIdle;
    }
  }
}

// Drops the item when the news page is not open.
void ShowInfoNews(int32_t kind, int32_t group, int32_t picture, const char* text) {
  if (cNewsPage* page = OpenPageOf<cNewsPage>(kNewsPage)) page->ShowNews(kind, group, picture, text);
}

// Returns −1 outside x 11 to 190. Otherwise it returns the first row whose band holds y: y 80
// falls in row 2's band of 74 to 91.
int32_t AssetsRowAt(int32_t x, int32_t y, int32_t rows) {
  if (x < kHitLeft || x >= kHitRight) return -1;
  for (int32_t r = 0; r < rows; ++r) {
    const int32_t top = kHitTop + kRowStep * r;
    if (y >= top && y < top + kHitHeight) return r;
  }
  return -1;
}

// The eight rows of the assets page.
int32_t AssetsPageRowAtPointer() {
  return RowAtPointer(kAssetsPage, cAssetsPage::kRows);
}

// The stocks page's two rows: market value and total cost.
int32_t StockPageRowAtPointer() {
  return RowAtPointer(kStocksPage, 2);
}

}  // namespace client
