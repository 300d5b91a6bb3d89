// The download of a map file from the Internet lobby.
#include "client/net/map_download.h"

#include <algorithm>
#include <filesystem>

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/core/wait_settings.h"
#include "client/map/map_files.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_screens.h"
#include "client/ui/message_box.h"
#include "platform/clock.h"

namespace client {
namespace {

constexpr uint8_t kChunkFirst = 4;
constexpr uint8_t kChunkNext = 5;
// A download is written beside its map under this ending and takes the map's name once complete.
constexpr const char* kPartEnding = ".part";

}  // namespace

cMapDownload gMapDownload;

void cMapDownload::Start(const std::string& mapName, const std::array<uint8_t, 16>& serverDigest) {
  Reset();
  pending_ = true;
  mapName_ = mapName;
  serverDigest_ = serverDigest;
  waitMs_ = SecondsSettingMs("ZANDOR_MAP_DOWNLOAD_WAIT", kMapDownloadWaitSeconds);
  heardAt_ = platform::TimeMilliseconds();
}

void cMapDownload::Refuse() {
  expectedSize_ = -1;
}

bool cMapDownload::Stalled() const {
  return pending_ && platform::TimeMilliseconds() - heardAt_ >= waitMs_;
}

void cMapDownload::Drop() {
  file_.reset();
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path_ + kPartEnding, ignored);
  path_.clear();
}

void cMapDownload::Reset() {
  Drop();
  *this = cMapDownload();
}

// Nothing of the download stays: the map keeps its old file, and the task ends with the message.
void cMapDownload::Refuse(const char* why, bool unwritten) {
  ShellLog("map download refused: %s", why);
  Drop();
  pending_ = false;
  EndCreation(InternetGameText(unwritten ? eInternetGameText::kDownloadNotWritten
                                         : eInternetGameText::kDownloadRefused));
}

void cMapDownload::OnFirstChunk(const sMapChunk& chunk) {
  Drop();
  const std::string path = LobbyMapFilePath(mapName_);
  if (path.empty()) {
    Refuse("its map name is no file name", false);
    return;
  }
  if (chunk.TotalSize <= 0 || chunk.TotalSize > kMapDownloadMax) {
    Refuse("its announced size is out of range", false);
    return;
  }
  MakeMapFolder();
  file_.reset(std::fopen((path + kPartEnding).c_str(), "wb"));
  if (!file_) {
    // Whatever holds the name is not the download's: it stays.
    Refuse("its file cannot be opened", true);
    return;
  }
  path_ = path;
  written_ = 0;
  digest_ = net::cMd5();
  done_ = false;
  expectedSize_ = chunk.TotalSize;
}

// The last chunk: the file takes the map's name when its bytes are the server's map.
void cMapDownload::End() {
  if (written_ != expectedSize_) {
    Refuse("it ended short of its announced size", false);
    return;
  }
  const net::sDigest digest = digest_.Finish();
  if (!std::equal(digest.begin(), digest.end(), serverDigest_.begin())) {
    Refuse("its digest is not the server's", false);
    return;
  }
  const bool written = std::fclose(file_.release()) == 0;
  std::error_code error;
  if (written) std::filesystem::rename(path_ + kPartEnding, path_, error);
  if (!written || error) {
    Refuse(written ? "its file cannot take the map's name" : "its file cannot be written", true);
    return;
  }
  ShellLog("map download complete: %lld bytes", static_cast<long long>(written_));
  path_.clear();
  pending_ = false;
  done_ = true;
}

void cMapDownload::OnChunk(const sMapChunk& chunk) {
  // Chunks that come with no download asked for are not the player's.
  if (!pending_) {
    Drop();
    return;
  }
  if (chunk.Kind != kChunkFirst && chunk.Kind != kChunkNext) return;
  if (chunk.DataLength > kMapChunkDataMax) {
    Refuse("a chunk longer than its record", false);
    return;
  }
  if (chunk.Kind == kChunkFirst) {
    OnFirstChunk(chunk);
    if (!file_) return;
  } else if (!file_) {
    Refuse("a next chunk before the first", false);
    return;
  }
  if (written_ + chunk.DataLength > expectedSize_) {
    Refuse("more bytes than announced", false);
    return;
  }
  // Only a chunk that brings bytes (or starts the file) holds the wait off: empty ones do not keep a sender
  // who never ends the file alive.
  if (chunk.Kind == kChunkFirst || chunk.DataLength > 0) heardAt_ = platform::TimeMilliseconds();
  written_ += chunk.DataLength;
  digest_.Update(chunk.Data, chunk.DataLength);
  if (std::fwrite(chunk.Data, 1, chunk.DataLength, file_.get()) != chunk.DataLength) {
    Refuse("its file cannot be written", true);
    return;
  }
  // All the bytes may come before the last chunk, which may come empty: the download waits for it.
  if (chunk.Last == 1) {
    End();
    return;
  }
  int64_t percent = chunk.TotalSize > 0 ? int64_t{chunk.SentSoFar} * 100 / chunk.TotalSize : 0;
  if (percent > 100 || percent < 0) percent = 0;
  char text[64];
  std::snprintf(text, sizeof text, InternetGameText(eInternetGameText::kDownloading), static_cast<int>(percent));
  ShowMessageBox(gShareBank, text, 1);
}

void ResetMapDownload() {
  gMapDownload.Reset();
}

}  // namespace client
