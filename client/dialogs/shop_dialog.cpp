// The item shop.
#include "client/dialogs/shop_dialog.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <tuple>

#include "client/core/big5_texts.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/net/game_action_sends.h"
#include "client/players/card_tool_stock.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_words.h"
#include "engine/tasks/task.h"
#include "localserver/player/money_rules.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

// Index in gPlayDialogTasks that holds the shop task while the shop is open.
constexpr int kShopSlot = 2;
constexpr int32_t kPlaceX = 85, kPlaceY = 35;
// A purchase is refused once the count after the pending changes is above 13.
constexpr int32_t kHandLimit = 13;
constexpr int32_t kTabSound = 87, kButtonSound = 88;
// Target word sent with every shop action.
constexpr int32_t kNoTarget = 255;
// The calculator bank's shop pictures, card icons and tool icons.
constexpr uint32_t kShopEntry = 2, kCardIconEntry = 4, kToolIconEntry = 5;
// Frames of the shop's list: the frame, the two pages, the tabs, confirm, leave, the marks, the overlay of a
// row that cannot be bought, an empty row, the scroll keys and thumb, the blinking picture.
enum : int32_t {
  kFrameDialog = 0,
  kFrameBuyPage = 1,
  kFrameSellPage = 2,
  kFrameBuyTab = 3,
  kFrameSellTab = 4,
  kFrameConfirm = 5,
  kFrameLeave = 7,
  kFrameBuyMark = 9,
  kFrameSoldMark = 10,
  kFrameBlocked = 11,
  kFrameEmptyRow = 12,
  kFrameStepUp = 13,
  kFrameStepDown = 15,
  kFrameThumb = 17,
  kFrameBlink = 18,
};
constexpr uint32_t kBlockedColour = 255, kRowColour = 0xFFFFFF;

// The unit shown after a price and the label shown before a level. Text converts them to Big5
// once, on first use.
constexpr const char* kUtf8Texts[] = {"點　　", "　　Lv."};

const char* Text(size_t index) {
  static const cBig5Texts<2> texts(kUtf8Texts);
  return texts[index];
}

constexpr const char* kClassName = "cShopDialog";
cShopDialog* gShop = nullptr;

cPLAYER* Local() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

// Returns null for a kind out of range, including -1 for an empty slot. It reads gGameWorld
// without a check.
const localserver::sCardInfo* CardInfo(int32_t kind) {
  return kind >= 0 && kind < localserver::kCardKinds ? &gGameWorld->Cards[static_cast<size_t>(kind)]
                                                     : nullptr;
}
const localserver::sToolInfo* ToolInfo(int32_t kind) {
  return kind >= 0 && kind < localserver::kToolKinds ? &gGameWorld->Tools[static_cast<size_t>(kind)]
                                                     : nullptr;
}

struct sItem {
  int32_t Kind = -1;
  int32_t Price = 0;
  int32_t Level = 0;
};

// The item of a list entry: an offered kind, or the kind in a slot of the player.
sItem ItemOf(bool tools, bool sell, int32_t entry) {
  // A negative entry gives kind -1 with price 0 and level 0.
  sItem item;
  if (entry < 0) return item;
  // On the buy page an entry is itself the kind. On the sell page it is a slot number, and the
  // kind is read from the local player's slot.
  int32_t kind = entry;
  if (sell) {
    const cPLAYER* local = Local();
    if (!local || entry >= cShopDialog::kSlots) return item;
    kind = tools ? local->Block.ToolSlots[entry] : local->Block.CardSlots[entry];
  }
  // The kind is kept even when the lookup fails, and the price and level then stay 0.
  item.Kind = kind;
  if (tools) {
    if (const localserver::sToolInfo* info = ToolInfo(kind)) item = {kind, info->Price, info->Level};
  } else if (const localserver::sCardInfo* info = CardInfo(kind)) {
    item = {kind, info->Price, info->Level};
  }
  return item;
}

// Integer division rounds down: a price of 25 gives 22.
int32_t SellCredit(int32_t price) {
  return price * 9 / 10;
}

