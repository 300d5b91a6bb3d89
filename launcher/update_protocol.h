// The three exchanges with the update server, over a connected cSSSock: version check, update, news.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/ss_sock.h"

namespace launcher {

enum RequestCode : int32_t { kNoRequest = 0, kVersionCheck = 1, kUpdate = 2, kNews = 3 };

// Data arrives in blocks of this size; each news block is one line.
inline constexpr int32_t kBlockSize = 1024;

// Sends the version check (code 1) or the update request (code 2) and reads the latest version. EBadSocket
// when the answer is cut short.
int32_t SendVersionRequest(cSSSock& socket, RequestCode code, std::string_view gameName, int32_t installed);

// What the server offers after an update request when the installation is behind.
struct UpdateOffer {
  std::string fileName;
  int32_t size = 0;
};

// True for a name that stays in the working folder: not empty, no "/" or "\", no "..", not ".".
bool IsPlainFileName(std::string_view name);

// Reads the file name and size; nullopt (nothing to write) for a name that is not plain or cut short, or a
// size whose copies differ, below 0 or over the cap.
std::optional<UpdateOffer> ReceiveUpdateOffer(cSSSock& socket, int32_t sizeCap);

// Reads `size` bytes in blocks of up to kBlockSize, handing each on; stops when the peer closes early (the
// short block is handed on) or the sink returns false. The count received.
int64_t ReceiveBlocks(cSSSock& socket, int32_t size,
                      const std::function<bool(const char* data, int length)>& sink);

// Sends the news request (code 3) and reads the news size: -1 for nothing to show, also when the copies
// differ, the size is below 0 or over the cap.
int32_t RequestNews(cSSSock& socket, std::string_view gameName, int32_t cap);

// A news block as its line: the bytes up to its first NUL, or all of them.
std::string NewsLine(const char* block, int length);

}  // namespace launcher
