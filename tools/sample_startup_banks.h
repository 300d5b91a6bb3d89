// The start-up banks of the game program, written for its manifest from their plans (startup_bank_plans.h):
// placeholder tiles, panels, digits, the cursors and the movies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// A picture the writer makes without art of its own: its bank, its entry and the name the entry goes by
// (the bank's first six letters and the entry's number), which no picture shows.
struct sPlaceholder {
  std::string Bank;
  uint32_t Entry = 0;
  std::string Name;
};
// The placeholder pictures of the start-up banks (the expansion's too when expansion is set).
std::vector<sPlaceholder> StartupPlaceholders(bool expansion);

// Writes every bank of the manifest under folder (the expansion's too when expansion is set, with the files
// that make the expansion edition); false with the bank in *why when one cannot be written.
bool WriteStartupBanks(const std::string& folder, bool expansion, std::string* why);

}  // namespace tools
