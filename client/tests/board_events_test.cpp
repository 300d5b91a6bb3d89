// The money, lot, notice and god events as the server's board orders bring them: each order is built as
// bytes, goes through the world's receiver to its list and plays on a small board with four seats and a
// chain of lots; the money, points, levels, owners, the notes' Big5 texts, the numbers and money texts
// over the characters and the lots' flashes are those of the rules. Orders naming seats, lots or gods the
// board does not have change nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "board_objects_fixture.h"
#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/floating_texts.h"
#include "client/board/lot.h"
#include "client/board/special_item.h"
#include "client/net/receive_entries.h"
#include "client/players/board_event_lists.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/game_records.h"
#include "localserver/world/board_cells.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"
#include "platform/clock.h"

namespace {

using namespace localserver;
using client::cBUILDIN;
using client::cGameWorld;
using client::cPLAYER;
using client::test::Big5;

// Number of seats the constructor fills and the loops in Play, Snapshot and the case runner walk;
// an order naming seat 12 or above names a seat this board lacks.
constexpr int kSeats = 4;
// Every seat starts with this cash, so expectations are written as offsets such as kCash - 2200.
constexpr int32_t kCash = 100000;
constexpr int32_t kDeposit = 50000;
constexpr int32_t kPoints = 100;
// Lots: the chain "Alpha" of seat 1 (levels 2 and 3), seat 2's chain store, seat 3's park, bare land beside
// the road cell where seat 0 stands.
enum eLot : int32_t { kAlpha1 = 0, kAlpha2, kStore, kPark, kLand };
// Seat 0 is snapped onto this road cell and Command builds its pixel request here; the lot Land
// sits at (11, 9), one cell right and one up.
constexpr int32_t kRoadX = 10;
constexpr int32_t kRoadY = 10;

// Collects every line passed to gPlayerHooks.PostNotice; it is global because the hook is a
// captureless lambda, and each cEventBoard clears it on construction.
std::vector<std::string> gNotices;

// One server order: the message kind taken from the record's kKind, and the record's raw bytes
// handed to OnWorldMessage.
struct sOrder {
  uint32_t kind;
  std::vector<uint8_t> bytes;
};

template <typename T>
sOrder Bytes(const T& record) {
  // The byte vector is sized by sizeof, so the copy carries the record's whole object
  // representation, padding included, exactly as laid out in memory.
  sOrder order{static_cast<uint32_t>(T::kKind), std::vector<uint8_t>(sizeof record)};
  std::memcpy(order.bytes.data(), &record, sizeof record);
  return order;
}
// Fields go into sBoardOrder15 in declaration order; the last byte, code, is the event number that
// each case name begins with.
sOrder Order15(int32_t a, int32_t b, int32_t c, uint8_t seat, uint8_t other, uint8_t code) {
  return Bytes(sBoardOrder15{a, b, c, seat, other, code});
}
// Same as Order15 for the smaller record: a 32-bit value, a 16-bit second word, the target byte,
// then the code.
sOrder Order8(int32_t value, int16_t second, uint8_t target, uint8_t code) {
  return Bytes(sBoardOrder8{value, second, target, code});
}
// Four 32-bit words, then the seat, other, code and extra bytes; the chest case uses extra to
// carry the tool kind.
sOrder Order20(int32_t a, int32_t b, int32_t c, int32_t d, uint8_t seat, uint8_t other, uint8_t code,
               uint8_t extra) {
  return Bytes(sBoardOrder20{a, b, c, d, seat, other, code, extra});
}
// The smallest order: a seat byte and the code, enough for notices and simple counters.
sOrder Order2(uint8_t seat, uint8_t code) {
  return Bytes(sBoardOrder2{seat, code});
}
// A buy or build command the server accepted for seat 0 standing on the road cell.
sOrder Command(uint8_t command) {
  // Value-initialized, so every field not set below is zero.
  sCheckedRequest19 request{};
  // The request carries the road cell's picture position, so the handler can match it to seat 0,
  // whom the constructor snaps onto that same cell.
  request.PixelX = static_cast<int16_t>(mapdoc::CellPictureX(kRoadX));
  request.PixelY = static_cast<int16_t>(mapdoc::CellPictureY(kRoadY));
  // The value 10 with command chosen per case; the comment above ties this request to seat 0.
  request.SeatPlus10 = 10;
  request.Command = command;
  return Bytes(request);
}

// The board of one case.
class cEventBoard {
 public:
  // A 24 by 24 board; the board object owns the world that every accessor below reaches.
  cEventBoard() : board_("board_events", 24, 24) {
    cGameWorld& world = board_.world();
    // Static tables load first, and the clock fields are fixed so times are repeatable; tests turn
    // a local time into a server one as Now() - ClockOffset.
    world.LoadStaticTables();
    world.ClockBase = 100000;
    world.ClockOffset = 5000;
    world.GameStartTime = 1000;
    const char* names[kSeats] = {"Ann", "Bob", "Cy", "Di"};
    // Seat s stands at cell (4 + 2s, 4); the -1 values in Team fields, Condition, God and Follower
    // are what the cases compare against as "none".
    for (int seat = 0; seat < kSeats; ++seat) {
      auto* character = new cPLAYER(0, 4 + 2 * seat, 4, 0, 0, names[seat]);
      character->Seat = seat;
      localserver::sPlayerBlock& block = character->Block;
      block.Team = seat;
      block.OwnTeam = -1;
      block.Condition = -1;
      block.God = -1;
      block.Follower = -1;
      block.Cash = kCash;
      block.Deposit = kDeposit;
      block.Points = kPoints;
      // Empty card and tool slots are -1; the chest case then expects tool 5 to appear in slot 2.
      for (int32_t& slot : block.CardSlots) slot = -1;
      for (int32_t& slot : block.ToolSlots) slot = -1;
      world.SeatPlayers[static_cast<size_t>(seat)] = character;
    }
    // Seat 0 is the local seat, so popup notes appear only for orders about seat 0; the other-seat
    // cases expect no note.
    world.RoomData.SeatCount = kSeats;
    world.LocalSeat = 0;
    world.LocalPlayer = world.SeatPlayers[0];
    // Puts seat 0 on the road cell whose link bit names the Land lot, which the buy and build
    // commands act on.
    character(0).SnapTo(mapdoc::CellPictureX(kRoadX), mapdoc::CellPictureY(kRoadY));
    // Lots are placed in the order eLot lists them: Alpha at levels 2 and 3 for seat 1, a level 9
    // Store for seat 2, a level 10 Park for seat 3, and Land at level 0 with owner -1.
    board_.PlaceLot(6, 6, 2, 0, 1, "Alpha");
    board_.PlaceLot(6, 8, 3, 0, 1, "Alpha");
    board_.PlaceLot(12, 6, 9, 0, 2, "Store");
    board_.PlaceLot(14, 6, 10, 0, 3, "Park");
    board_.PlaceLot(kRoadX + 1, kRoadY - 1, 0, 0, -1, "Land");
    // The road cell names the lot up-right of it.
    world.Map->MapData[world.Map->Grid.CellIndex(kRoadX, kRoadY)] =
        mapdoc::sMapDataCell::kRoadBit | mapdoc::sMapDataCell::kLotLinkBit;
    // Run after every lot is placed, so the two Alpha lots form one chain; case 25 then charges
    // over both: 2^2 x 100 + 3^2 x 100 = 1300, or 2200 with the second raised.
    client::LinkLotChains(kSeats);
    // One god actor per row up to kGodActors, each on a fresh layer from the board's task, so the
    // god orders can show and hide it.
    for (int god = 0; god < client::kGodActors; ++god) {
      auto* actor =
          new client::cNPC(static_cast<uint32_t>(god), 0, 0, 0, 4 * static_cast<uint32_t>(god), "God");
      actor->SetLayer(board_.task()->NewLayer());
      world.GodActors[static_cast<size_t>(god)] = actor;
    }
    // Clears notices left by an earlier board and installs the collecting hook for this one.
    gNotices.clear();
    client::gPlayerHooks.PostNotice = [](const char* line) { gNotices.emplace_back(line); };
  }
  // Floating texts and the hooks are global, so they are reset here; otherwise texts from one case
  // would show up in the next case's Money() and Floating().
  ~cEventBoard() {
    client::ForgetFloatingTexts();
    client::gPlayerHooks = {};
  }

