// Map digests (RFC 1321 vectors and md5sum of the sample maps), the map-list cache, chunked downloads and
// the map property answers; hostile names and damaged records write nothing outside MapData.
#include "client/net/map_transfer.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/map/map_files.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_screens.h"
#include "client/net/lobby_requests.h"
#include "client/net/map_download.h"
#include "client/net/receive_entries.h"
#include "client_fixture.h"
#include "localserver/protocol/game_records.h"
#include "net/md5_digest.h"
#include "testing/run_command.h"
#include "testing/sample_world.h"
#include "transport_fakes_fixture.h"

namespace client::test {
namespace {

namespace fs = std::filesystem;
using testing_support::RunCommand;

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

std::string Hex(const uint8_t* digest) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    text += digits[digest[i] >> 4];
    text += digits[digest[i] & 15];
  }
  return text;
}

TEST(Md5Test, Rfc1321Vectors) {
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, expected] : vectors) {
    EXPECT_EQ(Hex(net::Md5(text.data(), text.size()).data()), expected) << text;
    // The same fed in pieces that straddle the blocks.
    net::cMd5 md5;
    for (size_t i = 0; i < text.size(); i += 7)
      md5.Update(text.data() + i, std::min<size_t>(7, text.size() - i));
    EXPECT_EQ(Hex(md5.Finish().data()), expected) << text;
  }
  // An empty file's bytes, held in an empty vector, come without a pointer.
  const std::vector<uint8_t> none;
  EXPECT_EQ(Hex(net::Md5(none.data(), none.size()).data()), "d41d8cd98f00b204e9800998ecf8427e");
}

class MapTransferTest : public cNetTest {
 protected:
  void SetUp() override {
    cNetTest::SetUp();
    folder_ = std::make_unique<cScratchFolder>("map_transfer");
    fs::create_directories("work");
    fs::current_path("work");
    ASSERT_TRUE(OpenShellLog("../map.log"));
  }
  void TearDown() override {
    CloseShellLog();
    ResetMapDownload();
    folder_.reset();
    cNetTest::TearDown();
  }

  static std::string Log() {
    std::ifstream in("../map.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A map-list record of the names, padded past 150 bytes; area: the list's length field (-1: the true one).
  static std::vector<uint8_t> MapList(const std::vector<std::string>& names, int32_t area = -1) {
    std::vector<uint8_t> record(43, 0);
    std::memcpy(&record[30], "sMapList", 9);
    for (const std::string& name : names) {
      record.push_back(static_cast<uint8_t>(name.size()));
      record.insert(record.end(), name.begin(), name.end());
    }
    const int32_t length = static_cast<int32_t>(record.size()) - 39;
    PutInt(&record, 39, area < 0 ? length : area);
    record.resize(std::max<size_t>(record.size(), 160), 0);
    return record;
  }

  static std::vector<uint8_t> Chunk(uint8_t kind, int32_t total, int32_t sent, uint16_t length, uint8_t last,
                                    uint8_t fill) {
    std::vector<uint8_t> record(kMapChunkLength, 0);
    record[0] = kind;
    PutInt(&record, 1, total);
    PutInt(&record, 5, sent);
    record[9] = static_cast<uint8_t>(length);
    record[10] = static_cast<uint8_t>(length >> 8);
    record[11] = last;
    std::memset(&record[12], fill, kMapChunkDataMax);
    return record;
  }

  // The download of the map asked for, which must bring the bytes the server's digest is of.
  static void AskDownload(const std::string& name, const std::string& bytes = "") {
    const net::sDigest digest = net::Md5(bytes.data(), bytes.size());
    std::array<uint8_t, 16> servers{};
    std::copy(digest.begin(), digest.end(), servers.begin());
    gMapDownload.Start(name, servers);
  }

  static void Lobby(const std::vector<uint8_t>& record) {
    ReceiveRecord(kTransportLobby, static_cast<uint32_t>(record.size()), record.data());
  }

  std::unique_ptr<cScratchFolder> folder_;
};

TEST_F(MapTransferTest, DigestsOfTheSampleMapsEqualMd5sum) {
  for (const char* name : {"Harbour", "Island"}) {
    testing_support::CopySampleWorld(".", {"MapData/" + std::string(name) + ".YMD"});
    int status = 0;
    const std::string out = RunCommand("md5sum MapData/" + std::string(name) + ".YMD", &status);
    ASSERT_EQ(status, 0);
    uint8_t digest[16];
    ASSERT_TRUE(ComputeMapDigest(name, digest));
    EXPECT_EQ(Hex(digest), out.substr(0, 32)) << name;
  }
  uint8_t digest[16];
  EXPECT_FALSE(ComputeMapDigest("Missing", digest));
  EXPECT_FALSE(ComputeMapDigestLan("../elsewhere/MapData/Harbour", digest));
  EXPECT_TRUE(CanOpenFile(".\\MapData\\Harbour.Ymd"));
  EXPECT_FALSE(CanOpenFile(".\\MapData\\Missing.Ymd"));
}

TEST_F(MapTransferTest, TheListIsCachedAndACacheOffByOneIsAskedForAgain) {
  gInternetScreens.MapListOpen = true;
  const std::vector<uint8_t> list = MapList({"Harbour", "Island"});
  Lobby(list);
  EXPECT_EQ(gInternetScreens.MapList, (std::vector<std::string>{"Harbour", "Island"}));
  EXPECT_TRUE(gInternetScreens.MapListReady);
  EXPECT_TRUE(fs::exists("MapData/MapList.dat"));

  // The announced size matches the cache: read from it, nothing asked.
  gInternetScreens = {};
  gInternetScreens.MapListOpen = true;
  std::vector<uint8_t> info(39, 0);
  PutInt(&info, 1, static_cast<int32_t>(list.size()) - 9);
  Lobby(info);
  EXPECT_TRUE(gInternetScreens.MapListReady);
  EXPECT_EQ(gInternetScreens.MapList.size(), 2u);
  EXPECT_TRUE(sent_.empty());

  // One off: the list is asked for again.
  gInternetScreens = {};
  gInternetScreens.MapListOpen = true;
  PutInt(&info, 1, static_cast<int32_t>(list.size()) - 8);
  Lobby(info);
  EXPECT_FALSE(gInternetScreens.MapListReady);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0].Kind, 39);
  EXPECT_EQ(sent_[0].Bytes[0], 1);

