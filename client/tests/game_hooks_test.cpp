// The hooks as the program installs them: the entries left empty are those no built code fills yet, and an
// entry that built code fills is reported when it is empty.
#include "client/app/game_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/board/item_hooks.h"
#include "client/net/game_core_hooks.h"
#include "client_fixture.h"

namespace {

// Shrinks as the play interface and the front end land.
const std::vector<std::string> kStillEmpty = {
    "sBoardFrameHooks.PumpTrace",
};

// The base fixture installs the hooks.
class GameHooksTest : public client::test::cClientTest {};

TEST_F(GameHooksTest, OnlyTheEntriesNoBuiltCodeFillsStayEmpty) {
  EXPECT_EQ(client::StillEmptyHookEntries(), kStillEmpty);
  EXPECT_EQ(client::EmptyHookEntries(), kStillEmpty);
  EXPECT_TRUE(client::MissingHookEntries().empty());
}

TEST_F(GameHooksTest, AnEmptiedEntryOfBuiltCodeIsMissing) {
  client::gItemHooks.RideArrived = nullptr;
  client::gGameCoreHooks.SavedGameLoaded = nullptr;
  EXPECT_EQ(client::MissingHookEntries(),
            (std::vector<std::string>{"sGameCoreHooks.SavedGameLoaded", "sItemHooks.RideArrived"}));
}

TEST_F(GameHooksTest, AResetEmptiesEveryEntry) {
  client::ResetGameHooks();
  EXPECT_EQ(client::EmptyHookEntries().size(), kStillEmpty.size() + 88);
}

}  // namespace
