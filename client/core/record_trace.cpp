// The record trace file.
#include "client/core/record_trace.h"

#include <cstdio>

namespace client {
namespace {

FILE* gTraceFile = nullptr;

}  // namespace

bool OpenRecordTrace(const char* path) {
  CloseRecordTrace();
  if (!path || !*path) return true;
  gTraceFile = std::fopen(path, "w");
  return gTraceFile != nullptr;
}

void CloseRecordTrace() {
  if (gTraceFile) std::fclose(gTraceFile);
  gTraceFile = nullptr;
}

void TraceRecord(bool outgoing, uint32_t kind, const void* record) {
  if (!gTraceFile || !record) return;
  std::fprintf(gTraceFile, "%c %u ", outgoing ? '>' : '<', kind);
  const auto* bytes = static_cast<const uint8_t*>(record);
  for (uint32_t i = 0; i < kind; ++i) std::fprintf(gTraceFile, "%02x", bytes[i]);
  std::fputc('\n', gTraceFile);
}

}  // namespace client