  // Nothing while the screen is closed or for another type.
  gInternetScreens.MapListOpen = false;
  Lobby(info);
  gInternetScreens.MapListOpen = true;
  info[0] = 1;
  Lobby(info);
  EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(MapTransferTest, DamagedListsAndCachesAreRefused) {
  gInternetScreens.MapListOpen = true;
  Lobby(MapList({"Harbour"}, 5000));  // the list's length runs past its record
  std::vector<uint8_t> cut = MapList({"Harbour"});
  PutInt(&cut, 39, 4 + 3);  // an entry runs past the list
  cut[43] = 200;
  Lobby(cut);
  EXPECT_TRUE(gInternetScreens.MapList.empty());
  EXPECT_FALSE(gInternetScreens.MapListReady);
  EXPECT_FALSE(fs::exists("MapData/MapList.dat"));

  // A list over 65,536 bytes is neither used nor cached.
  std::vector<uint8_t> huge = MapList({"Harbour"});
  huge.resize(kMapListCacheMax + 1, 0);
  Lobby(huge);
  EXPECT_FALSE(fs::exists("MapData/MapList.dat"));
  // A cache claiming more than 65,536 bytes is asked for again.
  std::vector<uint8_t> info(39, 0);
  PutInt(&info, 1, static_cast<int32_t>(kMapListCacheMax));
  Lobby(info);
  EXPECT_EQ(sent_.size(), 1u);
  PutInt(&info, 1, INT32_MAX);
  Lobby(info);
  EXPECT_EQ(sent_.size(), 2u);
}

TEST_F(MapTransferTest, ChunksWriteTheChosenMapAndShowTheShare) {
  AskDownload("Bay", std::string(4000, 'a') + std::string(4000, 'b') + std::string(1000, 'c'));
  Lobby(Chunk(4, 9000, 4000, 4000, 0, 'a'));
  EXPECT_NE(Log().find(" 44 "), std::string::npos);
  Lobby(Chunk(5, 9000, 8000, 4000, 0, 'b'));
  Lobby(Chunk(6, 9000, 8000, 4000, 0, 'x'));  // another kind: ignored
  Lobby(Chunk(5, 9000, 9000, 1000, 1, 'c'));
  EXPECT_TRUE(gMapDownload.Done());
  std::ifstream in("MapData/Bay.Ymd", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, std::string(4000, 'a') + std::string(4000, 'b') + std::string(1000, 'c'));
  // After the last chunk further chunks have no file.
  Lobby(Chunk(5, 9000, 9000, 10, 0, 'd'));
  EXPECT_EQ(fs::file_size("MapData/Bay.Ymd"), 9000u);
}

// A sender may send every byte in chunks not marked last and then an empty last chunk: the download waits for
// it, showing the share, and completes with it; empty chunks before it change nothing.
TEST_F(MapTransferTest, AnEmptyLastChunkAfterAllTheBytesCompletesTheDownload) {
  struct sChunk {
    uint8_t kind;
    int32_t sent;
    uint16_t length;
    uint8_t last;
    char fill;
  };
  struct sCase {
    const char* what;
    int32_t total;
    std::vector<sChunk> chunks;
    std::string bytes;
  };
  const sCase cases[] = {
      {"the bytes in two chunks, then the empty last",
       5000,
       {{4, 4000, 4000, 0, 'a'}, {5, 5000, 1000, 0, 'b'}, {5, 5000, 0, 1, 'x'}},
       std::string(4000, 'a') + std::string(1000, 'b')},
      {"empty chunks between",
       5000,
       {{4, 4000, 4000, 0, 'a'}, {5, 4000, 0, 0, 'x'}, {5, 5000, 1000, 0, 'b'}, {5, 5000, 0, 0, 'x'},
        {5, 5000, 0, 1, 'x'}},
       std::string(4000, 'a') + std::string(1000, 'b')},
      {"the bytes in the first chunk", 3000, {{4, 3000, 3000, 0, 'c'}, {5, 3000, 0, 1, 'x'}},
       std::string(3000, 'c')},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("MapData");
    gInternetScreens = {};
    gInternetScreens.CreationOpen = true;
    AskDownload("Bay", c.bytes);
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      const sChunk& k = c.chunks[i];
      EXPECT_FALSE(gMapDownload.Done()) << i;
      Lobby(Chunk(k.kind, c.total, k.sent, k.length, k.last, static_cast<uint8_t>(k.fill)));
    }
    EXPECT_TRUE(gMapDownload.Done());
    EXPECT_EQ(gMapDownload.ExpectedSize(), c.total);
    EXPECT_EQ(gInternetScreens.CreationState, 0);
    std::ifstream in("MapData/Bay.Ymd", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), c.bytes);
    EXPECT_FALSE(fs::exists("MapData/Bay.Ymd.part"));
    EXPECT_EQ(Log().find("map download refused"), std::string::npos);
  }
  EXPECT_NE(Log().find(" 100 "), std::string::npos);
}

