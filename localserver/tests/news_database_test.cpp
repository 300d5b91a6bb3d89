// The news database: choosing the file, reading companies and news, refusing damaged files, and the part a
// save slot carries.
#include "localserver/world/news_database.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/files/save_stream.h"
#include "localserver/game/game_state.h"
#include "room_fixture.h"
#include "world_fixture.h"

namespace localserver {
namespace {

class NewsDatabaseTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh global game state and destroys it afterwards, so companies and
  // news read in one test never reach the next.
  void SetUp() override { gGameState = new cGameState(); }
  void TearDown() override { DestroyGameState(); }
  // Writes the scenario's database name through snprintf, which truncates to the field's size; an
  // empty name leaves the field as an empty string.
  void Name(const char* name) {
    std::snprintf(gGameState->Scenario.NewsDatabase, sizeof(gGameState->Scenario.NewsDatabase), "%s", name);
  }

  room_test::ScratchFolder folder_;
};

// Reads the 4-byte word at a byte offset inside a record through memcpy, so the offset need not be
// aligned for int32_t.
int32_t Word(const void* record, size_t offset) {
  int32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, 4);
  return value;
}

TEST_F(NewsDatabaseTest, CompaniesAndNewsAreRead) {
  ASSERT_TRUE(world_test::WriteNewsDatabase("news.ndb", 3, 2));
  ASSERT_TRUE(ReadNewsDatabase());
  const cGameState& game = *gGameState;
  ASSERT_EQ(game.NumCompanies, 3);
  ASSERT_EQ(game.NewsCount, 2);
  EXPECT_STREQ(game.Companies[2].Name, "Company 2");
  // The 19 words after the company name, from byte 32 on, must match what the fixture writer
  // produced for company 2.
  for (int w = 0; w < 19; ++w) EXPECT_EQ(Word(&game.Companies[2], 32 + 4 * w), world_test::CompanyWord(2, w));
  // Price history is not filled from the file, so every day of company 1 reads as zero after
  // loading.
  for (int day = 0; day < kPriceHistoryDays; ++day) EXPECT_EQ(Word(&game.Companies[1], 108 + 4 * day), 0);
  EXPECT_EQ(game.NewsItems[1].First, 7);
  EXPECT_STREQ(game.NewsItems[1].Title, "News 1");
  // The 21 words after the title, from byte 36 on, must match the writer's words for item 1;
  // Usable is the second of them.
  for (int w = 0; w < 21; ++w) EXPECT_EQ(Word(&game.NewsItems[1], 36 + 4 * w), world_test::NewsWord(1, w));
  EXPECT_EQ(game.NewsItems[1].Usable, world_test::NewsWord(1, 1));
  EXPECT_STREQ(game.NewsItems[1].EffectText, "effect 1");
  EXPECT_STREQ(game.NewsItems[1].NewsLine, "line 1");
}

TEST_F(NewsDatabaseTest, ScenarioNamesTheFileElseTheDefault) {
  ASSERT_TRUE(world_test::WriteNewsDatabase("news.ndb", 1, 0));
  ASSERT_TRUE(world_test::WriteNewsDatabase("other.ndb", 2, 0));
  struct Case {
    const char* name;
    int32_t companies;
  };
  // Both files hold different company counts, so the count shows which one was read: "absent.ndb"
  // and "" fall back to news.ndb with 1 company, and a name with a relative folder prefix also
  // ends up on the default.
  for (const Case& c :
       {Case{"other.ndb", 2}, Case{"absent.ndb", 1}, Case{"", 1}, Case{"..\\News\\other.ndb", 1}}) {
    SCOPED_TRACE(c.name);
    Name(c.name);
    ASSERT_TRUE(ReadNewsDatabase());
    EXPECT_EQ(gGameState->NumCompanies, c.companies);
    EXPECT_TRUE(gGameState->NewsItems.empty());
  }
}

