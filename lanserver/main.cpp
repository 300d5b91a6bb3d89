// Zandor_Lan_Server: one LAN game per process on TCP port 8000 (ZANDOR_LAN_PORT; 0: a free port, told on
// the descriptor of ZANDOR_LAN_PORT_FD) of every address (or the one IPv4 address of ZANDOR_LAN_ADDRESS), one
// process per instance name (ZANDOR_LAN_INSTANCE, default "Zandor_Lan_Server"). Ends on a close request,
// SIGTERM or SIGINT.
#include <arpa/inet.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lanserver/lan_server.h"
#include "net/port_announcement.h"
#include "net/thread_start.h"
#include "platform/single_instance.h"

namespace {

constexpr int kDefaultPort = 8000;

// The port of ZANDOR_LAN_PORT (0: any free one), 8000 without it, -1 when it is not a port. The command line
// is not read.
int ServerPort() {
  const char* text = std::getenv("ZANDOR_LAN_PORT");
  if (!text || !*text) return kDefaultPort;
  char* end = nullptr;
  const long port = std::strtol(text, &end, 10);
  return *end == '\0' && port >= 0 && port <= 65535 ? static_cast<int>(port) : -1;
}

// The address of ZANDOR_LAN_ADDRESS (network order), every address without it; false when it is not an IPv4
// address.
bool ServerAddress(uint32_t* address) {
  const char* text = std::getenv("ZANDOR_LAN_ADDRESS");
  if (!text || !*text) {
    *address = htonl(INADDR_ANY);
    return true;
  }
  in_addr parsed{};
  if (inet_pton(AF_INET, text, &parsed) != 1) return false;
  *address = parsed.s_addr;
  return true;
}

// Returns when one of the signals (blocked in every thread) arrives or a process of the same user sends
// "close".
void WaitForClose(platform::cSingleInstance& instance, const sigset_t& signals) {
  const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
  for (;;) {
    pollfd waits[2] = {{signalFd, POLLIN, 0}, {instance.Fd(), POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[0].revents & POLLIN) break;
    if ((waits[1].revents & POLLIN) && instance.TakeRequest() == "close") break;
  }
  if (signalFd >= 0) close(signalFd);
}

void Serve(void* server) {
  static_cast<lanserver::cLanServer*>(server)->Run();
}

}  // namespace

int main() {
  const char* instanceName = std::getenv("ZANDOR_LAN_INSTANCE");
  platform::cSingleInstance instance(instanceName && *instanceName ? instanceName : "Zandor_Lan_Server");
  if (instance.Taken()) return 0;
  if (!instance.Held()) {
    std::fprintf(stderr, "Zandor_Lan_Server: no instance socket: %s\n", std::strerror(instance.Error()));
    return 1;
  }
  const int port = ServerPort();
  if (port < 0) {
    std::fprintf(stderr, "Zandor_Lan_Server: ZANDOR_LAN_PORT is not a port number\n");
    return 1;
  }
  uint32_t address = 0;
  if (!ServerAddress(&address)) {
    std::fprintf(stderr, "Zandor_Lan_Server: ZANDOR_LAN_ADDRESS is not an IPv4 address\n");
    return 1;
  }
  // Blocked before any thread starts, so that only the wait below takes them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  lanserver::cLanServer server(port, address);
  if (server.ListenResult() != 0) {
    std::fprintf(stderr, "Zandor_Lan_Server: cannot listen on port %d: %s\n", port,
                 std::strerror(-server.ListenResult()));
    return 1;
  }
  net::AnnounceListeningPort(server.ListeningPort());
  const unsigned long thread = export_beginthread(Serve, 0, &server);
  if (thread == 0) {
    std::fprintf(stderr, "Zandor_Lan_Server: cannot start the server thread\n");
    return 1;
  }
  WaitForClose(instance, signals);
  server.Stop();
  JoinThread(thread);
  return 0;
}
