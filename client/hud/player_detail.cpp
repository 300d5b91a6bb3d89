// The player detail panel.
#include "client/hud/player_detail.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "client/core/hud_panel_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_messages.h"
#include "client/info/stock_quote_board.h"
#include "client/play/board_values.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

// The single live panel: the constructor sets it and the destructor clears it. OpenPlayerDetail
// refuses a second panel while it is set, and PanelPicture, Text and PlaceView dereference it
// unchecked, so they may only run while a panel exists.
cPlayerDetailPanel* gPlayerDetail = nullptr;

namespace {

using namespace hud_panel_pictures;
using Panel = cPlayerDetailPanel;

// Shared by both views' dialog classes and by the TraceNew and TraceDelete calls.
constexpr const char* kName = "cPlayerDetailPanel";
// Frames of the panel's list.
constexpr int32_t kPlayerGround = 0, kRankingGround = 1, kDragFrame = 2, kRankingFrame = 3, kPlayerFrame = 5,
                  kStocksFrame = 7, kCloseFrame = 9, kLeftFrame = 11, kRightFrame = 13, kThumbFrame = 15,
                  kOutOfPlayFrame = 17;
// Seat marks use two frames per colour, chosen then unchosen, from frame 12: colour 3 gives frame
// 18 when chosen and 19 otherwise. Faces in the team-mates entry also use two frames per character
// from frame 12, so character 5 gives frame 22.
constexpr int32_t kSeatChosen = 12, kFaceFrames = 12;
// State-icon frames: conditions take 0-11 and gods 12-19 (kIconGods plus god 0-7), so follower,
// alliance and the two insurance icons follow from 20.
constexpr int32_t kIconFollower = 20, kIconAlliance = 21, kIconInsured = 22, kIconInsurance = 23,
                  kIconGods = 12;
// The right step button sits at x + 22 + 126 + 26, so it is 174 pixels right of the left one.
constexpr int32_t kStripTrack = 126, kStripTop = 90, kToolStripTop = 255;
// Card and tool icons are 70 pixels apart.
constexpr int32_t kCardX = 293, kToolX = 285, kCardY = 34, kToolY = 199, kIconStep = 70;
constexpr uint32_t kTextColour = 0x080808;
// The calculator bank's card and tool pictures by kind.
constexpr uint32_t kCardPictures = 4, kToolPictures = 5;

// Every frame lookup passes through DialogPicture, whether from the panel's own bank or from the
// calculator bank.
void* Picture(engine::cTASK* task, engine::cBANKREAD* bank, uint32_t entry, int32_t frame) {
  return DialogPicture(task, bank, entry, frame);
}

// Reads the bank through gPlayerDetail, so it needs a live panel.
void* PanelPicture(engine::cTASK* task, int32_t frame) {
  return Picture(task, gPlayerDetail->Bank, kPlayerDetailEntry, frame);
}

// The same picture serves all three button states, so the picture never changes under the pointer.
// Returns null when the task gives no layer, and callers check for that.
engine::cLAYER* Still(engine::cTASK* task, uint32_t id, void* picture, int32_t x, int32_t y) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetButton(id, picture, picture, picture);
  layer->X = x;
  layer->Y = y;
  return layer;
}

// Starts empty; SetText fills it later.
engine::cLAYER* Text(engine::cTASK* task, int32_t x, int32_t y) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  // Values answer the pointer as the panel's pictures: they keep their look under it.
  layer->NormalStyle = layer->HoverStyle = layer->PressedStyle = &gPlayerDetail->Style;
  layer->SetText(x, y, "");
  layer->ControlId = Panel::kPicturesId;
  return layer;
}

// Refresh runs on every tick, so an unchanged string is skipped rather than set again. The layer's
// Content is read as its current string.
void SetText(engine::cLAYER* layer, const char* text) {
  if (!layer) return;
  const char* shown = static_cast<const char*>(layer->Content);
  if (shown && std::string_view(shown) == text) return;
  layer->SetText(layer->X, layer->Y, text);
}

// Pictures shown by frame; the layer keeps the last one set.
void ShowPicture(engine::cLAYER* layer, void* picture, uint32_t id) {
  // A null picture only hides the layer and leaves its old content. A new picture or id reinstalls
  // the button, which lets a seat button switch between the inert kPicturesId and its clickable
  // seat id.
  if (!layer) return;
  layer->Show(picture != nullptr);
  if (picture && (layer->Content != picture || layer->ControlId != id))
    layer->SetButton(id, picture, picture, picture);
}

