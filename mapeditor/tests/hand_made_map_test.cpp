// A map made in the editor with mouse and keys only (new-map dialog, bank tree rows, tool presses, the lot
// and road-cell dialogs, the save button), read back by the map document, played to its time limit by the
// local server's library through its exports and answered by the LAN server on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <string>
#include <utility>

#include "lanserver/lan_game_manager.h"
#include "lanserver/tests/lan_fixture.h"
#include "localserver/game/game_state.h"
#include "localserver/tests/library_fixture.h"
#include "localserver/tests/room_fixture.h"
#include "mapdoc/map_document.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/editor_fixture.h"
#include "mapeditor/tests/hand_editing_fixture.h"
#include "platform/clock.h"

namespace mapeditor {
namespace {

using localserver::library_test::LoadedLibrary;
using localserver::library_test::Received;
using localserver::room_test::Bytes;
using testing::sLoopMap;

constexpr const char* kMapName = "made";

using HandMadeMapTest = testing::StartedFrameTest;

// Beats every 500 ms of clock until the board order ending the game by its time limit; the clock then.
uint32_t BeatUntilTimeLimit(LoadedLibrary& library, platform::VirtualClock& clock, int limit) {
  for (int i = 0; i < limit; ++i) {
    clock.Advance(500);
    for (const Received& record : library.Beat()) {
      if (record.kind == 2 && record.bytes.size() > 1 && record.bytes[1] == 'k') return clock.Now();
    }
  }
  return 0;
}

TEST_F(HandMadeMapTest, MadeByHandSavedReadBackAndPlayedByBothServers) {
  const sLoopMap made;
  testing::cHandEditor hand(frame_.get());
  ASSERT_NO_FATAL_FAILURE(hand.MakeLoopMap(made, kMapName));

  const size_t boxes = dialogs_.boxes.size();
  hand.ClickButton("TBSave");
  // No problem list: only "saved".
  ASSERT_EQ(dialogs_.boxes.size(), boxes + 1);
  EXPECT_EQ(dialogs_.boxes.back().second, UiText(kTextSaved));
  EXPECT_EQ(hand.Child()->Map().scenario.MapValid, 1u);
  ASSERT_NO_FATAL_FAILURE(hand.CloseMap());
  const std::string saved = folder_.Path(std::string("MapData/") + kMapName + ".YMD");

  {
    SCOPED_TRACE("read back");
    testing::ExpectLoopMapFile(saved, frame_->ThemeBanks().theme, made);
  }

  {
    SCOPED_TRACE("local server");
    platform::VirtualClock clock(100000);
    LoadedLibrary library;
    ASSERT_TRUE(library.Ok()) << library.Error();
    library.Create();
    const auto created = library.Send(std::move(Bytes(54).I32(2, 1100).Text(22, kMapName)));
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].bytes[0], 1);
    ASSERT_EQ(library.Send(Bytes(35)).size(), 1u);
    for (uint8_t seat = 1; seat < 4; ++seat)
      ASSERT_EQ(library.Send(std::move(Bytes(18).U8(0, 26).U8(1, seat))).size(), 1u) << int{seat};
    // Time limit index 0: 900 s.
    ASSERT_EQ(library.Send(std::move(Bytes(28).U8(0, 1).U8(5, 10).I32(8, 5000))).size(), 1u);
    clock.Advance(2000);
    ASSERT_EQ(library.Send(std::move(Bytes(18).U8(0, 3))).size(), 1u);
    ASSERT_EQ(library.Beat().size(), 1u);
    library.Send(Bytes(1));
    ASSERT_EQ(library.Beat().size(), 1u);
    const auto start = library.Beat();
    ASSERT_EQ(start.size(), 3u);
    const uint32_t startClock = clock.Now();
    EXPECT_EQ(BeatUntilTimeLimit(library, clock, 900000 / 500 + 2), startClock + 900000);
  }

  {
    SCOPED_TRACE("LAN server");
    lan_test::cLanTable table;
    std::filesystem::copy_file(saved, std::string("MapData/") + kMapName + ".YMD",
                               std::filesystem::copy_options::overwrite_existing);
    lan_test::cLanClient& host = table.Connect();
    host.Send(lan_test::cLanTable::Create(kMapName));
    table.Settle();
    const auto answers = host.TakeAs<localserver::sCreateGame>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Type, 1);
    ASSERT_NE(lanserver::gLanGameState, nullptr);
    EXPECT_EQ(lanserver::gLanGameState->SeatCount, 4);
  }
}

}  // namespace
}  // namespace mapeditor
