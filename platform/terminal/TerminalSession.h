// TerminalSession: the terminal a program runs in, taken over and given back. Opening it puts
// the terminal into raw mode on its alternate screen with the cursor hidden, and asks for mouse
// reports (xterm's SGR form) and bracketed paste; closing it, or the program ending in any way
// the process can see (exit, SIGINT, SIGTERM, SIGHUP, a crash), leaves the terminal as it was
// found: main screen, cursor shown, modes off, colours reset, its termios settings back.
//
// Output never blocks: it goes through a non-blocking descriptor of its own, so a slow link only
// makes WriteTerminal keep what it could not send yet. Input is read only when some has come.
//
// POSIX systems only (posix/TerminalSessionPosix.cpp); a browser page has none (web/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What keeps this process from running in its terminal ("standard output is not a terminal",
// "TERM is not set", ...); empty when it can.
std::string TerminalMissing();

// Takes the terminal over. Fatal, naming what is missing, when TerminalMissing is not empty.
// Registers the restoring at exit and as the fatal path's first step. Only the first call does
// anything.
void OpenTerminalSession();
bool TerminalSessionOpen();

// Gives the terminal back as it was found (safe to call more than once).
void CloseTerminalSession();

// The terminal's size in cells as it reports it now; false when it reports none.
bool MeasureTerminal(int& columns, int& rows);
// True once after each change of the terminal's size (SIGWINCH).
bool TakeTerminalResize();

// Reads up to `size` bytes that have arrived, without waiting; 0 when none. The terminal
// hanging up (end of input, a read error) counts as SIGHUP (TerminalEndSignal).
size_t ReadTerminal(uint8_t* buffer, size_t size);
// Sends as much of the front of `pending` as the terminal takes now and removes it; true when
// nothing is left. Output to a terminal that hung up is dropped.
bool WriteTerminal(std::string& pending);

// SIGINT, SIGTERM or SIGHUP once one asked the process to end (the terminal was given back in
// the signal handler already), else 0.
int TerminalEndSignal();

// Whether frames are wrapped in synchronized output (mode 2026). Decided by TERM: on everywhere
// except the Linux console and the old VT terminals, which may show an unknown mode's sequence;
// terminals that do not know the mode ignore it.
bool TerminalSynchronizes();