// Zero means unset. The wrapped difference keeps the test right across the tick counter's
// overflow: time 0x10 against now 0xFFFFFFF0 gives a difference of 0x20, so it is ahead.
bool Ahead(int32_t time, uint32_t now) {
  return time != 0 && static_cast<int32_t>(static_cast<uint32_t>(time) - now) > 0;
}

// The view's task placed at the panel's position words.
void PlaceView(engine::cTASK* task) {
  // The previous view is closed while it is still panel.Task. On a view switch CloseFlag is unset,
  // so ViewClose keeps the panel alive.
  Panel& panel = *gPlayerDetail;
  engine::cTASK* previous = panel.Task;
  if (previous && previous != task) CloseScreenTask(previous);
  panel.Task = task;
  // Both views read their position through the panel's X and Y, so a new view opens where the last
  // one stood.
  task->XPointer = &panel.X;
  task->YPointer = &panel.Y;
  // The old layer pointers belonged to the closed task. Clearing them keeps Refresh from touching
  // them, and the ranking view never fills View.
  panel.View = {};
  InitPlainTextStyle(&panel.Style, 16, 16, kTextColour);
}

void PlayerCreate(engine::cTASK* task) {
  Panel& panel = *gPlayerDetail;
  PlaceView(task);
  Panel::sPlayerView& view = panel.View;
  Still(task, Panel::kPicturesId, PanelPicture(task, kPlayerGround), 0, 0);
  AddDragBar(task, panel.Bank, kPlayerDetailEntry, Panel::kDragBarId, kDragFrame);
  AddButton(task, panel.Bank, kPlayerDetailEntry, Panel::kRankingId, kRankingFrame, kRankingFrame,
            kRankingFrame + 1);
  AddButton(task, panel.Bank, kPlayerDetailEntry, Panel::kStocksId, kStocksFrame, kStocksFrame,
            kStocksFrame + 1);
  AddButton(task, panel.Bank, kPlayerDetailEntry, Panel::kCloseId, kCloseFrame, kCloseFrame, kCloseFrame + 1);
  // One seat button per player whose seat is 0 to kSeats-1, placed at x 44 + 30 per seat. It has
  // id 0 and no picture until ChooseSeat gives it both, and seats without a player keep a null
  // pointer.
  for (const cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    if (p->Seat < 0 || p->Seat >= Panel::kSeats) continue;
    view.SeatButtons[static_cast<size_t>(p->Seat)] = Still(task, 0, nullptr, 44 + 30 * p->Seat, 0);
  }
  view.Face = Still(task, Panel::kPicturesId, nullptr, 4, 26);
  view.Character = Still(task, Panel::kPicturesId, nullptr, 60, 40);
  view.Name = Text(task, 36, 87);
  for (size_t k = 0; k < view.Icons.size(); ++k)
    view.Icons[k] = Still(task, Panel::kPicturesId, nullptr, 28 + 20 * static_cast<int32_t>(k), 108);
  // Row 0 holds points over stored points at x 74. Rows 1-4 (energy, price index, level, level
  // steps) sit at x 106.
  constexpr int32_t kStatusY[Panel::kStatusValues] = {137, 162, 187, 212, 237};
  for (size_t k = 0; k < view.Status.size(); ++k) view.Status[k] = Text(task, k ? 106 : 74, kStatusY[k]);
  // Indices 0-4 are the money values at x 159 (total 37, cash 62, deposit 87, market value 237,
  // total cost 262). Indices 5-9 are the counts at x 175 (insurance seconds, lots, floors, level-9
  // and level-10 counts, from y 112).
  constexpr int32_t kAssetY[Panel::kAssetValues] = {37, 62, 87, 237, 262, 112, 137, 162, 187, 212};
  for (size_t k = 0; k < view.Assets.size(); ++k) view.Assets[k] = Text(task, k < 5 ? 159 : 175, kAssetY[k]);
  for (size_t k = 0; k < Panel::kStripIcons; ++k) {
    view.Cards[k] =
        Still(task, Panel::kPicturesId, nullptr, kCardX + kIconStep * static_cast<int32_t>(k), kCardY);
    view.Tools[k] =
        Still(task, Panel::kPicturesId, nullptr, kToolX + kIconStep * static_cast<int32_t>(k), kToolY);
  }
  // Each range writes its position into FirstCard or FirstTool. Its x span runs from 315 to 441
  // for cards and from 307 to 433 for tools. ChooseSeat sets Maximum for each player.
  panel.CardRange = {
      0, 0, 1, 1, kCardX + 22, kCardX + 22 + kStripTrack, kStripTop, kStripTop, &panel.FirstCard};
  panel.ToolRange = {
      0, 0, 1, 1, kToolX + 22, kToolX + 22 + kStripTrack, kToolStripTop, kToolStripTop, &panel.FirstTool};
  // Each strip gets three controls with consecutive ids: a left step (direction 0), a right step
  // (direction 1) and a thumb. PlayerRun only plays a click for them; the range moves the first
  // index, and Refresh clamps it and redraws.
  const auto strip = [task, &view](size_t at, engine::sScrollRange* range, uint32_t firstId, int32_t x,
                                   int32_t y) {
    if ((view.StripControls[at] = task->NewLayer())) {
      view.StripControls[at]->SetStepButton(firstId, range, 0, PanelPicture(task, kLeftFrame),
                                            PanelPicture(task, kLeftFrame),
                                            PanelPicture(task, kLeftFrame + 1));
      view.StripControls[at]->X = x, view.StripControls[at]->Y = y;
    }
    if ((view.StripControls[at + 1] = task->NewLayer())) {
      view.StripControls[at + 1]->SetStepButton(firstId + 1, range, 1, PanelPicture(task, kRightFrame),
                                                PanelPicture(task, kRightFrame),
                                                PanelPicture(task, kRightFrame + 1));
      view.StripControls[at + 1]->X = x + 22 + kStripTrack + 26, view.StripControls[at + 1]->Y = y;
    }
    if ((view.StripControls[at + 2] = task->NewLayer())) {
      void* thumb = PanelPicture(task, kThumbFrame);
      view.StripControls[at + 2]->SetScrollThumb(firstId + 2, range, thumb, thumb, thumb);
    }
  };
  // PlayerRun treats every id from kCardUpId to kToolThumbId as a strip control, so the tool ids
  // must follow the card ids.
  strip(0, &panel.CardRange, Panel::kCardUpId, kCardX, kStripTop);
  strip(3, &panel.ToolRange, Panel::kToolUpId, kToolX, kToolStripTop);
  // Allies sit two per row: even n at x 28, odd n at x 84, with y 260 plus 25 per pair, so n=3
  // lands at (84, 285). The face shares the mark's place and gets the text style so its seconds
  // caption can be drawn.
  for (size_t n = 0; n < Panel::kAllyRows; ++n) {
    const auto x = static_cast<int32_t>(28 + 56 * (n % 2)), y = static_cast<int32_t>(260 + 25 * (n / 2));
    view.AllyMarks[n] = Still(task, Panel::kPicturesId, nullptr, x, y);
    view.AllyFaces[n] = Still(task, Panel::kPicturesId, nullptr, x, y);
    if (engine::cLAYER* face = view.AllyFaces[n])
      face->NormalStyle = face->HoverStyle = face->PressedStyle = &panel.Style;
  }
  // This cover uses the whole panel picture. ChooseSeat shows it only for a player who is out of
  // play.
  view.OutOfPlay = Still(task, Panel::kPicturesId, PanelPicture(task, kOutOfPlayFrame), 0, 0);
  // Reopening the player view keeps the earlier choice, and a negative ChosenSeat falls back to
  // the local seat. ChooseSeat ignores a seat that has no player.
  panel.ChooseSeat(panel.ChosenSeat >= 0 ? panel.ChosenSeat : gGameWorld->LocalSeat);
  ShellLog("player detail: player view");
}

