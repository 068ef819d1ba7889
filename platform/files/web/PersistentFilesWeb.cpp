// In a browser the files live in memory; the data folder is mounted from the page's IndexedDB
// store (AppFoldersWeb.cpp) and written files reach the store only by a sync, which is
// done here and waited for.
#include <emscripten.h>

#include <cstdlib>

#include "platform/files/PersistentFiles.h"

namespace {

// Copies the in-memory files to the store; "" when that worked, else the store's error.
// clang-format off: JavaScript
EM_ASYNC_JS(char*, SyncFilesToStore, (), {
  const error = await new Promise(function(done) { FS.syncfs(false, done); });
  return error ? allocateUTF8(String(error.message || error.name || error)) : 0;
});
// clang-format on

}  // namespace

bool KeepWrittenFiles(std::string& reason) {
  char* error = SyncFilesToStore();
  if (!error) return true;
  reason = std::string("the browser did not store it (") + error + ")";
  std::free(error);
  return false;
}
