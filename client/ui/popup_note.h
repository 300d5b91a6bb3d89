// Popup notes, which cascade over the board, and the one positioned note box.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace client {

// The entry of the share bank whose frames are the notes' backgrounds.
constexpr uint32_t kNoteEntry = 2;
// The cascade places of the notes, by (open notes - 1) mod 9.
constexpr int32_t kNoteCascadePlaces = 9;
struct sNotePlace {
  int32_t X, Y;
};
constexpr sNotePlace kNoteCascade[kNoteCascadePlaces] = {
    {0, 0}, {200, 0}, {-200, 0}, {0, 145}, {200, 145}, {-200, 145}, {0, 290}, {200, 290}, {-200, 290}};

class cPopupNote {
 public:
  engine::cTASK* Task = nullptr;
  engine::cBANKREAD* Bank = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  std::string Text;  // a copy, for the note's life
  engine::cPICDATA* TextPicture = nullptr;
  engine::cLAYER* TextLayer = nullptr;
  int32_t KeepOpen = 0;
  uint32_t Frame = 0;
  ~cPopupNote();
};
// The note whose task this is, or null for any other task.
cPopupNote* PopupNoteOf(engine::cTASK* task);

// Always opens a new note (modal, in front) with the frame of bank entry 2 behind the text; null when it
// cannot be made.
cPopupNote* ShowPopupNote(engine::cBANKREAD* bank, const char* text, uint32_t frame, int32_t keepOpen);
// The same with a text formatted from a fixed format (never one from outside) into 256 bytes.
cPopupNote* ShowPopupNoteF(engine::cBANKREAD* bank, uint32_t frame, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

class cNoteBox {
 public:
  engine::cBANKREAD* Bank = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  const char* Text = nullptr;  // only during the show call
  engine::cPICDATA* TextPicture = nullptr;
  engine::cLAYER* TextLayer = nullptr;
  int32_t KeepOpen = 0;
  int32_t X = 0, Y = 0;
  ~cNoteBox();
};

// Opens the note box (modal, not topmost, not counted as a dialog) at (x, y) unless one is open.
void ShowNoteBox(engine::cBANKREAD* bank, const char* text, int32_t keepOpen, int32_t x, int32_t y);
engine::cTASK* NoteBoxTask();

}  // namespace client
