/*
 * Normalises and inspects paths held as Strings. NormalisePath turns backslashes into slashes and
 * completes drive and share roots, and the other functions normalise before they work.
 */
#include "platform/files/Path.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files/NativeFile.h"

namespace {

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

String NormalisePath(const String& path) {
  String result = Replace(path, u"\\", u"/");
  // A bare drive gets its root: "C:" becomes "C:/" and "C:x" becomes "C:/x".
  if (result.size() >= 2 && IsLetter(result[0]) && result[1] == u':' &&
      (result.size() == 2 || result[2] != u'/')) {
    result.insert(2, 1, u'/');
  }
  // A share name with no slash after it gets one: "//server" becomes "//server/".
  if (Left(result, 2) == u"//" && Instr(result, u"/", 3) == 0) result += u'/';
  return result;
}

int PathKind(const String& path) {
  // Names holding "<" or ">" count as missing, and the system is not asked.
  if (Instr(path, u"<") > 0 || Instr(path, u">") > 0) return 0;
  return NativePathKind(ToUtf8(NormalisePath(path)));
}

String PathWithoutExtension(const String& path) {
  String normal = NormalisePath(path);
  size_t dot = normal.rfind(u'.');
  // A dot inside a folder name is no extension: "a.b/c" stays whole.
  if (dot == String::npos || normal.find(u'/', dot) != String::npos) return normal;
  return normal.substr(0, dot);
}

String AbsolutePath(const String& path) {
  const std::string native = ToUtf8(NormalisePath(path));
  if (native.empty()) return u"";
  // UTF-8 on every system: a plain string would be taken in the ANSI code page on Windows.
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(std::u8string(native.begin(), native.end()), error);
  if (error) return NormalisePath(path);
  const std::u8string text = absolute.lexically_normal().generic_u8string();
  return FromUtf8(std::string(text.begin(), text.end()));
}