// Packs the kinds of the marked rows first to first+4 into one number, using base `base`. Each
// kind is stored as kind+1 so that 0 means no item. Example with base 27: marked row 0 holds kind
// 3 and marked row 2 holds kind 1. That gives 4·1 + 2·729 = 1462.
int32_t SumDigits(const cShopDialog::sList& list, int first, int32_t base) {
  int64_t sum = 0, weight = 1;
  for (int row = first; row < first + 5; ++row, weight *= base) {
    const int32_t kind = list.Entries[static_cast<size_t>(row)];
    if (list.Marks[static_cast<size_t>(row)] && kind >= 0) sum += (kind + 1) * weight;
  }
  return static_cast<int32_t>(sum);
}

// The bought entries leave the offer; the rest move to the front.
void DropBought(cShopDialog::sList& list) {
  // Confirm has already set the bought entries to -1, so the offer has gaps. Compacting it through
  // SetEntries also clears the marks and the scroll.
  int32_t kept[cShopDialog::kOffer];
  int count = 0;
  for (int row = 0; row < cShopDialog::kOffer; ++row) {
    const int32_t kind = list.Entries[static_cast<size_t>(row)];
    if (kind >= 0) kept[count++] = kind;
  }
  list.SetEntries(kept, count);
}

void ShopCreate(engine::cTASK* task);
void ShopRun(engine::cTASK* task);
void ShopClose(engine::cTASK* task);

}  // namespace

// Counts the entries before the first -1, at most kSlots.
int32_t cShopDialog::sList::Count() const {
  int32_t count = 0;
  while (count < kSlots && Entries[static_cast<size_t>(count)] >= 0) ++count;
  return count;
}

// Replaces the whole list, keeping at most kSlots entries, and resets the scroll. Maximum is the
// last scroll position: 10 entries with 4 rows shown give 6, and fewer than 4 entries give 0.
void cShopDialog::sList::SetEntries(const int32_t* entries, int count) {
  Entries.fill(-1);
  Marks.fill(0);
  for (int i = 0; i < count && i < kSlots; ++i) Entries[static_cast<size_t>(i)] = entries[i];
  Position = 0;
  Maximum = std::max(Count() - kRowsShown, 0);
}

// The sell lists hold slot numbers of non-empty slots, not kinds. CardsAfter and ToolsAfter start
// as the current hand counts, and Toggle then moves them as items are marked.
void cShopDialog::BuildSellLists() {
  const cPLAYER* local = Local();
  int32_t cards[kSlots], tools[kSlots];
  int cardCount = 0, toolCount = 0;
  for (int slot = 0; local && slot < kSlots; ++slot) {
    if (local->Block.CardSlots[slot] >= 0) cards[cardCount++] = slot;
    if (local->Block.ToolSlots[slot] >= 0) tools[toolCount++] = slot;
  }
  SellCards.SetEntries(cards, cardCount);
  SellTools.SetEntries(tools, toolCount);
  CardsAfter = cardCount;
  ToolsAfter = toolCount;
}

void cShopDialog::Start() {
  int32_t cards[kOffer], tools[kOffer];
  int cardCount = 0, toolCount = 0;
  for (int i = 0; i < kOffer; ++i) {
    // A negative draw is dropped, so an offer can hold fewer than kOffer entries.
    const int32_t card = PickRandomShopCard();
    if (card >= 0) cards[cardCount++] = card;
  }
  for (int i = 0; i < kOffer; ++i) {
    const int32_t tool = PickRandomShopTool();
    if (tool >= 0) tools[toolCount++] = tool;
  }
  BuyCards.SetEntries(cards, cardCount);
  BuyTools.SetEntries(tools, toolCount);
  const cPLAYER* local = Local();
  // PointsAvailable is the working balance that Toggle changes. PointsShown is that balance capped
  // at kPointsCap, both for the readout and for kSetPoints.
  PointsAvailable = local ? local->Block.Points : 0;
  PointsShown = std::min(PointsAvailable, localserver::kPointsCap);
  BuildSellLists();
}

// Sell lists are rebuilt from the slots as they are now. The compacted offers also start scrolled
// back, and the buy page is shown again.
void cShopDialog::Restock() {
  BuildSellLists();
  DropBought(BuyCards);
  DropBought(BuyTools);
  const cPLAYER* local = Local();
  PointsAvailable = local ? local->Block.Points : 0;
  PointsShown = std::min(PointsAvailable, localserver::kPointsCap);
  Page = kBuyPage;
  Draw();
}

