// The editor's UI text table and version text: built-in defaults, replaced from the message file (GBK).
#pragma once

#include <cstdint>
#include <string>

namespace mapeditor {

constexpr uint32_t kUiTextCount = 364;
// A line of the message file holds at most this many bytes with its line end; the rest of a longer line is
// dropped, so the next entries keep their lines.
constexpr uint32_t kMessageLineBytes = 254;
// The part of a map's version field that the save check clears: the version text with its line end.
constexpr uint32_t kEditorVersionBytes = 8;

// Entries the editor's commands show.
enum : uint32_t {
  kTextNoGbList = 0,
  kTextOneMapOnly = 1,
  kTextWindowLimit = 2,
  kTextOverwrite = 3,
  kTextSaved = 4,
  kTextOpenMapFirst = 5,
  kTextValueModeWarning = 6,
  kTextNeedMap = 7,
  kTextNoBig5List = 8,
  kTextNoGbNameList = 9,
  kTextRenamed = 10,
  kTextFewRoads = 11,
  kTextFineMissing = 12,
  kTextAirport = 13,
  kTextMissingSpots = 18,
  kTextNoFlags = 19,
  kTextSeatsOverFlags = 20,
  kTextSeatFlag = 21,
  kTextFlagMissing = 22,
  kTextFlagTwice = 23,
  kTextIrreversible = 25,
  kTextCloseUnsaved = 26,
  kTextNewMapTitle = 56,
  kTextMapName = 57,
  kTextLotName = 60,
  kTextGround = 58,
  kTextMapHeight = 47,
  kTextMapWidth = 48,
  kTextOk = 31,
  kTextCancel = 32,
  kTextFrameCaption = 279,
  kTextThemeDialogTitle = 327,
  kTextObjectLimit = 331,
  kTextVersionDiffers = 332,
  kTextThemeDiffers = 350,
  kTextWelcome = 351,
  kTextLoneJail = 353,
  kTextLoneHospital = 354,
  kTextLoneRoad = 355,
  kTextTooManyBoxes = 356,
  kTextFewEmptyRoads = 357,
  kTextImportAfterTheme = 358,
  kTextMarkFine = 359,
  kTextMarkSpecialItem = 360,
  kTextEditState = 361,
  kTextFine = 362,
};

// GBK texts, as the message file gives them; the version with its line end.
extern std::string gUiText[kUiTextCount];
extern std::string gEditorVersion;

// An entry's built-in text (UTF-8).
const char* DefaultUiText(uint32_t entry);
// The built-in texts (in GBK) and an empty version.
void ResetUiTexts();
// The version that the editor keeps from a message file's first line (read without its line end): cut so that
// with its line end it fills at most kEditorVersionBytes, then the line end.
std::string EditorVersionText(const std::string& line);
// Reads the message file: line 1 the version (EditorVersionText), lines 2 to 365
// the entries (a missing line gives an empty text). 0 when the file does not open; nothing changes then.
int LoadMessageFile(const std::string& path);
// A message file of the built-in texts under a version (GBK; the sample data writes it).
std::string MessageFileText(const std::string& version);

// An entry that is a printf format of `count` (1 or 2) integer conversions, formatted with the values (GBK);
// an entry with other conversions (as a message file may give) is replaced by its built-in text.
std::string FormatUiText(uint32_t entry, int32_t first, int32_t second, int count);

// "Cannot read" and the file's name (UTF-8): the box for a map or theme file that does not read.
std::string CannotReadText(const std::string& path);

}  // namespace mapeditor
