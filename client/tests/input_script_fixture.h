// The scripted input of a program test (the file ZANDOR_INPUT names): lines "<ms> <input>" written in the
// time order the program reads them in, whatever order they were added in; lines of one time keep theirs.
#pragma once

#include <map>
#include <string>

namespace client::test {

// A spot of the screen as the script writes it: "x y".
std::string Spot(int x, int y);

class cInputScript {
 public:
  // Any line of input: "key ...", "mouse ...", "text ...", "wait ...", "focus in", "close".
  cInputScript& Line(int at, const std::string& input);
  // A key held for holdMs (the panels read the key's state): down, then up.
  cInputScript& Key(int at, const std::string& key, int holdMs = 100);
  // A key pressed and released within one step of the program, with the modifiers held ("alt ctrl").
  cInputScript& KeyPress(int at, const std::string& key, const std::string& modifiers = "");
  // A key held with a modifier around it: the modifier down, the key keyAfter ms later, the modifier up
  // 300 ms after the start.
  cInputScript& KeyWith(int at, const std::string& modifier, const std::string& key, int keyAfter = 100);
  // A click of a button at a spot ("x y"); the program releases it some frames later.
  cInputScript& Click(int at, const std::string& spot, const std::string& button = "left");
  cInputScript& Click(int at, int x, int y, const std::string& button = "left");
  // The left button pressed at a spot and released holdMs later.
  cInputScript& Press(int at, const std::string& spot, int holdMs);
  cInputScript& DoubleClick(int at, const std::string& spot);
  // The pointer brought to a spot.
  cInputScript& Move(int at, const std::string& spot);
  cInputScript& Move(int at, int x, int y);
  // A click with the pointer brought there moveBefore ms earlier.
  cInputScript& PointedClick(int at, const std::string& spot, int moveBefore = 100);
  cInputScript& PointedClick(int at, int x, int y, int moveBefore = 100);
  // Text typed into the focused field.
  cInputScript& Text(int at, const std::string& text);
  // The later lines held until the log shows the text.
  cInputScript& Wait(int at, const std::string& text);

  // Another script's lines among these (after these where the times are equal).
  cInputScript& operator+=(const cInputScript& other);
  friend cInputScript operator+(cInputScript script, const cInputScript& other) { return script += other; }

  // The time of the last line; 0 when there is none.
  int End() const;
  // The script's text, in time order.
  std::string Lines() const;
  // The lines by their time, without it; of a script that lives on (not of a temporary one).
  const std::multimap<int, std::string>& ByTime() const& { return lines_; }
  const std::multimap<int, std::string>& ByTime() const&& = delete;

 private:
  std::multimap<int, std::string> lines_;
};

}  // namespace client::test