  cGameWorld& world() { return board_.world(); }
  cPLAYER& character(int seat) { return *world().SeatPlayers[static_cast<size_t>(seat)]; }
  cBUILDIN& lot(int32_t index) { return *client::LotAt(index); }
  client::cNPC& god(int row) { return *world().GodActors[static_cast<size_t>(row)]; }

  // Delivers the order and plays the frames that its node needs.
  void Play(const sOrder& order) {
    // Dispatches by kind; the receiver queues the order on the lists that ExecuteEvents and
    // GodEventTick then play.
    client::OnWorldMessage(order.kind, order.bytes.data());
    // Four frames of every seat's events and one god tick each; the runner checks afterwards that
    // every seat's active list is empty, so each order must finish within these frames.
    for (int frame = 0; frame < 4; ++frame) {
      for (int seat = 0; seat < kSeats; ++seat) character(seat).ExecuteEvents();
      client::GodEventTick();
    }
  }
  std::vector<std::string> Notes() const { return board_.Notes(); }
  // An empty want means no note at all; notes.front() is streamed only when the check fails, which
  // is when notes is not empty.
  static void ExpectOnly(const std::vector<std::string>& notes, const std::string& want) {
    if (want.empty()) {
      EXPECT_TRUE(notes.empty()) << notes.front();
      return;
    }
    // Exactly one note is allowed, so a second popup from the same order fails the case.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], want);
  }
  // The texts over the characters and gods, oldest first.
  static std::vector<std::string> Floating() {
    // Walks the global list from Head through Next; each Layer's Content is read as a C string.
    std::vector<std::string> texts;
    for (const client::cFloatingNumber* n = client::FloatingNumbers().Head(); n; n = n->Next())
      texts.emplace_back(static_cast<const char*>(n->Layer->Content));
    return texts;
  }
  // Money texts in list order; a fine yields the owner's gain first and the payer's loss second,
  // such as "2200" then "-2200".
  static std::vector<std::string> Money() {
    std::vector<std::string> texts;
    for (const client::cMoneyFloat* m = client::MoneyFloats().Head(); m; m = m->Next())
      texts.push_back(m->Text);
    return texts;
  }
  // Everything the orders may change, as bytes.
  std::string Snapshot() {
    std::string bytes;
    const auto add = [&bytes](const void* data, size_t size) {
      bytes.append(static_cast<const char*>(data), size);
    };
    for (int seat = 0; seat < kSeats; ++seat) {
      const cPLAYER& c = character(seat);
      add(&c.Block, sizeof c.Block);
      for (int32_t word : {c.LotsOwned, c.HouseFloors, c.Level9Count, c.Level10Count})
        add(&word, sizeof word);
    }
    for (int32_t index = kAlpha1; index <= kLand; ++index) {
      const cBUILDIN& l = lot(index);
      // Level is widened to int32_t, so every lot adds three 4-byte words.
      for (int32_t word : {static_cast<int32_t>(l.Level), l.Owner, l.FlashState}) add(&word, sizeof word);
    }
    for (int row = 0; row < client::kGodActors; ++row) {
      add(&god(row).Holder, sizeof god(row).Holder);
      add(&god(row).Shown, sizeof god(row).Shown);
    }
    bytes += std::to_string(world().LotteryPool);
    return bytes;
  }

