// LOCAL.INI: the reader's blocks and the launcher's settings from it, including the reader's quirks that are
// kept on purpose.
#include "launcher/launcher_config.h"

#include <gtest/gtest.h>

#include <sstream>

#include "launcher/data_reader.h"
#include "launcher/tests/launcher_fixture.h"
#include "platform/text_encoding.h"

namespace launcher {
namespace {

// "top=1" lands in the default block. Blank lines, comment-only lines and "no pair" add nothing.
// "[]" makes a block with an empty name, so there are four blocks.
TEST(ProfileReaderTest, BlocksKeepFileOrderWithTheDefaultBlockFirst) {
  std::istringstream file(
      "top=1\n[A]\n   = spaces \n[A]\nk=first\nk=second\n\n; only a comment\nno pair\n[]\n");
  const CProfileReader reader(file);
  const auto& blocks = reader.Blocks();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].name, "__DefauleBlock__");
  EXPECT_EQ(blocks[0].pairs.size(), 1u);
  EXPECT_EQ(blocks[1].name, "A");
  ASSERT_EQ(blocks[1].pairs.size(), 1u);
  EXPECT_EQ(blocks[1].pairs[0].key, " ");  // a key of spaces keeps its first
  EXPECT_EQ(blocks[1].pairs[0].value, "spaces ");
  EXPECT_EQ(blocks[2].name, "A");  // a repeated header starts a new block
  EXPECT_EQ(blocks[3].name, "");
  EXPECT_EQ(reader.FindBlock("A"), 1);
  EXPECT_EQ(reader.FindBlock("a"), -1);
  // Block 2 holds k twice; the first is returned. Index 7 is past the end and gives nullopt.
  EXPECT_EQ(reader.FindKey(2, "k"), "first");
  EXPECT_EQ(reader.FindKey(7, "k"), std::nullopt);

  // Empty input still yields the default block alone.
  std::istringstream empty("");
  const CProfileReader nothing(empty);
  ASSERT_EQ(nothing.Blocks().size(), 1u);
  EXPECT_EQ(nothing.Blocks()[0].name, "__DefauleBlock__");
}

// Without a block, "x" is found in ONE before TWO. "  -42xyz" reads as -42, after leading spaces
// and up to the letters. "+" is present but has no digits, so it gives 0, not the default 7; only
// a missing key gives the default. Values past the int32 range are clamped to its ends.
TEST(ProfileReaderTest, LookupsWithoutABlockSearchEveryBlockInOrder) {
  std::istringstream file("[ONE]\nx=1\n[TWO]\nx=2\ny=  -42xyz\nz=+\n");
  const CDataReader reader(file);
  EXPECT_EQ(reader.GetString("x", std::nullopt), "1");
  EXPECT_EQ(reader.GetString("x", "TWO"), "2");
  EXPECT_EQ(reader.GetString("x", "THREE", "fallback"), "fallback");
  EXPECT_EQ(reader.GetInt("y", std::nullopt, 7), -42);
  EXPECT_EQ(reader.GetInt("z", "TWO", 7), 0);
  EXPECT_EQ(reader.GetInt("missing", "TWO", 7), 7);
  EXPECT_EQ(ParseLeadingInt("99999999999"), 2147483647);
  EXPECT_EQ(ParseLeadingInt("-99999999999"), -2147483647 - 1);
}

// name labels the test instance. The rest is the expected settings and the number of problems
// reported.
struct ConfigCase {
  const char* name;
  std::string file;
  std::optional<std::string> gameName;
  std::optional<std::string> serverAddress;
  int32_t serverPort;
  size_t problems;
};

// Lets gtest print a failing case by its name instead of the struct's raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* out) {
  *out << c.name;
}

std::string Gbk(const char* utf8) {
  // Turns UTF-8 into GBK bytes. The result is dereferenced without a check, so the conversion must
  // succeed.
  return *platform::ConvertText(utf8, platform::Encoding::kUtf8, platform::Encoding::kGbk);
}

// Appended to most cases so that REGEDIT and PLAYFILE are present; a problem count then reflects
// only the fields under test.
const std::string kRest = "REGEDIT=key\nPLAYFILE=game\n";

class LauncherConfigTest : public ::testing::TestWithParam<ConfigCase> {};

