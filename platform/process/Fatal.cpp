/*
 * Fatal runs the optional hook, writes the message with a line end and exits with 255; the first
 * TRuntimeError installs a terminate handler that sends an uncaught one down that path.
 */
#include "platform/process/Fatal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/files/Path.h"
#include "platform/process/ErrorOutput.h"

namespace {

std::terminate_handler previous_handler = nullptr;
void (*before_fatal_message)() = nullptr;

// Any other uncaught exception, or none at all, falls to the previous handler and then abort.
[[noreturn]] void OnTerminate() {
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const TRuntimeError& error) {
      Fatal(error.Message());
    } catch (...) {
    }
  }
  if (previous_handler) previous_handler();
  std::abort();
}

}  // namespace

void WriteErrorLine(const String& text) {
  WriteErrorText(ToUtf8(text) + "\n");
}

void SetBeforeFatalMessage(void (*before)()) {
  before_fatal_message = before;
}

void Fatal(const String& message) {
  if (before_fatal_message) before_fatal_message();
  WriteErrorLine(message);
  std::exit(255);
}

void FatalAboutFile(const String& message, const String& path) {
  const String absolute = AbsolutePath(path);
  // When no absolute path could be formed, or it equals the given one, the message goes out
  // unchanged.
  if (absolute.empty() || absolute == path) Fatal(message);
  Fatal(message + u" (" + absolute + u")");
}

TRuntimeError::TRuntimeError(const String& message)
    : std::runtime_error(ToUtf8(message)), message_(message) {
  InstallFatalHandler();
}

void InstallFatalHandler() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  previous_handler = std::set_terminate(OnTerminate);
}