// Runs every tick and ends with Refresh, so the values follow the world live.
void PlayerRun(engine::cTASK* task) {
  Panel& panel = *gPlayerDetail;
  if (Cancelled(task)) return panel.Close();
  if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    if (id == Panel::kCloseId) return panel.Close();
    if (id == Panel::kRankingId) {
      PlayClick();
      // Returns without Refresh, because OpenView replaces this task with the ranking view.
      return panel.OpenView(1);
    }
    if (id == Panel::kStocksId) {
      PlayClick();
      OpenStockQuoteBoard(gInterfaceBank, panel.ChosenSeat);
    } else if (id >= Panel::kSeatIds && id < Panel::kSeatIds + Panel::kSeats) {
      PlayClick();
      panel.ChooseSeat(static_cast<int32_t>(id - Panel::kSeatIds));
    } else if (id >= Panel::kCardUpId && id <= Panel::kToolThumbId) {
      PlayClick();
    }
  }
  panel.Refresh();
}

// A face and a colour mark per player, in each ranking's order.
void RankingCreate(engine::cTASK* task) {
  // Built once at creation and never refreshed, so the ranking view shows the order as it stood
  // when the view opened.
  Panel& panel = *gPlayerDetail;
  PlaceView(task);
  Still(task, Panel::kRankingGroundId, PanelPicture(task, kRankingGround), 0, 0);
  AddDragBar(task, panel.Bank, kPlayerDetailEntry, Panel::kDragBarId, kDragFrame);
  AddButton(task, panel.Bank, kPlayerDetailEntry, Panel::kPlayerViewId, kPlayerFrame, kPlayerFrame,
            kPlayerFrame + 1);
  AddButton(task, panel.Bank, kPlayerDetailEntry, Panel::kRankingCloseId, kCloseFrame, kCloseFrame,
            kCloseFrame + 1);
  for (int32_t i = 0; i < Panel::kRankings; ++i) {
    const std::vector<int32_t> seats = RankSeats(i);
    for (size_t k = 0; k < seats.size(); ++k) {
      const cPLAYER* player = PlayerAtSeat(seats[k]);
      if (!player) continue;
      // Each ranking's row shifts 10 pixels right and 28 down. Ranking 2's third player (k=2)
      // lands at x 49 + 20 + 60 = 129, y 86.
      const int32_t x = 49 + 10 * i + 30 * static_cast<int32_t>(k), y = 30 + 28 * i;
      Still(task, Panel::kRankingGroundId,
            Picture(task, panel.Bank, kPlayerMarksEntry, std::clamp(player->Block.Colour, 0, 11)), x, y);
      Still(task, Panel::kRankingGroundId,
            Picture(task, panel.Bank, kTeamMatesEntry,
                    kFaceFrames + 2 * std::clamp(player->Block.CharacterIndex, 0, 17)),
            x, y);
    }
  }
  ShellLog("player detail: ranking view");
}

