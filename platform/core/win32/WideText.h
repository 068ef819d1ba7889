// WideText: UTF-8 <-> UTF-16 for the wide-character ("W") Win32 functions, which are the ones
// that take any file name; the narrow ones read names in the ANSI code page.
#pragma once

#include <string>

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
