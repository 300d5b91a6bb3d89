// Path names and whole files: the engine's free file functions.
#pragma once

#include <cstdint>

namespace engine {

constexpr int kMaxPath = 260;

// A path split into its parts; each part is cut to its field.
struct sSplitPath {
  char drive[4];        // with its colon
  char directory[128];  // with its trailing separator
  char name[96];
  char extension[32];  // with its dot
};
static_assert(sizeof(sSplitPath) == kMaxPath);

// The next of eight 260-byte buffers used in rotation.
char* GetPathBuffer();

// directory + "\" (unless it ends in a separator) + name, with the extension put in place of any that the
// last name has; in a rotating buffer. Separators are "\" and "/"; a Big5 pair ending in 0x5C is none.
char* MakePathName(const char* directory, const char* name, const char* extension);

// Splits path into record (a shared static record when null) and returns it.
sSplitPath* SplitPathName(const char* path, sSplitPath* record);

// 1 when a file (not a directory) of that name exists, else 0. Names may be Windows-style.
int FileExists(const char* name);

// Reads a whole file into buffer (at most capacity bytes; a larger file is refused) or into a new heap block
// (engine/heap_block.h) of its size. Null when the file cannot be opened or read or is empty. The bytes read
// are stored through size.
void* ReadWholeFile(const char* name, void* buffer, uint32_t* size, uint32_t capacity = 0);

// Creates or truncates the file and writes size bytes (0: the size of data's heap block). The bytes written,
// or 0.
uint32_t WriteWholeFile(const char* name, const void* data, uint32_t size);

// Splits a text into a line block: a heap block of (count + 1) text pointers, the last null, followed by the
// lines. size 0 means the size of text's heap block. UTF-16 text (mark FF FE) becomes Big5. Free the block
// with BlockFree. Null when memory runs out.
char** SplitTextLines(const char* text, uint32_t size, const char* comment, int* count, int skipEmpty);
char** ReadTextLines(const char* name, const char* comment, int* count, int skipEmpty);

}  // namespace engine
