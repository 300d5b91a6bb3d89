// Writing the news database file, and the sample world's companies and news.
#include "tools/news_writer.h"

#include <cstddef>
#include <cstring>

#include "engine/files/save_stream.h"

namespace tools {

using localserver::kCompanyFileWords;
using localserver::kNewsWords;
using localserver::sCompany;
using localserver::sNewsItem;

namespace {

// Writes count Ints from a byte offset of a packed record.
template <class Record>
void WriteWords(const Record& record, size_t offset, int count) {
  // Each word is copied out with memcpy from the record's bytes at offset + 4·i, so a packed or
  // unaligned field is read without casting its address. The words are taken in memory order, so
  // the fields written this way must follow each other in the struct in the order the file holds
  // them.
  for (int i = 0; i < count; ++i) {
    int32_t word;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(&record) + offset + 4 * static_cast<size_t>(i), 4);
    engine::SaveLoadInt(&word);
  }
}

// Texts are written up to their zero, cut to their field.
template <size_t N>
void WriteText(const char (&field)[N]) {
  // Works on a local copy so the last byte can be forced to zero without touching the const field.
  // A field filled to its last byte is written cut to N - 1 characters.
  char text[N];
  std::memcpy(text, field, N);
  text[N - 1] = 0;
  engine::SaveLoadString(text, N);
}

// The field is zeroed first and strncpy copies at most N - 1 characters, so the last byte always
// stays zero and a longer text is cut. For example, with N = 4, "North" becomes "Nor".
template <size_t N>
void SetText(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

}  // namespace

// The file order is the company count, then each company's name and its words from Category on;
// then the news count, then each item's First word, Title, its words from Word36 on, EffectText
// and NewsLine. Nothing is written when the open fails.
bool WriteNewsDatabase(const std::string& path, const std::vector<sCompany>& companies,
                       const std::vector<sNewsItem>& news) {
  if (!engine::SaveLoadOpen(path.c_str(), 1)) return false;
  // Each list's count goes ahead of its records, so a reader knows how many records follow.
  int32_t count = static_cast<int32_t>(companies.size());
  engine::SaveLoadInt(&count);
  for (const sCompany& company : companies) {
    WriteText(company.Name);
    WriteWords(company, offsetof(sCompany, Category), kCompanyFileWords);
  }
  count = static_cast<int32_t>(news.size());
  engine::SaveLoadInt(&count);
  for (const sNewsItem& item : news) {
    WriteWords(item, offsetof(sNewsItem, First), 1);
    WriteText(item.Title);
    WriteWords(item, offsetof(sNewsItem, Word36), kNewsWords);
    WriteText(item.EffectText);
    WriteText(item.NewsLine);
  }
  // The result depends on the close as well: a close that returns 0 makes the whole write report
  // false.
  return engine::SaveLoadClose() != 0;
}

std::vector<sCompany> SampleCompanies() {
  struct Row {
    const char* name;
    int32_t category, basePrice, shares, volatility, risk;
  };
  static const Row kRows[] = {
      {"North Steel", 0, 3200, 12000, 20, 1},      {"Harbour Shipping", 0, 2400, 15000, 30, 2},
      {"Green Farms", 1, 900, 20000, 15, 1},       {"City Bank", 2, 5600, 8000, 10, 0},
      {"Star Electronics", 3, 4100, 10000, 45, 3}, {"Golden Hotels", 2, 1800, 14000, 25, 2},
      {"Rapid Rail", 0, 2700, 11000, 20, 1},       {"Sunrise Foods", 1, 1200, 18000, 35, 2},
  };
  std::vector<sCompany> companies;
  // Each company gets its own day seed from a running value s → s·31 + 7 that wraps in uint32_t:
  // 17, then 534, then 16561. The seed is masked to 31 bits, so the stored int32_t is never
  // negative.
  uint32_t seed = 17;
  for (const Row& row : kRows) {
    sCompany company = {};
    SetText(company.Name, row.name);
    company.Category = row.category;
    // Price, next price, high and low all start at the base price, so the high-low range starts as
    // a single point.
    company.BasePrice = company.Price = company.NextPrice = row.basePrice;
    company.HighPrice = company.LowPrice = row.basePrice;
    company.TotalShares = row.shares;
    company.Volatility = row.volatility;
    company.Risk = row.risk;
    company.DaySeed = static_cast<int32_t>(seed & 0x7FFFFFFF);
    seed = seed * 31 + 7;
    companies.push_back(company);
  }
  return companies;
}

std::vector<sNewsItem> SampleNews() {
  // Only the operation codes these rows use. As the effect texts show, kPercent's amount is a
  // percentage of the current value (120 is +20%).
  enum : int32_t { kSet = 2, kAdd = 7, kPercent = 8, kSubtract = 10 };
  struct Row {
    const char* title;
    int32_t selectorKind, selectorParam, subject, operation, amount;
    const char* effect;
    const char* line;
  };
  // Subjects: 0 prize pool, 1 price index, 2 level-9 price, 3 level-9 fine, 27 a company's suspension hours.
  // The price index multiplies every price and fine and starts at 1: it moves by whole steps.
  static const Row kRows[] = {
      {"Building boom", 0, 0, 1, kAdd, 1, "Price index +1", "Land and building prices rise."},
      {"Slow market", 0, 0, 1, kSubtract, 1, "Price index -1", "Land and building prices fall."},
      {"Lottery fund", 0, 0, 0, kAdd, 1000000, "Prize pool +1000000", "The lottery prize pool grows."},
      {"Lottery audit", 0, 0, 0, kSubtract, 500000, "Prize pool -500000",
       "Auditors take from the prize pool."},
      {"Chain stores", 0, 0, 2, kPercent, 120, "Chain store price +20%", "Chain stores cost more to open."},
      {"Shopping week", 0, 0, 3, kPercent, 120, "Chain store fine +20%", "Shoppers crowd the chain stores."},
      {"Trading halt", 2, 1, 27, kSet, 24, "One company halted 24 hours", "A company's shares are halted."},
      {"New mayor", 0, 0, 1, kSet, 1, "Price index back to 1", "The new mayor steadies prices."},
  };
  std::vector<sNewsItem> news;
  // First numbers the items 0, 1, 2… in row order.
  int32_t index = 0;
  for (const Row& row : kRows) {
    // Zero-initialised, so any field not set below is written as 0.
    sNewsItem item = {};
    item.First = index++;
    SetText(item.Title, row.title);
    item.Usable = 1;
    item.SelectorKind = row.selectorKind;
    item.SelectorParam = row.selectorParam;
    item.Subject = row.subject;
    item.Operation = row.operation;
    item.Amount = row.amount;
    SetText(item.EffectText, row.effect);
    SetText(item.NewsLine, row.line);
    news.push_back(item);
  }
  return news;
}

}  // namespace tools
