#include "platform/files/AppFolders.h"

#include <SDL.h>

#include "platform/files/Path.h"

namespace {

// Takes an SDL-allocated path: empty for none.
String TakeSdlPath(char* path) {
  if (!path) return u"";
  String result = FromUtf8(path);
  SDL_free(path);
  return result;
}

}  // namespace

String ExecutableFolder() {
  return TakeSdlPath(SDL_GetBasePath());
}

String UserDataFolder(const String& app) {
  // With no organisation SDL gives $XDG_DATA_HOME/app/ or $HOME/.local/share/app/.
  return TakeSdlPath(SDL_GetPrefPath("", ToUtf8(app).c_str()));
}

String DataHome(const String& app) {
  const String executable = ExecutableFolder();
  if (executable.empty()) return u"";
  if (PathKind(executable + u"data") == 2) return executable;
  const String installed = executable + u"../share/" + app + u"/";
  if (PathKind(installed + u"data") == 2) return installed;
  return executable;
}