// No Refresh here, because the ranking view's pictures are fixed at creation.
void RankingRun(engine::cTASK* task) {
  Panel& panel = *gPlayerDetail;
  if (Cancelled(task) || Clicked(task, Panel::kRankingCloseId)) return panel.Close();
  if (Clicked(task, Panel::kPlayerViewId)) {
    PlayClick();
    panel.OpenView(0);
  }
}

// A switch of views keeps the object; the panel's own close frees it.
void ViewClose(engine::cTASK* task) {
  // The panel is deleted only after Close has set CloseFlag, and only for the task that is
  // current. A view switch, or a stale task closing late, leaves it alive.
  Panel* panel = gPlayerDetail;
  if (!panel || !panel->CloseFlag || panel->Task != task) return;
  TraceDelete(kName, true);
  delete panel;
}

constexpr sDialogClass kPlayerView{kName, &PlayerCreate, &PlayerRun, &ViewClose};
constexpr sDialogClass kRankingView{kName, &RankingCreate, &RankingRun, &ViewClose};

// The key of a ranking: (main, second) compared in that order.
std::pair<int64_t, int64_t> RankingKey(const cPLAYER& p, int32_t ranking) {
  // StockValue is cut to its low 32 bits and read unsigned, so 5000000000 counts as 705032704.
  // Rankings 0-8 use a single key with a zero second part; any other ranking compares level, then
  // level steps.
  const localserver::sPlayerBlock& b = p.Block;
  const auto stockValue = static_cast<int64_t>(static_cast<uint32_t>(static_cast<uint64_t>(p.StockValue)));
  switch (ranking) {
    case 0:
      // The same sum as the total that Refresh shows.
      return {GetPlayerLandValue(p.Seat) + b.Deposit + b.Cash + stockValue, 0};
    case 1:
      return {b.Cash, 0};
    case 2:
      return {b.Deposit, 0};
    case 3:
      return {static_cast<int64_t>(b.Points) + b.StoredPoints, 0};
    case 4:
      return {stockValue, 0};
    case 5:
      return {p.HouseFloors, 0};
    case 6:
      return {static_cast<int64_t>(p.RoadIncome), 0};
    case 7:
      return {p.StockPerformance, 0};
    case 8:
      return {b.FramingScore, 0};
    default:
      return {b.Level, b.LevelSteps};
  }
}

}  // namespace

