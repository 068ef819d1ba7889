/*
 * Places the screens' parts from the current display size and wraps the help text to fit it. Help
 * lines stay as written only when each one fits from column 4; otherwise they are joined and
 * rewrapped as one paragraph. Button columns count back from the right edge, and the Found line
 * shares their row only when the grid is wide enough.
 */
#include "game/ScreenLayout.h"

#include "engine/display/DisplaySettings.h"
#include "engine/grid/tilemap.h"
#include "game/GameState.h"

namespace {

constexpr int kHelpColumn = 4;
constexpr int kFoundColumn = 4;
// "Found: 128 / 128", the longest the line gets, and a blank cell after it.
constexpr int kFoundWidth = 17;

bool FitsFromHelpColumn(const String& line) {
  return kHelpColumn + static_cast<int>(line.size()) <= display.width;
}

String Joined(const std::vector<String>& lines) {
  String text;
  for (const String& line : lines) text += (text.empty() ? u"" : u" ") + line;
  return text;
}

// Cuts the next line off `rest` (spaces at the cut are dropped).
String NextLine(String& rest, int width) {
  size_t cut = rest.size();
  // The cut is the last space at most width characters in: for example, width 10 on "Scroll the
  // list" finds the space at index 10 and gives "Scroll the". With no such space, or one only at
  // index 0, the word is cut at width, so each line takes at least one character.
  if (static_cast<int>(rest.size()) > width) {
    const size_t space = rest.rfind(u' ', width);
    cut = space == String::npos || space == 0 ? width : space;
  }
  String line = rest.substr(0, cut);
  rest.erase(0, cut);
  while (!rest.empty() && rest.front() == u' ') rest.erase(0, 1);
  return line;
}

// "Found:" needs 17 cells from column 4, so it shares the button row once W - 31 >= 21, that is
// from W = 52.
bool FooterOnOneRow() {
  return HintColumn() >= kFoundColumn + kFoundWidth;
}

}  // namespace

std::vector<String> WrapText(const String& text, int width) {
  std::vector<String> lines;
  if (width < 1) return lines;
  String rest = text;
  while (!rest.empty()) lines.push_back(NextLine(rest, width));
  return lines;
}

std::vector<String> HelpLines(const std::vector<String>& lines) {
  bool fit = true;
  for (const String& line : lines) fit = fit && FitsFromHelpColumn(line);
  if (fit) return lines;
  // One blank column at the right edge, as far from it as the help starts from the left.
  return WrapText(Joined(lines), display.width - kHelpColumn - 1);
}

std::vector<String> CategoriesHelp() {
  return HelpLines({u"Click on a category to select an element within."});
}

std::vector<String> CategoryHelp() {
  return HelpLines({u"Select two elements with LMB and combine them with ENTER. RMB to",
                    u"switch selection. SPACEBAR to exit a category."});
}

std::vector<String> OverviewHelp() {
  return HelpLines({u"Scroll the list using the arrow keys."});
}

void DrawHelp(const std::vector<String>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    game.screen->InsertString(kHelpColumn, 1 + static_cast<int>(i), lines[i], 14, 255, 0, 0, 1);
  }
}

// At W = 96 the buttons start at columns 65, 75 and 85.
int HintColumn() {
  return display.width - 31;
}

int SecondButtonColumn() {
  return display.width - 21;
}

int CombineColumn() {
  return display.width - 11;
}

int ButtonRow() {
  return display.height - 2;
}

int FoundRow() {
  return FooterOnOneRow() ? display.height - 2 : display.height - 4;
}

int FooterTop() {
  // The row above the moved-up Found line, or else the buttons' top row, H - 3.
  return FooterOnOneRow() ? display.height - 3 : display.height - 5;
}
