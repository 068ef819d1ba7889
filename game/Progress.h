// Progress: the progress file "data\save.dat", one byte per element of `elements` in creation
// order and nothing else. Each byte is the element's `unlocked` value plus a mask that depends
// only on the element's position: with `savecounter` = 40 + k for the k-th element (from 1),
// mask = savecounter mod 59 + savecounter mod 4, and the low 8 bits of unlocked + mask are
// stored. Reading subtracts the mask again, without any check of the result.
//
// The file is read once at start-up (or written there when missing) and rewritten after every
// discovery. A rewrite goes through a temporary file that is renamed over the old one, so the
// progress saved before survives a crash or a failed write.
#pragma once

#include "platform/core/String.h"

// The mask counter; 40 before a read or write, 40 + k while element k is handled.
extern int savecounter;

// Start-up: when "data\save.dat" is a file, sets every element's `unlocked` from it, unlocks
// the category of every element found and sets `game.found` to the sum of the decoded values;
// bytes after the last element are ignored. The file is opened for reading only, so a
// read-only file loads. A file with fewer bytes than elements raises the stream read error
// ("Error reading from stream"), which ends the program; the file is not touched. Before that,
// a line on standard error names the file and says to delete or restore it.
// When there is no such file, writes one from the catalogue as built (`found` keeps its
// value). If that write fails (read-only or missing directory, full disk) the game starts
// anyway and says nothing; the next discovery tries again and reports the failure.
// A file that exists but cannot be opened is left alone and the game starts from the catalogue.
void LoadOrCreateProgress();

// Rewrites "data\save.dat" from the catalogue and makes it last (in a browser the write is
// kept only once the page's store took it); `game.found` is not changed. On failure returns
// false with `error` naming the file that failed and the reason
// ("data/save.dat.tmp: No space left on device"); the previous file stays as it was and play
// can go on.
bool WriteProgress(String& error);

// The message shown after a combination with results, given `resultText` (the discoveries)
// and the outcome of WriteProgress.
String DiscoveryMessage(const String& resultText, bool saved, const String& error);