// The result is in descending key order and is empty without a world. If seats 0 and 2 both hold
// 100 cash, ranking 1 lists seat 2 first.
std::vector<int32_t> RankSeats(int32_t ranking) {
  std::vector<const cPLAYER*> players;
  for (const cPLAYER* p = gGameWorld ? gGameWorld->Players.Head() : nullptr; p; p = p->Next())
    players.push_back(p);
  // Seat order from the highest, so that a stable sort keeps the higher seat first among equals.
  std::sort(players.begin(), players.end(),
            [](const cPLAYER* a, const cPLAYER* b) { return a->Seat > b->Seat; });
  std::stable_sort(players.begin(), players.end(), [ranking](const cPLAYER* a, const cPLAYER* b) {
    return RankingKey(*a, ranking) > RankingKey(*b, ranking);
  });
  std::vector<int32_t> seats;
  for (const cPLAYER* p : players) seats.push_back(p->Seat);
  return seats;
}

// gPlayerDetail must be set before OpenView, because the view's create and run handlers reach the
// panel only through it. The open-dialog count stays raised for the panel's whole life.
cPlayerDetailPanel::cPlayerDetailPanel(engine::cBANKREAD* bank, int32_t x, int32_t y, int32_t ranking)
    : Bank(bank), X(x), Y(y) {
  gPlayerDetail = this;
  ++gOpenDialogCount;
  TraceNew(kName, false);
  OpenView(ranking);
}

// The count never drops below zero. The view task is not closed here.
cPlayerDetailPanel::~cPlayerDetailPanel() {
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  gPlayerDetail = nullptr;
}

// Any nonzero ranking picks the ranking view. The new task's create closes the old one through
// PlaceView.
void cPlayerDetailPanel::OpenView(int32_t ranking) {
  Ranking = ranking ? 1 : 0;
  NewDialogTask(Ranking ? kRankingView : kPlayerView);
}

// Deletion waits for ViewClose, which runs once the current task closes.
void cPlayerDetailPanel::Close() {
  CloseFlag = 1;
  if (Task) CloseDialog(Task);
}

// Ignored in the ranking view or for a seat without a player. Each colour shows its chosen or
// unchosen frame, and only the chosen seat's button loses its seat id.
void cPlayerDetailPanel::ChooseSeat(int32_t seat) {
  const cPLAYER* player = PlayerAtSeat(seat);
  if (!player || Ranking) return;
  ChosenSeat = seat;
  engine::cTASK* task = Task;
  for (const cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    if (p->Seat < 0 || p->Seat >= kSeats) continue;
    const int32_t colour = std::clamp(p->Block.Colour, 0, 11);
    const bool chosen = p->Seat == seat;
    ShowPicture(View.SeatButtons[static_cast<size_t>(p->Seat)],
                Picture(task, Bank, kPlayerMarksEntry, kSeatChosen + 2 * colour + (chosen ? 0 : 1)),
                chosen ? kPicturesId : kSeatIds + static_cast<uint32_t>(p->Seat));
  }
  const bool inPlay = player->InGame != 0;
  if (View.OutOfPlay) View.OutOfPlay->Show(!inPlay);
  CardList.clear();
  ToolList.clear();
  // A slot of -1 is empty and is skipped, so the lists hold only real kinds in slot order.
  for (int32_t kind : player->Block.CardSlots)
    if (kind != -1) CardList.push_back(kind);
  for (int32_t kind : player->Block.ToolSlots)
    if (kind != -1) ToolList.push_back(kind);
  // Five items give a maximum of 1, and fewer than five give 0. Both strips restart at their first
  // item for a new player.
  const auto range = [](size_t count) { return count >= 5 ? static_cast<int32_t>(count) - 4 : 0; };
  CardRange.Maximum = range(CardList.size());
  ToolRange.Maximum = range(ToolList.size());
  FirstCard = FirstTool = 0;
  ShellLog("player detail: seat %d", seat);
  Refresh();
}

