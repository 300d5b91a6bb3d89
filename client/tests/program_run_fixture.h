// The base of tests that run the built Zandor program out of process on the virtual clock, in a scratch copy
// of the start-up data, with scripted input, and read its log.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client_fixture.h"
#include "input_script_fixture.h"

namespace client::test {

struct sProgramRun {
  int exitCode = -1;
  std::string log;
  // The time of the first log line that contains text, or -1.
  int TimeOf(const std::string& text) const;
  std::vector<int> TimesOf(const std::string& text) const;
  // The log's lines that contain text, in order, without their times.
  std::vector<std::string> LinesWith(const std::string& text) const;
};

// A log line of the game program that tells that its run cannot succeed: it could not reach its server.
std::vector<std::string> CannotSucceedTexts();

// Runs a shell command that starts the game program, then reads the log it wrote: the exit code and the log.
// A log line holding one of the fatal texts, or a crash, ends it at once and fails the test with the reason.
sProgramRun RunProgram(const std::string& command, const std::filesystem::path& log,
                       const std::vector<std::string>& fatalTexts);
// A run as its log and wait status (-1: it was killed) tell it.
sProgramRun ReadProgramRun(const std::filesystem::path& log, int status);

// The pixels of a picture file as ImageMagick reads it (8-bit red, green and blue, row by row), through a
// binary PPM beside it; empty when it cannot be read.
std::vector<uint8_t> ReadPicturePixels(const std::string& picture, int32_t* width, int32_t* height);

// The local seat's input in a whole game: every two seconds a move card chosen by its key and Space (which
// plays the move, answers an open event dialog or closes a note), two times in three after N (which declines
// a lot the build dialog offers, so that the seat keeps money enough to play to the end); now and then a card
// by its hot key (Alt and a number), a tool (Ctrl and a number) and a skill (a number). After seven minutes
// it rests. The script holds the other input too, which no cycle overlaps in its quiet spans (from, to).
cInputScript LocalSeatPolicy(cInputScript input = {}, const std::vector<std::pair<int, int>>& quiet = {});
// Saving into slot 0-9 through the system menu of the 640 x 480 board at (0, 448): its save entry; the save
// dialog 10 px right of and 166 px above it, its rows from (4, 20) 20 px apart and its confirm button; the
// message box's middle.
cInputScript SaveClicks(int at, int slot);
// Loading slot 0-9 through the same menu's load entry beside the save entry: the load dialog where the save
// dialog stands, its row and its confirm button.
cInputScript LoadClicks(int at, int slot);

// A record of a record trace (ZANDOR_RECORDS): sent to the server or received from it, its kind (its
// length) and bytes.
struct sTracedRecord {
  bool outgoing = false;
  uint32_t kind = 0;
  std::vector<uint8_t> bytes;
  int32_t Int(size_t at) const;
};
// The records of a kind in a trace file, in order.
std::vector<sTracedRecord> ReadRecordTrace(const std::string& file, uint32_t kind);

class cProgramTest : public cClientTest {
 protected:
  explicit cProgramTest(const std::string& folder);
  // Runs the program in the scratch folder until quitAt ms. environment: more "NAME=value" words.
  sProgramRun Run(const std::string& arguments, int quitAt, const cInputScript& input = {},
                  bool virtualClock = true, const std::string& sound = "recording",
                  const std::string& environment = "");
  // As Run, in a folder of the scratch folder ("." is the scratch folder itself) with its own input, log and
  // runtime folder: a second program may run in another at once.
  sProgramRun RunIn(const std::string& folder, const std::string& arguments, int quitAt,
                    const cInputScript& input = {}, bool virtualClock = true,
                    const std::string& sound = "recording", const std::string& environment = "");
  // Compares a PNG with the golden picture of that name in the tests' data folder (--update-expected
  // writes it); the pixels that differ by more than a little are counted by ImageMagick.
  static void ExpectGolden(const std::string& png, const std::string& goldenName);
  // The colour distance a pixel of the program's screen may differ by (another blending may round otherwise).
  static constexpr int kGoldenFuzzPercent = 3;
  // Whether a pixel of a shot has the colour given, within the 16-bit screen's rounding.
  static bool PixelIs(const std::string& shot, int x, int y, const int (&rgb)[3]);
  // The pixels that differ between two regions of the shots (w x h at x, y and at x2, y2).
  static int Differing(const std::string& a, int x, int y, const std::string& b, int x2, int y2, int w,
                       int h);

  static constexpr const char* kProgram = ZANDOR_BINARY_DIR "/client/Zandor";
  cScratchFolder folder_;
  // The log lines that end a run at once as a failure; a test that awaits one of them clears them.
  std::vector<std::string> fatalTexts_ = CannotSucceedTexts();
};

}  // namespace client::test
