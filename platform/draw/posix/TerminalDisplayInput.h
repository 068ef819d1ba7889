// The terminal's input handed to the polled input (Input.h): keys, typed and pasted text, mouse
// reports, and the end of the program when a signal asked for it. Part of the terminal display.
#pragma once

// Starts reading the terminal's input at every PumpEvents; mouse reports put the pointer at the
// centre of their cell, cells being cellw x cellh pixels.
void StartTerminalInput(int cellw, int cellh);

// A frame was shown. A terminal reports a key's press and never its release, so a key counts as
// held until the first frame after its press was shown: every frame loop that asks IsKeyDown
// sees it down once.
void TerminalFrameShown();
