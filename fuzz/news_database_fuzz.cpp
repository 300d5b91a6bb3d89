// Fuzzes the news database's reader, which the server and the game program share: any file bytes give its
// companies and news items, or a refusal that leaves the tables as they were.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game_file_input.h"
#include "localserver/world/news_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz_support::cGameFileRun run("news_database");
  if (!fuzz_support::WriteGameFile(".\\News\\news.ndb", data, size)) return 0;
  static const char kName[64] = "news.ndb";
  std::vector<localserver::sCompany> companies(1);
  std::vector<localserver::sNewsItem> news(1);
  if (!localserver::ReadNewsFile(kName, &companies, &news) && (companies.size() != 1 || news.size() != 1))
    std::abort();
  return 0;
}
