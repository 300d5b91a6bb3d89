// Importing a theme from a folder of layered pictures: the theme file from its ground and road pictures, and
// the eight object banks A to H from its numbered element pictures, all written or none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace mapdoc {
class cTHEME;
}  // namespace mapdoc

namespace mapeditor {

// The theme folders' parent, under the working folder.
constexpr const char* kThemeSourceFolder = "PicSou\\MapData";
// An element file holds at most this many pictures (layers 1 to 100).
constexpr uint32_t kMaxElementPictures = 100;
// Bank H reads this many files, whatever NpcIndex holds; it names them after names 1 to 10.
constexpr uint32_t kNpcFiles = 10;

// One bank's element files: prefix, two-digit number, suffix; the theme list that counts and names them.
struct sElementBank {
  char letter;
  const char* prefix;
  const char* suffix;
  uint32_t list;       // mapdoc's index list
  uint32_t caption;    // the UI text shown while the bank is made
  bool singlePicture;  // the spots' bank keeps each file's first picture
};
constexpr size_t kElementBankCount = 8;
extern const sElementBank kElementBanks[kElementBankCount];

// The file of number i of a bank ("AA00.PSD", "B0100.PSD", "C10.PSD").
std::string ElementFileName(size_t bank, uint32_t number);
// The number of a bank's first file: 0 for the lots (the empty lot's file), else 1.
uint32_t FirstElementFile(size_t bank);
// The numbers of a bank's files for a theme: first to last inclusive (none when last < first).
void ElementFileRange(size_t bank, const mapdoc::cTHEME& theme, uint32_t* first, uint32_t* last);

// A copy of a picture in the banks' form: 16-bit 565 spans whose zero pixels are transparent (runs skipped
// when drawn), no visible pixel made zero. Null when it cannot be made.
engine::cPICDATA* BankFormPicture(engine::cPICDATA* picture);

// The pictures of layers 1 to n - 1 of a layered file as one list in the banks' form, their offsets moved
// by (-160, -82). Null, with the reason in why, for a file that does not read, has no pictures or more than
// 100.
engine::cPICLINK* Anm_2_Piclink(const std::string& path, std::string* why);

// Builds the theme from workDir\PicSou\MapData\<folder> and writes its .YTD and banks A-H into
// workDir\PicData\themes, through a staging folder whose files replace the old ones at the end. progress is
// told each bank's caption entry before it is made. On success theme holds the built theme; on failure
// (why: the reason, naming the file) nothing in PicData\themes and nothing in theme has changed.
bool ImportTheme(const std::string& workDir, const std::string& folder, mapdoc::cTHEME* theme,
                 std::string* why, const std::function<void(uint32_t caption)>& progress = {});

}  // namespace mapeditor
