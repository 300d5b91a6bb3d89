// Each play dialog drawn with the sample world's pictures and the game's font into a 640 x 480 page, against
// its golden picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/build_dialog.h"
#include "client/dialogs/dialog_hooks.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/shop_dialog.h"
#include "client/players/player.h"
#include "client/tests/golden_image_fixture.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "client_fixture.h"
#include "engine/banks/bank_read.h"
#include "engine/base/random.h"
#include "engine/display/font.h"
#include "engine/display/page.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/clock.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;

// The pictures come from the build's data folder, so the goldens are drawn with the same banks the
// game ships.
const fs::path kPicData = fs::path(ZANDOR_BINARY_DIR) / "data" / "PicData";

class DialogGoldenTest : public cClientTest {
 protected:
  // The three picture banks are opened in the member list. The body then installs this fixture's
  // world, font and banks as the globals the dialogs draw from, so every Capture reads them. It
  // seats the local player and puts a lot at index 3 on a plain 40 x 40 map.
  DialogGoldenTest()
      : interface_((kPicData / "Interface_PicBank.QRX").c_str()),
        extern_((kPicData / "Extern_PicBank.QRX").c_str()),
        caculator_((kPicData / "Caculator.qrx").c_str()),
        font_(std::make_unique<engine::cFONT>(nullptr, nullptr)) {
    gGameWorld = &world_;
    world_.LoadStaticTables();
    world_.ClockBase = 100000;
    world_.Map = PlainMap(40, 40);
    world_.RoomData.SeatCount = 4;
    engine::gDefaultFont = font_.get();
    gInterfaceBank = &interface_;
    gExternBank = &extern_;
    gCaculatorBank = &caculator_;
    local_ = Seat(0, "Alpha");
    world_.LocalPlayer = local_;
    local_->Block.Cash = 120000;
    local_->Block.Deposit = 30000;
    local_->Block.Points = 300;
    local_->Block.Level = 20;
    // Index 3 is the lot that OpenBuildDialog(3) in the test opens.
    auto lot = std::make_unique<cBUILDIN>(3, 12, 12, 0, 0, 2000, 100, 800, -1, "Harbour", "");
    world_.Map->Objects[3] = std::move(lot);
  }
  // Each global set by the constructor is cleared. Otherwise a later test would find pointers into
  // members that are destroyed after this body.
  ~DialogGoldenTest() override {
    world_.Reset();
    gInterfaceBank = gExternBank = gCaculatorBank = nullptr;
    engine::gDefaultFont = nullptr;
    gGameWorld = nullptr;
    ResetShellState();
  }
  // Each seat stands on its own cell, (5 + seat, 5 + seat). Its colour and character follow the
  // seat number, and its condition starts at -1. The world's seat table keeps the raw pointer.
  cPLAYER* Seat(int seat, const char* name) {
    auto* player = new cPLAYER(0, 5 + seat, 5 + seat, 0, 0, name);
    player->Seat = seat;
    player->Block.Condition = -1;
    player->Block.Colour = seat;
    player->Block.CharacterIndex = seat;
    // snprintf cuts the name to the field's size and always ends it with a terminator.
    std::snprintf(player->Block.Name, sizeof player->Block.Name, "%s", name);
    world_.SeatPlayers[static_cast<size_t>(seat)] = player;
    return player;
  }
  // Opens the dialog on a fresh page and task list, lets it run its frames, and compares the page.
  void Capture(const std::string& name, const std::function<void()>& open) {
    SCOPED_TRACE(name);
    std::unique_ptr<engine::cPAGE> page(
        engine::cPAGE::CreateOffscreen(640, 480, engine::PT_RGB_565, nullptr));
    ASSERT_NE(page, nullptr);
    // The list has no timer and draws into the offscreen page, which is what gets compared.
    auto list = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page.get());
    // Each capture starts from the same seed, so any random draw in a dialog gives the same
    // picture every run.
    engine::gRandomSeed = 7;
    open();
    list->Frame();
    list->DrawPass();
    ExpectGolden(*page, 0, 0, 640, 480, "dialog_" + name);
    // The points roll dialog is closed apart from the local event dialogs.
    CloseLocalEventDialogs();
    CloseScreenTask(PointsRollDialogTask());
    // This pass deletes the closed dialogs and runs their close callbacks. Only after it does the
    // open count return to 0.
    list->Frame();
    list.reset();
    EXPECT_EQ(gOpenDialogCount, 0);
  }

  // The points roll capture advances this clock by hand to stop its digits.
  platform::VirtualClock clock_{200000};
  engine::cBANKREAD interface_, extern_, caculator_;
  std::unique_ptr<engine::cFONT> font_;
  cGameWorld world_;
  cPLAYER* local_ = nullptr;
};

TEST_F(DialogGoldenTest, EveryDialogMatchesItsGoldenPicture) {
  ASSERT_GE(interface_.Count, 107u);  // up to the last character's Cancel pictures of the build dialog
  ASSERT_GE(caculator_.Count, 6u);
  Capture("build", [] { OpenBuildDialog(3); });
  Capture("lottery", [this] {
    // Numbers 4 and 17 are marked sold before the dialog opens, so the golden shows them taken.
    world_.Lottery.Sold[4] = world_.Lottery.Sold[17] = 1;
    OpenLotteryDialog();
    RefreshLotteryNumbers();
    engine::cTASK* task = LotteryDialogTask();
    task->Run(task);  // the prize text
  });
  Capture("magic_house", [] { OpenMagicHouseDialog(); });
  Capture("jail", [this] {
    cPLAYER* prisoner = Seat(2, "Bravo");
    prisoner->Block.Condition = 6;
    // The release time is 42 seconds past the world's present time.
    prisoner->Block.ConditionEnd = static_cast<int32_t>(world_.Now() + 42000);
    OpenJailDialog();
  });
  Capture("hospital_empty", [] { OpenHospitalDialog(); });
  Capture("hospital", [this] {
    cPLAYER* patient = Seat(3, "Charlie");
    patient->Block.Condition = 5;
    patient->Block.ConditionEnd = static_cast<int32_t>(world_.Now() + 75000);
    OpenHospitalDialog();
  });
  Capture("points_roll", [this] {
    // The dialog rolls to 375 points.
    OpenPointsRollDialog(375);
    // Its first frame sets the digits turning; each stops 300 ms after the one before.
    engine::cTASK* task = PointsRollDialogTask();
    task->Run(task);
    for (int digit = 0; digit < 3; ++digit) {
      // Each advance of 301 ms passes the 300 ms wait, so each run stops one more digit. After
      // three advances all three digits stand.
      clock_.Advance(301);
      task->Run(task);
    }
  });
  Capture("insurance", [this] {
    world_.PriceIndex = 2;
    OpenInsuranceDialog();
  });
  Capture("bank", [] { OpenBankDialog(); });
  Capture("bank_pad", [] {
    OpenBankDialog();
    OpenNumberPad(30000);
  });
  Capture("shop", [this] {
    // Every slot is emptied first, so the shop shows exactly one held card, id 2 in slot 0.
    for (int32_t& slot : local_->Block.CardSlots) slot = -1;
    for (int32_t& slot : local_->Block.ToolSlots) slot = -1;
    local_->Block.CardSlots[0] = 2;
    OpenShopDialog();
  });
}

}  // namespace
}  // namespace client::test