// The first chunk announces the file's size: a size out of range, a chunk past it, or a last chunk short of
// it ends the download with its message; the map keeps its old file and no part of the new one stays.
TEST_F(MapTransferTest, ADownloadPastItsAnnouncedSizeEndsWithItsMessageAndKeepsNothing) {
  struct sCase {
    const char* what;
    int32_t announced;
    std::vector<uint16_t> lengths;
  };
  const sCase cases[] = {
      {"nothing announced", 0, {10}},
      {"less than nothing", -4000, {10}},
      {"more than any map", kMapDownloadMax + 1, {4000}},
      {"a chunk past it", 5000, {4000, 4000}},
      {"a byte past it", 8000, {4000, 4000, 1}},
      {"short of it", 8000, {4000, 1000}},
  };
  fs::create_directories("MapData");
  const std::string refused =
      "message box 0: " + std::string(InternetGameText(eInternetGameText::kDownloadRefused));
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream("MapData/Bay.Ymd", std::ios::binary) << "old map";
    gInternetScreens = {};
    gInternetScreens.CreationOpen = true;
    AskDownload("Bay");
    const size_t refusals = CountOf(Log(), refused);
    int32_t sent = 0;
    for (size_t i = 0; i < c.lengths.size(); ++i) {
      sent += c.lengths[i];
      const bool last = i + 1 == c.lengths.size();
      Lobby(Chunk(i == 0 ? 4 : 5, c.announced, sent, c.lengths[i], last ? 1 : 0, 'n'));
    }
    EXPECT_EQ(CountOf(Log(), refused), refusals + 1);
    EXPECT_EQ(gInternetScreens.CreationState, kCreationUnanswered);
    EXPECT_FALSE(gMapDownload.Done());
    // A chunk that still comes has no file to go to.
    Lobby(Chunk(5, c.announced, sent + 10, 10, 1, 'n'));
    EXPECT_FALSE(gMapDownload.Done());
    std::ifstream in("MapData/Bay.Ymd", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old map");
    EXPECT_FALSE(fs::exists("MapData/Bay.Ymd.part"));
  }
}