  // Declared before board_, so it is constructed before the board and destroyed after it; it
  // starts at 300000 and tests move it with Advance.
  platform::VirtualClock clock_{300000};
  client::test::cBoardObjects board_;
};

// Looks up the tool's name in kToolTable without a range check and turns it into rule text for the
// expected chest note.
std::string ToolText(int32_t kind) {
  return localserver::RuleText(kToolTable[static_cast<size_t>(kind)].Name);
}

class BoardEventsTest : public client::test::cClientTest {};

// setup runs before the order and expect after Play; note, money and number are compared exactly
// and in order.
struct sCase {
  const char* name;
  std::function<void(cEventBoard&)> setup;
  std::function<sOrder()> order;
  std::function<void(cEventBoard&)> expect;
  std::string note;                 // the local seat's popup note, "" for none
  std::vector<std::string> money;   // money texts
  std::vector<std::string> number;  // floating numbers
};

TEST_F(BoardEventsTest, EachKindPlaysItsRulesOnTheBoard) {
  // Used where a case needs no setup or has nothing to check beyond the note and the texts.
  const auto nothing = [](cEventBoard&) {};
  const std::vector<sCase> cases = {
      {"24 a held lot is taken over",
       nothing,
       [] { return Order15(CellPair(11, 9), (1 << 15) + 1, kLand, 0, 0, 24); },
       [](cEventBoard& t) {
         // Land passes to seat 0, which now counts one lot and one floor.
         EXPECT_EQ(t.lot(kLand).Owner, 0);
         EXPECT_EQ(t.character(0).LotsOwned, 1);
         EXPECT_EQ(t.character(0).HouseFloors, 1);
       },
       "",
       {},
       {}},
      {"25 house fines over the chain, doubled on a raised lot",
       [](cEventBoard& t) { t.lot(kAlpha2).StateFlags = cBUILDIN::kRaisedSign; },
       [] { return Order15(1, 0, kAlpha1, 0, 0, 25); },
       [](cEventBoard& t) {
         // 2^2 x 100 + 3^2 x 100 x 2.
         EXPECT_EQ(t.character(0).Block.Cash, kCash - 2200);
         // The fine lands in the owner's deposit, not cash, and is also counted in RoadIncome.
         EXPECT_EQ(t.character(1).Block.Deposit, kDeposit + 2200);
         EXPECT_EQ(t.character(1).RoadIncome, 2200u);
         // Both chain lots flash; FlashEnd is set 1500 ms past the current time.
         EXPECT_EQ(t.lot(kAlpha1).FlashState, cBUILDIN::kFlashStarting);
         EXPECT_EQ(t.lot(kAlpha2).FlashEnd, t.world().Now() + 1500);
       },
       Big5("踩到 Bob\n所屬的 Alpha，\n罰金 2,200 元！"),
       {"2200", "-2200"},
       {}},
      {"25 poverty payer, wealth owner, raised lot: six times",
       [](cEventBoard& t) {
         t.character(0).Block.God = kGodPoverty;
         t.character(1).Block.God = kGodWealth;
         t.lot(kAlpha1).StateFlags = cBUILDIN::kRaisedSign;
         t.lot(kAlpha2).StateFlags = cBUILDIN::kSealedSign;
       },
       [] { return Order15(1, 0, kAlpha1, 0, 0, 25); },
       [](cEventBoard& t) {
         // The sealed Alpha2 adds nothing, so only Alpha1's 2^2 x 100 = 400 is charged, times six
         // for poverty, wealth and raising: 400 x 6 = 2400.
         EXPECT_EQ(t.character(0).Block.Cash, kCash - 2400);
         EXPECT_EQ(t.lot(kAlpha2).FlashState, cBUILDIN::kFlashIdle);  // sealed: not charged
       },
       Big5("窮神顯靈，屋主財神附身，罰金加4倍，踩到 Bob 所屬的 Alpha，\n罰金 2,400 元！"),
       {"2400", "-2400"},
       {}},
      {"25 an owner in hospital collects nothing",
       [](cEventBoard& t) { t.character(1).Block.Condition = kConditionHospital; },
       [] { return Order15(1, 0, kAlpha1, 0, 0, 25); },
       [](cEventBoard& t) { EXPECT_EQ(t.character(0).Block.Cash, kCash); },
       Big5("踩到 Bob\n所屬的 Alpha，\n罰金 0 元！"),
       {"0"},
       {}},
      {"26 chain-store fines, then the server's cash",
       nothing,
       [] { return Order15(kStore, 500, 99000, 0, 2, 26); },
       [](cEventBoard& t) {
         // Cash takes the server's 99000 as given, while the owner's deposit grows by the 500 in
         // the second word.
         EXPECT_EQ(t.character(0).Block.Cash, 99000);
         EXPECT_EQ(t.character(2).Block.Deposit, kDeposit + 500);
         EXPECT_EQ(t.lot(kStore).FlashState, cBUILDIN::kFlashStarting);
       },
       Big5("踩到 Cy\n所屬的 Store，\n罰金 500 元！"),
       {"500", "-500"},
       {}},
      {"27 park points fines, then the server's points",
       nothing,
       [] { return Order15(90, 10, kPark, 0, 3, 27); },
       [](cEventBoard& t) {
         // The payer's points become the server's 90, and the 10 fine goes into the owner's
         // StoredPoints rather than Points.
         EXPECT_EQ(t.character(0).Block.Points, 90);
         EXPECT_EQ(t.character(3).Block.StoredPoints, 10);
       },
       Big5("踩到 Di\n所屬的 Park，\n罰點數 10 點！"),
       {},
       {}},
      {"31 the trap bonus as the server has it: no note",
       [](cEventBoard& t) { t.character(0).Block.FramingPoints = 3; },
       [] { return Order8(kDeposit + 300, 0, 0, 31); },
       [](cEventBoard& t) {
         // With three framing points the deposit matches the server's 50300, so no note appears
         // and FramingPoints is reset.
         EXPECT_EQ(t.character(0).Block.Deposit, kDeposit + 300);
         EXPECT_EQ(t.character(0).Block.FramingPoints, 0);
       },
       "",
       {},
       {}},
      {"31 the trap bonus differing from the server's",
       [](cEventBoard& t) { t.character(0).Block.FramingPoints = 3; },
       [] { return Order8(kDeposit + 500, 0, 0, 31); },
       [](cEventBoard& t) { EXPECT_EQ(t.character(0).Block.Deposit, kDeposit + 500); },
       Big5("得到陷害獎金 200 元！"),
       {},
       {}},
      {"38 ten points",
       nothing,
       [] { return Order2(0, 38); },
       [](cEventBoard& t) { EXPECT_EQ(t.character(0).Block.Points, kPoints + 10); },
       Big5("得到點數 10 點！"),
       {},
       {}},
      {"40 fifty points for another seat: no note",
       nothing,
       [] { return Order2(2, 40); },
       [](cEventBoard& t) { EXPECT_EQ(t.character(2).Block.Points, kPoints + 50); },
       "",
       {},
       {}},
      {"41 level up with the server's points",
       nothing,
       [] { return Order8((300 << 16) + 7, 11, 0, 41); },
       [](cEventBoard& t) {
         // (300 << 16) + 7 = 19660807: the high half gives Points 300 and the low half
         // StoredPoints 7, while the second word sets Level 11.
         EXPECT_EQ(t.character(0).Block.Level, 11);
         EXPECT_EQ(t.character(0).Block.Points, 300);
         EXPECT_EQ(t.character(0).Block.StoredPoints, 7);
       },
       "",
       {},
       {}},
      {"42 the wealth god's notice",
       nothing,
       [] { return Order2(0, 42); },
       nothing,
       Big5("財神顯靈\n不需要付過路費。"),
       {},
       {}},
      {"45 the misfortune god's notice",
       nothing,
       [] { return Order2(0, 45); },
       nothing,
       Big5("衰神顯靈\n無法購地建設。"),
       {},
       {}},
      {"58 no cash to buy",
       nothing,
       [] { return Order2(0, 58); },
       nothing,
       Big5("現金不足無法購地或加蓋！"),
       {},
       {}},
      {"59 no cash to build",
       nothing,
       [] { return Order2(0, 59); },
       nothing,
       Big5("現金不足無法對這棟房子改建或加蓋！"),
       {},
       {}},
      {"69 the request came too late",
       nothing,
       [] { return Order2(0, 69); },
       nothing,
       Big5("因為你已不在該處，\n所以你的加蓋或是改建請求失效！"),
       {},
       {}},
      {"70 the demolition came too late",
       nothing,
       [] { return Order2(0, 70); },
       nothing,
       Big5("嘿！你慢了一步！\n離開該處就不可以拆除房子了！"),
       {},
       {}},
      {"73 the owner cannot collect",
       nothing,
       [] { return Order2(0, 73); },
       nothing,
       Big5("屋主狀態異常中不用付費！"),
       {},
       {}},
      {"74 a sealed house",
       nothing,
       [] { return Order2(0, 74); },
       nothing,
       Big5("此屋查封中不需付費！"),
       {},
       {}},
      {"74 another seat's notice is not shown", nothing, [] { return Order2(1, 74); }, nothing, "", {}, {}},
      {"48 the angel adds a floor",
       nothing,
       [] { return Order8(kAlpha1, 6, 0, 48); },
       [](cEventBoard& t) {
         // Alpha1 goes from level 2 to 3, and seat 1's floors go from 2 + 3 = 5 to 6.
         EXPECT_EQ(t.lot(kAlpha1).Level, 3u);
         EXPECT_EQ(t.character(1).HouseFloors, 6);
       },
       Big5("天使顯靈\n房子加蓋一層。"),
       {},
       {}},
      {"50 the demon takes a chain store with its lot",
       nothing,
       [] { return Order8(kStore, 0, 0, 50); },
       [](cEventBoard& t) {
         // The Store reverts to bare land without an owner, and seat 2's level 9 and lot counts
         // each drop from 1 to 0.
         EXPECT_EQ(t.lot(kStore).Level, 0u);
         EXPECT_EQ(t.lot(kStore).Owner, -1);
         EXPECT_EQ(t.character(2).Level9Count, 0);
         EXPECT_EQ(t.character(2).LotsOwned, 0);
       },
       Big5("惡魔顯靈\n房子拆除一層。"),
       {},
       {}},
      {"51 the land god seizes a house",
       nothing,
       [] { return Order20(1, 2, kAlpha1, (3 << 16) + 1, 0, 1, 51, 0); },
       [](cEventBoard& t) {
         // Seat 0 gains Alpha1 with its two floors; seat 1 keeps Alpha2, that is one lot and three
         // floors.
         EXPECT_EQ(t.lot(kAlpha1).Owner, 0);
         EXPECT_EQ(t.character(0).LotsOwned, 1);
         EXPECT_EQ(t.character(0).HouseFloors, 2);
         EXPECT_EQ(t.character(1).LotsOwned, 1);
         EXPECT_EQ(t.character(1).HouseFloors, 3);
       },
       Big5("土地公顯靈\n強佔土地。"),
       {},
       {}},
      {"62 bare land bought with its first house",
       nothing,
       [] { return Command(16); },
       [](cEventBoard& t) {
         // Buying the bare land and its first floor costs 1500 in all and leaves the lot at level
         // 1.
         EXPECT_EQ(t.lot(kLand).Owner, 0);
         EXPECT_EQ(t.lot(kLand).Level, 1u);
         EXPECT_EQ(t.character(0).Block.Cash, kCash - 1500);
         EXPECT_EQ(t.character(0).LotsOwned, 1);
         EXPECT_EQ(t.character(0).HouseFloors, 1);
       },
       "",
       {},
       {}},
      {"62 the luck god adds a floor for free",
       [](cEventBoard& t) { t.character(0).Block.God = kGodFortune; },
       [] { return Command(16); },
       [](cEventBoard& t) {
         // Same 1500 cost as a plain purchase, yet the lot reaches level 2 and two floors, so the
         // fortune god's floor is free.
         EXPECT_EQ(t.lot(kLand).Level, 2u);
         EXPECT_EQ(t.character(0).HouseFloors, 2);
         EXPECT_EQ(t.character(0).Block.Cash, kCash - 1500);
       },
       Big5("福神顯靈\n房屋加蓋一層。"),
       {},
       {}},
      {"64 a chain store on bare land",
       nothing,
       [] { return Command(18); },
       [](cEventBoard& t) {
         // A level 9 lot costs 500 + 1000 = 1500 from bare land and is counted in Level9Count, not
         // HouseFloors.
         EXPECT_EQ(t.lot(kLand).Level, 9u);
         EXPECT_EQ(t.character(0).Level9Count, 1);
         EXPECT_EQ(t.character(0).Block.Cash, kCash - 500 - 1000);
       },
       "",
       {},
       {}},
      {"65 a park on bare land",
       nothing,
       [] { return Command(19); },
       [](cEventBoard& t) {
         // A park costs 1000 + 1000 = 2000, goes to level 10 and is counted in Level10Count.
         EXPECT_EQ(t.lot(kLand).Level, 10u);
         EXPECT_EQ(t.character(0).Level10Count, 1);
         EXPECT_EQ(t.character(0).Block.Cash, kCash - 1000 - 1000);
       },
       "",
       {},
       {}},
      {"66 a house on one's chain store",
       [](cEventBoard& t) {
         t.lot(kLand).SetLevel(9);
         t.lot(kLand).Owner = 0;
         t.character(0).LotsOwned = 1;
         t.character(0).Level9Count = 1;
       },
       [] { return Command(20); },
       [](cEventBoard& t) {
         // Turning one's own chain store into a house costs 500; the lot drops to level 1 and
         // moves from Level9Count to HouseFloors, while LotsOwned stays 1.
         EXPECT_EQ(t.lot(kLand).Level, 1u);
         EXPECT_EQ(t.character(0).Level9Count, 0);
         EXPECT_EQ(t.character(0).HouseFloors, 1);
         EXPECT_EQ(t.character(0).LotsOwned, 1);
         EXPECT_EQ(t.character(0).Block.Cash, kCash - 500);
       },
       "",
       {},
       {}},
      {"75 another seat's engineering truck: a notice line",
       nothing,
       [] { return Order8(kAlpha2, 0, 2, 75); },
       [](cEventBoard& t) {
         // Alpha2 drops from 3 to 2, and seat 1's floors from 5 to 4.
         EXPECT_EQ(t.lot(kAlpha2).Level, 2u);
         EXPECT_EQ(t.character(1).HouseFloors, 4);
         // Another seat's action reaches the notice hook as a line, not a popup note, so the
         // case's note stays empty.
         EXPECT_EQ(gNotices, std::vector<std::string>{Big5("Cy 使用 工程車，拆除 Bob 所屬 Alpha。")});
       },
       "",
       {},
       {}},
      {"76 the stored points claimed",
       [](cEventBoard& t) { t.character(0).Block.StoredPoints = 40; },
       [] { return Order2(0, 76); },
       [](cEventBoard& t) {
         // All 40 stored points move into Points, leaving StoredPoints at 0.
         EXPECT_EQ(t.character(0).Block.Points, kPoints + 40);
         EXPECT_EQ(t.character(0).Block.StoredPoints, 0);
       },
       Big5("領取點數 40 點！"),
       {},
       {}},
      {"83 a hooligan takes a house's fine",
       nothing,
       [] { return Order15(CellPair(6, 6), 400, kAlpha1, 0, 1, 83); },
       [](cEventBoard& t) {
         // The victim pays 400 from cash and seat 0 gets it in deposit; the money texts list the
         // loss before the gain.
         EXPECT_EQ(t.character(1).Block.Cash, kCash - 400);
         EXPECT_EQ(t.character(0).Block.Deposit, kDeposit + 400);
       },
       Big5("耍流氓，得到 400 元。"),
       {"-400", "400"},
       {}},
      {"85 a hooligan takes a park's points",
       nothing,
       [] { return Order15(CellPair(14, 6), 10, kPark, 2, 0, 85); },
       [](cEventBoard& t) {
         // Seat 0 loses 10 points and the park's owner, seat 2, gains 10 stored points.
         EXPECT_EQ(t.character(0).Block.Points, kPoints - 10);
         EXPECT_EQ(t.character(2).Block.StoredPoints, 10);
       },
       Big5("流氓勒索，失去點數 10 點。"),
       {},
       {}},
      {"93 the alliance ends",
       [](cEventBoard& t) {
         t.character(0).Block.OwnTeam = 0;
         t.character(0).Block.Team = 2;
       },
       [] { return Order8(0, 0, 0, 93); },
       [](cEventBoard& t) {
         // Team returns to the seat's own number and OwnTeam to -1.
         EXPECT_EQ(t.character(0).Block.Team, 0);
         EXPECT_EQ(t.character(0).Block.OwnTeam, -1);
       },
       Big5("同盟狀態解除！"),
       {},
       {}},
      {"95 a finish flag counted",
       nothing,
       [] { return Order2(1, 95); },
       [](cEventBoard& t) { EXPECT_EQ(t.character(1).Block.EventCount, 1); },
       "",
       {},
       {}},
      {"96 the insurance ends",
       [](cEventBoard& t) { t.character(1).Block.InsuranceEnd = 9000; },
       [] { return Order2(1, 96); },
       [](cEventBoard& t) { EXPECT_EQ(t.character(1).Block.InsuranceEnd, 0); },
       "",
       {},
       {}},
      {"102 the framing scores",
       nothing,
       [] { return Order15(7, 9, 4, 0, 2, 102); },
       [](cEventBoard& t) {
         // The first two words set seat 0's framing fields, and the third goes into seat 2's
         // SeatScores at index 0, the slot of seat 0.
         EXPECT_EQ(t.character(0).Block.FramingPoints, 7);
         EXPECT_EQ(t.character(0).Block.FramingScore, 9);
         EXPECT_EQ(t.character(2).Block.SeatScores[0], 4);
       },
       "",
       {},
       {}},
      {"111 a player disconnected",
       nothing,
       [] { return Order2(3, 111); },
       nothing,
       Big5("Di 玩家已斷線！"),
       {},
       {}},
      {"112 no buying in a condition",
       nothing,
       [] { return Order2(0, 112); },
       nothing,
       Big5("Ann 處於特殊狀態中無法購買房子！"),
       {},
       {}},
      {"113 a count over the local character",
       nothing,
       [] { return Order8(3, 0, 0, 113); },
       nothing,
       "",
       {},
       {"3"}},
      {"16 the wealth god attaches",
       nothing,
       [] { return Order20(0, 0, kGodWealth, 110000, 0, 0, 16, 0); },
       [](cEventBoard& t) {
         // Cash takes the server's 110000, a tenth more than kCash, and the god row now shows,
         // held by seat 0.
         EXPECT_EQ(t.character(0).Block.God, kGodWealth);
         EXPECT_EQ(t.character(0).Block.Cash, 110000);
         EXPECT_EQ(t.god(kGodWealth).Holder, 0);
         EXPECT_EQ(t.god(kGodWealth).Shown, 1u);
       },
       Big5("財神附身\n現金增加 1/10。"),
       {},
       {}},
      {"16 the poverty god fills the lottery pool",
       nothing,
       [] { return Order20(0, 0, kGodPoverty, 90000, 2, 0, 16, 0); },
       [](cEventBoard& t) {
         EXPECT_EQ(t.character(0).Block.Cash, 90000);
         // Cash falls from 100000 to 90000, and the 10000 lost is added to a pool the expectation
         // puts at 20000 beforehand.
         EXPECT_EQ(t.world().LotteryPool, 20000u + 10000u);
       },
       Big5("窮神附身\n現金減少 1/10。"),
       {},
       {}},
      {"16 the treasure chest gives a tool and no god",
       nothing,
       [] { return Order20(0, 0, kGodChest, 0x10000 + 2, 8, 0, 16, 5); },
       [](cEventBoard& t) {
         // The extra byte 5 lands in ToolSlots[2]; the chest is neither attached as a god nor
         // shown.
         EXPECT_EQ(t.character(0).Block.ToolSlots[2], 5);
         EXPECT_EQ(t.character(0).Block.God, -1);
         EXPECT_EQ(t.god(kGodChest).Shown, 0u);
       },
       Big5("獲得 ") + ToolText(5) + Big5(" ！"),
       {},
       {}},
      {"17 a god passes to another character",
       [](cEventBoard& t) {
         t.character(1).Block.God = kGodFortune;
         t.god(kGodFortune).Holder = 1;
         t.god(kGodFortune).Shown = 1;
       },
       [] { return Order20(0, 0, kGodFortune, 222, 1, 0, 17, 0); },
       [](cEventBoard& t) {
         // The fortune god moves from seat 1 to seat 0, and Points take the server's 222.
         EXPECT_EQ(t.character(0).Block.God, kGodFortune);
         EXPECT_EQ(t.character(1).Block.God, -1);
         EXPECT_EQ(t.character(0).Block.Points, 222);
         EXPECT_EQ(t.god(kGodFortune).Holder, 0);
       },
       Big5("福神附身\n得到點數 100 點。"),
       {},
       {}},
      {"18 the god leaves",
       [](cEventBoard& t) {
         t.character(2).Block.God = kGodDevil;
         t.god(kGodDevil).Holder = 2;
         t.god(kGodDevil).Shown = 1;
       },
       [] { return Order15(0, 0, 77777, kGodDevil, 2, 18); },
       [](cEventBoard& t) {
         // The god is detached and hidden, and the third word is stored in
         // GodTable[kGodDevil].Word[4].
         EXPECT_EQ(t.character(2).Block.God, -1);
         EXPECT_EQ(t.god(kGodDevil).Shown, 0u);
         EXPECT_EQ(t.world().GodTable[kGodDevil].Word[4], 77777);
       },
       "",
       {},
       {}},
  };
  // Each case gets a fresh board, so no lot, seat, notice or floating-text state carries from one
  // case to the next.
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.name);
    cEventBoard board;
    c.setup(board);
    board.Play(c.order());
    c.expect(board);
    cEventBoard::ExpectOnly(board.Notes(), c.note);
    EXPECT_EQ(cEventBoard::Money(), c.money);
    EXPECT_EQ(cEventBoard::Floating(), c.number);
    // An empty active list means the order's node finished within Play's four frames.
    for (int seat = 0; seat < kSeats; ++seat)
      EXPECT_EQ(board.character(seat).Events.ActiveHead(), nullptr) << seat;
  }
}

