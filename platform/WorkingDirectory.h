// Makes the directory that holds the running executable the working directory, so that files
// named relative to it (data/graphics.txt, data/save.dat) are found wherever the program was
// started from. Returns false (and changes nothing) when the directory cannot be determined.
#pragma once

#include <string>

bool SetWorkingDirectoryToExecutable();

// The directory that holds the running executable as a UTF-8 path with the system's
// separators ("" when it cannot be determined). Any characters work, also on Windows.
std::string ExecutableDirectory();
