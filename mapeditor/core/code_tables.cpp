// The code tables, the two conversions and the lot renaming.
#include "mapeditor/core/code_tables.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>

#include "engine/display/big5_gb_pairs.h"
#include "mapdoc/map_document.h"
#include "mapdoc/object_common.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/core/text_cut.h"

namespace mapeditor {
namespace {

// Traditional characters that a shared simplified code goes back to (仆 C6CD -> 僕 B9B2, 铺 C6CC -> 舖 E745,
// 扑 C6CB -> 扑 A5B7); other ties keep Big5 order.
constexpr uint16_t kPreferredBig5[] = {0xA5B7, 0xE745, 0xB9B2};

// Pair indexes ordered by GB code, preferred forms first within a code.
std::vector<uint32_t> TableOrder() {
  // The stable sort orders by GB code (column 1). Within one GB code the preferred Big5 forms come
  // first, and the rest keep their pair-table order.
  std::vector<uint32_t> order(engine::kBig5GbPairCount);
  std::iota(order.begin(), order.end(), 0u);
  // Rank 0 is given to the preferred codes, rank 1 to all others.
  auto rank = [](uint16_t big5) {
    const uint16_t* end = std::end(kPreferredBig5);
    return std::find(std::begin(kPreferredBig5), end, big5) == end ? 1 : 0;
  };
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const auto& pa = engine::kBig5GbPairs[a];
    const auto& pb = engine::kBig5GbPairs[b];
    if (pa[1] != pb[1]) return pa[1] < pb[1];
    return rank(pa[0]) < rank(pb[0]);
  });
  return order;
}

// Column 0 gives Big5 and column 1 gives GB. Both tables use the same order, so equal indexes are
// the same character. The trailing zero lies outside the range Convert searches.
std::vector<uint16_t> BuildTable(uint32_t column) {
  std::vector<uint16_t> table;
  table.reserve(engine::kBig5GbPairCount + 1);
  for (uint32_t index : TableOrder()) table.push_back(engine::kBig5GbPairs[index][column]);
  table.push_back(0);
  return table;
}

// A byte below 0x81, 0xFF, or a lead byte just before the terminator advances one byte. Any other
// pair, such as bytes C6 CD forming 0xC6CD, advances two bytes whether or not it is found. A match
// is replaced by the entry at the same index in to. Because the search is linear from the start,
// GB→Big5 takes the first, preferred entry.
void Convert(char* text, const std::vector<uint16_t>& from, const std::vector<uint16_t>& to) {
  const uint16_t* first = from.data();
  // end points at the trailing zero, so the search covers only real pairs.
  const uint16_t* end = first + from.size() - 1;
  auto* bytes = reinterpret_cast<uint8_t*>(text);
  while (*bytes) {
    if (*bytes < 0x81 || *bytes == 0xFF || bytes[1] == 0) {
      ++bytes;
      continue;
    }
    const uint16_t code = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    const uint16_t* found = FindCode(first, end, code);
    if (found != end) {
      const uint16_t replacement = to[static_cast<size_t>(found - first)];
      bytes[0] = static_cast<uint8_t>(replacement >> 8);
      bytes[1] = static_cast<uint8_t>(replacement);
    }
    bytes += 2;
  }
}

// The name must begin with the whole line, with ASCII letters compared case-insensitively. An
// empty line matches every name, and a name that ends before the line does not match. The name is
// read only up to its terminator.
bool SameStart(const char* name, const std::string& line) {
  for (size_t i = 0; i < line.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (name[i] == 0 || lower(name[i]) != lower(line[i])) return false;
  }
  return true;
}

}  // namespace

const std::vector<uint16_t> gGbCodes = BuildTable(1);
const std::vector<uint16_t> gBig5Codes = BuildTable(0);

const uint16_t* FindCode(const uint16_t* first, const uint16_t* end, uint16_t code) {
  return std::find(first, end, code);
}

void Big5ToGb(char* text) {
  Convert(text, gBig5Codes, gGbCodes);
}

void GbToBig5(char* text) {
  Convert(text, gGbCodes, gBig5Codes);
}

// The count is of matching cells; a lot renamed by an earlier line pair can match a later Big5
// line again. The name is zeroed first, and the copy is cut to one byte less than the field, so
// the result always stays terminated.
uint32_t RenameLots(mapdoc::cZANDMAP& map, const std::vector<std::string>& big5Lines,
                    const std::vector<std::string>& gbLines) {
  uint32_t renamed = 0;
  const size_t pairs = std::min(big5Lines.size(), gbLines.size());
  for (size_t line = 0; line < pairs; ++line) {
    for (uint32_t word : map.mapSym) {
      const mapdoc::sMapSymCell sym{word};
      if (word == 0 || sym.Kind() != mapdoc::kKindBuildin) continue;
      mapdoc::cPlacedObject* object = map.objects[sym.ObjectIndex()].get();
      if (!object || object->Kind() != mapdoc::kKindBuildin) continue;
      auto* lot = static_cast<mapdoc::cBUILDIN*>(object);
      if (!SameStart(lot->name, big5Lines[line])) continue;
      std::memset(lot->name, 0, sizeof lot->name);
      const std::string& gb = gbLines[line];
      std::memcpy(lot->name, gb.data(), CutLength(gb, sizeof lot->name - 1));
      ++renamed;
    }
  }
  return renamed;
}

// lines is cleared only once the file has opened, so a failure leaves it as it was. One trailing
// CR is dropped so CRLF files read the same as LF files. Each line is cut to 253 bytes by
// CutLength.
bool ReadNameList(const std::string& path, std::vector<std::string>* lines) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  lines->clear();
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(CutLength(line, 253));
    lines->push_back(line);
  }
  return true;
}

}  // namespace mapeditor
