// The single-instance socket: one holder per name, requests from later starts, and peers that send nothing
// useful.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <future>
#include <string>

namespace {

using platform::cSingleInstance;

std::string TestName(const char* what) {
  return "zandor-single-instance-test-" + std::to_string(::getpid()) + "-" + what;
}

// Waits until a connection is pending on the holder, then takes its request.
std::string TakeWhenReady(cSingleInstance& holder) {
  pollfd wait{holder.Fd(), POLLIN, 0};
  if (::poll(&wait, 1, 5000) <= 0) return "timed out";
  return holder.TakeRequest();
}

// A raw peer that connects to name and sends bytes as they stand, then closes.
void SendRaw(const std::string& name, const std::string& bytes) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const int peer = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(peer, 0);
  ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&address),
                      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
            0);
  if (!bytes.empty()) {
    ASSERT_EQ(::send(peer, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  }
  ::close(peer);
}

TEST(SingleInstance, OneHolderPerNameUntilItEnds) {
  const std::string name = TestName("hold");
  {
    cSingleInstance first(name);
    ASSERT_TRUE(first.Held());
    EXPECT_EQ(first.Error(), 0);
    EXPECT_TRUE(first.TakeRequest().empty());  // nothing waits, and nothing blocks
    cSingleInstance second(name);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.Taken());
    EXPECT_TRUE(second.TakeRequest().empty());
  }
  // The socket goes with its holder; no file is left to clear.
  cSingleInstance again(name);
  EXPECT_TRUE(again.Held());
}

TEST(SingleInstance, ALaterStartHandsItsRequestToTheHolder) {
  const std::string name = TestName("request");
  EXPECT_FALSE(cSingleInstance::SendRequest(name, "raise"));  // nobody holds it yet
  cSingleInstance holder(name);
  ASSERT_TRUE(holder.Held());
  auto taken = std::async(std::launch::async, [&holder] { return TakeWhenReady(holder); });
  EXPECT_TRUE(cSingleInstance::SendRequest(name, "raise"));
  EXPECT_EQ(taken.get(), "raise");
}

// A holder that takes no request (a stopped process) holds no poster: each request is queued at once, and
// once the holder's queue is full the next is refused at once; those queued are read when the holder takes
// them.
TEST(SingleInstance, APostedRequestIsQueuedWithoutWaitingForTheHolder) {
  const std::string name = TestName("post");
  EXPECT_FALSE(cSingleInstance::PostRequest(name, "close"));  // nobody holds it yet
  cSingleInstance holder(name);
  ASSERT_TRUE(holder.Held());
  int queued = 0;
  while (queued < 64 && cSingleInstance::PostRequest(name, "close")) ++queued;
  EXPECT_GT(queued, 0);
  EXPECT_LT(queued, 64);
  for (int i = 0; i < queued; ++i) EXPECT_EQ(TakeWhenReady(holder), "close") << i;
}

TEST(SingleInstance, RawPeersGiveTheirTextOrNothing) {
  struct Case {
    const char* bytes;
    const char* request;
  };
  const Case cases[] = {
      {"close", "close"},                // no newline: the end of the connection ends it
      {"close\nmore", "close"},          // the first line only
      {"", ""},                          // connected and gone
      {"a request far too long\n", ""},  // longer than any request
  };
  const std::string name = TestName("raw");
  cSingleInstance holder(name);
  ASSERT_TRUE(holder.Held());
  for (const Case& c : cases) {
    SendRaw(name, c.bytes);
    EXPECT_EQ(TakeWhenReady(holder), c.request) << c.bytes;
  }
}

}  // namespace