// Seats from 12, lots past the map's objects, gods past the ten actors, chests the board does not have:
// the node finishes and nothing changes.
TEST_F(BoardEventsTest, OrdersNamingWhatTheBoardLacksChangeNothing) {
  // Each order names a seat, lot or god outside this board, or a chest the board does not have.
  const std::vector<std::pair<const char*, std::function<sOrder()>>> orders = {
      {"24 a lot past the map", [] { return Order15(0, (1 << 15) + 1, 9999, 0, 0, 24); }},
      {"24 a new owner from seat 12", [] { return Order15(0, (1 << 15) + 1, kLand, 0, 12, 24); }},
      {"25 an owner's seat from 12", [] { return Order15(12, 0, kAlpha1, 0, 0, 25); }},
      {"25 a negative lot", [] { return Order15(1, 0, -1, 0, 0, 25); }},
      {"26 a lot past the map", [] { return Order15(4000, 500, 99000, 0, 2, 26); }},
      {"27 an owner from seat 200", [] { return Order15(90, 10, kPark, 0, 200, 27); }},
      {"48 a lot past the map", [] { return Order8(77, 6, 0, 48); }},
      {"50 a negative lot", [] { return Order8(-5, 0, 0, 50); }},
      {"51 a lot past the map", [] { return Order20(1, 2, 300, 0, 0, 1, 51, 0); }},
      {"75 a lot past the map", [] { return Order8(1000000, 0, 2, 75); }},
      {"83 a victim from seat 12", [] { return Order15(0, 400, kAlpha1, 0, 12, 83); }},
      {"83 a lot past the map", [] { return Order15(0, 400, 500, 0, 1, 83); }},
      {"111 a seat from 12", [] { return Order2(40, 111); }},
      {"115 a chest the board does not have", [] { return Order15(3, 3, (105 << 16) + 9, 0, 23, 115); }},
      {"16 a god past the actors", [] { return Order20(0, 0, 10, 110000, 0, 0, 16, 0); }},
      {"16 a negative god", [] { return Order20(0, 0, -3, 110000, 0, 0, 16, 0); }},
      {"17 a god past the actors", [] { return Order20(0, 0, 200, 0, 1, 0, 17, 0); }},
      {"18 a god past the actors", [] { return Order15(0, 0, 5, 30, 2, 18); }},
  };
  for (const auto& [name, order] : orders) {
    SCOPED_TRACE(name);
    cEventBoard board;
    // Taken after construction, so the comparison below covers only what the order itself changed.
    const std::string before = board.Snapshot();
    board.Play(order());
    EXPECT_EQ(board.Snapshot(), before);
    EXPECT_TRUE(board.Notes().empty());
    EXPECT_TRUE(cEventBoard::Money().empty());
    EXPECT_TRUE(cEventBoard::Floating().empty());
    // The check that the node ran to its end even though it changed nothing.
    EXPECT_EQ(board.world().PlayStep, board.world().EventStamp);
  }
}

