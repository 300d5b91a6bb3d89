// The update protocol client against a scripted loopback server: the request bytes, the decoding of
// answers, and connections that fail or fall silent.
#include "launcher/update_protocol.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "launcher/ss_sock.h"
#include "launcher/tests/update_server_fixture.h"
#include "testing/held_port.h"

namespace launcher {
namespace {

using testing::ScriptedUpdateServer;
using testing::WireFileName;
using testing::WireInt;
using testing::WireSize;

// The same time-out values as ShortLimits.
constexpr cSSSock::Timeouts kShort{1000, 1000, 500};

// Answers every request with the same bytes.
ScriptedUpdateServer::Script Answer(std::string bytes) {
  return [bytes](const testing::ServerRequest&, int) { return bytes; };
}

TEST(UpdateProtocolTest, RequestsGoOutInTheWireEncoding) {
  ScriptedUpdateServer server(Answer(WireInt(9)));
  cSSSock socket(kShort);
  socket.Connect("127.0.0.1", server.Port());
  // The request is the code (2 here) as a little-endian 4-byte integer, then the name's length
  // counting its NUL (3), the name bytes with the NUL, then the version -2 as fe ff ff ff: 15
  // bytes in all.
  EXPECT_EQ(SendVersionRequest(socket, kUpdate, "\xba\xe8", -2), 9);
  socket.Close();
  cSSSock news(kShort);
  news.Connect("127.0.0.1", server.Port());
  // A news request is 11 bytes: code 3, length 3, then "Zq" and its NUL. The 100 is not sent.
  EXPECT_EQ(RequestNews(news, "Zq", 100), -1);  // the answer 9 is no doubled size
  news.Close();

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].bytes, std::string("\x02\0\0\0\x03\0\0\0\xba\xe8\0\xfe\xff\xff\xff", 15));
  EXPECT_EQ(requests[1].bytes, std::string("\x03\0\0\0\x03\0\0\0Zq\0", 11));
}

TEST(UpdateProtocolTest, AnIntegerCutShortIsNoAnswer) {
  // Neither an empty answer nor one of two bytes is a whole 4-byte integer, so both throw
  // EBadSocket.
  for (const std::string& answer : {std::string(), std::string("\x05\0", 2)}) {
    ScriptedUpdateServer server(Answer(answer));
    cSSSock socket(kShort);
    socket.Connect("127.0.0.1", server.Port());
    EXPECT_THROW(SendVersionRequest(socket, kVersionCheck, "Z", 1), cSSSock::EBadSocket);
  }
}

struct OfferCase {
  const char* name;
  std::string answer;
  // When the offer is refused, size is not compared.
  std::optional<std::string> fileName;  // nullopt: refused
  int32_t size;
};

void PrintTo(const OfferCase& c, std::ostream* out) {
  *out << c.name;
}

class UpdateOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(UpdateOfferTest, DecodesOrRefusesTheOffer) {
  const OfferCase& c = GetParam();
  ScriptedUpdateServer server(Answer(c.answer));
  cSSSock socket(kShort);
  socket.Connect("127.0.0.1", server.Port());
  // The whole request is sent first because the scripted server answers only after reading it. The
  // cap of 1000 passed below is what makes SizeOverCap (1001) a refusal.
  socket.SendInt(kUpdate);  // the server reads a whole request before answering
  socket.SendString("Z");
  socket.SendInt(1);
  const std::optional<UpdateOffer> offer = ReceiveUpdateOffer(socket, 1000);
  ASSERT_EQ(offer.has_value(), c.fileName.has_value());
  if (offer) {
    EXPECT_EQ(offer->fileName, *c.fileName);
    EXPECT_EQ(offer->size, c.size);
  }
}

// A 255-character name is the longest accepted; with its NUL its length field is 256.
const std::string k255(255, 'u');

