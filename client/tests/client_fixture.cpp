// Helpers of the game core's tests.
#include "client_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "client/app/client_state.h"
#include "client/app/game_hooks.h"
#include "client/board/board_map.h"
#include "engine/files/save_stream.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client::test {

namespace fs = std::filesystem;

// Supplies the helpers the client tests share. The fixture base resets the client state and
// reinstalls the game hooks both when a test starts and when it ends. A scratch folder becomes the
// working directory for its lifetime and puts the previous one back afterwards. Small builders
// give a plain loaded map, a shell-quoted script path and the raw bytes of a save-stream file, and
// ClickEveryTask runs every task of a list that has a Run callback with a click event.
cClientTest::cClientTest() {
  ResetClientState();
  InstallGameHooks();
}

cClientTest::~cClientTest() {
  ResetClientState();
  InstallGameHooks();
}

cScratchFolder::cScratchFolder(const std::string& name) {
  path_ = fs::temp_directory_path() / ("zandor_" + name + "_" + std::to_string(::getpid()));
  // Removing first clears whatever an earlier run with the same name and process id left, so each
  // scratch folder starts empty.
  fs::remove_all(path_);
  fs::create_directories(path_);
  previous_ = fs::current_path();
  fs::current_path(path_);
}

cScratchFolder::~cScratchFolder() {
  fs::current_path(previous_);
  std::error_code ignored;
  // Owner permissions are added back first so a folder whose rights a test took away can still be
  // removed; errors go into an ignored code so the destructor never throws.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::vector<std::string> cScratchFolder::Files() const {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(path_)) {
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), path_).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string TestScript(const std::string& name) {
  return "'" ZANDOR_SOURCE_DIR "/client/tests/" + name + "'";
}

std::vector<uint8_t> PlainStreamBytes(const std::string& file) {
  std::vector<uint8_t> bytes;
  // A file that will not open gives an empty vector; otherwise bytes are read one at a time until
  // the stream reports failure, and the failed read's byte is not kept.
  if (!engine::SaveLoadOpen(file.c_str(), 0)) return bytes;
  for (;;) {
    uint8_t byte = 0;
    engine::SaveLoadReadBytes(&byte, 1);
    if (!engine::SaveLoadGood()) break;
    bytes.push_back(byte);
  }
  engine::SaveLoadClose();
  return bytes;
}

std::unique_ptr<cZANDMAP> PlainMap(int32_t width, int32_t height) {
  auto map = std::make_unique<cZANDMAP>();
  map->Grid = {width, height};
  map->MapData.assign(map->Grid.CellCount(), 0);
  map->MapSym.assign(map->Grid.CellCount(), 0);
  map->Flags = cZANDMAP::kFlagLoaded;
  return map;
}

void ClickEveryTask(engine::cTASKLIST& list, uint32_t id) {
  for (engine::cTASK* task = list.FrontTask; task; task = task->TowardBack) {
    if (!task->Run) continue;
    task->Events = engine::kTaskClick;
    task->ClickId = id;
    task->Run(task);
    // Events is cleared after each call so the click is not left on the task once the loop moves
    // on.
    task->Events = 0;
  }
}

}  // namespace client::test
