// Helpers of the game core's tests: a scratch working folder, the Python layout scripts, Big5 texts by
// Python's codec (made at build time) and a plain map.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/big5_text.h"

namespace client {
class cZANDMAP;
}
namespace engine {
class cTASKLIST;
}

namespace client::test {

// The base of the client's test fixtures: each test starts and ends with every module's state reset
// (ResetClientState) and the hooks installed as the program installs them.
class cClientTest : public testing::Test {
 protected:
  cClientTest();
  ~cClientTest() override;
};

// Makes a fresh folder under the temporary folder and works in it for its lifetime.
class cScratchFolder {
 public:
  explicit cScratchFolder(const std::string& name);
  ~cScratchFolder();
  cScratchFolder(const cScratchFolder&) = delete;
  cScratchFolder& operator=(const cScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Every file below the folder, relative to it, sorted.
  std::vector<std::string> Files() const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// A file of this folder's tests (client/tests/<name>), quoted for a shell.
std::string TestScript(const std::string& name);
// The plain bytes of a save-stream file, read through the engine's stream.
std::vector<uint8_t> PlainStreamBytes(const std::string& file);
using testing_support::Big5;
// A loaded map of width x height cells of plain ground, with no objects.
std::unique_ptr<cZANDMAP> PlainMap(int32_t width, int32_t height);
// A click on the layer id offered to every task of the list, front to back, as the input pass gives it to the
// one under the pointer.
void ClickEveryTask(engine::cTASKLIST& list, uint32_t id);

}  // namespace client::test
