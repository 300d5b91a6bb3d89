// Fuzzes the LAN lobby's datagram reader: a datagram is read whole or refused; every text it gives ends
// within its field, and a datagram read and written again reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/lan_lobby_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace net::lanlobby;
  sDatagram datagram;
  if (!ReadDatagram(data, size, &datagram)) return 0;
  if (datagram.Name.size() >= kNameBytes || datagram.Text.size() >= kChatBytes) std::abort();
  if (std::strlen(datagram.Game.GameName) >= sizeof datagram.Game.GameName) std::abort();
  if (std::strlen(datagram.Game.MapName) >= sizeof datagram.Game.MapName) std::abort();
  const std::string again = WriteDatagram(datagram);
  sDatagram reread;
  if (!ReadDatagram(reinterpret_cast<const uint8_t*>(again.data()), again.size(), &reread)) std::abort();
  if (reread.Type != datagram.Type || reread.Name != datagram.Name || reread.Text != datagram.Text ||
      reread.Style != datagram.Style || std::memcmp(&reread.Game, &datagram.Game, sizeof reread.Game) != 0)
    std::abort();
  return 0;
}
