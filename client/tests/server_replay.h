// The server's half of a record trace (ZANDOR_RECORDS) played again in the test's process on the clock of
// its lines: the local server linked in gives the very same replies, and at each of the client's checks
// its state can be compared with the client's lines of that check.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace client::test {

struct sReplay {
  int Checks = 0;
  int Compared = 0;
  int ItemResults = 0;
};

// What the client's lines of a check ("seat 0" -> its values) say against the server's state now; empty
// when they agree.
using tServerDifferences = std::string (*)(const std::map<std::string, std::string>& client);

// The bytes of a trace line's hex field.
std::vector<uint8_t> FromHex(const std::string& hex);

// Whether the client plays the results of skills, cards and aimed tools.
bool ItemResultsPlayed();

// Plays the trace again, asserting that the server sends what the client received, and compares at every
// check where the client had played all the server sent (until the client plays item results, the checks
// end at the first one). The server is gone afterwards.
void ReplayServer(const std::string& trace, sReplay* replay, tServerDifferences differences);

}  // namespace client::test