// Settings come back even when problems were found; the first problem is printed when the count
// differs.
TEST_P(LauncherConfigTest, ReadsTheSetupSection) {
  const ConfigCase& c = GetParam();
  testing::LauncherFolders folders;
  folders.WriteLocalIni(c.file);
  std::vector<std::string> problems;
  const std::optional<LauncherSettings> settings = ReadLauncherConfig("LOCAL.INI", problems);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->gameName, c.gameName);
  EXPECT_EQ(settings->serverAddress, c.serverAddress);
  EXPECT_EQ(settings->serverPort, c.serverPort);
  EXPECT_EQ(problems.size(), c.problems) << (problems.empty() ? "" : problems[0]);
}

// With no "SETUP" block, which includes a lower-case [setup], all four fields are missing. A
// missing SERVERPORT is no problem and reads as -1. The key "GAMENAME  " is trimmed, but its value
// keeps trailing spaces, and "  IPADDR" matches nothing. A space before ';' stays in the value.
// Only the first [SETUP] block is read, so the second holds three missing fields. "[SETUP" still
// names the block. Ports read their leading digits. 254 bytes of name and 15 of address fit; 255
// and 16 do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherConfigTest,
    ::testing::Values(
        ConfigCase{"Plain", "[SETUP]\nGAMENAME=Zandor\nIPADDR=10.0.0.1\nSERVERPORT=7000\n" + kRest, "Zandor",
                   "10.0.0.1", 7000, 0},
        ConfigCase{"DefaultBlockOnly", "GAMENAME=Zandor\nIPADDR=1.2.3.4\n" + kRest, std::nullopt,
                   std::nullopt, -1, 4},
        ConfigCase{"LowerCaseSection", "[setup]\nGAMENAME=Zandor\nIPADDR=1.2.3.4\n" + kRest, std::nullopt,
                   std::nullopt, -1, 4},
        ConfigCase{"SpacesAroundKeyAndValue", "[SETUP]\nGAMENAME  =   Zandor  \n  IPADDR=1.2.3.4\n" + kRest,
                   "Zandor  ", std::nullopt, -1, 1},
        ConfigCase{"CommentAfterValue", "[SETUP]\nGAMENAME=Zandor;the name\nIPADDR=1.2.3.4 ; here\n" + kRest,
                   "Zandor", "1.2.3.4 ", -1, 0},
        ConfigCase{"TwoSetupSections",
                   "[SETUP]\nGAMENAME=First\n[SETUP]\nGAMENAME=Second\nIPADDR=1.2.3.4\n" + kRest, "First",
                   std::nullopt, -1, 3},
        ConfigCase{"HeaderWithoutClosingBracket", "[SETUP\nGAMENAME=Zandor\nIPADDR=1.2.3.4\n" + kRest,
                   "Zandor", "1.2.3.4", -1, 0},
        ConfigCase{
            "CrLf",
            "[SETUP]\r\nGAMENAME=Zandor\r\nIPADDR=1.2.3.4\r\nSERVERPORT=80\r\nREGEDIT=k\r\nPLAYFILE=g\r\n",
            "Zandor", "1.2.3.4", 80, 0},
        ConfigCase{"GbkBytesKept", "[SETUP]\nGAMENAME=" + Gbk("鸿运庄") + "\nIPADDR=1.2.3.4\n" + kRest,
                   Gbk("鸿运庄"), "1.2.3.4", -1, 0},
        ConfigCase{"PortDigitsThenLetters", "[SETUP]\nGAMENAME=Z\nIPADDR=1.2.3.4\nSERVERPORT=12ab\n" + kRest,
                   "Z", "1.2.3.4", 12, 0},
        ConfigCase{"PortWithoutDigits", "[SETUP]\nGAMENAME=Z\nIPADDR=1.2.3.4\nSERVERPORT=ab\n" + kRest, "Z",
                   "1.2.3.4", 0, 0},
        ConfigCase{"LongestTexts",
                   "[SETUP]\nGAMENAME=" + std::string(254, 'g') + "\nIPADDR=255.255.255.255\n" + kRest,
                   std::string(254, 'g'), "255.255.255.255", -1, 0},
        ConfigCase{"OverLongTexts",
                   "[SETUP]\nGAMENAME=" + std::string(255, 'g') + "\nIPADDR=1255.255.255.255\n" + kRest,
                   std::nullopt, std::nullopt, -1, 2}),
    [](const ::testing::TestParamInfo<ConfigCase>& test) { return std::string(test.param.name); });

// Only a file that cannot be opened gives no settings at all.
TEST(LauncherConfigFileTest, AMissingFileIsNoSettings) {
  testing::LauncherFolders folders;
  std::vector<std::string> problems;
  EXPECT_FALSE(ReadLauncherConfig("LOCAL.INI", problems));
}

}  // namespace
}  // namespace launcher