void cShopDialog::Confirm() {
  const cPLAYER* local = Local();
  if (!local) return;
  const int seat = local->Seat;
  int32_t cardMask = 0, toolMask = 0;
  // Sales go as bit masks of slot numbers: marked slots 1 and 4 give 0b10010 = 18.
  for (int row = 0; row < SellCards.Count(); ++row) {
    if (SellCards.Marks[static_cast<size_t>(row)])
      cardMask |= 1 << SellCards.Entries[static_cast<size_t>(row)];
  }
  for (int row = 0; row < SellTools.Count(); ++row) {
    if (SellTools.Marks[static_cast<size_t>(row)])
      toolMask |= 1 << SellTools.Entries[static_cast<size_t>(row)];
  }
  if (cardMask > 0 || toolMask > 0)
    SendPlayerAction(localserver::kTransactionGameEvent, seat, localserver::kSellToShop, kNoTarget, cardMask,
                     toolMask);
  struct sPurchase {
    sList& List;
    int32_t Base;
    int Code;
  };
  // Card kinds use base 27 and tool kinds base 17, five rows per word: rows 0-4 go in a and rows
  // 5-9 in b. Both words are computed before the marks are cleared below.
  for (const sPurchase& purchase :
       {sPurchase{BuyCards, 27, localserver::kBuyCards}, sPurchase{BuyTools, 17, localserver::kBuyTools}}) {
    const int32_t a = SumDigits(purchase.List, 0, purchase.Base);
    const int32_t b = SumDigits(purchase.List, 5, purchase.Base);
    // Bought rows are emptied locally at once; Restock compacts them later.
    for (int row = 0; row < kOffer; ++row) {
      if (!purchase.List.Marks[static_cast<size_t>(row)]) continue;
      purchase.List.Marks[static_cast<size_t>(row)] = 0;
      purchase.List.Entries[static_cast<size_t>(row)] = -1;
    }
    if (a > 0 || b > 0)
      SendPlayerAction(localserver::kTransactionGameEvent, seat, purchase.Code, kNoTarget, a, b);
  }
  // The capped balance is sent on every confirm, even when nothing is marked.
  SendPlayerAction(localserver::kTransactionGameEvent, seat, localserver::kSetPoints, kNoTarget, PointsShown,
                   -1);
}

void cShopDialog::Toggle(bool tools, int row) {
  sList& list = tools ? ToolList() : CardList();
  // The row is a visible row, so the current scroll position is added to get the entry.
  const int index = list.Position + row;
  if (index < 0 || index >= kSlots || list.Entries[static_cast<size_t>(index)] < 0) return;
  const bool sell = Page == kSellPage;
  const sItem item = ItemOf(tools, sell, list.Entries[static_cast<size_t>(index)]);
  int32_t& mark = list.Marks[static_cast<size_t>(index)];
  int32_t& after = tools ? ToolsAfter : CardsAfter;
  const cPLAYER* local = Local();
  // Marking a purchase needs room in the hand, a high enough level and enough points. Unmarking a
  // purchase is never refused.
  if (!sell && !mark) {
    // What cannot be bought is not marked.
    if (after > kHandLimit || !local || local->Block.Level < item.Level || PointsAvailable < item.Price)
      return;
  }
  // Unmarking a sale takes the credit back, so it is checked against the balance and the hand
  // room. Marking a sale is never refused.
  if (sell && mark && (PointsAvailable < SellCredit(item.Price) || after > kHandLimit)) return;
  // Marking gives +1 and unmarking gives -1. Example: marking the sale of an item priced 50 adds
  // 45 points and lowers the count after by 1.
  const int32_t sign = mark ? -1 : 1;
  mark = !mark;
  if (sell) {
    PointsAvailable += sign * SellCredit(item.Price);
    after -= sign;
  } else {
    PointsAvailable -= sign * item.Price;
    after += sign;
  }
  PointsShown = std::min(PointsAvailable, localserver::kPointsCap);
  Draw();
}