TEST_F(MapTransferTest, BadChunksAndHostileNamesWriteNothingOutsideMapData) {
  // No pending choice.
  Lobby(Chunk(4, 10, 0, 10, 1, 'a'));
  EXPECT_FALSE(fs::exists("MapData"));
  // Data past 4000 bytes.
  AskDownload("Bay", std::string(10, 'a'));
  Lobby(Chunk(4, 10, 0, 4001, 1, 'a'));
  EXPECT_FALSE(fs::exists("MapData/Bay.Ymd"));
  for (const char* name :
       {"", "..", "../Bay", "a/b", "a\\b", "..\\..\\Bay", "/tmp/Bay", "\x01", "\xA4/Bay"}) {
    AskDownload(name, std::string(10, 'a'));
    Lobby(Chunk(4, 10, 0, 10, 1, 'a'));
  }
  // A Big5 character whose second byte is a backslash is a name, not a folder.
  AskDownload("\xA5\x5C", std::string(10, 'a'));
  Lobby(Chunk(4, 10, 0, 10, 1, 'a'));
  const std::vector<std::string> files = folder_->Files();
  EXPECT_EQ(files, (std::vector<std::string>{"map.log", "work/MapData/\xA5\x5C.Ymd"}));
  // A chunk of another length is no chunk.
  std::vector<uint8_t> shortChunk = Chunk(4, 10, 0, 10, 1, 'a');
  shortChunk.resize(4011);
  Lobby(shortChunk);
}

TEST_F(MapTransferTest, PropertyAnswers) {
  localserver::sGameProperty answer{};
  for (int i = 0; i < 16; ++i) answer.Digest[i] = static_cast<uint8_t>(i + 1);
  answer.Type = 0;
  gInternetScreens.CreationOpen = true;
  ReceiveRecord(kTransportLobby, sizeof answer, &answer);
  EXPECT_EQ(gInternetScreens.CreationState, 2);
  EXPECT_EQ(gInternetScreens.CreationDigest[15], 16);

  gInternetScreens = {};
  gInternetScreens.GameListOpen = true;
  gInternetScreens.Games = {{7, {}, 0}, {9, {}, 0}};
  answer.Value = 9;
  answer.GameValues[0] = 3;
  answer.GameValues[1] = 4;
  ReceiveRecord(kTransportLobby, sizeof answer, &answer);
  EXPECT_EQ(gInternetScreens.Games[1].Values, (std::array<uint8_t, 2>{3, 4}));
  EXPECT_EQ(gInternetScreens.Games[1].Shown, 1);
  EXPECT_EQ(gInternetScreens.Games[0].Shown, 0);
  EXPECT_TRUE(gInternetScreens.ListDigestReceived);

  gInternetScreens = {};
  gInternetScreens.CreationOpen = true;
  answer.Type = 3;
  AskDownload("Bay");
  ReceiveRecord(kTransportLobby, sizeof answer, &answer);
  EXPECT_EQ(gMapDownload.ExpectedSize(), -1);
  answer.Type = 7;
  ReceiveRecord(kTransportLobby, sizeof answer, &answer);
  EXPECT_NE(Log().find("message box 0: "), std::string::npos);
  // A listed game's map whose name fills its field without a zero: cut at the field.
  answer.Type = 6;
  std::memset(answer.Name, 'm', sizeof answer.Name);
  ReceiveRecord(kTransportLobby, sizeof answer, &answer);
  EXPECT_EQ(gInternetScreens.CreationState, 5);
  EXPECT_EQ(gInternetScreens.CreationMapName, std::string(32, 'm'));
}

TEST_F(MapTransferTest, InternetRequestsCarryTheMapAndItsDigest) {
  fs::create_directories("MapData");
  std::ofstream("MapData/Bay.Ymd") << "abc";
  CreateInternetGame(nullptr, "Bay", 4);
  EXPECT_EQ(gTransportMode, 2);
  ASSERT_EQ(lobby_->CreatedProperty.size(), 48u);
  EXPECT_EQ(lobby_->CreatedPlayers, 4);
  EXPECT_STREQ(reinterpret_cast<const char*>(lobby_->CreatedProperty.data()), "Bay");
  EXPECT_EQ(Hex(&lobby_->CreatedProperty[32]), "900150983cd24fb0d6963f7d28e17f72");

  JoinInternetGame(9);
  EXPECT_EQ(lobby_->JoinedGame, 9);
  gTransportMode = 0;  // lobby requests go to the lobby whatever the mode
  RequestMapDigest("Bay", 5);
  RequestMapDownload("Bay");
  RequestGameMap(77);
  ASSERT_EQ(sent_.size(), 3u);
  std::vector<uint8_t> expected(55, 0);
  std::memcpy(&expected[1], "Bay", 3);
  PutInt(&expected, 33, 5);
  EXPECT_EQ(sent_[0].Transport, 2);
  EXPECT_EQ(sent_[0].Bytes, expected);
  expected[0] = 2;
  EXPECT_EQ(sent_[1].Bytes, expected);
  expected[0] = 6;
  PutInt(&expected, 33, 77);
  EXPECT_EQ(sent_[2].Bytes, expected);
}

}  // namespace
}  // namespace client::test
