// Linked into the fuzz targets in place of platform/process/Fatal.cpp (it defines every symbol that
// file does, so the linker never takes the library's copy): a fatal error throws FuzzFatal
// instead of ending the process, so the target can check the message and go on with the next
// input, and a line of advice to the player is recorded for the target to check. The real
// ending (message, exit status 255) is covered by the unit tests.
#include "platform/files/Path.h"
#include "platform/process/Fatal.h"
#include "tests/fuzz/FuzzSupport.h"

std::vector<String>& RecordedErrorLines() {
  static std::vector<String> lines;
  return lines;
}

void WriteErrorLine(const String& text) {
  RecordedErrorLines().push_back(text);
}

// Nothing is shown before a thrown fatal error.
void SetBeforeFatalMessage(void (*)()) {}

void Fatal(const String& message) {
  throw FuzzFatal{message};
}

// As the platform composes it: the absolute path follows a path given otherwise.
void FatalAboutFile(const String& message, const String& path) {
  const String absolute = AbsolutePath(path);
  if (absolute.empty() || absolute == path) Fatal(message);
  Fatal(message + u" (" + absolute + u")");
}

TRuntimeError::TRuntimeError(const String& message)
    : std::runtime_error(ToUtf8(message)), message_(message) {}

void InstallFatalHandler() {}
