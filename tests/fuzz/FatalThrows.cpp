// Linked into the fuzz targets in place of platform/Fatal.cpp (it defines every symbol that
// file does, so the linker never takes the library's copy): a fatal error throws FuzzFatal
// instead of ending the process, so the target can check the message and go on with the next
// input. The real ending (message, exit status 255) is covered by the unit tests.
#include "platform/Fatal.h"
#include "tests/fuzz/FuzzSupport.h"

void Fatal(const String& message) {
  throw FuzzFatal{message};
}

TRuntimeError::TRuntimeError(const String& message)
    : std::runtime_error(ToUtf8(message)), message_(message) {}

void InstallFatalHandler() {}
