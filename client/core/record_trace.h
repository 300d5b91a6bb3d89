// The trace of the game records that cross between the program and its server: each record, in order, as
// one line of the file named by ZANDOR_RECORDS (the harness opens it), so that two runs can be compared.
#pragma once

#include <cstdint>

namespace client {

// Opens the trace file (null or empty: no trace). False when the file cannot be opened.
bool OpenRecordTrace(const char* path);
void CloseRecordTrace();
// A record sent (outgoing) or received: "> kind hex" or "< kind hex". Nothing without a trace file.
void TraceRecord(bool outgoing, uint32_t kind, const void* record);

}  // namespace client