// Accepted names have a length from 1 to 256 with a NUL inside it and are cut at the first NUL
// ("ab\0c" gives "ab"). Names that are empty, ".", "..", or contain a slash or backslash are
// refused. Both size copies must match and lie between 0 and the cap. A connection closed
// mid-offer is a refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateOfferTest,
    ::testing::Values(
        OfferCase{"Plain", WireFileName("update.sh") + WireSize(10), "update.sh", 10},
        OfferCase{"Empty", WireFileName("") + WireSize(0), std::nullopt, 0},
        OfferCase{"ZeroBytes", WireFileName("u") + WireSize(0), "u", 0},
        OfferCase{"LongestNameWithItsNul", WireFileName(k255) + WireSize(1), k255, 1},
        OfferCase{"NameOver256", WireFileName(k255 + "u") + WireSize(1), std::nullopt, 0},
        OfferCase{"NoNulWithinLength", WireInt(3) + "abc" + WireSize(1), std::nullopt, 0},
        OfferCase{"NulBeforeTheEnd", WireInt(4) + std::string("ab\0c", 4) + WireSize(2), "ab", 2},
        OfferCase{"LengthZero", WireInt(0) + WireSize(1), std::nullopt, 0},
        OfferCase{"LengthNegative", WireInt(-1) + WireSize(1), std::nullopt, 0},
        OfferCase{"Slash", WireFileName("../evil") + WireSize(1), std::nullopt, 0},
        OfferCase{"Absolute", WireFileName("/tmp/evil") + WireSize(1), std::nullopt, 0},
        OfferCase{"Backslash", WireFileName("..\\evil") + WireSize(1), std::nullopt, 0},
        OfferCase{"DotDot", WireFileName("..") + WireSize(1), std::nullopt, 0},
        OfferCase{"Dot", WireFileName(".") + WireSize(1), std::nullopt, 0},
        OfferCase{"SizeCopiesDiffer", WireFileName("u") + WireInt(1) + WireInt(2), std::nullopt, 0},
        OfferCase{"SizeNegative", WireFileName("u") + WireSize(-5), std::nullopt, 0},
        OfferCase{"SizeOverCap", WireFileName("u") + WireSize(1001), std::nullopt, 0},
        OfferCase{"SizeLargest", WireFileName("u") + WireSize(2147483647), std::nullopt, 0},
        OfferCase{"CloseAfterName", WireFileName("u"), std::nullopt, 0},
        OfferCase{"CloseInsideName", WireInt(10) + "abc", std::nullopt, 0}),
    [](const ::testing::TestParamInfo<OfferCase>& test) { return std::string(test.param.name); });

TEST(UpdateProtocolTest, BlocksStopWhereThePeerClosed) {
  // 1500 bytes are sent, then the connection closes, though the call below allows up to 3000.
  ScriptedUpdateServer server(Answer(std::string(1500, 'x')));
  cSSSock socket(kShort);
  socket.Connect("127.0.0.1", server.Port());
  socket.SendInt(kNews);
  socket.SendString("Z");
  std::vector<int> blocks;
  EXPECT_EQ(ReceiveBlocks(socket, 3000,
                          [&](const char*, int length) {
                            blocks.push_back(length);
                            return true;
                          }),
            1500);
  // Blocks are at most 1024 bytes, and the last one holds just what was left, 476 bytes. The call
  // returns the 1500 bytes received.
  EXPECT_EQ(blocks, (std::vector<int>{1024, 476}));
}

TEST(UpdateProtocolTest, ConnectionFailuresRaiseTheirExceptions) {
  cSSSock socket(kShort);
  EXPECT_THROW(socket.Connect("127.0.0.1", testing_support::HeldPort()), cSSSock::ENoConnect);
  // Host names are not resolved, and "1.2.3" is not a full dotted quad, so neither connects.
  EXPECT_THROW(socket.Connect("localhost", 80), cSSSock::ENoConnect);  // dotted IPv4 only
  EXPECT_THROW(socket.Connect("1.2.3", 80), cSSSock::ENoConnect);
}

TEST(UpdateProtocolTest, ASilentServerIsEndedByOurTimeout) {
  ScriptedUpdateServer server([](const testing::ServerRequest&, int) { return std::nullopt; });
  cSSSock socket(kShort);
  socket.Connect("127.0.0.1", server.Port());
  const auto start = std::chrono::steady_clock::now();
  // The 500 ms receive time-out ends the wait well within five seconds.
  EXPECT_THROW(SendVersionRequest(socket, kVersionCheck, "Z", 1), cSSSock::EBadSocket);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(UpdateProtocolTest, PortMinusOneIsPort65535) {
  // Only where the port is free to listen on.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A listener is bound on loopback port 65535 so a successful connect proves that -1 reached it.
  // SO_REUSEADDR lets the bind succeed while an earlier socket on that port is still in TIME_WAIT.
  address.sin_port = htons(65535);
  const int one = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 1) != 0) {
    ::close(listener);
    // The test cannot run without owning that port, so it is skipped rather than failed.
    GTEST_SKIP() << "port 65535 is in use";
  }
  cSSSock socket(kShort);
  EXPECT_NO_THROW(socket.Connect("127.0.0.1", -1));
  ::close(listener);
}

}  // namespace
}  // namespace launcher