void cPlayerDetailPanel::Refresh() {
  const cPLAYER* player = PlayerAtSeat(ChosenSeat);
  // An out-of-play player keeps only the seat buttons, the fixed buttons and the cover visible,
  // because every value layer is hidden below.
  if (!player || Ranking) return;
  engine::cTASK* task = Task;
  const bool inPlay = player->InGame != 0;
  const auto showAll = [inPlay](auto& layers) {
    for (engine::cLAYER* layer : layers)
      if (layer) layer->Show(inPlay);
  };
  for (engine::cLAYER* layer : {View.Face, View.Character, View.Name}) {
    if (layer) layer->Show(inPlay);
  }
  showAll(View.Status);
  showAll(View.Assets);
  showAll(View.StripControls);
  if (!inPlay) {
    showAll(View.Icons);
    showAll(View.AllyFaces);
    showAll(View.AllyMarks);
    showAll(View.Cards);
    showAll(View.Tools);
    return;
  }
  const localserver::sPlayerBlock& b = player->Block;
  const int32_t character = std::clamp(b.CharacterIndex, 0, 17);
  ShowPicture(View.Face, Picture(task, Bank, kPortraitsEntry, character), kPicturesId);
  ShowPicture(View.Character, Picture(task, Bank, kTeamMatesEntry, kFaceFrames + 2 * character), kPicturesId);
  SetText(View.Name, player->Name);
  // The state icons from the left.
  const uint32_t now = gGameWorld->Now();
  // Icons fill from the left in a fixed order: condition, god, follower, alliance, insured,
  // insurance. Unused slots are hidden by the null picture.
  int32_t icons[kIcons];
  int shown = 0;
  if (b.Condition != -1) icons[shown++] = std::clamp(b.Condition, 0, 11);
  if (b.God >= 0 && b.God <= 7) icons[shown++] = kIconGods + b.God;
  if (b.Follower != -1) icons[shown++] = kIconFollower;
  if (b.OwnTeam != -1) icons[shown++] = kIconAlliance;
  if (Ahead(b.Status128, now)) icons[shown++] = kIconInsured;
  if (Ahead(b.InsuranceEnd, now)) icons[shown++] = kIconInsurance;
  for (int k = 0; k < kIcons; ++k)
    ShowPicture(View.Icons[static_cast<size_t>(k)],
                k < shown ? Picture(task, Bank, kStateIconsEntry, icons[k]) : nullptr, kPicturesId);
  char text[48];
  // Points 5 with 20 stored read "  5/ 20".
  std::snprintf(text, sizeof text, "%3d/%3d", b.Points, b.StoredPoints);
  SetText(View.Status[0], text);
  const int32_t status[4] = {b.Energy, gGameWorld->PriceIndex, b.Level, b.LevelSteps};
  for (size_t k = 0; k < 4; ++k) {
    std::snprintf(text, sizeof text, "%3d      ", status[k]);
    SetText(View.Status[k + 1], text);
  }
  const auto stockValue =
      static_cast<int64_t>(static_cast<uint32_t>(static_cast<uint64_t>(player->StockValue)));
  // Total adds land value, cash, deposit and the low 32 bits of the stock value, matching ranking
  // 0.
  Total.SetValue(GetPlayerLandValue(player->Seat) + b.Cash + b.Deposit + stockValue);
  Cash.SetValue(b.Cash);
  Deposit.SetValue(b.Deposit);
  MarketValue.SetValue(
      static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(player->StockValue))));
  TotalCost.SetValue(b.StockCost);
  const cMoneyText* money[5] = {&Total, &Cash, &Deposit, &MarketValue, &TotalCost};
  for (size_t k = 0; k < 5; ++k) SetText(View.Assets[k], money[k]->GetText());
  // Remaining ticks are divided by 1000: an end 65500 ticks ahead shows 65, and an end that has
  // passed or is unset shows 0.
  const int32_t insurance = Ahead(b.InsuranceEnd, now)
                                ? static_cast<int32_t>((static_cast<uint32_t>(b.InsuranceEnd) - now) / 1000)
                                : 0;
  const int32_t counts[5] = {insurance, player->LotsOwned, player->HouseFloors, player->Level9Count,
                             player->Level10Count};
  for (size_t k = 0; k < 5; ++k) {
    std::snprintf(text, sizeof text, "%11d     ", counts[k]);
    SetText(View.Assets[5 + k], text);
  }
  // The allies: other players of the same team while either is allied.
  size_t allies = 0;
  for (const cPLAYER* p = gGameWorld->Players.Head(); p && allies < kAllyRows; p = p->Next()) {
    // An ally is another in-game player on the same team where at least one of the pair has
    // OwnTeam set. Only the first kAllyRows such players are shown.
    if (p == player || !p->InGame || p->Block.Team != b.Team || (p->Block.OwnTeam == -1 && b.OwnTeam == -1))
      continue;
    // The ally's own end is used when set, otherwise the shown player's end, and the caption under
    // the face counts down in the same units as the insurance.
    const int32_t end = p->Block.JoinedTeamUntil ? p->Block.JoinedTeamUntil : b.JoinedTeamUntil;
    const int32_t seconds =
        Ahead(end, now) ? static_cast<int32_t>((static_cast<uint32_t>(end) - now) / 1000) : 0;
    ShowPicture(View.AllyMarks[allies],
                Picture(task, Bank, kPlayerMarksEntry, std::clamp(p->Block.Colour, 0, 11)), kPicturesId);
    ShowPicture(
        View.AllyFaces[allies],
        Picture(task, Bank, kTeamMatesEntry, kFaceFrames + 2 * std::clamp(p->Block.CharacterIndex, 0, 17)),
        kPicturesId);
    if (engine::cLAYER* face = View.AllyFaces[allies]) {
      std::snprintf(text, sizeof text, "%d", seconds);
      face->SetCaption(0, 28, 2, text);
    }
    ++allies;
  }
  // Leftover rows are hidden so that allies from an earlier player do not linger.
  for (size_t n = allies; n < kAllyRows; ++n) {
    ShowPicture(View.AllyMarks[n], nullptr, kPicturesId);
    ShowPicture(View.AllyFaces[n], nullptr, kPicturesId);
  }
  // The strips: three icons from the first shown.
  FirstCard = std::clamp(FirstCard, 0, CardRange.Maximum);
  FirstTool = std::clamp(FirstTool, 0, ToolRange.Maximum);
  for (size_t k = 0; k < kStripIcons; ++k) {
    const size_t card = static_cast<size_t>(FirstCard) + k, tool = static_cast<size_t>(FirstTool) + k;
    ShowPicture(
        View.Cards[k],
        card < CardList.size() ? Picture(task, gCaculatorBank, kCardPictures, CardList[card]) : nullptr,
        kPicturesId);
    ShowPicture(
        View.Tools[k],
        tool < ToolList.size() ? Picture(task, gCaculatorBank, kToolPictures, ToolList[tool]) : nullptr,
        kPicturesId);
  }
}

