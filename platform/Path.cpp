/*
 * Converts paths to a forward-slash form and asks the file system about them; every other function
 * here goes through NormalisePath first.
 */
#include "platform/Path.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

String NormalisePath(const String& path) {
  String result = Replace(path, u"\\", u"/");
  if (result.size() >= 2 && IsLetter(result[0]) && result[1] == u':' &&
      (result.size() == 2 || result[2] != u'/')) {
    // Gives a drive letter a slash after it: "C:" becomes "C:/" and "C:foo" becomes "C:/foo".
    result.insert(2, 1, u'/');
  }
  // A bare "//host" gets a trailing slash and becomes "//host/".
  if (Left(result, 2) == u"//" && Instr(result, u"/", 3) == 0) result += u'/';
  return result;
}

int PathKind(const String& path) {
  // A path with < or > reports 0 (nothing there) without calling stat.
  if (Instr(path, u"<") > 0 || Instr(path, u">") > 0) return 0;
  std::string native = ToUtf8(NormalisePath(path));
  struct stat status;
  if (native.empty() || stat(native.c_str(), &status) != 0) return 0;
  // 2 for a directory, 1 for anything else that exists.
  return S_ISDIR(status.st_mode) ? 2 : 1;
}

String PathWithoutExtension(const String& path) {
  String normal = NormalisePath(path);
  size_t dot = normal.rfind(u'.');
  // A dot in a folder name is not an extension: "a.b/c" comes back unchanged.
  if (dot == String::npos || normal.find(u'/', dot) != String::npos) return normal;
  return normal.substr(0, dot);
}

String AbsolutePath(const String& path) {
  const std::string native = ToUtf8(NormalisePath(path));
  if (native.empty()) return u"";
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(native, error);
  // When the absolute path cannot be worked out, the normalised input is returned as it is.
  if (error) return NormalisePath(path);
  return FromUtf8(absolute.lexically_normal().generic_string());
}
