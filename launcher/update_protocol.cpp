// The exchanges of the update protocol.
#include "launcher/update_protocol.h"

#include <algorithm>
#include <cstring>

namespace launcher {

int32_t SendVersionRequest(cSSSock& socket, RequestCode code, std::string_view gameName, int32_t installed) {
  // The fields go out in this order: code, name, installed version.
  socket.SendInt(code);
  socket.SendString(gameName);
  socket.SendInt(installed);
  const std::optional<int32_t> latest = socket.RecvInt();
  // A missing answer is turned into an exception instead of a version.
  if (!latest) throw cSSSock::EBadSocket();
  return *latest;
}

bool IsPlainFileName(std::string_view name) {
  // ".." is refused anywhere in the name, so "a..b" is refused too.
  return !name.empty() && name != "." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

std::optional<UpdateOffer> ReceiveUpdateOffer(cSSSock& socket, int32_t sizeCap) {
  std::optional<std::string> name = socket.RecvFileName();
  if (!name || !IsPlainFileName(*name)) return std::nullopt;
  const int32_t size = socket.RecvSize();
  if (size < 0 || size > sizeCap) return std::nullopt;
  return UpdateOffer{std::move(*name), size};
}

int64_t ReceiveBlocks(cSSSock& socket, int32_t size,
                      const std::function<bool(const char* data, int length)>& sink) {
  char block[kBlockSize];
  int64_t received = 0;
  while (received < size) {
    // The size of each block is the smaller of kBlockSize and what is left: a size of 2500 gives
    // 1024, 1024 and 452.
    const int wanted = static_cast<int>(std::min<int64_t>(kBlockSize, size - received));
    const int got = socket.RecvAll(block, wanted);
    received += got;
    // A short block is still handed to the sink before the loop stops; a read of zero hands
    // nothing on. The count already includes the short block.
    if (got > 0 && !sink(block, got)) break;
    // Fewer bytes than wanted means the peer stopped sending, so no further block is read.
    if (got < wanted) break;
  }
  return received;
}

int32_t RequestNews(cSSSock& socket, std::string_view gameName, int32_t cap) {
  socket.SendInt(kNews);
  socket.SendString(gameName);
  const int32_t size = socket.RecvSize();
  // Any size over the cap becomes -1, just like a negative one.
  return size < 0 || size > cap ? -1 : size;
}

std::string NewsLine(const char* block, int length) {
  // The search stays within `length`, so a block without a NUL is taken whole.
  const void* end = std::memchr(block, '\0', static_cast<size_t>(length));
  return std::string(block, end != nullptr ? static_cast<const char*>(end) : block + length);
}

}  // namespace launcher
