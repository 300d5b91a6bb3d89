// The record trace file.
#include "client/core/record_trace.h"

#include <cstdio>

#include "platform/clock.h"

namespace client {
namespace {

// The open trace file; while it is null, every trace call writes nothing.
FILE* gTraceFile = nullptr;
// The count of received records, set back to 0 by each OpenRecordTrace even when no file opens.
uint64_t gReceived = 0;

}  // namespace

bool OpenRecordTrace(const char* path) {
  // Closing first lets a second open replace the earlier file rather than keep it open.
  CloseRecordTrace();
  gReceived = 0;
  if (!path || !*path) return true;
  gTraceFile = std::fopen(path, "w");
  return gTraceFile != nullptr;
}

void CloseRecordTrace() {
  if (gTraceFile) std::fclose(gTraceFile);
  gTraceFile = nullptr;
}

bool RecordTraceOpen() {
  return gTraceFile != nullptr;
}

void TraceRecord(bool outgoing, uint32_t kind, const void* record) {
  if (!gTraceFile || !record) return;
  // Received records are counted only while a file is open, because the early return comes first.
  if (!outgoing) ++gReceived;
  std::fprintf(gTraceFile, "%c %u ", outgoing ? '>' : '<', kind);
  const auto* bytes = static_cast<const uint8_t*>(record);
  // The kind is also the byte count: kind bytes of the record are written, two hex digits each, so
  // kind 3 prints six digits.
  for (uint32_t i = 0; i < kind; ++i) std::fprintf(gTraceFile, "%02x", bytes[i]);
  if (outgoing) std::fprintf(gTraceFile, " @%u", platform::TimeMilliseconds());
  std::fputc('\n', gTraceFile);
}

void TraceServerCall(const char* call) {
  if (gTraceFile) std::fprintf(gTraceFile, "~ %s @%u\n", call, platform::TimeMilliseconds());
}

void TraceState(const char* text) {
  if (gTraceFile) std::fprintf(gTraceFile, "= %s\n", text);
}

uint64_t TracedRecordsReceived() {
  return gReceived;
}

}  // namespace client
