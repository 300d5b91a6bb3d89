// The fixture news database: one item of each effect kind, picked at hour 12 and applied at hour 15 of a
// news cycle, changes exactly the values it names on exactly its targets and announces each change.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "localserver/economy/stock_holdings.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_targets.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"
#include "news_fixture.h"

namespace localserver {
namespace {

using economy_test::ServerTransaction;
using news_test::EffectFields;
using Records = std::vector<std::vector<uint8_t>>;

// Everything an effect may change.
struct PlayerView {
  // Per-seat copy of the block fields, the ownership counters and the length of the holdings list.
  int32_t cash, deposit, points, vehicle, condition, conditionEnd, god;
  std::array<int32_t, kPlayerCardSlots> cards;
  std::array<int32_t, kPlayerToolSlots> tools;
  int32_t lots, houses, level9, level10, holdings;
};
struct CompanyView {
  // Per-company copy of the market fields that an effect can change, in the order Describe prints
  // them.
  int32_t bankrupt, suspend, limit, halfLimit, offered, wanted, change, trend;
};
struct LotView {
  // Per-lot copy in LotsInSlotOrder order, so index n here is Lot(n).
  int32_t base, fine, cost, level, owner, marks;
};
struct Snapshot {
  // Whole-game view built by Take and compared as text through Describe, so a failing case prints
  // every value on both sides.
  int64_t pool;
  int32_t index, level9Price, level9Fine, level10Price, level10Fine, closed, settingA, settingB;
  std::vector<PlayerView> players;
  std::vector<CompanyView> companies;
  std::vector<LotView> lots;
  // Counts entries in the item list; boxes holds the Open flag of each treasure box special item,
  // in list order.
  int32_t items;
  std::vector<int32_t> boxes;
  // MaxStock of each card and tool table row, indexed by kind.
  std::vector<int32_t> cardMax, toolMax;
};

template <class T>
void List(std::ostringstream& out, const T& values) {
  // Prints each value followed by a space; used for the slot arrays and the per-kind stock lists.
  for (auto v : values) out << v << ' ';
}

// Turns a snapshot into one line per player, company and lot, so a mismatch shows exactly which
// line differs.
std::string Describe(const Snapshot& s) {
  std::ostringstream out;
  out << "pool " << s.pool << " index " << s.index << " prices " << s.level9Price << ' ' << s.level9Fine
      << ' ' << s.level10Price << ' ' << s.level10Fine << " market " << s.closed << ' ' << s.settingA << ' '
      << s.settingB << '\n';
  for (size_t i = 0; i < s.players.size(); ++i) {
    const PlayerView& p = s.players[i];
    out << "player " << i << ": money " << p.cash << ' ' << p.deposit << " points " << p.points << " vehicle "
        << p.vehicle << " condition " << p.condition << ' ' << p.conditionEnd << " god " << p.god
        << " counts " << p.lots << ' ' << p.houses << ' ' << p.level9 << ' ' << p.level10 << " holdings "
        << p.holdings << " cards ";
    List(out, p.cards);
    out << "tools ";
    List(out, p.tools);
    out << '\n';
  }
  for (size_t i = 0; i < s.companies.size(); ++i) {
    const CompanyView& c = s.companies[i];
    out << "company " << i << ": " << c.bankrupt << ' ' << c.suspend << ' ' << c.limit << ' ' << c.halfLimit
        << ' ' << c.offered << ' ' << c.wanted << ' ' << c.change << ' ' << c.trend << '\n';
  }
  for (size_t i = 0; i < s.lots.size(); ++i) {
    const LotView& l = s.lots[i];
    out << "lot " << i << ": " << l.base << ' ' << l.fine << ' ' << l.cost << " level " << l.level
        << " owner " << l.owner << " marks " << l.marks << '\n';
  }
  out << "items " << s.items << " boxes ";
  List(out, s.boxes);
  out << "\ncard stock ";
  List(out, s.cardMax);
  out << "\ntool stock ";
  List(out, s.toolMax);
  return out.str();
}

// Walks the player's singly linked holdings list to its null end; an empty list gives 0.
int32_t Holdings(const cPLAYER& player) {
  int32_t n = 0;
  for (const sStockHolding* h = player.HoldingsHead; h; h = h->Next) ++n;
  return n;
}

// Reads the live global game state into a snapshot, using the same order as Describe, so two
// snapshots compare field by field.
Snapshot Take() {
  const cGameState& game = *gGameState;
  Snapshot s{game.PrizePool,
             game.PriceIndex,
             game.Level9Price,
             game.Level9Fine,
             game.Level10Price,
             game.Level10Fine,
             game.MarketClosedTime,
             game.MarketSettingA,
             game.MarketSettingB,
             {},
             {},
             {},
             0,
             {},
             {},
             {}};
  // Players are taken in list order; Normalize asserts that this order matches seat index, so
  // players[i] is seat i.
  for (const cPLAYER* p = game.PlayerList.Head(); p; p = p->Next()) {
    const sPlayerBlock& b = p->PlayerBlock;
    PlayerView v{b.Cash,          b.Deposit,   b.Points, b.Vehicle,    b.Condition,    b.ConditionEnd,
                 b.God,           {},          {},       p->LotsOwned, p->HouseLevels, p->Level9Count,
                 p->Level10Count, Holdings(*p)};
    std::copy(std::begin(b.CardSlots), std::end(b.CardSlots), v.cards.begin());
    std::copy(std::begin(b.ToolSlots), std::end(b.ToolSlots), v.tools.begin());
    s.players.push_back(v);
  }
  for (const sCompany& c : game.Companies) {
    s.companies.push_back({c.Bankrupt, c.SuspendHours, c.LimitDays, c.HalfLimitDays, c.SharesOffered,
                           c.SharesWanted, c.Change, c.Trend});
  }
  for (const cBUILDIN* l : LotsInSlotOrder())
    s.lots.push_back({l->BasePrice, l->BaseFine, l->BuildCost, l->Level, l->Owner, l->MarkFlags});
  for (const cITEM* i = game.ItemList.Head(); i; i = i->Next()) ++s.items;
  for (const cSPEITEM* i = game.SpeItemList.Head(); i; i = i->Next()) {
    if (i->Group() == cSPEITEM::kGroupTreasureBox) s.boxes.push_back(i->Open);
  }
  for (const sCardInfo& row : game.CardTable) s.cardMax.push_back(row.MaxStock);
  for (const sToolInfo& row : game.ToolTable) s.toolMax.push_back(row.MaxStock);
  return s;
}

// What a case sets up, then what it expects of the state and of the transactions; cause is the item's
// index.
struct Case {
  // The case's index in Cases is also its news item's index and the cause byte its records carry.
  const char* name;
  EffectFields fields;
  // prepare runs after Normalize and before the expected snapshot is taken, so state it sets is
  // part of the baseline.
  std::function<void()> prepare;
  // expect edits the baseline snapshot into the state the effect should leave and fills the
  // kind-17 records it should send, in order.
  std::function<void(Snapshot&, Records&, uint8_t cause)> expect;
};

cPLAYER& Seat(int seat) {
  // Players vector indexed by seat, which differs from walking PlayerList.
  return *gGameState->Players[static_cast<size_t>(seat)];
}

cBUILDIN& Lot(size_t n) {
  return *LotsInSlotOrder()[n];
}

int32_t Slot(size_t n) {
  return static_cast<int32_t>(Lot(n).ObjectIndex);
}

// Sets the lot's owner and level, then adds the lot to the seat's counters so the ownership totals
// agree with the lot.
void Own(int seat, size_t lot, int32_t level) {
  cBUILDIN& l = Lot(lot);
  l.Owner = seat;
  l.SetLevel(level);
  Seat(seat).CountLot(l, 1);
}

// Seat 0 owns a level-9 building, seat 1 four house levels, seat 2 a level-10 building.
void OwnBuildings() {
  Own(0, 0, 9);
  Own(1, 1, 4);
  Own(2, 2, 10);
}

// Builds one expected transaction, narrowing seat, code and argument to a byte each.
std::vector<uint8_t> Tx(int seat, char code, int argument, int32_t a, int32_t b) {
  return ServerTransaction(static_cast<uint8_t>(seat), static_cast<uint8_t>(code),
                           static_cast<uint8_t>(argument), a, b);
}

const std::vector<Case>& Cases() {
  // Built once on first use; the test loop and CaseFields both read this same list, so a case's
  // index always matches its item in the database.
  static const std::vector<Case>
      cases =
          {
              {"pool add",
               {0, 0, 0, 0, kOpAdd, 5000},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Only the pool changes, 5000 up to 25000, so the pool starts at 20000.
                 s.pool = 25000;
                 r = {Tx(0, '(', c, 0, 25000)};
               }},
              {"price index percent at least 1",
               {0, 0, 0, 1, kOpPercent, 50},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // With PriceIndex set to 3 by Normalize, 50 percent is 3 * 50 / 100, which
                 // integer division takes to 1.
                 s.index = 1;
                 r = {Tx(0, ')', 255, 1, c)};
               }},
              {"level-9 price percent",
               {0, 0, 0, 2, kOpPercent, 50},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // 50 percent of the level-9 price gives 250, so it starts at 500.
                 s.level9Price = 250;
                 r = {Tx(0, '*', 255, 250, c)};
               }},
              {"level-9 fine subtract to 1",
               {0, 0, 0, 3, kOpSubtract, 1000},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Subtracting 1000 stops at 1 instead of going to zero or below.
                 s.level9Fine = 1;
                 r = {Tx(0, '+', 255, 1, c)};
               }},
              {"level-10 price set",
               {0, 0, 0, 4, kOpSet, 7000},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.level10Price = 7000;
                 r = {Tx(0, ',', 255, 7000, c)};
               }},
              {"level-10 fine add",
               {0, 0, 0, 5, kOpAdd, 100},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Adding 100 gives 110, so the level-10 fine starts at 10.
                 s.level10Fine = 110;
                 r = {Tx(0, '-', 255, 110, c)};
               }},
              {"market closed whatever the operation",
               {-1, 0, 0, 24, kOpAdd, 48000},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // The item asks for an add, yet the closed time ends up equal to the amount.
                 s.closed = 48000;
                 r = {Tx(0, '7', 255, 48000, c)};
               }},
              {"market setting A",
               {0, 0, 0, 25, kOpSet, 3},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.settingA = 3;
                 r = {Tx(0, '8', 255, 3, c)};
               }},
              {"market setting B",
               {0, 0, 0, 26, kOpSubtract, 4},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.settingB = 4;
                 r = {Tx(0, '9', 255, 4, c)};
               }},
              {"pool set scaled",
               {0, 0, 0, 60, kOpSet, 7},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Scaled subjects multiply the amount by PriceIndex: 7 * 3 is 21.
                 s.pool = 21;
                 r = {Tx(0, '(', c, 0, 21)};
               }},
              {"level-9 price add scaled",
               {0, 0, 0, 61, kOpAdd, 10},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // 500 + 10 * 3 is 530.
                 s.level9Price = 530;
                 r = {Tx(0, '*', 255, 530, c)};
               }},
              {"unknown game subject",
               {0, 0, 0, 12, kOpAdd, 5},
               [] { gGameState->MarketSettingB = 6; },
               [](Snapshot&, Records& r, uint8_t c) { r = {Tx(0, 'S', 255, 6, c)}; }},
              {"every company suspended",
               {1, 0, 1, 27, kOpSet, 5},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 for (int i = 0; i < 4; ++i) {
                   // The same hour counts the suspension down once.
                   s.companies[i].suspend = 4;
                   // Each of the four companies gets its own record with the amount set, 5, while
                   // the snapshot holds the value after the countdown.
                   r.push_back(Tx(0, ':', i, 5, c));
                 }
               }},
              {"category 0 bankrupt, holdings gone",
               {28, 0, 0, 28, kOpSet, 0},
               [] {
                 // Seat 0 holds companies 0 and 2 and seat 1 holds company 1; category 0 is
                 // companies 0 and 1 in kCompanyRows.
                 Seat(0).AddStockHolding(0, 10, 100);
                 Seat(0).AddStockHolding(2, 10, 100);
                 Seat(1).AddStockHolding(1, 5, 100);
               },
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.companies[0].bankrupt = s.companies[1].bankrupt = 1;
                 // Seat 0 keeps only its company 2 holding; seat 1 loses its only one.
                 s.players[0].holdings = 1;
                 s.players[1].holdings = 0;
                 r = {Tx(0, ';', 0, 1, c), Tx(0, ';', 1, 1, c)};
               }},
              {"risk above 3",
               {30, 0, 3, 29, kOpSet, 9},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Risks from kCompanyRows are 2, 5, 4 and 1, so only companies 1 and 2 are above
                 // 3.
                 s.companies[1].limit = s.companies[2].limit = 9;
                 r = {Tx(0, '<', 1, 9, c), Tx(0, '<', 2, 9, c)};
               }},
              {"riskiest of category 1",
               {50, 0, 1, 30, kOpSet, 4},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Within category 1, company 2 has risk 4 and company 3 has risk 1; this case
                 // picks the former and the next case the latter.
                 s.companies[2].halfLimit = 4;
                 r = {Tx(0, '=', 2, 4, c)};
               }},
              {"safest of category 1",
               {51, 0, 1, 31, kOpAdd, 100},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.companies[3].offered += 100;
                 r = {Tx(0, '>', 3, s.companies[3].offered, c)};
               }},
              {"every company's shares wanted halved",
               {1, 0, 1, 32, kOpPercent, 50},
               [] {
                 for (sCompany& company : gGameState->Companies) company.SharesWanted = 1000;
               },
               [](Snapshot& s, Records& r, uint8_t c) {
                 for (int i = 0; i < 4; ++i) {
                   // SharesWanted of 1000 set in prepare, halved by the 50 percent.
                   s.companies[i].wanted = 500;
                   r.push_back(Tx(0, '?', i, 500, c));
                 }
               }},
              {"riskiest of category 0 still worth a fifth",
               {33, 0, 0, 33, kOpSubtract, 7},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Company 1 has the highest risk in category 0, but the expectation lands on
                 // company 0; company 1's row is the one whose two prices differ, 800 and 100.
                 s.companies[0].change -= 7;
                 r = {Tx(0, '@', 0, s.companies[0].change, c)};
               }},
              {"trend a share of the change",
               {1, 0, 1, 34, kOpPercent, 50},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 for (int i = 0; i < 4; ++i) {
                   // Change starts at 10, 20, 30 and 40 from the fixture rows, so the trends
                   // become 5, 10, 15 and 20.
                   s.companies[i].trend = s.companies[i].change / 2;
                   r.push_back(Tx(0, 'A', i, s.companies[i].trend, c));
                 }
               }},
              {"dearest lot's base price",
               {35, 3, 1, 36, kOpAdd, 100},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Normalize gives lot n a base price of 1000 + 100 * n, so the last lot is the
                 // dearest.
                 const size_t last = s.lots.size() - 1;
                 s.lots[last].base += 100;
                 r = {Tx(0, 'B', c, Slot(last), s.lots[last].base)};
               }},
              {"two cheapest lots' fines to 1",
               {37, 5, 2, 37, kOpSubtract, 1000000},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Fines start at 50 + n, so lots 0 and 1 are the cheapest; a subtraction of
                 // 1000000 stops at 1.
                 s.lots[0].fine = s.lots[1].fine = 1;
                 r = {Tx(0, 'C', c, Slot(0), 1), Tx(0, 'C', c, Slot(1), 1)};
               }},
              {"poorest player's lots' build cost",
               {44, 0, 0, 38, kOpPercent, 200},
               [] {
                 // Seat 0 owns only lot 2 and has the least cash, 10000, so its lot's build cost
                 // alone is doubled by the 200 percent.
                 Own(0, 2, 1);
                 for (int seat = 1; seat < 4; ++seat) {
                   Own(seat, static_cast<size_t>(2 * seat + 1), 1);
                   Own(seat, static_cast<size_t>(2 * seat + 2), 1);
                 }
               },
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.lots[2].cost *= 2;
                 r = {Tx(0, 'D', c, Slot(2), s.lots[2].cost)};
               }},
              {"richest player's lots cleared",
               {45, 0, 0, 39, kOpSet, 0},
               [] {
                 Own(2, 3, 3);
                 Own(2, 4, 9);
                 Own(1, 5, 2);
               },
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Seat 2's lots 3 and 4 lose level and owner, while seat 1's lot 5 is left alone.
                 for (size_t n : {3u, 4u}) {
                   s.lots[n].level = 0;
                   s.lots[n].owner = -1;
                   r.push_back(Tx(0, 'E', 0, Slot(n), c));
                 }
                 // Seat 2's counters drop to zero with its lots; the level-10 counter is untouched
                 // since seat 2 owned none.
                 s.players[2].lots = s.players[2].houses = s.players[2].level9 = 0;
               }},
              {"dearest lot ownerless",
               {36, 0, 0, 40, kOpSet, 0},
               [] {
                 const size_t count = LotsInSlotOrder().size();
                 // Only the last lot costs more than the one before it.
                 gGameState->NewsItems[24].SelectorParam = Lot(count - 2).BasePrice;
                 // Seat 1 owns the dearest lot; after the lot is freed the seat's counters for it
                 // return to zero.
                 Own(1, count - 1, 2);
               },
               [](Snapshot& s, Records& r, uint8_t c) {
                 const size_t last = s.lots.size() - 1;
                 s.lots[last].owner = -1;
                 s.players[1].lots = s.players[1].houses = 0;
                 r = {Tx(0, 'F', 255, Slot(last), c)};
               }},
              {"every lot's base price less the scaled amount",
               {1, 0, 2, 72, kOpSubtract, 1},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 for (size_t n = 0; n < s.lots.size(); ++n) {
                   // The scaled amount is 1 * 3, taken off every lot, each with its own record.
                   s.lots[n].base -= 3;
                   r.push_back(Tx(0, 'B', c, Slot(n), s.lots[n].base));
                 }
               }},
              {"the level-9 lot's fine set scaled",
               {39, 0, 1, 73, kOpSet, 5},
               [] { Lot(5).SetLevel(9); },
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Lot 5 is raised to level 9 in prepare; set 5 scaled by 3 gives a fine of 15.
                 s.lots[5].fine = 15;
                 r = {Tx(0, 'C', c, Slot(5), 15)};
               }},
              {"mines cleared",
               {47, 0, 1, 46, 0, 0},
               [] {},
               [](Snapshot& s, Records&, uint8_t) { s.items -= 1; }},
              {"treasure box 3 opens",
               {49, 0, 3, 41, 0, 1},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // The ring world holds one treasure box, and it becomes open.
                 s.boxes = {1};
                 r = {Tx(0, 'G', 1, 3, c)};
               }},
              {"every player's vehicle up to a car",
               {1, 0, 0, 6, kOpAdd, 5},
               [] { Seat(2).PlayerBlock.Vehicle = 2; },
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Adding 5 stops at 2; seat 2 already has 2, so it changes nothing and gets no
                 // record.
                 for (int seat : {0, 1, 3}) {
                   s.players[seat].vehicle = 2;
                   r.push_back(Tx(seat, '.', 255, 2, c));
                 }
               }},
              {"women turn rogue",
               {5, 0, 1, 7, 0, 10, 3},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Normalize gives seats 1 and 3 a sex word of 1; the item's parameter 1 selects
                 // just those two, which get condition 10 ending at 3.
                 for (int seat : {1, 3}) {
                   s.players[seat].condition = 10;
                   s.players[seat].conditionEnd = 3;
                   r.push_back(Tx(seat, '/', 10, 3, c));
                 }
               }},
              {"richest pays, insured",
               {9, 3, 1, 10, kOpSubtract, 300},
               [] { Seat(3).PlayerBlock.InsuranceEnd = static_cast<int32_t>(gGameState->Now() + 10000); },
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Seat 3 has the most cash, 40000; with insurance running its money stays
                 // unchanged, the pool gains the 300 and a second record carries 20300.
                 s.pool += 300;
                 r = {Tx(3, '2', c, s.players[3].cash, s.players[3].deposit), Tx(3, 'U', 255, 0, 20300)};
               }},
              {"lot owners' deposit from cash",
               {10, 0, 0, 11, kOpAdd, 50},
               [] { Own(1, 0, 1); },
               [](Snapshot& s, Records& r, uint8_t c) {
                 PlayerView& p = s.players[1];
                 // Seat 1 owns a lot only because prepare gave it lot 0; the expected deposit is
                 // its cash plus 50 while its cash is left as it was.
                 p.deposit = p.cash + 50;
                 r = {Tx(1, '3', c, p.deposit, p.cash)};
               }},
              {"two with most cash: cash from deposit",
               {23, 4, 0, 12, kOpPercent, 50},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Seats 3 and 2 have the most cash, 40000 and 30000, and records follow that
                 // order.
                 for (int seat : {3, 2}) {
                   PlayerView& p = s.players[seat];
                   p.cash = p.deposit / 2;
                   r.push_back(Tx(seat, '2', c, p.cash, p.deposit));
                 }
               }},
              {"half with least deposit pay from it",
               {24, 6, 0, 13, kOpSubtract, 100},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Deposits start at 5000 + 1000 * seat, so seats 0 and 1 are the lower half.
                 for (int seat : {0, 1}) {
                   PlayerView& p = s.players[seat];
                   p.deposit -= 100;
                   r.push_back(Tx(seat, '3', c, p.deposit, p.cash));
                 }
               }},
              {"per property",
               {1, 0, 0, 14, 0, -10},
               OwnBuildings,
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Units of property per seat after OwnBuildings; a negative amount of -10 takes
                 // 10 per unit from each deposit.
                 const int32_t units[] = {3, 2, 2, 0};
                 for (int seat = 0; seat < 4; ++seat) {
                   PlayerView& p = s.players[seat];
                   p.deposit -= 10 * units[seat];
                   r.push_back(Tx(seat, '3', c, p.deposit, p.cash));
                 }
               }},
              {"per house level",
               {1, 0, 0, 15, 0, 10},
               OwnBuildings,
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Only seat 1 has house levels, four of them, so 4 * 10 is added; every seat
                 // still gets a record.
                 s.players[1].deposit += 40;
                 for (int seat = 0; seat < 4; ++seat)
                   r.push_back(Tx(seat, '3', c, s.players[seat].deposit, s.players[seat].cash));
               }},
              {"per level-9 building",
               {1, 0, 0, 16, 0, 5},
               OwnBuildings,
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.players[0].deposit += 5;
                 for (int seat = 0; seat < 4; ++seat)
                   r.push_back(Tx(seat, '3', c, s.players[seat].deposit, s.players[seat].cash));
               }},
              {"per level-10 building",
               {1, 0, 0, 17, 0, -7},
               OwnBuildings,
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.players[2].deposit -= 7;
                 for (int seat = 0; seat < 4; ++seat)
                   r.push_back(Tx(seat, '3', c, s.players[seat].deposit, s.players[seat].cash));
               }},
              {"points of those with 100",
               {25, 2, 100, 18, kOpAdd, 950},
               [] { Seat(0).PlayerBlock.Points = 100; },
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Seat 0 alone has 100 points; 100 + 950 stops at 999, and seats at 50 are left
                 // alone.
                 s.players[0].points = 999;
                 r = {Tx(0, '4', 255, 999, c)};
               }},
              {"a card for everybody",
               {1, 0, 0, 19, kOpAdd, 3},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 for (int seat = 0; seat < 4; ++seat) {
                   s.players[seat].cards[0] = 3;
                   r.push_back(Tx(seat, '5', 0, 3, c));
                 }
                 // Card kind 3 goes into each of the four seats' first slot, taking 4 off that
                 // kind's stock.
                 s.cardMax[3] -= 4;
               }},
              {"a card kind taken",
               {1, 0, 0, 20, 0, 3},
               [] { Seat(1).PlayerBlock.CardSlots[2] = Seat(1).PlayerBlock.CardSlots[5] = 3; },
               [](Snapshot& s, Records& r, uint8_t c) {
                 // Both slots holding card kind 3 are emptied, each with its own record.
                 s.players[1].cards[2] = s.players[1].cards[5] = -1;
                 r = {Tx(1, '5', 2, -1, c), Tx(1, '5', 5, -1, c)};
               }},
              {"a tool for everybody",
               {1, 0, 0, 21, kOpAdd, 2},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 for (int seat = 0; seat < 4; ++seat) {
                   s.players[seat].tools[0] = 2;
                   r.push_back(Tx(seat, '6', 0, 2, c));
                 }
                 // Tool kind 2 goes into each of the four seats' first slot, taking 4 off that
                 // kind's stock.
                 s.toolMax[2] -= 4;
               }},
              {"a tool kind taken",
               {1, 0, 0, 22, 0, 2},
               [] { Seat(2).PlayerBlock.ToolSlots[1] = 2; },
               [](Snapshot& s, Records& r, uint8_t c) {
                 s.players[2].tools[1] = -1;
                 r = {Tx(2, '6', 1, -1, c)};
               }},
              {"a card and a tool for everybody",
               {1, 0, 0, 23, kOpAdd, 4, 5},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 for (int seat = 0; seat < 4; ++seat) {
                   s.players[seat].cards[0] = 4;
                   s.players[seat].tools[0] = 5;
                   r.push_back(Tx(seat, '5', 0, 4, c));
                   r.push_back(Tx(seat, '6', 0, 5, c));
                 }
                 // The second amount, 5, is the tool kind; each kind's stock falls by one per
                 // seat.
                 s.cardMax[4] -= 4;
                 s.toolMax[5] -= 4;
               }},
              {"cash scaled",
               {1, 0, 0, 64, kOpAdd, 10},
               [] {},
               [](Snapshot& s, Records& r, uint8_t c) {
                 for (int seat = 0; seat < 4; ++seat) {
                   // 10 scaled by PriceIndex 3 is 30 added to every seat's cash.
                   s.players[seat].cash += 30;
                   r.push_back(Tx(seat, '2', c, s.players[seat].cash, s.players[seat].deposit));
                 }
               }},
              {"per property scaled",
               {1, 0, 0, 68, 0, 2},
               OwnBuildings,
               [](Snapshot& s, Records& r, uint8_t c) {
                 const int32_t units[] = {3, 2, 2, 0};
                 for (int seat = 0; seat < 4; ++seat) {
                   // Parameter 2 per unit, scaled by 3: seat 0 gains 2 * 3 * 3 = 18.
                   s.players[seat].deposit += 2 * units[seat] * 3;
                   r.push_back(Tx(seat, '3', c, s.players[seat].deposit, s.players[seat].cash));
                 }
               }},
          };
  return cases;
}