// Opens only one panel at a time, and only with a world; a nonzero mode opens the ranking view.
// The object owns itself and is freed by ViewClose or ResetPlayerDetail.
void OpenPlayerDetail(int32_t x, int32_t y, int32_t mode) {
  if (gPlayerDetail || !gGameWorld) return;
  new cPlayerDetailPanel(gInterfaceBank, x, y, mode);
}

void ClosePlayerDetail() {
  if (gPlayerDetail) gPlayerDetail->Close();
}

// Rows are 21 pixels tall, 25 apart, with 4-pixel gaps that return -1. The left column (x 9-136)
// gives rows 0-7 from y 107, and the right column (x 143-270) gives rows 8-17 from y 32. A pointer
// at panel-relative (150, 60) falls in 57-77, so it returns row 9.
int32_t PlayerDetailRowAtPointer() {
  const Panel* panel = gPlayerDetail;
  // The ranking view, a missing task or a missing mouse all give -1.
  if (!panel || panel->Ranking || !panel->Task || !engine::gMouseObj) return -1;
  const int32_t x = engine::gMouseObj->x - panel->X, y = engine::gMouseObj->y - panel->Y;
  if (x >= 9 && x < 137) {
    for (int32_t i = 0; i < 8; ++i)
      if (y >= 107 + 25 * i && y < 128 + 25 * i) return i;
  }
  if (x >= 143 && x < 271) {
    for (int32_t i = 0; i < 10; ++i)
      if (y >= 32 + 25 * i && y < 53 + 25 * i) return 8 + i;
  }
  return -1;
}

// Deletes at once without closing the view task. Task is cleared first, and the destructor clears
// gPlayerDetail, so a later ViewClose for that task finds no panel.
void ResetPlayerDetail() {
  if (gPlayerDetail) {
    gPlayerDetail->Task = nullptr;
    delete gPlayerDetail;
  }
  gPlayerDetail = nullptr;
}

}  // namespace client
