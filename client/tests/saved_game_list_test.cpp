// The saved-game list in process: a row per slot whose summary reads, a damaged slot's row said so and
// refused with a message, missing slots left out, scrolling to the seventh slot, selection and the load from
// the menu behind the end screen (mode 6).
#include "client/front/saved_game_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "client/core/startup_banks.h"
#include "client/results/game_end_screen.h"
#include "client/saves/save_summary.h"
#include "client/saves/save_texts.h"
#include "client/ui/message_box.h"
#include "engine/banks/bank_read.h"
#include "engine/files/save_stream.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "front_screen_fixture.h"
#include "sample_files.h"
#include "testing/sample_world.h"

namespace {

constexpr const char* kRezadoZarivoFile = ".\\PicData\\RezadoZarivo.qrx";

class SavedGameListTest : public client::test::cFrontScreenTest {
 protected:
  SavedGameListTest() : cFrontScreenTest("saved_game_list") {
    client::test::CopySampleFiles({kRezadoZarivoFile});
    client::gRezadoZarivoBank = new engine::cBANKREAD(kRezadoZarivoFile);
  }
  ~SavedGameListTest() override {
    client::ResetGameEndScreen();
    delete client::gRezadoZarivoBank;
    client::gRezadoZarivoBank = nullptr;
  }
  // A slot file holding only its summary: sound, or with a wrong mark.
  static void WriteSlot(int slot, bool sound) {
    auto summary = std::make_unique<client::sSaveSummary>();
    std::snprintf(summary->Caption, sizeof summary->Caption, "Player%d 12/14/26", slot);
    summary->Character = slot;
    summary->Colour = slot % 12;
    summary->Mark = sound ? client::kSummaryMark : 0;
    summary->Version = client::kSummaryVersion;
    client::sSummarySettings settings{};
    settings.Room.SeatCount = 4;
    std::memcpy(summary->Settings, &settings, sizeof settings);
    ASSERT_TRUE(engine::SaveLoadOpen(client::SaveSlotFileName(slot).c_str(), 1));
    engine::SaveLoadBlock(summary.get(), sizeof *summary);
    ASSERT_TRUE(engine::SaveLoadClose());
  }
  static std::string RowText(const client::cSavedGameList& list, int row) {
    const engine::cLAYER* text = list.Rows[static_cast<size_t>(row)].Text;
    return text && text->Content ? static_cast<const char*>(text->Content) : "";
  }
};

TEST_F(SavedGameListTest, ExistingSlotsAreRowsAndTheSeventhIsReachedByScrolling) {
  std::filesystem::create_directories("Save");
  for (int slot : {0, 2, 3, 4, 5, 7}) WriteSlot(slot, true);
  WriteSlot(8, false);  // damaged: listed as such
  // Slot 9: a whole saved game of the larger sample map.
  const std::filesystem::path kept =
      std::filesystem::path(ZANDOR_SOURCE_DIR) / "client/tests/data/bankrupt_seat_save";
  std::filesystem::copy_file(kept / "Savedata000.dat", "Save/Savedata009.dat");
  std::filesystem::copy_file(kept / "Savedata000S.dat", "Save/Savedata009S.dat");
  testing_support::CopySampleWorld(".", {"News"});
  client::OpenSavedGameList();
  Frame();
  client::cSavedGameList* list = client::cSavedGameList::Current();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Existing, 8);
  EXPECT_EQ(list->Slots[1].Character, -1);
  EXPECT_FALSE(list->Slots[1].Damaged);
  EXPECT_TRUE(list->Slots[8].Damaged);
  EXPECT_EQ(list->Range.Maximum, 2);
  EXPECT_EQ(RowText(*list, 0), "Player0 12/14/26");
  EXPECT_EQ(RowText(*list, 5), "Player7 12/14/26");
  EXPECT_FALSE(list->StartButton->State & engine::kLayerHidden ? false : true);
  // One row down: the damaged slot shows in the last row, said to be damaged, without a portrait.
  list->FirstRow = 1;
  Idle(client::cSavedGameList::Task());
  EXPECT_EQ(RowText(*list, 5), client::SaveText(client::eSaveText::kDamagedRow));
  EXPECT_TRUE(list->Rows[5].Portrait->State & engine::kLayerHidden);
  EXPECT_TRUE(list->Rows[5].Chip->State & engine::kLayerHidden);
  // A slot of a summary alone would be refused: started, it is refused at the list, which stays.
  Click(client::cSavedGameList::Task(), client::kSavedGamesRowId + 4);
  EXPECT_EQ(list->Selected, 5);
  Click(client::cSavedGameList::Task(), client::kSavedGamesStartId);
  EXPECT_EQ(client::cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(client::cSavedGameList::Current(), list);
  // So is the damaged one, with the message of a damaged slot.
  client::CloseMessageBox();
  Frame();
  Click(client::cSavedGameList::Task(), client::kSavedGamesRowId + 5);
  EXPECT_EQ(list->Selected, 6);
  Click(client::cSavedGameList::Task(), client::kSavedGamesStartId);
  EXPECT_EQ(client::cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(client::cSavedGameList::Current(), list);
  ASSERT_NE(client::CurrentMessageBox(), nullptr);
  EXPECT_EQ(client::CurrentMessageBox()->Text, client::SaveText(client::eSaveText::kSlotDamaged));
  // Selecting the last row and starting loads slot 9 from the menu.
  list->FirstRow = 2;
  Idle(client::cSavedGameList::Task());
  EXPECT_EQ(RowText(*list, 5), "Player 12/15/26");
  Click(client::cSavedGameList::Task(), client::kSavedGamesRowId + 5);
  EXPECT_EQ(list->Selected, 7);
  Click(client::cSavedGameList::Task(), client::kSavedGamesStartId);
  ASSERT_NE(client::cGameEndScreen::Current(), nullptr);
  EXPECT_EQ(client::cGameEndScreen::Current()->Mode, client::kEndScreenLoadFromMenu);
  EXPECT_EQ(client::cGameEndScreen::Current()->Argument, 9);
}

TEST_F(SavedGameListTest, WithoutSlotsOnlyBackAndEscapeAct) {
  client::OpenSavedGameList();
  Frame();
  client::cSavedGameList* list = client::cSavedGameList::Current();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Existing, 0);
  Click(client::cSavedGameList::Task(), client::kSavedGamesRowId);
  EXPECT_EQ(list->Selected, -1);
  Click(client::cSavedGameList::Task(), client::kSavedGamesStartId);
  EXPECT_EQ(client::cGameEndScreen::Current(), nullptr);
  Cancel(client::cSavedGameList::Task());
  Frame();
  EXPECT_EQ(client::cSavedGameList::Current(), nullptr);
}

}  // namespace
