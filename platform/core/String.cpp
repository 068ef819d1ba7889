/*
 * Implements the 1-based text helpers and conversions over 16-bit character codes. Positions and
 * counts are clamped to the string rather than rejected, so out-of-range arguments give empty or
 * shortened results. StringToInt reads up to the first character that is not a digit of its base.
 */
#include "platform/core/String.h"

namespace {

// White space skipped before a number: blank, tab, line feed, vertical tab, form feed and
// carriage return.
bool IsLeadingSpace(char16_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

int DigitValue(char16_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // 99 is above every base, so any other character ends the number.
  return 99;
}

}  // namespace

String Mid(const String& s, int pos, int len) {
  if (len <= 0) return String();
  // long long keeps pos - 1 + len from overflowing; Mid("abc", 0, 2) gives start -1 and end 1,
  // clamped to "a".
  long long start = pos - 1LL;
  long long end = start + len;
  if (start < 0) start = 0;
  if (end > static_cast<long long>(s.size())) end = static_cast<long long>(s.size());
  if (start >= end) return String();
  return s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

String Mid(const String& s, int pos) {
  return Mid(s, pos, static_cast<int>(s.size()) + 1);
}

String Left(const String& s, int n) {
  if (n <= 0) return String();
  return s.substr(0, static_cast<size_t>(n));
}

String Right(const String& s, int n) {
  if (n <= 0) return String();
  if (static_cast<size_t>(n) >= s.size()) return s;
  return s.substr(s.size() - static_cast<size_t>(n));
}

int Instr(const String& s, const String& sub, int start) {
  if (start < 1) start = 1;
  // start may be one past the end, where only an empty sub is found (giving size + 1); beyond that
  // nothing is found.
  if (static_cast<size_t>(start - 1) > s.size()) return 0;
  size_t at = s.find(sub, static_cast<size_t>(start - 1));
  return at == String::npos ? 0 : static_cast<int>(at) + 1;
}

String Replace(const String& s, const String& from, const String& to) {
  if (from.empty()) return s;
  String out;
  size_t at = 0;
  for (;;) {
    size_t hit = s.find(from, at);
    if (hit == String::npos) break;
    out.append(s, at, hit - at);
    out += to;
    // The search resumes after the match, so matches never overlap: "aaa" with "aa" replaced by
    // "b" gives "ba".
    at = hit + from.size();
  }
  out.append(s, at, String::npos);
  return out;
}

String Trim(const String& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] < 33) ++b;
  while (e > b && s[e - 1] < 33) --e;
  return s.substr(b, e - b);
}

String ToLower(const String& s) {
  String out = s;
  for (char16_t& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char16_t>(c + 32);
  return out;
}

String IntToString(int32_t value) {
  return FromLatin1(std::to_string(value));
}

int32_t StringToInt(const String& s) {
  size_t i = 0;
  while (i < s.size() && IsLeadingSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '%')
    base = 2, ++i;
  else if (i < s.size() && s[i] == '$')
    base = 16, ++i;
  uint32_t value = 0;  // unsigned: wraps like 32-bit arithmetic instead of overflowing
  for (; i < s.size(); ++i) {
    int d = DigitValue(s[i]);
    // "$1G" stops at G and gives 1; "%12" stops at 2 and gives 1.
    if (d >= base) break;
    value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  // Negation is modulo 2^32, so "-2147483648" gives the smallest int32_t and "4294967295" gives
  // -1.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

String FromLatin1(std::string_view bytes) {
  String out(bytes.size(), u'\0');
  // The unsigned char cast keeps bytes of 128 and above from becoming sign-extended codes.
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
  return out;
}

std::string ToLatin1(const String& s) {
  std::string out(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(s[i] & 0xFF);
  return out;
}

String FromUtf8(std::string_view utf8) {
  String out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = c;
    int extra = 0;
    // The lead byte decides how many continuation bytes follow; a stray continuation byte (0x80 to
    // 0xBF) is kept as the character of that code.
    if (c >= 0xF0)
      cp = c & 0x07, extra = 3;
    else if (c >= 0xE0)
      cp = c & 0x0F, extra = 2;
    else if (c >= 0xC0)
      cp = c & 0x1F, extra = 1;
    ++i;
    // A sequence cut short by the end of the input keeps only the bits read so far.
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    // U+1F600 becomes 0xF600 after the subtraction, then the pair 0xD83D, 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string ToUtf8(const String& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t cp = s[i];
    // A high surrogate followed by a low one is joined into one code point; an unpaired surrogate
    // is written as its own three-byte sequence.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
