// Playing a game in process against the linked local server.
#include "linked_game_fixture.h"

#include <utility>

#include "client/app/game_hooks.h"
#include "client/core/startup_banks.h"
#include "client/net/local_client_listener.h"
#include "client/net/local_game_start.h"
#include "client/net/local_server_exports.h"
#include "client/world/game_world.h"
#include "testing/sample_world.h"

namespace client::test {

cLinkedGameTest::cLinkedGameTest(std::string folder, tReceive receive)
    : folderName_(std::move(folder)), receive_(receive) {}

void cLinkedGameTest::SetUp() {
  cNetTest::SetUp();
  folder_ = std::make_unique<cScratchFolder>(folderName_);
  testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  basePictures_ = std::make_unique<engine::cBANKREAD>(
      (testing_support::SampleWorld() / "PicData" / "BasePic.qrx").string().c_str());
  gBasePicBank = basePictures_.get();
  page_.reset(engine::cPAGE::CreateOffscreen(640, 480, 0, nullptr));
  list_ = std::make_unique<engine::cTASKLIST>(engine::kListNoTimer, page_.get());
  InstallGameHooks();
  // Records go to the server linked in.
  passToServer_ = true;
  // The program a second after its start: the link's heartbeat schedule starts at clock 0, and a link made
  // later first makes up the beats since then, one per frame, with the server's pieces racing ahead.
  clock_->Set(1000);
  Destroy_Local_Server();
  Create_Local_Server(receive_);
}

void cLinkedGameTest::TearDown() {
  cLocalClientListener::Delete();
  list_.reset();
  Destroy_Local_Server();
  page_.reset();
  gBasePicBank = nullptr;
  basePictures_.reset();
  cNetTest::TearDown();
  folder_.reset();
}

void cLinkedGameTest::Frame() {
  clock_->Advance(kGameFrameMs);
  list_->Frame();
}

void cLinkedGameTest::StartGame(int seats) {
  StartDeveloperGame({"Harbour", seats});
  for (int frame = 0; frame < 600 && gGameWorld->GameStartTime == 0; ++frame) Frame();
}

}  // namespace client::test
