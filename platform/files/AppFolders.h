// AppFolders: the folders a program finds its files in: the one holding its executable, the
// one its data was installed to, and the user's own data folder for files it writes when its
// data folder is not writable (an installed program).
#pragma once

#include "platform/core/String.h"

// The folder holding the running executable, with a trailing "/"; empty when it cannot be told.
String ExecutableFolder();

// The user's data folder for the program `app`, created when missing, with a trailing "/":
// $XDG_DATA_HOME/app/, else ~/.local/share/app/ (on Windows, the roaming application data).
// Empty when there is none to be had (no such variables, or the folder cannot be created).
String UserDataFolder(const String& app);

// True when this process may create files in the folder `path`.
bool IsWritableFolder(const String& path);

// Makes `path` the working directory; false (and nothing changed) when it cannot.
bool SetWorkingDirectory(const String& path);

// The folder that holds the program's "data" folder: the executable's own folder when data/ is
// beside it (a build folder or a portable copy), else ../share/`app`/ from there when that
// holds data/ (an installed program), else the executable's folder. Empty when the executable
// cannot be found.
String DataHome(const String& app);
