// Big5 and GB2312 texts converted character by character with two parallel code tables, and the renaming of
// a map's lots with a pair of name lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mapdoc {
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

// Codes lead byte first (lead << 8 | trail). Entry i of one table is the character of entry i of the other;
// the tables run by GB code and end with a zero entry. Where several Big5 characters share one GB code the
// preferred traditional form comes first, so GB -> Big5 gives it.
extern const std::vector<uint16_t> gBig5Codes;
extern const std::vector<uint16_t> gGbCodes;

// The first entry from first up to end that equals code, or end.
const uint16_t* FindCode(const uint16_t* first, const uint16_t* end, uint16_t code);

// Convert a zero-terminated text in place; the length stays. Two-byte characters (a lead byte 0x81-0xFE
// followed by a byte that is not the end) found in the table are replaced; everything else stays.
void Big5ToGb(char* text);
void GbToBig5(char* text);

// Lot renaming: for each pair of lines (as long as both lists have one), every lot whose name begins with
// the Big5 line (ASCII letters in either case) gets the GB line as its name, cut to the name field at a
// character boundary. Returns the number of renamings.
uint32_t RenameLots(mapdoc::cZANDMAP& map, const std::vector<std::string>& big5Lines,
                    const std::vector<std::string>& gbLines);
// The lines of a name list without their line ends (a last line without one is whole); false when the file
// does not open. A line longer than 254 bytes with its line end is cut, the next lines unchanged.
bool ReadNameList(const std::string& path, std::vector<std::string>* lines);

}  // namespace mapeditor