void cShopDialog::DrawRow(bool tools, int row) {
  sRow& layers = (tools ? ToolRows : CardRows)[static_cast<size_t>(row)];
  sList& list = tools ? ToolList() : CardList();
  const bool sell = Page == kSellPage;
  const int index = list.Position + row;
  // An index past kSlots is drawn as an empty row.
  const int32_t entry = index < kSlots ? list.Entries[static_cast<size_t>(index)] : -1;
  const int32_t x = tools ? 40 + 70 * row : 45 + 70 * row;
  const int32_t textY = tools ? 317 : 172;
  // ShopRun recognises a row click as base plus row, and the base depends on the page and the
  // list.
  const uint32_t baseId = sell ? (tools ? kSellToolIds : kSellCardIds) : (tools ? kBuyToolIds : kBuyCardIds);
  for (engine::cLAYER* layer : {layers.Mark, layers.Overlay, layers.Name, layers.Price, layers.Level}) {
    if (layer) layer->Show(false);
  }
  if (!layers.Button) return;
  // An empty row shows the empty frame and gets ControlId 0, so clicking it is not taken as a row.
  if (entry < 0) {
    void* empty = DialogPicture(Task, gCaculatorBank, kShopEntry, kFrameEmptyRow);
    layers.Button->SetPicture(empty);
    layers.Button->ControlId = 0;
    layers.Button->Show(true);
    return;
  }
  const sItem item = ItemOf(tools, sell, entry);
  void* icon = DialogPicture(Task, gCaculatorBank, tools ? kToolIconEntry : kCardIconEntry, item.Kind);
  layers.Button->SetButton(baseId + static_cast<uint32_t>(row), icon, icon, icon);
  layers.Button->Show(true);
  const bool marked = list.Marks[static_cast<size_t>(index)] != 0;
  const int32_t after = tools ? ToolsAfter : CardsAfter;
  const cPLAYER* local = Local();
  bool blocked = false;
  // These are the same tests Toggle uses, so the disabled rows are exactly the ones Toggle would
  // refuse.
  if (sell) {
    blocked = marked && (PointsAvailable < SellCredit(item.Price) || after > kHandLimit);
  } else if (!marked) {
    blocked = after > kHandLimit || !local || local->Block.Level < item.Level || PointsAvailable < item.Price;
  }
  // A row blocked on one page is not blocked on the other.
  if (blocked) {
    layers.Button->State |= engine::kLayerDisabled;
  } else {
    layers.Button->State &= ~engine::kLayerDisabled;
  }
  if (marked && layers.Mark) {
    layers.Mark->SetPicture(
        DialogPicture(Task, gCaculatorBank, kShopEntry, sell ? kFrameSoldMark : kFrameBuyMark));
    layers.Mark->Show(true);
  }
  // The overlay and the blocked colour appear only on the buy page.
  if (blocked && !sell && layers.Overlay) layers.Overlay->Show(true);
  const engine::sTextStyle* style = blocked && !sell ? &BlockedStyle : &RowStyle;
  char text[64];
  const int32_t price = sell ? SellCredit(item.Price) : item.Price;
  const char* name = tools ? ToolName(item.Kind) : CardName(item.Kind);
  struct sText {
    engine::cLAYER* Layer;
    int32_t X, Y;
  };
  // The price is right-aligned in three places.
  std::snprintf(text, sizeof text, "%3d %s", price, Text(0));
  const std::string priceText = text;
  std::snprintf(text, sizeof text, "%s%2d", Text(1), item.Level);
  const std::string levelText = text;
  const sText texts[] = {{layers.Name, x, textY},
                         {layers.Price, x, textY + 15},
                         {layers.Level, x - (tools ? 20 : 25), textY + 30}};
  const std::string strings[] = {name, priceText, levelText};
  for (size_t i = 0; i < 3; ++i) {
    if (!texts[i].Layer) continue;
    texts[i].Layer->NormalStyle = style;
    texts[i].Layer->SetText(texts[i].X, texts[i].Y, strings[i].c_str());
    texts[i].Layer->Show(true);
  }
}

// Draws both lists of the page shown. It records their scroll positions so that ShopRun redraws
// only after one of them moves.
void cShopDialog::Draw() {
  if (!Task) return;
  if (PagePicture)
    PagePicture->SetPicture(
        DialogPicture(Task, gCaculatorBank, kShopEntry, Page == kBuyPage ? kFrameBuyPage : kFrameSellPage));
  for (int row = 0; row < kRowsShown; ++row) {
    DrawRow(false, row);
    DrawRow(true, row);
  }
  DrawnCardScroll = CardList().Position;
  DrawnToolScroll = ToolList().Position;
  if (PointsLayer) {
    char text[32];
    std::snprintf(text, sizeof text, "%3d", PointsShown);
    PointsLayer->SetText(390, 165, text);
  }
}

