// Fatal errors: a failure the program cannot go on from writes its message and a line end to
// standard error (see ErrorOutput.h for a Windows program without one) and ends the process with
// exit status 255 (-1). Exit handlers run. The line end keeps a console's prompt off the
// message's line.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/String.h"

[[noreturn]] void Fatal(const String& message);

// A function Fatal calls before it writes its message: a terminal session gives the player's
// terminal back first, so the message lands on its main screen. None by default.
void SetBeforeFatalMessage(void (*before)());

// Fatal for a failure with a file: `message` names `path` as the program was given it; when that
// is not already the absolute path, the absolute path follows in brackets, so a player who
// started the game from elsewhere can still find the file.
[[noreturn]] void FatalAboutFile(const String& message, const String& path);

// Writes `text` and a line end to standard error without ending the program: advice that comes
// before a fatal error raised elsewhere.
void WriteErrorLine(const String& text);

// A run-time error that nothing in the game or the engine catches. When one is thrown and not
// caught, the process ends as Fatal does with the error's message (see InstallFatalHandler).
class TRuntimeError : public std::runtime_error {
 public:
  explicit TRuntimeError(const String& message);
  const String& Message() const { return message_; }

 private:
  String message_;
};

// Makes an uncaught TRuntimeError end the process as Fatal does. Called by the constructor of
// every TRuntimeError, so any program that can throw one is covered.
void InstallFatalHandler();
