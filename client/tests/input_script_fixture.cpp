// Writing the scripted input of a program test.
#include "input_script_fixture.h"

#include <sstream>

namespace client::test {

// Spot(30, 40) gives "30 40", the form every mouse line here ends with.
std::string Spot(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

// Every other builder goes through here. A multimap's emplace puts a new line after any lines
// already at that time, so lines of one time come out in the order they were added. Returning
// *this lets calls be chained.
cInputScript& cInputScript::Line(int at, const std::string& input) {
  lines_.emplace(at, input);
  return *this;
}

// Key(500, "A") writes "500 key A down" and "600 key A up".
cInputScript& cInputScript::Key(int at, const std::string& key, int holdMs) {
  return Line(at, "key " + key + " down").Line(at + holdMs, "key " + key + " up");
}

cInputScript& cInputScript::KeyPress(int at, const std::string& key, const std::string& modifiers) {
  return Line(at, "key " + key + " press" + (modifiers.empty() ? "" : " " + modifiers));
}

// With the defaults, the modifier goes down at at, the key at at+100, its release at at+200 and
// the modifier's release at at+300; that last time does not depend on keyAfter.
cInputScript& cInputScript::KeyWith(int at, const std::string& modifier, const std::string& key,
                                    int keyAfter) {
  Line(at, "key " + modifier + " down");
  Key(at + keyAfter, key);
  return Line(at + 300, "key " + modifier + " up");
}

cInputScript& cInputScript::Click(int at, const std::string& spot, const std::string& button) {
  return Line(at, "mouse " + button + " click " + spot);
}

cInputScript& cInputScript::Click(int at, int x, int y, const std::string& button) {
  return Click(at, Spot(x, y), button);
}

// Always the left button; Click names its button.
cInputScript& cInputScript::Press(int at, const std::string& spot, int holdMs) {
  return Line(at, "mouse left down " + spot).Line(at + holdMs, "mouse left up " + spot);
}

cInputScript& cInputScript::DoubleClick(int at, const std::string& spot) {
  return Line(at, "mouse left double " + spot);
}

cInputScript& cInputScript::Move(int at, const std::string& spot) {
  return Line(at, "mouse move " + spot);
}

cInputScript& cInputScript::Move(int at, int x, int y) {
  return Move(at, Spot(x, y));
}

cInputScript& cInputScript::PointedClick(int at, const std::string& spot, int moveBefore) {
  return Move(at - moveBefore, spot).Click(at, spot);
}

cInputScript& cInputScript::PointedClick(int at, int x, int y, int moveBefore) {
  return PointedClick(at, Spot(x, y), moveBefore);
}

cInputScript& cInputScript::Text(int at, const std::string& text) {
  return Line(at, "text " + text);
}

cInputScript& cInputScript::Wait(int at, const std::string& text) {
  return Line(at, "wait " + text);
}

// Adding a script to itself goes through a copy, because new lines at one time land after the line
// being visited and the loop would keep meeting them. Each of other's lines goes after this
// script's lines of the same time.
cInputScript& cInputScript::operator+=(const cInputScript& other) {
  if (&other == this) return *this += cInputScript(other);
  for (const auto& [at, line] : other.lines_) lines_.emplace(at, line);
  return *this;
}

// The map is ordered by time, so its last key is the latest; after Key(500, "A") it is 600.
int cInputScript::End() const {
  return lines_.empty() ? 0 : lines_.rbegin()->first;
}

// Each line is written "<at> <input>" and ended with a newline, in key order; ParseInputScript
// reads that form.
std::string cInputScript::Lines() const {
  std::ostringstream text;
  for (const auto& [at, line] : lines_) text << at << " " << line << "\n";
  return text.str();
}

}  // namespace client::test