namespace {

void AddRows(cShopDialog& shop, engine::cTASK* task, bool tools) {
  for (int row = 0; row < cShopDialog::kRowsShown; ++row) {
    cShopDialog::sRow& layers = (tools ? shop.ToolRows : shop.CardRows)[static_cast<size_t>(row)];
    const int32_t x = tools ? 40 + 70 * row : 45 + 70 * row;
    // Card rows start at y 110 and tool rows at y 255. The text layers get their places later,
    // from SetText in DrawRow.
    const int32_t y = tools ? 255 : 110;
    layers.Button = task->NewLayer();
    layers.Mark = task->NewLayer();
    layers.Overlay = task->NewLayer();
    for (engine::cLAYER* layer : {layers.Button, layers.Mark, layers.Overlay}) {
      if (!layer) continue;
      layer->X = x;
      layer->Y = y;
    }
    if (layers.Overlay) {
      layers.Overlay->SetPicture(DialogPicture(task, gCaculatorBank, kShopEntry, kFrameBlocked));
      layers.Overlay->X = x;
      layers.Overlay->Y = y;
    }
    layers.Name = task->NewLayer();
    layers.Price = task->NewLayer();
    layers.Level = task->NewLayer();
  }
}

// The step keys and the thumb of a list; the run callback moves the position of the page's list.
void AddScroll(engine::cTASK* task, uint32_t upId, uint32_t downId, uint32_t thumbId, int32_t y) {
  // Step up sits at y, the thumb at y+20 and step down at y+40. Each step key's pressed frame is
  // the next frame.
  constexpr int32_t kScrollX = 330;
  for (const auto& [id, frame, dy] :
       {std::tuple{upId, kFrameStepUp, 0}, std::tuple{downId, kFrameStepDown, 40}}) {
    if (engine::cLAYER* key = AddButton(task, gCaculatorBank, kShopEntry, id, frame, frame, frame + 1)) {
      key->X = kScrollX;
      key->Y = y + dy;
    }
  }
  if (engine::cLAYER* thumb =
          AddButton(task, gCaculatorBank, kShopEntry, thumbId, kFrameThumb, kFrameThumb, kFrameThumb)) {
    thumb->X = kScrollX;
    thumb->Y = y + 20;
  }
}

void ShopCreate(engine::cTASK* task) {
  cShopDialog& shop = *gShop;
  shop.Task = task;
  gPlayDialogTasks[kShopSlot] = task;
  PlaceDialogTask(kPlaceX, kPlaceY, task);
  // The styles are set before any layer points at them. Start must run before Draw, because Draw
  // reads the lists it fills.
  InitPlainTextStyle(&shop.ReadOutStyle, 15, 15, 0);
  InitPlainTextStyle(&shop.RowStyle, 13, 13, kRowColour);
  InitPlainTextStyle(&shop.BlockedStyle, 13, 13, kBlockedColour);
  AddDragBar(task, gCaculatorBank, kShopEntry, cShopDialog::kFrameId, kFrameDialog);
  shop.PagePicture = task->NewLayer();
  AddButton(task, gCaculatorBank, kShopEntry, cShopDialog::kBuyTabId, kFrameBuyTab, kFrameBuyTab,
            kFrameBuyTab);
  AddButton(task, gCaculatorBank, kShopEntry, cShopDialog::kSellTabId, kFrameSellTab, kFrameSellTab,
            kFrameSellTab);
  AddButton(task, gCaculatorBank, kShopEntry, cShopDialog::kConfirmId, kFrameConfirm, kFrameConfirm,
            kFrameConfirm + 1);
  AddButton(task, gCaculatorBank, kShopEntry, cShopDialog::kLeaveId, kFrameLeave, kFrameLeave,
            kFrameLeave + 1);
  AddRows(shop, task, false);
  AddRows(shop, task, true);
  AddScroll(task, cShopDialog::kCardStepUpId, cShopDialog::kCardStepDownId, cShopDialog::kCardThumbId, 110);
  AddScroll(task, cShopDialog::kToolStepUpId, cShopDialog::kToolStepDownId, cShopDialog::kToolThumbId, 255);
  shop.PointsLayer = task->NewLayer();
  if (shop.PointsLayer) shop.PointsLayer->NormalStyle = &shop.ReadOutStyle;
  shop.Blink = task->NewLayer();
  if (shop.Blink) {
    shop.Blink->SetPicture(DialogPicture(task, gCaculatorBank, kShopEntry, kFrameBlink));
    shop.Blink->Show(false);
  }
  // The first blink comes 500 ms after the dialog opens.
  shop.BlinkNext = DialogClock() + 500;
  shop.Start();
  shop.Draw();
}

void StepBlink(cShopDialog& shop) {
  const uint32_t now = DialogClock();
  // Casting the difference to a signed value keeps the test right across a clock wrap.
  if (!shop.Blink || static_cast<int32_t>(now - shop.BlinkNext) < 0) return;
  const bool shown = !(shop.Blink->State & engine::kLayerHidden);
  shop.Blink->Show(!shown);
  // A picture just shown stays up for 500 ms. Once hidden, it stays hidden for 500 ms when
  // RandomBelow(100) is a multiple of 5, and otherwise for 4000 plus RandomBelow(3000) ms.
  if (!shown) {
    shop.BlinkNext = now + 500;
  } else {
    shop.BlinkNext = now + (engine::RandomBelow(100) % 5 == 0 ? 500 : 4000 + engine::RandomBelow(3000));
  }
}

void Scroll(cShopDialog::sList& list, int32_t step) {
  // Keeps the position within 0 to Maximum.
  list.Position = std::clamp(list.Position + step, 0, list.Maximum);
}

void ShopRun(engine::cTASK* task) {
  cShopDialog& shop = *gShop;
  StepBlink(shop);
  // Space or cancel closes the shop without confirming anything.
  if (TakeKey(kScanSpace) || Cancelled(task)) return CloseDialog(task, false);
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  const bool sellPage = shop.Page == cShopDialog::kSellPage;
  // Clicking the tab of the page already shown does nothing.
  if (id == cShopDialog::kBuyTabId && sellPage) {
    PlaySound(kTabSound);
    shop.Page = cShopDialog::kBuyPage;
    shop.Draw();
  } else if (id == cShopDialog::kSellTabId && !sellPage) {
    PlaySound(kTabSound);
    shop.Page = cShopDialog::kSellPage;
    shop.Draw();
  } else if (id == cShopDialog::kConfirmId) {
    PlaySound(kButtonSound);
    shop.Confirm();
    shop.Draw();
  } else if (id == cShopDialog::kLeaveId) {
    PlaySound(kButtonSound);
    return CloseDialog(task, false);
  } else {
    const uint32_t cardBase = sellPage ? cShopDialog::kSellCardIds : cShopDialog::kBuyCardIds;
    const uint32_t toolBase = sellPage ? cShopDialog::kSellToolIds : cShopDialog::kBuyToolIds;
    if (id >= cardBase && id < cardBase + cShopDialog::kRowsShown)
      shop.Toggle(false, static_cast<int>(id - cardBase));
    if (id >= toolBase && id < toolBase + cShopDialog::kRowsShown)
      shop.Toggle(true, static_cast<int>(id - toolBase));
    cShopDialog::sList& cards = sellPage ? shop.SellCards : shop.BuyCards;
    cShopDialog::sList& tools = sellPage ? shop.SellTools : shop.BuyTools;
    // Step up raises Position, which shows later entries.
    if (id == cShopDialog::kCardStepUpId) Scroll(cards, 1);
    if (id == cShopDialog::kCardStepDownId) Scroll(cards, -1);
    if (id == cShopDialog::kToolStepUpId) Scroll(tools, 1);
    if (id == cShopDialog::kToolStepDownId) Scroll(tools, -1);
    if (cards.Position != shop.DrawnCardScroll || tools.Position != shop.DrawnToolScroll) shop.Draw();
  }
}

void ShopClose(engine::cTASK*) {
  TraceDelete(kClassName, true);
  delete gShop;
  gShop = nullptr;
  gPlayDialogTasks[kShopSlot] = nullptr;
  --gOpenDialogCount;
  // Runs after the instance and the slot are cleared.
  EndEventDialog(true);
}

}  // namespace

void OpenShopDialog() {
  static constexpr sDialogClass kClass{kClassName, &ShopCreate, &ShopRun, &ShopClose};
  OpenDialogOnce(gShop, kClass);
}

cShopDialog* CurrentShopDialog() {
  return gShop;
}

void RestockShop() {
  // Does nothing while the shop is closed.
  if (gShop) gShop->Restock();
}

}  // namespace client
