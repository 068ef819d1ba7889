// String: the system's text type, a sequence of 16-bit character codes.
// Positions in the helpers below are 1-based. Bytes read from files become characters of the
// same code (Latin-1); characters written to files become their low 8 bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

using String = std::u16string;

// Substring of `len` characters starting at 1-based `pos`; positions beyond the end give "".
String Mid(const String& s, int pos, int len);
// Substring from 1-based `pos` to the end.
String Mid(const String& s, int pos);
String Left(const String& s, int n);
String Right(const String& s, int n);
// 1-based position of `sub` in `s`, searching from 1-based `start`; 0 when absent.
int Instr(const String& s, const String& sub, int start = 1);
// Every occurrence of `from` replaced by `to` (an empty `from` changes nothing).
String Replace(const String& s, const String& from, const String& to);
// Removes characters with codes below 33 from both ends.
String Trim(const String& s);
// ASCII letters A-Z become a-z; every other character is kept.
String ToLower(const String& s);
// Plain decimal, "-" for negatives.
String IntToString(int32_t value);
// Leading white space skipped, optional sign, then "%" binary, "$" hexadecimal or decimal
// digits; stops at the first other character; no digits give 0. Wraps on overflow (no UB).
int32_t StringToInt(const String& s);

// Conversions at the edges of the system.
String FromLatin1(std::string_view bytes);  // each byte one character
std::string ToLatin1(const String& s);      // low 8 bits of each character
String FromUtf8(std::string_view utf8);     // for text from SDL and source literals
std::string ToUtf8(const String& s);        // for the terminal and SDL
