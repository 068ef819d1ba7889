// PersistentFiles: making what the program wrote to its files last beyond the process. On a
// desktop a closed file is already on the disk; in a browser the files live in memory and are
// copied into the page's persistent store (IndexedDB) only when asked to.
#pragma once

#include <string>

// Makes every file written so far last; false with `reason` (the store's own explanation) when
// that failed, and then what was written may be lost when the page goes.
bool KeepWrittenFiles(std::string& reason);
