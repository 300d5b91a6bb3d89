// Path names and whole files.
#include "engine/files/file_sup.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/files/path_extension.h"
#include "platform/big5_bytes.h"
#include "platform/file_io.h"
#include "platform/path_map.h"
#include "platform/text_encoding.h"

namespace engine {
namespace {

// Eight rotating buffers: a pointer returned by GetPathBuffer or MakePathName keeps its text only
// until eight further calls reuse its slot.
char gPathBuffers[8][kMaxPath];
unsigned gNextPathBuffer = 0;
// SplitPathName fills this record when the caller passes none, so each such call overwrites the
// previous result.
sSplitPath gSharedSplitPath;

void CopyCut(char* field, size_t fieldSize, const char* start, size_t length) {
  // Text longer than the field is cut to fieldSize - 1 bytes and always ends in a zero, so
  // fieldSize must be at least 1.
  length = std::min(length, fieldSize - 1);
  std::memcpy(field, start, length);
  field[length] = '\0';
}

// Removes a comment that starts outside quotes, then trailing spaces. The marker is looked for at the start
// of characters only: a Big5 second byte may equal a letter of it.
void CleanLine(std::string& line, const std::string& comment) {
  if (!comment.empty()) {
    bool inDouble = false;
    bool inSingle = false;
    // A quote character toggles quoted state, so a marker inside "..." or '...' is kept. After a
    // Big5 lead byte the second byte is skipped, so it is never taken for a quote or for the start
    // of a marker.
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') inDouble = !inDouble;
      if (line[i] == '\'') inSingle = !inSingle;
      if (!inDouble && !inSingle && line.compare(i, comment.size(), comment) == 0) {
        line.resize(i);
        break;
      }
      if (platform::IsBig5Lead(static_cast<uint8_t>(line[i]))) ++i;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Splits at CR LF, or at LF when no CR LF follows in the rest of the text.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final line feed ends the last line without adding an empty one: "a\nb\n" gives "a" and "b".
  // In "a\nb\r\n" the bare LF is kept inside the line "a\nb".
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    size_t next;
    if (end != std::string::npos) {
      next = end + 2;
    } else {
      end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      next = end + 1;
    }
    lines.push_back(text.substr(start, end - start));
    start = next;
  }
  return lines;
}

}  // namespace

char* GetPathBuffer() {
  char* buffer = gPathBuffers[gNextPathBuffer];
  // The slot index wraps from 7 back to 0.
  gNextPathBuffer = (gNextPathBuffer + 1) % 8;
  return buffer;
}

char* MakePathName(const char* directory, const char* name, const char* extension) {
  std::string path;
  if (directory && *directory) {
    path = directory;
    // A directory that already ends in a separator has an empty last name, so no second backslash
    // is added: "data\" and "data" both give "data\name".
    if (*PathLastName(directory)) path += '\\';
  }
  path += name ? name : "";
  if (extension) {
    // Cuts at the extension of the last name only, so "map.old" with "dat" becomes "map.dat". A
    // dot in a directory name is never taken as an extension.
    path.resize(PathExtension(path.c_str()) - path.c_str());
    if (extension[0] != '.') path += '.';
    path += extension;
  }
  char* buffer = GetPathBuffer();
  // Paths of kMaxPath bytes or more are cut to fit the buffer with its zero.
  CopyCut(buffer, kMaxPath, path.data(), path.size());
  return buffer;
}

sSplitPath* SplitPathName(const char* path, sSplitPath* record) {
  if (!record) record = &gSharedSplitPath;
  std::memset(record, 0, sizeof *record);
  const char* rest = path ? path : "";
  // The drive is everything up to and including the first colon, cut to three characters. The
  // parts that follow are split from what remains after it.
  if (const char* colon = std::strchr(rest, ':')) {
    CopyCut(record->drive, sizeof record->drive, rest, colon + 1 - rest);
    rest = colon + 1;
  }
  const char* name = PathLastName(rest);
  // "c:\games\map.dat" splits into "c:", "\games\", "map" and ".dat", each cut to its field.
  CopyCut(record->directory, sizeof record->directory, rest, name - rest);
  const char* extension = PathExtension(name);
  CopyCut(record->name, sizeof record->name, name, extension - name);
  CopyCut(record->extension, sizeof record->extension, extension, std::strlen(extension));
  return record;
}

int FileExists(const char* name) {
  return name && platform::FileExists(platform::MapPath(name)) ? 1 : 0;
}

void* ReadWholeFile(const char* name, void* buffer, uint32_t* size, uint32_t capacity) {
  if (size) *size = 0;
  if (!name) return nullptr;
  platform::File file;
  if (!file.Open(platform::MapPath(name), platform::FileAccess::kRead,
                 platform::FileDisposition::kOpenExisting)) {
    return nullptr;
  }
  const int64_t length = file.Size();
  // Empty files and files of 4 GiB or more are refused. A caller's buffer must hold the whole
  // file, and it is never freed here.
  if (length <= 0 || length > static_cast<int64_t>(UINT32_MAX)) return nullptr;
  const auto fileSize = static_cast<uint32_t>(length);
  if (buffer && fileSize > capacity) return nullptr;  // the caller's buffer would overflow
  void* target = buffer ? buffer : BlockAlloc(fileSize);
  if (!target) return nullptr;
  const int64_t got = file.Read(target, fileSize);
  if (got <= 0) {
    if (!buffer) BlockFree(target);
    return nullptr;
  }
  // Only a block allocated here is shrunk after a short read. *size receives the bytes actually
  // read.
  if (!buffer && got < length) target = BlockRealloc(target, static_cast<uint32_t>(got));
  if (size) *size = static_cast<uint32_t>(got);
  return target;
}

uint32_t WriteWholeFile(const char* name, const void* data, uint32_t size) {
  if (!name || !data) return 0;
  if (size == 0) size = BlockSize(data);
  if (size == 0) return 0;
  platform::File file;
  if (!file.Open(platform::MapPath(name), platform::FileAccess::kReadWrite,
                 platform::FileDisposition::kCreateAlways)) {
    return 0;
  }
  const int64_t written = file.Write(data, size);
  // A partial write returns 0 even though the file has already been created or truncated.
  return written == static_cast<int64_t>(size) ? size : 0;
}

char** SplitTextLines(const char* text, uint32_t size, const char* comment, int* count, int skipEmpty) {
  if (count) *count = 0;
  if (!text) return nullptr;
  if (size == 0) size = BlockSize(text);
  std::string content(text, size);
  std::string marker = comment ? comment : "";
  // Only text beginning with the two-byte UTF-16 little-endian mark is converted. The mark is
  // dropped and unconvertible characters become "?".
  if (content.size() >= 2 && static_cast<unsigned char>(content[0]) == 0xFF &&
      static_cast<unsigned char>(content[1]) == 0xFE) {
    // UTF-16: split on the converted text; the comment marker then compares in the same encoding.
    content = platform::ConvertTextLossy(std::string_view(content).substr(2), platform::Encoding::kUtf16Le,
                                         platform::Encoding::kBig5, "?");
  }
  std::vector<std::string> lines;
  for (std::string& line : SplitLines(content)) {
    CleanLine(line, marker);
    if (skipEmpty && line.empty()) continue;
    lines.push_back(std::move(line));
  }
  size_t pool = 0;
  for (const std::string& line : lines) pool += line.size() + 1;
  // The block holds lines.size() + 1 pointers, then each line with its zero. Lines "ab" and "c"
  // take three pointers followed by 3 + 2 bytes. Every pointer aims into the same block, so one
  // BlockFree releases all of it.
  const size_t pointers = (lines.size() + 1) * sizeof(char*);
  // A total that does not fit a 32-bit block size is refused.
  if (pointers + pool > UINT32_MAX) return nullptr;
  auto* block = static_cast<char**>(BlockAlloc(static_cast<uint32_t>(pointers + pool)));
  if (!block) return nullptr;
  char* at = reinterpret_cast<char*>(block) + pointers;
  for (size_t i = 0; i < lines.size(); ++i) {
    block[i] = at;
    std::memcpy(at, lines[i].c_str(), lines[i].size() + 1);
    at += lines[i].size() + 1;
  }
  block[lines.size()] = nullptr;
  if (count) *count = static_cast<int>(lines.size());
  return block;
}

char** ReadTextLines(const char* name, const char* comment, int* count, int skipEmpty) {
  if (count) *count = 0;
  uint32_t size = 0;
  void* text = ReadWholeFile(name, nullptr, &size);
  if (!text) return nullptr;
  char** lines = SplitTextLines(static_cast<const char*>(text), size, comment, count, skipEmpty);
  // The lines are copies inside their own block, so the file text can be freed at once.
  BlockFree(text);
  return lines;
}

}  // namespace engine