// A god actor appears on its cell, walks one cell by the server's clock and disappears from the cell it
// reached; a number over it shows only while the local seat holds it.
TEST_F(BoardEventsTest, GodActorsAppearWalkAndDisappear) {
  cEventBoard board;
  cGameWorld& world = board.world();
  client::cNPC& poverty = board.god(kGodPoverty);
  // Counts the god actors marked in a map cell, read as the NPC bits of the symbol cell divided by
  // one NPC's unit.
  const auto gods = [&world](int32_t x, int32_t y) {
    return (*world.Map->SymAt(x, y) & mapdoc::sMapSymCell::kNpcMask) / mapdoc::sMapSymCell::kNpcUnit;
  };
  // Code 15 shows the poverty god at cell (8, 12) facing 1, unheld, and sets its Word[4] to -1.
  board.Play(Order15(8, 12, world.Map->Grid.CellIndex(8, 12), kGodPoverty, 1, 15));
  EXPECT_EQ(poverty.Shown, 1u);
  EXPECT_EQ(poverty.Holder, -1);
  EXPECT_EQ(poverty.PixelX, mapdoc::CellPictureX(8));
  EXPECT_EQ(poverty.Facing, 1u);
  EXPECT_EQ(gods(8, 12), 1u);
  EXPECT_EQ(world.GodTable[kGodPoverty].Word[4], -1);
  ASSERT_NE(poverty.Layer, nullptr);
  EXPECT_FALSE(poverty.Layer->State & engine::kLayerHidden);

  // Down-right, to end 1000 ms from now on the server's clock.
  const int32_t end = static_cast<int32_t>(world.Now() - world.ClockOffset + 1000);
  // The start clears the god's mark from its old cell at once, before it arrives anywhere.
  board.Play(Bytes(sBoardOrder9{end, PositionWord(8, 12, 1), kGodPoverty}));
  EXPECT_EQ(poverty.WalkActive, 1);
  EXPECT_EQ(gods(8, 12), 0u);
  // Halfway through the 1000 ms walk, the actor is 40 pixels right and 20 down from its start.
  board.clock_.Advance(500);
  client::GodEventTick();
  EXPECT_EQ(poverty.PixelX, mapdoc::CellPictureX(8) + 40);
  EXPECT_EQ(poverty.PixelY, mapdoc::CellPictureY(12) + 20);
  board.clock_.Advance(500);
  client::GodEventTick();
  // At the end the walk stops and the actor's cell becomes (9, 13), which now carries the mark.
  EXPECT_EQ(poverty.WalkActive, 0);
  EXPECT_EQ(poverty.X, 9);
  EXPECT_EQ(poverty.Y, 13);
  EXPECT_EQ(gods(9, 13), 1u);

  // Code 114 asks for a number over the god; with no holder, nothing is shown.
  board.Play(Order8(5, 0, kGodPoverty, 114));
  EXPECT_TRUE(cEventBoard::Floating().empty());  // nobody holds it

  // Code 68 hides the god, clears its cell mark and sets Word[4] to 1.
  board.Play(Order2(kGodPoverty, 68));
  EXPECT_EQ(poverty.Shown, 0u);
  EXPECT_EQ(gods(9, 13), 0u);
  EXPECT_EQ(world.GodTable[kGodPoverty].Word[4], 1);
  EXPECT_TRUE(poverty.Layer->State & engine::kLayerHidden);
  EXPECT_EQ(world.PlayStep, world.EventStamp);
}