TEST_F(NewsDatabaseTest, DamagedOrMissingDatabaseChangesNothing) {
  // No file exists yet, so the first read fails; the second loads 2 companies and 1 item, which
  // every later failure must leave in place.
  ASSERT_FALSE(ReadNewsDatabase());
  ASSERT_TRUE(world_test::WriteNewsDatabase("news.ndb", 2, 1));
  ASSERT_TRUE(ReadNewsDatabase());
  struct Case {
    const char* name;
    std::vector<int32_t> words;
  };
  const Case cases[] = {
      {"negative count", {-1}},
      {"count beyond the file", {1000000}},
      {"news count beyond the file", {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites news.ndb with only the case's words, so the declared counts are negative or run
    // past the end of the file; {0, 5} declares no companies and five news items.
    ASSERT_EQ(engine::SaveLoadOpen("News/news.ndb", 1), 1);
    std::vector<int32_t> words = c.words;
    for (int32_t& word : words) engine::SaveLoadInt(&word);
    ASSERT_EQ(engine::SaveLoadClose(), 1);
    EXPECT_FALSE(ReadNewsDatabase());
    EXPECT_EQ(gGameState->NumCompanies, 2);
    EXPECT_EQ(gGameState->Companies.size(), 2u);
    EXPECT_EQ(gGameState->NewsCount, 1);
  }
  // A name longer than its field.
  ASSERT_EQ(engine::SaveLoadOpen("News/news.ndb", 1), 1);
  // One company whose 40-character name is longer than the name field, followed by 20 more words.
  int32_t count = 1;
  engine::SaveLoadInt(&count);
  std::string name(40, 'x');
  engine::SaveLoadString(name.data(), 0);
  for (int w = 0; w < 20; ++w) engine::SaveLoadInt(&count);
  ASSERT_EQ(engine::SaveLoadClose(), 1);
  EXPECT_FALSE(ReadNewsDatabase());
  EXPECT_EQ(gGameState->NumCompanies, 2);
}

TEST_F(NewsDatabaseTest, SaveSlotPartGoesBothWays) {
  ASSERT_TRUE(world_test::WriteNewsDatabase("news.ndb", 2, 3));
  ASSERT_TRUE(ReadNewsDatabase());
  cGameState& game = *gGameState;
  // Runtime fields that the save slot part must carry, each set to a value the database file never
  // holds.
  game.Companies[1].Price = 4321;
  game.Companies[1].PriceHistory[99] = 77;
  game.Companies[0].PeriodNoise[15] = -8;
  game.NewsItems[2].Usable = 0;
  // Mode 1 writes the slot; the reads further down open it with mode 0.
  ASSERT_EQ(engine::SaveLoadOpen("state.dat", 1), 1);
  ASSERT_TRUE(SerializeNewsState(1));
  ASSERT_EQ(engine::SaveLoadClose(), 1);

  // Reloading the database resets the price to the file's word 6, so the later match on 4321
  // proves the value came from the slot.
  ASSERT_TRUE(ReadNewsDatabase());
  EXPECT_EQ(game.Companies[1].Price, world_test::CompanyWord(1, 6));
  ASSERT_EQ(engine::SaveLoadOpen("state.dat", 0), 1);
  ASSERT_TRUE(SerializeNewsState(0));
  ASSERT_EQ(engine::SaveLoadClose(), 1);
  EXPECT_EQ(game.Companies[1].Price, 4321);
  EXPECT_EQ(game.Companies[1].PriceHistory[99], 77);
  EXPECT_EQ(game.Companies[0].PeriodNoise[15], -8);
  EXPECT_EQ(game.NewsItems[2].Usable, 0);
  // The name is not part of the slot and still comes from the database.
  EXPECT_STREQ(game.Companies[1].Name, "Company 1");

  // Counts that differ from the database are refused and change nothing.
  ASSERT_TRUE(world_test::WriteNewsDatabase("news.ndb", 3, 3));
  // The database now holds 3 companies while the slot was written with 2.
  ASSERT_TRUE(ReadNewsDatabase());
  ASSERT_EQ(engine::SaveLoadOpen("state.dat", 0), 1);
  EXPECT_FALSE(SerializeNewsState(0));
  engine::SaveLoadClose();
  // The refused read leaves the freshly loaded price from the database in place.
  EXPECT_EQ(game.Companies[1].Price, world_test::CompanyWord(1, 6));
}

}  // namespace
}  // namespace localserver
