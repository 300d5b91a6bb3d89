// Every client test program starts with the hooks installed as the program installs them.
#include <gtest/gtest.h>

#include "client/app/game_hooks.h"

namespace {

class cInstalledHooks final : public testing::Environment {
 public:
  void SetUp() override { client::InstallGameHooks(); }
  void TearDown() override { client::ResetGameHooks(); }
};

[[maybe_unused]] testing::Environment* const gInstalledHooks =
    testing::AddGlobalTestEnvironment(new cInstalledHooks);

}  // namespace
