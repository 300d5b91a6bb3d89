// The client's state in the record trace: whenever the client has played every order the server sent,
// what it holds of the seats, lots, gods and the lottery's number, so that a replay of the server's half, or
// another run, can be compared with it.
#pragma once

namespace client {

// Once a frame: with the trace open and new records played to the end, the lines that changed since the
// last check ("= seat ...", "= lot ...", "= god ...", "= lottery number ...") and "= check".
void TraceWorldState();
// The lines last written, forgotten (a new trace).
void ResetWorldTrace();

}  // namespace client