// A held god stays with its holder and walks along while the holder walks; the death god's countdown goes
// with it when it leaves.
TEST_F(BoardEventsTest, AHeldGodFollowsItsHolder) {
  cEventBoard board;
  cPLAYER& holder = board.character(2);
  // Attaches the death god to seat 2 with end 200000, stored as GodEnd through LocalTime; the
  // holder's LabelState becomes 103.
  board.Play(Order20(0, 0, kGodDeath, 200000, kGodDeath, 2, 16, 0));
  client::cNPC& death = board.god(kGodDeath);
  EXPECT_EQ(death.Holder, 2);
  EXPECT_EQ(holder.Block.God, kGodDeath);
  EXPECT_EQ(holder.LabelState, 103);
  EXPECT_EQ(holder.Block.GodEnd, static_cast<int32_t>(board.world().LocalTime(200000)));
  // After the holder moves by 40 and 20 pixels, a single god tick brings the god onto the holder's
  // pixels.
  holder.SnapTo(holder.PixelX + 40, holder.PixelY + 20);
  client::GodEventTick();
  EXPECT_EQ(death.PixelX, holder.PixelX);
  EXPECT_EQ(death.PixelY, holder.PixelY);
  // It walks along while its holder walks, and stands when it stands.
  holder.Block.God = kGodDeath;
  // GodFollows(1) sets the god moving; a standing pose on the holder stops it again.
  holder.GodFollows(1);
  EXPECT_EQ(death.Moving, 1);
  holder.SetPose(cPLAYER::kStandingPose);
  EXPECT_EQ(death.Moving, 0);
  // A number over it shows for another seat's god only while the local seat holds it.
  board.Play(Order8(4, 0, kGodDeath, 114));
  EXPECT_TRUE(cEventBoard::Floating().empty());
  // Once the wealth god is attached to local seat 0, a number over it does show.
  board.Play(Order20(0, 0, kGodWealth, kCash, kGodWealth, 0, 16, 0));
  board.Play(Order8(6, 0, kGodWealth, 114));
  EXPECT_EQ(cEventBoard::Floating(), std::vector<std::string>{"6"});
  // Code 18 detaches the death god from seat 2, resets LabelState to 0 and hides the actor.
  board.Play(Order15(0, 0, 5000, kGodDeath, 2, 18));
  EXPECT_EQ(holder.Block.God, -1);
  EXPECT_EQ(holder.LabelState, 0);
  EXPECT_EQ(death.Shown, 0u);
}

