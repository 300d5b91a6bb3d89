// The news database file: companies and news items written through the save stream, and the sample set.
#pragma once

#include <string>
#include <vector>

#include "localserver/world/news_database.h"

namespace tools {

// Writes the companies and news items as the server reads them; false when the file cannot be written.
bool WriteNewsDatabase(const std::string& path, const std::vector<localserver::sCompany>& companies,
                       const std::vector<localserver::sNewsItem>& news);

// The sample world's companies and news items.
std::vector<localserver::sCompany> SampleCompanies();
std::vector<localserver::sNewsItem> SampleNews();

}  // namespace tools
