/*
 * Holds the progress file's path; SetProgressPath replaces the default for all later reads and
 * writes.
 */
#include "game/ProgressPath.h"

namespace {

String progresspath = u"data\\save.dat";

}  // namespace

const String& ProgressPath() {
  return progresspath;
}

void SetProgressPath(const String& path) {
  progresspath = path;
}