// A dog carrying a bitten character bites at the end of its walk, also when its pictures never play (no
// bank here), or as soon as the server ends it first; the character rides to the hospital and the notice
// line names the dog's user.
TEST_F(BoardEventsTest, ADogBitesAtItsWalksEndOrWhenTheServerEndsIt) {
  // The same bite is checked twice: once ended by the server's order 82 and once by the walk
  // running out.
  for (const bool serverEndsIt : {false, true}) {
    SCOPED_TRACE(serverEndsIt ? "the server ends the dog" : "the walk ends");
    cEventBoard board;
    cGameWorld& world = board.world();
    cPLAYER& bitten = board.character(2);
    // A dog item on the bitten character's cell, started with its walk ending 1000 ms ahead on the
    // server's clock.
    auto* dog = new client::cITEM(0, bitten.CellX, bitten.CellY, 0, client::cITEM::kDog, "Dog", 0);
    ASSERT_TRUE(dog->Start(bitten.CellX, bitten.CellY, client::cITEM::kDog, 3, PositionWord(0, 0, 1),
                           world.Now() - world.ClockOffset + 1000, 0));
    // The character rides with the dog; 90000 becomes the hospital ConditionEnd through LocalTime.
    dog->CarryToHospital(&bitten, 20, 20, 90000);
    EXPECT_EQ(bitten.Walk.Carried, 1);
    if (serverEndsIt) {
      // Order 82 names the dog by its Id, so it ends the walk before the end time arrives.
      board.Play(Order8(static_cast<int32_t>(dog->Id), 0, 3, 82));
    } else {
      // Up to 100 frames of 33 ms, 3300 ms in all, which is well past the 1000 ms end; the loop
      // stops as soon as the ride ends.
      for (int frame = 0; frame < 100 && bitten.Walk.Carried; ++frame) {
        board.clock_.Advance(33);
        client::TickBoardItems();
      }
    }
    EXPECT_EQ(bitten.Walk.Carried, 0);
    EXPECT_EQ(bitten.Block.Condition, kConditionHospital);
    EXPECT_EQ(bitten.Block.ConditionEnd, static_cast<int32_t>(world.LocalTime(90000)));
    // The notice names seat 3, the user passed to Start and Order8, and the bitten seat 2.
    EXPECT_EQ(gNotices, std::vector<std::string>{Big5("Di 使用 咬人狗，Cy 住院。")});
    gNotices.clear();
  }
}

