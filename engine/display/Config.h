// Config: the display configuration file and the line tokenizer it is read with.
//
// ParseLine splits one line into a keyword and up to `maxtokens` arguments and leaves the
// arguments in the engine-wide token store; it knows nothing of configuration keywords.
// ReadConfig reads a configuration file ("width", "height", "tileset", "pallet", "title",
// "scale", one keyword and one argument per line, "//" comments) into `display`.
#pragma once

#include <cstdint>

#include "platform/core/String.h"

constexpr int maxtokens = 10;

// Arguments of the last parsed line: the first `tokencount` entries are valid. `tokencount`
// reads maxtokens + 1 when a line had more arguments than the store holds.
extern String tokens[maxtokens];
extern uint8_t tokencount;

// Characters allowed in a keyword or an unquoted argument: printable ASCII (blank to tilde)
// except `,` (the argument separator) and `<` `=` `>` `?`, which are dropped outside quotes.
extern const String tokenchars;
extern const String commentmarker;  // "//"

// Tokenizes `line` into `tokens` and returns its keyword, trimmed. `place` ("on line N of
// PATH") only names the line in the warning for a quoted string left open, which is shown in a
// modal notice box; the line's text read so far is kept. A comment line returns the empty
// keyword and leaves the previous line's arguments in place.
String ParseLine(const String& line, const String& place);

// tokencount 0 and every token empty.
void ClearTokens();
// For each of the first `tokencount` tokens: tabs and double quotes become blanks, then trim.
void FinishTokens();

// Reads the configuration file at `path` into `display` and sets `display.configloaded`. A
// relative tileset or palette path that names no file from the working directory but one from
// the configuration file's folder is stored as that one.
// Fatal: the file cannot be opened, an unknown keyword (the empty one included), a line without
// exactly one argument, and a width, height or scale below 1 (each would leave the grid or the
// window without a size).
void ReadConfig(const String& path);
