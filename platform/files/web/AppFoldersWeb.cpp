// In a browser the program's files come in a package that Emscripten unpacks into memory at
// /package before the program starts. The data folder, /data, is mounted from the page's
// persistent store (IndexedDB): what the program wrote there on an earlier visit (the progress
// file) is loaded first, then the packaged files are put over it, so the package's own files are
// always the current ones. "/" then holds data/ as a desktop program's folder does, and data/ is
// where written files are kept. Written files reach the store when asked
// (PersistentFilesWeb.cpp).
#include <emscripten.h>
#include <unistd.h>

#include "platform/files/AppFolders.h"
#include "platform/files/Path.h"

namespace {

// True when the store's files were loaded; without a store (a private window that refuses
// IndexedDB) the packaged files are still put in place and the program runs without keeping
// anything.
// clang-format off: JavaScript
EM_ASYNC_JS(int, MountDataFolder, (), {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  const error = await new Promise(function(done) { FS.syncfs(true, done); });
  if (error) console.warn("The browser store could not be read: " + (error.message || error));
  const copy = function(from, to) {
    for (const name of FS.readdir(from)) {
      if (name == "." || name == "..") continue;
      const source = from + "/" + name, target = to + "/" + name;
      if (FS.isDir(FS.stat(source).mode)) {
        if (!FS.analyzePath(target).exists) FS.mkdir(target);
        copy(source, target);
      } else {
        FS.writeFile(target, FS.readFile(source));
      }
    }
  };
  copy("/package", "/data");
  return error ? 0 : 1;
});
// clang-format on

}  // namespace

String ExecutableFolder() {
  return u"/";
}

// The browser store is the data folder itself: nothing needs a folder of its own.
String UserDataFolder(const String&) {
  return u"/data/";
}

bool IsWritableFolder(const String& path) {
  return PathKind(path) == 2;
}

bool SetWorkingDirectory(const String& path) {
  return chdir(ToUtf8(NormalisePath(path)).c_str()) == 0;
}

String DataHome(const String&) {
  static const bool mounted = (MountDataFolder(), true);
  (void)mounted;
  return u"/";
}