// Hands every case's fields to the fixture, which writes one news item per case in the same order.
std::vector<EffectFields> CaseFields() {
  std::vector<EffectFields> fields;
  for (const Case& c : Cases()) fields.push_back(c.fields);
  return fields;
}

class NewsEffectsTest : public news_test::NewsGame {
 protected:
  NewsEffectsTest() : NewsGame(CaseFields()) {}

  // Known values for every case: prices, money, characters and lots.
  void Normalize() {
    cGameState& game = *gGameState;
    // PriceIndex 3 is the factor every scaled case multiplies by.
    game.PriceIndex = 3;
    int seat = 0;
    for (cPLAYER* p = game.PlayerList.Head(); p; p = p->Next(), ++seat) {
      ASSERT_EQ(p->SeatIndex, seat);
      sPlayerBlock& b = p->PlayerBlock;
      // Cash 10000 * (seat + 1) and deposit 5000 + 1000 * seat give seat 3 the most cash and seat
      // 0 the least deposit.
      b.Cash = 10000 * (seat + 1);
      b.Deposit = 5000 + 1000 * seat;
      b.Points = 50;
      b.Vehicle = 0;
      b.Condition = -1;
      b.God = -1;
      b.InsuranceEnd = 0;
      b.CharacterIndex = seat;
      // Seats alternate sex word 0 and 1, which the rogue case selects on.
      p->CharacterRow.Word[kCharacterSexWord] = seat % 2;
      std::fill(std::begin(b.CardSlots), std::end(b.CardSlots), -1);
      std::fill(std::begin(b.ToolSlots), std::end(b.ToolSlots), -1);
    }
    ASSERT_EQ(seat, 4);
    size_t n = 0;
    for (cBUILDIN* lot : LotsInSlotOrder()) {
      lot->BasePrice = 1000 + 100 * static_cast<int32_t>(n);
      lot->BaseFine = 50 + static_cast<int32_t>(n);
      lot->BuildCost = 200 + 10 * static_cast<int32_t>(n);
      ++n;
    }
    // The lot cases use lot indexes up to 8, so the world needs at least ten lots.
    ASSERT_GE(n, 10u);
  }
};

TEST_F(NewsEffectsTest, EachItemChangesExactlyItsTargetsWithItsRecords) {
  const std::vector<Case>& cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Rebuilds the whole game for each case, so no effect can carry over into the next case's
    // baseline.
    TearDown();
    SetUp();
    Normalize();
    c.prepare();
    Snapshot expected = Take();
    Records transactions;
    c.expect(expected, transactions, static_cast<uint8_t>(i));
    // Only item i is made usable, so this pick and apply affects just this case's targets.
    const auto records = PickAndApply(static_cast<int32_t>(i));
    EXPECT_EQ(Describe(Take()), Describe(expected));
    // Only records of kind 17 are compared, and their order must match the expectation.
    EXPECT_EQ(news_test::OfKind(records, 17), transactions);
  }
}

}  // namespace
}  // namespace localserver
