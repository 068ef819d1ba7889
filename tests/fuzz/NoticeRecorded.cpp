// Linked into the fuzz targets in place of platform/input/Notice.cpp (Notify is the only symbol
// that file defines): a notice is recorded for the target to check, not shown. The real Notify
// without a display writes the text to standard error, but only after SDL has tried its
// message-box helpers, which fork a process or two for every notice: tens of milliseconds
// that would make any input with an unclosed quote a hundred times slower than the rest.
// That fallback is covered by the unit tests of the notice.
#include "platform/input/Notice.h"
#include "tests/fuzz/FuzzSupport.h"

std::vector<RecordedNotice>& RecordedNotices() {
  static std::vector<RecordedNotice> notices;
  return notices;
}

void Notify(const String& text, int serious) {
  RecordedNotices().push_back({text, serious});
}
