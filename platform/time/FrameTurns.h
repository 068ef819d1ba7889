// FrameTurns: whether a frame owes the system a turn. Where a program runs only while it hands
// control back (a web page), a frame loop that is late and gave no turn since its last frame
// gives one before it goes on, so that no loop shuts the page out. Elsewhere nothing is owed.
#pragma once

// True when no turn was given to the system since the last FrameDone.
bool LateFrameOwesATurn();

// Marks the end of a frame.
void FrameDone();
