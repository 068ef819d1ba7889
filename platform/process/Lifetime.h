// Lifetime: starting the platform services and ending the process.
#pragma once

// Starts SDL's event and timer services. The window service starts video itself when it opens
// the window, so a missing display shows up there. Safe to call more than once.
void InitPlatform();

// Ends the process with exit status 0; exit handlers run (the window is closed).
[[noreturn]] void EndProgram();
