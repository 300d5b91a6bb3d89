// A whole game of twelve seats on the larger sample map through the library's four exports, played by the
// scripted client to its time limit with every record checked and the server's players and lots checked
// through save slots along the way; saved at several points and restored into a
// fresh instance of the library, the game goes on with the same records as the game never saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/clock.h"
#include "room_fixture.h"
#include "whole_game_fixture.h"

namespace localserver {
namespace {

using library_test::Received;
using whole_game::ClientState;
using whole_game::ScriptedClient;

// Between the save points the server's players and lots are checked through a slot of their own.
constexpr int kCheckSlot = 9;
constexpr uint32_t kCheckEvery = 100;

struct SavePoint {
  int slot;
  uint32_t beat;
  ClientState state;
  uint32_t clock = 0;
  size_t logged = 0;  // records of the whole run before the first one after the save
};

std::string Hex(const Received& record) {
  std::string text = "kind " + std::to_string(record.kind) + ":";
  char digits[4];
  for (uint8_t byte : record.bytes) {
    std::snprintf(digits, sizeof(digits), " %02x", byte);
    text += digits;
  }
  return text;
}

class WholeGameTest : public ::testing::Test {
 protected:
  void SetUp() override { whole_game::CopySampleWorld(); }

  room_test::ScratchFolder folder_;
  platform::VirtualClock clock_{whole_game::kStartClock};
};

TEST_F(WholeGameTest, TwelveSeatsPlayToTheEndAndSavedGamesGoOnAlike) {
  std::vector<SavePoint> saves = {{1, 240, {}}, {2, 900, {}}, {3, 1500, {}}};
  std::vector<Received> whole;
  {
    library_test::LoadedLibrary library;
    ASSERT_TRUE(library.Ok()) << library.Error();
    library.Create();
    whole_game::LibraryLink link(&library);
    ScriptedClient client(&link, &clock_, whole_game::kSampleMap);
    ASSERT_TRUE(client.StartRoom(whole_game::kFifteenMinutes)) << client.Failure();
    size_t next = 0;
    EXPECT_TRUE(client.PlayUntil(whole_game::kBeatLimit, [&] {
      if (client.state.beats % kCheckEvery == 0) client.Save(kCheckSlot);
      if (next < saves.size() && client.state.beats == saves[next].beat) {
        client.Save(saves[next].slot);
        saves[next].state = client.state;
        saves[next].clock = clock_.Now();
        saves[next].logged = client.Log().size();
        ++next;
      }
    }));
    EXPECT_EQ(client.Failure(), "");
    // It ended at its time limit, with the local player still in.
    EXPECT_FALSE(client.state.seats[0].out);
    EXPECT_EQ(next, saves.size());
    whole = client.Log();
  }

  namespace fs = std::filesystem;
  // The latest save first: each restored game saves at the later points again, into the same slots.
  for (auto save = saves.rbegin(); save != saves.rend(); ++save) {
    SCOPED_TRACE("restored at beat " + std::to_string(save->beat));
    // A copy of the library at another path is loaded as an instance of its own.
    const fs::path copy = fs::current_path() / ("restored" + std::to_string(save->slot) + ".so");
    fs::copy_file(library_test::kLibraryPath, copy);
    library_test::LoadedLibrary library(copy.c_str());
    ASSERT_TRUE(library.Ok()) << library.Error();
    library.Create();
    whole_game::LibraryLink link(&library);
    ScriptedClient client(&link, &clock_, whole_game::kSampleMap);
    ASSERT_TRUE(client.RestoreRoom(save->slot, save->clock));
    client.state = save->state;
    client.ClearLog();
    client.PlayUntil(whole_game::kBeatLimit, [&] {
      if (client.state.beats % kCheckEvery == 0) client.Save(kCheckSlot);
      for (const SavePoint& later : saves) {
        if (later.beat == client.state.beats) client.Save(later.slot);
      }
    });
    EXPECT_EQ(client.Failure(), "");
    const std::vector<Received>& after = client.Log();
    const size_t expected = whole.size() - save->logged;
    size_t i = 0;
    while (i < after.size() && i < expected && after[i].kind == whole[save->logged + i].kind &&
           after[i].bytes == whole[save->logged + i].bytes)
      ++i;
    EXPECT_EQ(after.size(), expected);
    if (i < after.size() && i < expected) {
      std::string context;
      for (size_t k = i > 6 ? i - 6 : 0; k < i; ++k) context += Hex(after[k]) + "\n";
      ADD_FAILURE() << "record " << i << " after the restore differs, after\n"
                    << context << Hex(after[i]) << "\nagainst\n"
                    << Hex(whole[save->logged + i]);
    }
  }
}

}  // namespace
}  // namespace localserver
