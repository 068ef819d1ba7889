/*
 * Reports fatal errors: Fatal writes the message to the error output and exits with status 255,
 * and the terminate handler, installed when the first TRuntimeError is built, turns an uncaught
 * TRuntimeError into that same report.
 */
#include "platform/Fatal.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/ErrorOutput.h"

namespace {

std::terminate_handler previous_handler = nullptr;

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

void Fatal(const String& message) {
  WriteErrorText(ToUtf8(message));
  std::exit(255);
}

TRuntimeError::TRuntimeError(const String& message)
    : std::runtime_error(ToUtf8(message)), message_(message) {
  InstallFatalHandler();
}

void InstallFatalHandler() {
  static bool installed = false;
  // Installing only once keeps previous_handler from pointing back at OnTerminate, which would
  // make it call itself.
  if (installed) return;
  installed = true;
  previous_handler = std::set_terminate(OnTerminate);
}
