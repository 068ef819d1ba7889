// BrowserTurns: giving the browser its turn. A web page's program runs on the browser's own
// thread; the page shows a new frame, and takes keyboard and mouse input, only while the
// program has handed control back. With Asyncify a sleep does that in the middle of a loop and
// carries on where it stopped, so frame loops keep their shape.
#pragma once

#include <cstdint>

// Hands control to the browser for at least `ms` milliseconds (0: for one turn of its event
// loop) and carries on afterwards.
void GiveBrowserTurn(int ms);

// How many turns were given so far: a frame loop that has not given one since its last frame
// gives one before it goes on.
uint64_t BrowserTurnsGiven();
