// InputLine: a modal one-line text prompt. It runs a frame loop of its own, showing the prompt
// and the text typed so far in a one-row box at window cell (2, 2) with a blinking cursor, and
// returns the typed text when Enter is pressed. Nothing else is drawn while it waits: the rest
// of the window stays clear and the caller's loop does not advance.
//
// The shown line is prompt + "@colour@" + text + "@@" + cursor, written with colour codes on, so
// the typed text shows in `colour` and a typed "@" acts as a colour code there. The line is
// centred in the box by box width / 2 - (line length without the cursor) / 2, the lengths
// counting the "@" codes; a line too long to start inside the box starts at its first column
// and is cut at its right edge.
//
// The last picture: once Enter is pressed, the box becomes a bar of background 1 holding the
// answered line where the live line stood (prompt in colour 0, then the text in `colour`, no
// cursor, colour codes off so a typed "@" shows as itself), and is drawn once at window cell
// (2, row) into the back buffer without presenting the frame. A caller that draws over the back
// buffer without clearing it first shows it with its next Flip, as a confirmation of the answer
// in place of the prompt when row is 2; one that clears first (as the game's loop does) never
// does.
#pragma once

#include <cstdint>

#include "platform/core/String.h"

// The text typed so far; it keeps the typed text after InputLine returns.
extern String inputtext;
// The characters the prompt accepts: letters, digits and some punctuation; not the blank, the
// double quote, the minus sign, the equals sign or the tilde.
extern String inputchars;

// Asks for one line of text and returns it when Enter is pressed. Backspace removes the last
// character; any character not in `inputchars` is ignored. Pending key presses and typed
// characters are discarded at the start and at the end.
String InputLine(const String& prompt, int row, uint8_t colour);
