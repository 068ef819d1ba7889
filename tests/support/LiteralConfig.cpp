/*
 * LiteralLines splits the raw bytes into lines, and LiteralReadConfig numbers them and hands each
 * one to LiteralParseLine. The parser fills the caller's token store, which carries over from line
 * to line. The lower-cased keyword then picks a number or text setting, and the first unknown
 * keyword, wrong argument count or value below 1 ends the read with a fatal message. Tileset and
 * pallet paths pass through ResolvedImagePath, which can redirect them beside the configuration
 * file.
 */
#include "tests/support/LiteralConfig.h"

#include "platform/files/Path.h"

namespace {

bool IsTokenChar(char16_t c) {
  // Printable ASCII from space to tilde, without the five separators; controls and any code above
  // 126 are dropped.
  return c >= u' ' && c <= u'~' && c != u',' && c != u'<' && c != u'=' && c != u'>' && c != u'?';
}

// Strips every code below 33 (controls and spaces) from both ends.
String TrimBelow33(const String& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && s[begin] < 33) ++begin;
  while (end > begin && s[end - 1] < 33) --end;
  return s.substr(begin, end - begin);
}

void Finish(LiteralTokens& store) {
  // `count` can reach 11: the tenth comma raises `arg` to 10 and `count` to 11 before the loop
  // breaks. Only ten tokens exist, so this bound is needed.
  const int count = store.count < 10 ? store.count : 10;
  for (int i = 0; i < count; ++i) {
    String& token = store.tokens[i];
    for (char16_t& c : token)
      if (c == u'\t' || c == u'"') c = u' ';
    token = TrimBelow33(token);
  }
}

