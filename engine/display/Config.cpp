#include "engine/display/Config.h"

#include "engine/display/DisplaySettings.h"
#include "platform/files/Path.h"
#include "platform/input/Notice.h"
#include "platform/process/Fatal.h"
#include "platform/streams/TCStream.h"

String tokens[maxtokens];
uint8_t tokencount = 0;

namespace {

String MakeTokenChars() {
  String chars;
  for (char16_t c = u' '; c <= u'~'; ++c) {
    if (String(u",<=>?").find(c) == String::npos) chars += c;
  }
  return chars;
}

bool IsTokenChar(const String& c) {
  return c.size() == 1 && tokenchars.find(c[0]) != String::npos;
}

// Reads a quoted string whose opening quote stands at `pos`, appending everything up to the
// closing quote to `arg` and leaving `pos` on that quote. Returns false when the line ends first.
bool ReadQuoted(const String& line, int& pos, String& arg) {
  for (;;) {
    ++pos;
    String c = Mid(line, pos, 1);
    if (c.empty()) return false;
    if (c == u"\"") return true;
    arg += c;
  }
}

// The grid and window sizes: zero or less would leave nothing to draw into (or divide by zero
// when the pointer is mapped to cells), so such values are refused where they are written.
int32_t* NumberSetting(const String& name) {
  if (name == u"width") return &display.width;
  if (name == u"height") return &display.height;
  if (name == u"scale") return &display.scale;
  return nullptr;
}

String* TextSetting(const String& name) {
  if (name == u"tileset") return &display.tileset;
  if (name == u"pallet") return &display.pallet;
  if (name == u"title") return &display.title;
  return nullptr;
}

bool IsAbsolute(const String& path) {
  const String normal = NormalisePath(path);
  return Left(normal, 1) == u"/" || Mid(normal, 2, 2) == u":/";
}

// The file that tells whether the `name` setting's path is there: the glyph image for a
// tileset base, the image itself for a palette.
String ProbeFile(const String& name, const String& path) {
  return name == u"tileset" ? PathWithoutExtension(path) + u"_fg.png" : path;
}

// A relative image path from the configuration file at `configpath`: as given when it names a
// file from the working directory, else from the configuration file's folder when it names one
// there (so a configuration read from anywhere finds the images beside it), else as given.
String ResolveImagePath(const String& name, const String& path, const String& configpath) {
  if (path.empty() || IsAbsolute(path) || PathKind(ProbeFile(name, path)) == 1) return path;
  const String config = NormalisePath(configpath);
  const size_t slash = config.rfind(u'/');
  if (slash == String::npos) return path;
  const String beside = config.substr(0, slash + 1) + NormalisePath(path);
  return PathKind(ProbeFile(name, beside)) == 1 ? beside : path;
}

// Stores the argument of the line just parsed; `place` is "on line N of PATH".
void StoreSetting(const String& keyword, const String& place, const String& configpath) {
  const String name = ToLower(keyword);
  int32_t* number = NumberSetting(name);
  String* text = TextSetting(name);
  if (!number && !text)
    FatalAboutFile(u"Unrecognized keyword '" + keyword + u"' " + place, configpath);
  if (tokencount != 1) FatalAboutFile(u"Incorrect number of arguments " + place, configpath);
  if (text) {
    *text = text == &display.title ? tokens[0] : ResolveImagePath(name, tokens[0], configpath);
    return;
  }
  const int32_t value = StringToInt(tokens[0]);
  if (value < 1) {
    FatalAboutFile(
        u"Invalid " + name + u" '" + tokens[0] + u"' " + place + u": it must be at least 1",
        configpath);
  }
  *number = value;
}

}  // namespace

const String tokenchars = MakeTokenChars();
const String commentmarker = u"//";

void ClearTokens() {
  tokencount = 0;
  for (String& token : tokens) token.clear();
}

void FinishTokens() {
  int count = tokencount < maxtokens ? tokencount : maxtokens;
  for (int i = 0; i < count; ++i) {
    tokens[i] = Trim(Replace(Replace(tokens[i], u"\t", u" "), u"\"", u" "));
  }
}

String ParseLine(const String& rawline, const String& place) {
  String line = Trim(Replace(rawline, u"\t", u" "));
  if (Left(line, static_cast<int>(commentmarker.size())) == commentmarker) {
    FinishTokens();
    return u"";
  }
  ClearTokens();
  String keyword;
  int arg = -1;  // -1 while the keyword is being read
  const int length = static_cast<int>(line.size());
  const int comment = Instr(line, commentmarker);
  for (int pos = 1; pos <= length + 1; ++pos) {
    String c = Mid(line, pos, 1);  // empty past the end
    if (c == u" " && arg == -1) {  // the first blank ends the keyword
      arg = 0;
      tokencount = 1;
      continue;
    }
    if (c == u",") {
      ++arg;
      ++tokencount;
      if (arg >= maxtokens) break;  // more arguments than the store holds
      continue;
    }
    if (pos == comment) break;
    if (!IsTokenChar(c)) continue;
    if (arg == -1) {
      if (c != u"\"") keyword += c;
    } else if (c == u"\"") {
      if (!ReadQuoted(line, pos, tokens[arg])) {
        FinishTokens();
        Notify(u"Improperly teminated string " + place + u" ( " + tokens[arg] + u" )", 1);
        return keyword;
      }
    } else {
      tokens[arg] += c;
    }
  }
  FinishTokens();
  if (tokencount == 1 && tokens[0].empty()) tokencount = 0;
  return Trim(keyword);
}

void ReadConfig(const String& path) {
  std::shared_ptr<TStream> stream = OpenReadStream(path);
  if (!stream) FatalAboutFile(u"Failed to read " + path, path);
  int number = 0;
  do {  // an empty file still reads one (empty) line
    ++number;
    const String line = stream->ReadLine();
    if (line.size() > 3 && Left(line, 2) != u"//") {
      const String place = u"on line " + IntToString(number) + u" of " + path;
      StoreSetting(ParseLine(line, place), place, path);
    }
  } while (!stream->Eof());
  stream->Close();
  display.configloaded = true;
}
