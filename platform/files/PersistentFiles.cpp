#include "platform/files/PersistentFiles.h"

bool KeepWrittenFiles(std::string&) {
  return true;  // written and closed files are on the disk
}
