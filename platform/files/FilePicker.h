// FilePicker: the system's own way to hand a program a file and to take one from it, for a
// program that cannot reach the person's files by name: in a web page that is the browser's
// file picker and its downloads. On a desktop a program names files itself, and there is none.
#pragma once

#include "platform/core/String.h"

// True where files come from a picker and leave as downloads (a web page).
bool SystemPicksFiles();
// Shows the picker and waits for the choice; the chosen file is copied among the program's own
// files and its path there returned. Empty when nothing was chosen, or where there is no picker.
String PickFileToOpen();
// Hands the program's file at `path` to the person as a download of the same name. False where
// there are no downloads, or the file cannot be read.
bool OfferDownload(const String& path);
