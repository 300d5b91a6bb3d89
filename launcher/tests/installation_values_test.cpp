// The installation values: where the registry file is, and which sections count as an installation.
#include "launcher/installation_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "launcher/tests/launcher_fixture.h"

namespace launcher {
namespace {

// One registry file's text, with what reading it under key "K" should give.
struct RegistryCase {
  std::string text;
  std::optional<std::string> directory;  // nullopt: not installed
  int32_t version;
};

// The cases show the reading rules. " 12x" reads as 12, and a 79-byte directory is kept while an
// 80-byte one means not installed. With two [K] sections only the first counts (-3, not 9). A
// version with no digits, a lower-case section, no section, or the two values in different
// sections all mean not installed.
TEST(InstallationValuesTest, ReadsTheSectionNamedExactlyByTheKey) {
  testing::LauncherFolders folders;
  const std::string dir79(79, 'd');
  const RegistryCase cases[] = {
      {"[K]\nDIRECTORY=/games/z\nVERSION=7\n", "/games/z", 7},
      {"[K]\nVERSION= 12x\nDIRECTORY=" + dir79 + "\n", dir79, 12},
      {"[K]\nDIRECTORY=/z\nVERSION=-3\n[K]\nVERSION=9\n", "/z", -3},
      {"[K]\nDIRECTORY=" + dir79 + "d\nVERSION=7\n", std::nullopt, 0},
      {"[K]\nDIRECTORY=/z\nVERSION=seven\n", std::nullopt, 0},
      {"[k]\nDIRECTORY=/z\nVERSION=7\n", std::nullopt, 0},
      {"DIRECTORY=/z\nVERSION=7\n", std::nullopt, 0},
      {"[K]\nDIRECTORY=/z\n[L]\nVERSION=7\n", std::nullopt, 0},
  };
  for (const RegistryCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case rewrites the same registry file, so every read sees only that case's text.
    folders.WriteRegistry(c.text);
    const std::optional<InstallationValues> values = ReadInstallationValues("K");
    ASSERT_EQ(values.has_value(), c.directory.has_value());
    if (values) {
      EXPECT_EQ(values->directory, *c.directory);
      EXPECT_EQ(values->version, c.version);
    }
  }
}

TEST(InstallationValuesTest, TheRegistryFileIsUnderTheUsersConfigFolder) {
  testing::LauncherFolders folders;
  // With LauncherFolders in place the file is under Root()/config.
  EXPECT_EQ(RegistryFilePath(), folders.Root() + "/config/zandor/registry.ini");
  const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", folders.Root().c_str(), 1);
  for (const char* config : {"", "relative/config"}) {
    // An empty or relative XDG_CONFIG_HOME is ignored, and $HOME/.config is used instead.
    setenv("XDG_CONFIG_HOME", config, 1);
    EXPECT_EQ(RegistryFilePath(), folders.Root() + "/.config/zandor/registry.ini");
  }
  // HOME is put back so that later tests see the value the process started with.
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace launcher
