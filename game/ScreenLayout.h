// ScreenLayout: where the screens put their parts on a grid of any size from 40 x 24 cells up
// (the grid follows the game's window). At 96 x 40 every screen is laid out as it always was:
// the help texts on their own lines from column 4, the entries from row 5, and the footer on
// the second row from the bottom with "Found:" at column 4 and the buttons at W - 31 ("Hint"),
// W - 21 and W - 11. A narrower grid wraps the help texts at its edge, which moves the entries
// down, and moves "Found:" two rows up when the buttons would reach it.
#pragma once

#include <vector>

#include "platform/core/String.h"

// `text` cut into lines of at most `width` characters at its spaces (a longer word is cut).
std::vector<String> WrapText(const String& text, int width);

// The help lines at the top of each screen, from column 4 of row 1: `lines` as they are where
// each fits the grid, else their words wrapped at the grid's edge.
std::vector<String> HelpLines(const std::vector<String>& lines);
std::vector<String> CategoriesHelp();
std::vector<String> CategoryHelp();
std::vector<String> OverviewHelp();
// Writes help lines into the screen grid from column 4 of row 1 (foreground 14).
void DrawHelp(const std::vector<String>& lines);

// The footer's buttons, each 6 x 3 cells from its column on row H - 3 (its label on H - 2).
int HintColumn();
int SecondButtonColumn();  // "Overview" or "Return"
int CombineColumn();
int ButtonRow();  // the labels' row, H - 2

// The "Found:" line's row: H - 2, or H - 4 when the buttons would overlap it.
int FoundRow();
// The first row the footer uses: nothing of the entries may reach it.
int FooterTop();
