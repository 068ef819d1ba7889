// GridText: a grid's glyph plane as text, so a whole grid is compared in one assertion. Rows are
// separated by "|", each glyph is the character of its code and glyph 0 shows as `zero`.
#pragma once

#include <string>

class tilemap;

std::string GridText(const tilemap& map, char zero = '.');
