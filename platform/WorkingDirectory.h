// Makes the directory that holds the running executable the working directory, so that files
// named relative to it (data/graphics.txt, data/save.dat) are found wherever the program was
// started from. Returns false (and changes nothing) when the directory cannot be determined.
#pragma once

bool SetWorkingDirectoryToExecutable();
