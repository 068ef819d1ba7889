// NativeFile: opening and inspecting files named by UTF-8 paths. On Windows the names go to the
// wide-character functions, so names with any characters work there as they do elsewhere.
// Both "/" and "\" separate folders on Windows; elsewhere callers turn "\" into "/" first.
#pragma once

#include <cstdio>
#include <string>

// fopen with a UTF-8 path; null on failure.
std::FILE* OpenNativeFile(const std::string& path, const char* mode);
// 0 when nothing is there, 1 for a file, 2 for a directory.
int NativePathKind(const std::string& path);
