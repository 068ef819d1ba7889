/*
 * Sends error text to stderr and flushes it at once.
 */
#include <cstdio>

#include "platform/process/ErrorOutput.h"

void WriteErrorText(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