// ASCII letters only; other characters are kept as they are.
String Lower(const String& s) {
  String out = s;
  for (char16_t& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

String Decimal(int64_t n) {
  const std::string digits = std::to_string(n);
  // The digits are ASCII, so each one widens to one UTF-16 unit.
  return String(digits.begin(), digits.end());
}

// A relative tileset or palette path that names no file from the working directory but names
// one beside the configuration file is taken from there. The tileset is looked for by its
// glyph image: the path without its extension, then "_fg.png".
String ResolvedImagePath(const String& name, const String& path, const String& configpath) {
  auto probe = [&name](const String& p) {
    return name == u"tileset" ? PathWithoutExtension(p) + u"_fg.png" : p;
  };
  // An empty path is returned unchanged, so an empty setting is never probed.
  if (path.empty()) return path;
  const String normal = NormalisePath(path);
  // Absolute means a leading "/" or a drive such as "C:/" once the path is normalised.
  const bool absolute =
      normal.substr(0, 1) == u"/" || (normal.size() >= 3 && normal.substr(1, 2) == u":/");
  if (absolute || PathKind(probe(path)) == 1) return path;
  const String config = NormalisePath(configpath);
  const size_t slash = config.rfind(u'/');
  // With no "/" in the configuration path there is no directory to look in.
  if (slash == String::npos) return path;
  // For example, config "/a/b/graphics.txt" and path "img/t.png" give "/a/b/img/t.png".
  const String beside = config.substr(0, slash + 1) + normal;
  return PathKind(probe(beside)) == 1 ? beside : path;
}

}  // namespace

String LiteralParseLine(LiteralTokens& store, const String& rawline, const String& place,
                        std::optional<String>& notice) {
  String line = rawline;
  for (char16_t& c : line)
    if (c == u'\t') c = u' ';
  line = TrimBelow33(line);
  // A comment line leaves the store as the previous line left it, apart from the tab, quote and
  // trim cleanup of Finish, and returns no keyword.
  if (line.compare(0, 2, u"//") == 0) {
    Finish(store);
    return u"";
  }
  store = LiteralTokens{};
  String keyword;
  int arg = -1;
  const size_t found = line.find(u"//");
  // Positions are 1-based, so `comment` is the first "//" plus one, or 0 when there is none, which
  // no position reaches. For "width 3 //x" the "//" is found at 8, so the scan stops at position
  // 9.
  const int64_t comment = found == String::npos ? 0 : static_cast<int64_t>(found) + 1;
  const int64_t length = static_cast<int64_t>(line.size());
  // One position past the end yields an empty string, and that final step lets the loop close the
  // last token.
  auto at = [&](int64_t pos) { return pos <= length ? String(1, line[pos - 1]) : String(); };
  for (int64_t pos = 0; pos <= length;) {
    ++pos;
    String c = at(pos);
    bool consumed = false;
    // Only the first space is consumed: it ends the keyword and opens token 0. Later spaces are
    // kept in tokens and removed by Finish.
    if (c == u" " && arg == -1) {
      arg = 0, store.count = 1, consumed = true;
    } else if (c == u",") {
      ++arg, ++store.count, consumed = true;
    }
    if (arg > 9) break;
    // The check comes after the space and comma handling, so the comment's "/" is never stored.
    if (pos == comment) break;
    // Separators, controls and codes above "~" are skipped here and end up in no token.
    if (consumed || c.empty() || !IsTokenChar(c[0])) continue;
    if (arg == -1) {
      if (c != u"\"") keyword += c;
    } else if (c == u"\"") {
      for (;;) {
        ++pos;
        const String q = at(pos);
        // The line ended inside the quotes: the notice quotes what was gathered, and the keyword
        // is returned at once.
        if (q.empty()) {
          Finish(store);
          notice = u"Improperly teminated string " + place + u" ( " + store.tokens[arg] + u" )";
          return keyword;
        }
        if (q == u"\"") break;
        store.tokens[arg] += q;
      }
    } else {
      store.tokens[arg] += c;
    }
  }
  Finish(store);
  // A keyword followed only by a space counts as having no arguments.
  if (store.count == 1 && store.tokens[0].empty()) store.count = 0;
  return TrimBelow33(keyword);
}

std::vector<String> LiteralLines(const std::vector<uint8_t>& bytes) {
  std::vector<String> lines;
  size_t pos = 0;
  // The do-while gives empty data one empty line. Because the loop stops at the end of the data, a
  // final line feed adds no empty line: "a\nb\n" gives "a" and "b".
  do {
    String line;
    while (pos < bytes.size()) {
      const uint8_t b = bytes[pos++];
      if (b == 10 || b == 0) break;
      if (b != 13) line += static_cast<char16_t>(b);
    }
    lines.push_back(line);
  } while (pos < bytes.size());
  return lines;
}

LiteralConfigResult LiteralReadConfig(LiteralTokens& store, const std::vector<uint8_t>& bytes,
                                      const String& path) {
  LiteralConfigResult result;
  int64_t number = 0;
  for (const String& line : LiteralLines(bytes)) {
    ++number;
    // Lines of three characters or fewer are skipped, such as "abc", but they still count toward
    // the line number.
    if (line.size() <= 3 || line.compare(0, 2, u"//") == 0) continue;
    const String place = u"on line " + Decimal(number) + u" of " + path;
    std::optional<String> notice;
    const String keyword = LiteralParseLine(store, line, place, notice);
    // A notice does not stop the read; the line is still checked with whatever tokens were
    // gathered.
    if (notice) result.notices.push_back(*notice);
    const String name = Lower(keyword);
    int32_t* number_setting = name == u"width"    ? &result.width
                              : name == u"height" ? &result.height
                              : name == u"scale"  ? &result.scale
                                                  : nullptr;
    String* text_setting = name == u"tileset"  ? &result.tileset
                           : name == u"pallet" ? &result.pallet
                           : name == u"title"  ? &result.title
                                               : nullptr;
    if (!number_setting && !text_setting) {
      result.fatal = u"Unrecognized keyword '" + keyword + u"' " + place;
      return result;
    }
    // Every known keyword takes exactly one argument.
    if (store.count != 1) {
      result.fatal = u"Incorrect number of arguments " + place;
      return result;
    }
    if (text_setting) {
      *text_setting =
          name == u"title" ? store.tokens[0] : ResolvedImagePath(name, store.tokens[0], path);
      continue;
    }
    // Any value below 1 is fatal, whatever StringToInt made of the text.
    const int32_t value = StringToInt(store.tokens[0]);
    if (value < 1) {
      result.fatal =
          u"Invalid " + name + u" '" + store.tokens[0] + u"' " + place + u": it must be at least 1";
      return result;
    }
    *number_setting = value;
  }
  return result;
}
