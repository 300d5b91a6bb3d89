// Fuzzes the decoding of the update server's answers: the first byte picks the request (version check,
// update or news), the rest is what a server on loopback sends before it closes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "launcher/ss_sock.h"
#include "launcher/update_protocol.h"
#include "platform/text_encoding.h"

namespace {

int Listener(int& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 4) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::abort();
  }
  port = ntohs(address.sin_port);
  return listener;
}

void Exchange(launcher::cSSSock& socket, uint8_t request) {
  constexpr int32_t kInstalled = 1;
  constexpr int32_t kCap = 1 << 16;
  const auto count = [](const char*, int) { return true; };
  switch (request % 3) {
    case 0:
      launcher::SendVersionRequest(socket, launcher::kVersionCheck, "Zandor", kInstalled);
      break;
    case 1:
      if (launcher::SendVersionRequest(socket, launcher::kUpdate, "Zandor", kInstalled) > kInstalled) {
        if (const auto offer = launcher::ReceiveUpdateOffer(socket, kCap)) {
          launcher::ReceiveBlocks(socket, offer->size, count);
        }
      }
      break;
    default:
      if (const int32_t size = launcher::RequestNews(socket, "Zandor", kCap); size > 0) {
        launcher::ReceiveBlocks(socket, size, [](const char* block, int length) {
          platform::ConvertTextLossy(launcher::NewsLine(block, length), platform::Encoding::kGbk,
                                     platform::Encoding::kUtf8, "?");
          return true;
        });
      }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static int port = 0;
  static const int listener = Listener(port);
  if (size < 1) return 0;
  launcher::cSSSock socket({1000, 1000, 1000});
  socket.Connect("127.0.0.1", port);
  const int server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (server < 0) std::abort();
  // What does not fit the socket's buffer at once is left out: the answer is then cut short.
  ::send(server, data + 1, size - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  ::shutdown(server, SHUT_WR);
  try {
    Exchange(socket, data[0]);
  } catch (const launcher::cSSSock::EBadSocket&) {
  }
  socket.Close();
  ::close(server);
  return 0;
}
