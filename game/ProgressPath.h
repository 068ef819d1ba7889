// ProgressPath: where the progress file lives. "data\save.dat" beside the game's data unless
// start-up moved it to the user's data folder (see GameFolders.h).
#pragma once

#include "platform/core/String.h"

const String& ProgressPath();
void SetProgressPath(const String& path);
