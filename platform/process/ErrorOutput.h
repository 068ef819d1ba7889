// ErrorOutput: where the text of a fatal error goes, so that whoever started the program learns
// why it ended. Elsewhere that is standard error. On Windows the game is a GUI program, which has
// no standard error when started by a double click: there the text goes to standard error when
// one was given (redirected, or a console program), else to the console of the program that
// started it, else into a message box.
#pragma once

#include <string>

// Writes `text` (UTF-8) as it is, with no line end added, and flushes it.
void WriteErrorText(const std::string& text);
