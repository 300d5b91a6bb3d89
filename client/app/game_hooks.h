// The wiring of the hooks: every folder's entries installed in one place, and the entries left empty.
#pragma once

#include <string>
#include <vector>

namespace client {

// Installs every folder's entries in the hooks of the folders below it. A debug build stops here when an
// entry that built code fills is left empty.
void InstallGameHooks();
// Every hook struct back to its empty entries.
void ResetGameHooks();
// "Struct.Entry" of each entry that is empty now.
std::vector<std::string> EmptyHookEntries();
// The empty entries that are not on their struct's list of entries no built code fills yet.
std::vector<std::string> MissingHookEntries();
// "Struct.Entry" of each entry on the lists of entries no built code fills yet.
std::vector<std::string> StillEmptyHookEntries();

}  // namespace client
