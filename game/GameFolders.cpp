/*
 * Sets the working directory to the game's data home and, when its data folder is unwritable,
 * saves progress in the user's data folder.
 */
#include "game/GameFolders.h"

#include "game/ProgressPath.h"
#include "platform/files/AppFolders.h"

void UseGameFolders() {
  const String home = DataHome(u"gloamreach");
  if (home.empty() || !SetWorkingDirectory(home)) return;
  if (IsWritableFolder(u"data")) return;
  const String user = UserDataFolder(u"gloamreach");
  if (!user.empty()) SetProgressPath(user + u"save.dat");
}
