// Shared pieces of the fuzz targets: property checks that stop the run with a message, a
// scratch directory for the readers that take a path, the fatal error as an exception and
// notices as a list.
//
// Every target runs with libFuzzer's -close_fd_mask=2 in the scripts, so that whatever the
// libraries print does not flood the log; the check messages go to a copy of standard error
// taken before libFuzzer closes it.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/String.h"

// Thrown where the engine would end the process through Fatal (see FatalThrows.cpp), so one
// run can go on to the next input and the target can check the message.
struct FuzzFatal {
  String message;
};

// The lines written through WriteErrorLine since the list was last cleared (FatalThrows.cpp).
std::vector<String>& RecordedErrorLines();

// The notices shown through Notify since the list was last cleared (see NoticeRecorded.cpp).
struct RecordedNotice {
  String text;
  int serious;
};
std::vector<RecordedNotice>& RecordedNotices();

// Stops the run (abort, so libFuzzer keeps the input) when `holds` is false.
void FuzzCheck(bool holds, const std::string& what);
// The same without a condition, for messages too costly to build on every passing check.
[[noreturn]] void FuzzFail(const std::string& what);

// A path in this process's scratch directory, which is removed when the process ends.
std::string ScratchPath(const std::string& name);
// Writes `bytes` to ScratchPath(name) and returns that path as the engine takes it.
String WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Text from fuzz bytes: each pair of bytes one UTF-16 code unit, low byte first.
String Utf16Text(const uint8_t* data, size_t size);

// Fuzz text for the string operations: each character takes a selector byte, then either the
// next byte as a Latin-1 character (three times in four: blanks, "@", digits and character 255
// come often) or the next two bytes as any 16-bit code.
String FuzzText(FuzzedDataProvider& data, size_t max_length);
// A coordinate: mostly in [low, high], sometimes at or next to the ends of the int range.
int FuzzCoordinate(FuzzedDataProvider& data, int low, int high);
