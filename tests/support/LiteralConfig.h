// LiteralConfig: the configuration tokenizer and reader taken literally, step by step, as the
// reference the fuzz target compares ParseLine and ReadConfig with. It keeps a token store of
// its own, so both sides start from the same state and are compared after every line.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/String.h"

struct LiteralTokens {
  String tokens[10];
  uint8_t count = 0;
};

// ParseLine on `store`: returns the keyword; `notice` receives the warning text when a quoted
// string is left open (it is left alone otherwise).
String LiteralParseLine(LiteralTokens& store, const String& line, const String& place,
                        std::optional<String>& notice);

// Lines as the reader sees them: bytes up to a line feed or a zero byte, carriage returns
// dropped, each byte one character; the end of the data ends the last line, and empty data
// still gives one empty line.
std::vector<String> LiteralLines(const std::vector<uint8_t>& bytes);

// The outcome of reading a configuration file: the settings, or the fatal message, and the
// notices shown on the way.
struct LiteralConfigResult {
  std::optional<String> fatal;
  std::vector<String> notices;
  int32_t width = 96, height = 32, scale = 1;
  String tileset = u"data\\image\\curses.png";
  String pallet = u"data\\image\\pallet.png";
  String title = u"Gloamreach";
};

// ReadConfig of the file `bytes` named `path`, starting from the default settings. Sizes and
// scale below 1 are refused with "Invalid NAME 'TEXT' PLACE: it must be at least 1". `path`
// must be absolute: fatal messages about a file given otherwise add its absolute path, which
// the reference leaves out. A relative image path that names a file only beside the
// configuration file is taken from there.
LiteralConfigResult LiteralReadConfig(LiteralTokens& store, const std::vector<uint8_t>& bytes,
                                      const String& path);