// The total assets a bankrupt player's lots add to the lottery pool: houses at (level x build cost + land
// price) x price index, a chain store at its land price, a park at nothing; with cash, deposit and stocks.
TEST_F(BoardEventsTest, TotalAssetsCountLandAsTheServerDoes) {
  cEventBoard board;
  // With price index 2, seat 1's houses are worth 2 x ((2 x 500 + 1000) + (3 x 500 + 1000)) = 2 x
  // 4500 = 9000.
  board.world().PriceIndex = 2;
  EXPECT_EQ(board.character(1).GetLandValue(), uint64_t{2 * ((2 * 500 + 1000) + (3 * 500 + 1000))});
  // The chain store counts its 1000 land price without the price index, and the park counts
  // nothing.
  EXPECT_EQ(board.character(2).GetLandValue(), 1000u);
  EXPECT_EQ(board.character(3).GetLandValue(), 0u);
  board.character(3).StockValue = 700;
  // 100000 + 50000 + 700 = 150700, counting cash, deposit and stocks.
  EXPECT_EQ(board.character(3).GetTotalAssets(), int64_t{kCash} + kDeposit + 700);
  board.character(3).Block.Cash = -3 * kCash;
  // Cash of -300000 would make the total negative, but it is held at 0.
  EXPECT_EQ(board.character(3).GetTotalAssets(), 0);  // never below 0
  const uint64_t pool = board.world().LotteryPool;
  client::RemovePlayerAssets(&board.character(1));
  // Removing seat 1 adds 100000 cash, 50000 deposit and 9000 in land to the pool, and releases its
  // lots.
  EXPECT_EQ(board.world().LotteryPool, pool + kCash + kDeposit + 9000);
  EXPECT_EQ(board.lot(kAlpha1).Owner, -1);
}

}  // namespace
