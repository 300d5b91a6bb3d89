// The trace of the game records that cross between the program and its local server: each record, each
// other call into the server library and the client's own state at its checks, in order, one line each, in
// the file named by ZANDOR_RECORDS (the harness opens it), so that two runs can be compared and the server's
// half can be played again beside the client's state.
#pragma once

#include <cstdint>

namespace client {

// Opens the trace file (null or empty: no trace). False when the file cannot be opened.
bool OpenRecordTrace(const char* path);
void CloseRecordTrace();
bool RecordTraceOpen();
// A record sent (outgoing) or received: "> kind hex @ms" (the clock when it went) or "< kind hex". Nothing
// without a trace file.
void TraceRecord(bool outgoing, uint32_t kind, const void* record);
// Another call into the server library: "~ call @ms".
void TraceServerCall(const char* call);
// A line of the client's own state: "= text".
void TraceState(const char* text);
// The records received since the trace opened.
uint64_t TracedRecordsReceived();

}  // namespace client
