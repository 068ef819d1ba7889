/*
 * Tests the reading of the display configuration: ParseLine splits one line into a returned
 * keyword plus the globals tokens and tokencount, and ReadConfig reads a file into the global
 * display settings. Because both results live in globals, each fixture resets display and the
 * tokens before a test, and a parsed line's results are checked straight after the call. A failing
 * file ends the program with code 255 and a message naming the path as given and as an absolute
 * path, so those cases run as death tests. The unclosed-quote warning goes to standard error
 * without a display, or to a notice box that a forked child waits on.
 */
#include "engine/display/Config.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/DisplaySettings.h"
#include "platform/input/Input.h"
#include "tests/support/XInput.h"
#include "tests/support/Xvfb.h"

namespace fs = std::filesystem;

namespace {

// The whole of `text` as a death-test pattern: every regular-expression character escaped.
std::string Exactly(const std::string& text) {
  // Anchors the pattern at both ends and puts a backslash before each metacharacter, so "a.b(c)"
  // becomes "^a\.b\(c\)$" and any extra output fails the match.
  std::string pattern = "^";
  for (char c : text) {
    if (std::strchr("\\^$.|?*+()[]{}", c)) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// ---------------------------------------------------------------------------------------------
// ParseLine

struct TokenCase {
  const char* name;
  const char16_t* line;
  const char16_t* keyword;
  // The tokencount ParseLine should leave.
  int count;
  std::u16string first;   // tokens[0]
  std::u16string second;  // tokens[1]
};

class ParseLineCases : public ::testing::TestWithParam<TokenCase> {};

// Tokens past the count are expected empty, so a line that has a keyword never leaves an earlier
// line's arguments behind.
TEST_P(ParseLineCases, SplitsKeywordAndArguments) {
  const TokenCase& c = GetParam();
  // The second argument is the place a message would name.
  EXPECT_EQ(ToUtf8(ParseLine(c.line, u"on line 1 of test")), ToUtf8(c.keyword));
  EXPECT_EQ(tokencount, c.count);
  EXPECT_EQ(ToUtf8(tokens[0]), ToUtf8(c.first));
  EXPECT_EQ(ToUtf8(tokens[1]), ToUtf8(c.second));
}

// A comma right after the keyword only ends the keyword, but after a blank it opens a second
// token, so "width ,120" gives "" then "120". Quotes vanish and join their neighbours, and inside
// them commas, "//", "=<>?" and non-ASCII survive. Outside quotes those characters are dropped and
// tabs become blanks, with outer blanks trimmed and inner ones kept.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ParseLineCases,
    ::testing::Values(
        TokenCase{"Plain", u"width 120", u"width", 1, u"120", u""},
        TokenCase{"KeywordKeepsItsCase", u"WIDTH 120", u"WIDTH", 1, u"120", u""},
        TokenCase{"CommaAfterKeyword", u"width,120", u"width", 1, u"120", u""},
        TokenCase{"BlankThenComma", u"width ,120", u"width", 2, u"", u"120"},
        TokenCase{"NoArgument", u"width", u"width", 0, u"", u""},
        TokenCase{"OnlyBlanksAfterKeyword", u"width    ", u"width", 0, u"", u""},
        TokenCase{"CommentOnlyArgument", u"width //80", u"width", 0, u"", u""},
        TokenCase{"TrailingComma", u"width 80,", u"width", 2, u"80", u""},
        TokenCase{"InnerBlanksKept", u"title  Two   words  ", u"title", 1, u"Two   words", u""},
        TokenCase{"TabsBecomeBlanks", u"title\tTab\there", u"title", 1, u"Tab here", u""},
        TokenCase{"TwoArguments", u"title Two,words", u"title", 2, u"Two", u"words"},
        TokenCase{"QuotedCommaAndComment", u"title \"A, B // C\"", u"title", 1, u"A, B // C", u""},
        // Only the first "//" is a comment marker; here it stands inside the quotes.
        TokenCase{"LaterSlashesAfterQuotedOnes", u"title \"a//b\" c//d", u"title", 1, u"a//b c//d",
                  u""},
        TokenCase{"QuoteJoinsNeighbours", u"title pre\"mid\"post", u"title", 1, u"premidpost", u""},
        TokenCase{"DroppedOutsideQuotes", u"pallet p=a<l>e?.png", u"pallet", 1, u"pale.png", u""},
        TokenCase{"KeptInsideQuotes", u"pallet \"p=a<l>e?.png\"", u"pallet", 1, u"p=a<l>e?.png",
                  u""},
        TokenCase{"NonAsciiDroppedOutsideQuotes", u"title caf\u00e9 \"caf\u00e9\"", u"title", 1,
                  u"caf caf\u00e9", u""},
        TokenCase{"QuoteInKeywordDropped", u"wi\"dth 88", u"width", 1, u"88", u""},
        TokenCase{"CommentAfterValue", u"width 90 // ninety", u"width", 1, u"90", u""},
        TokenCase{"OnlyBlanks", u"    ", u"", 0, u"", u""}),
    [](const auto& info) { return std::string(info.param.name); });

// Twelve arguments: the count stops one past maxtokens, and each of the first maxtokens slots
// holds its own number.
TEST(ParseLine, StopsAtTheEleventhArgument) {
  EXPECT_EQ(ToUtf8(ParseLine(u"list 0,1,2,3,4,5,6,7,8,9,10,11", u"here")), "list");
  EXPECT_EQ(tokencount, maxtokens + 1);
  for (int i = 0; i < maxtokens; ++i) EXPECT_EQ(ToUtf8(tokens[i]), std::to_string(i));
}

// A line that is only a comment returns an empty keyword and leaves the previous line's count and
// tokens as they were.
TEST(ParseLine, CommentLineKeepsThePreviousArguments) {
  ParseLine(u"title  Kept ", u"here");
  EXPECT_EQ(ToUtf8(ParseLine(u"   // a comment, with commas", u"here")), "");
  EXPECT_EQ(tokencount, 1);
  EXPECT_EQ(ToUtf8(tokens[0]), "Kept");
}

// FinishTokens trims, turns tabs into blanks and drops quotes only in the first tokencount slots:
// slot 0 becomes "x y" while slot 1, past the count, keeps its blanks.
TEST(ParseLine, ClearAndFinishTokens) {
  ParseLine(u"a 1,2,3", u"here");
  ClearTokens();
  EXPECT_EQ(tokencount, 0);
  for (const String& token : tokens) EXPECT_TRUE(token.empty());

  tokens[0] = u" \t\"x\ty\" ";
  tokens[1] = u" untouched ";
  tokencount = 1;
  FinishTokens();
  EXPECT_EQ(ToUtf8(tokens[0]), "x y");
  EXPECT_EQ(ToUtf8(tokens[1]), " untouched ");
}

TEST(ParseLine, TokenCharsArePrintableAsciiButTheSeparatorAndFourOthers) {
  // The 95 printable ASCII characters from blank to tilde, less ',', '<', '=', '>' and '?'; tab
  // and DEL lie outside that range anyway.
  EXPECT_EQ(tokenchars.size(), 95u - 5u);
  for (char16_t c : String(u",<=>?\t\x7f")) EXPECT_EQ(tokenchars.find(c), String::npos) << int(c);
  for (char16_t c : String(u" ~\"/aZ09")) EXPECT_NE(tokenchars.find(c), String::npos) << int(c);
  EXPECT_EQ(ToUtf8(commentmarker), "//");
}

// ---------------------------------------------------------------------------------------------
// ReadConfig, on real files. Each test runs in a fresh directory holding data/graphics.txt and
// reads it by the path the game uses, "data\graphics.txt".

class ReadConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id plus a serial gives every test its own directory, even when test processes
    // run side by side.
    static int serial = 0;
    dir_ = fs::temp_directory_path() /
           ("config_test_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
    fs::create_directories(dir_ / "data");
    previous_ = fs::current_path();
    // ReadConfig opens a relative path, so the working directory must be the test's own.
    fs::current_path(dir_);
    // Both are globals that an earlier test may have changed.
    display = DisplaySettings{};
    ClearTokens();
  }
  void TearDown() override {
    // The earlier directory comes back first, so the tree removed is no longer the working
    // directory.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  void WriteConfig(const std::string& bytes) {
    // Binary, so "\r\n" and single bytes such as 0xE9 reach the file unchanged.
    std::ofstream(dir_ / "data" / "graphics.txt", std::ios::binary) << bytes;
  }

  // The backslash path the game uses; the missing-file message shows it resolving to
  // "data/missing.txt" under the working directory.
  const String path_ = u"data\\graphics.txt";
  fs::path dir_, previous_;
};

struct SettingCase {
  const char* name;
  std::string file;
  const char* field;
  std::string value;
};

class ReadConfigSettings : public ReadConfigTest,
                           public ::testing::WithParamInterface<SettingCase> {
 protected:
  // The named display field as text; any name not listed reads the title.
  static std::string Field(const std::string& name) {
    if (name == "width") return std::to_string(display.width);
    if (name == "height") return std::to_string(display.height);
    if (name == "scale") return std::to_string(display.scale);
    if (name == "tileset") return ToUtf8(display.tileset);
    if (name == "pallet") return ToUtf8(display.pallet);
    return ToUtf8(display.title);
  }
};

TEST_P(ReadConfigSettings, StoresTheArgument) {
  WriteConfig(GetParam().file);
  ReadConfig(path_);
  EXPECT_EQ(Field(GetParam().field), GetParam().value);
  // Set by every read that ends without a fatal error.
  EXPECT_TRUE(display.configloaded);
}

// Numbers take their leading digits, '$' reads hexadecimal and '%' binary, with a sign allowed. A
// later line overrides an earlier one, and CR before LF is ignored. Lines of three characters or
// fewer are skipped without a check.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadConfigSettings,
    ::testing::Values(
        SettingCase{"Width", "width 120\n", "width", "120"},
        SettingCase{"KeywordInCapitals", "WIDTH 120\n", "width", "120"},
        SettingCase{"CommaAfterKeyword", "Width,120", "width", "120"},
        SettingCase{"DigitsThenLetters", "height 12abc\n", "height", "12"},
        SettingCase{"Hexadecimal", "scale $1F\n", "scale", "31"},
        SettingCase{"SignedBinary", "scale +%11\n", "scale", "3"},
        SettingCase{"LastLineWins", "width 10\nwidth 20\n", "width", "20"},
        SettingCase{"CrLfLines", "height 20\r\nwidth 50\r\n", "width", "50"},
        SettingCase{"ShortLinesIgnored", "abc\n12\n\nx\nwidth 70\n", "width", "70"},
        SettingCase{"TitleOfTwoWords", "title  Two  words \n", "title", "Two  words"},
        SettingCase{"QuotedTitleWithCommaAndSlashes", "title \"A, B // C\"\n", "title",
                    "A, B // C"},
        SettingCase{"TilesetAsWritten", "tileset data\\image\\big.png\n", "tileset",
                    "data\\image\\big.png"},
        SettingCase{"EqualsSignDropped", "pallet data\\p=al.png\n", "pallet", "data\\pal.png"},
        SettingCase{"EqualsSignQuoted", "pallet \"data\\p=al.png\"\n", "pallet", "data\\p=al.png"},
        SettingCase{"Latin1Quoted", "title \"Caf\xe9\"\n", "title", "Caf\u00e9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadConfigTest, FileOfCommentsAndShortLinesKeepsDefaults) {
  // Both an empty file and one of only comments and short lines leave every default; the loop
  // resets display because both passes share one fixture.
  for (const std::string file : {"", "// only a comment\n\nab\n//width 5\n"}) {
    display = DisplaySettings{};
    WriteConfig(file);
    ReadConfig(path_);
    EXPECT_TRUE(display.configloaded);
    EXPECT_EQ(display.width, 96);
    EXPECT_EQ(display.height, 32);
    EXPECT_EQ(display.scale, 1);
    EXPECT_EQ(ToUtf8(display.tileset), "data\\image\\curses.png");
    EXPECT_EQ(ToUtf8(display.pallet), "data\\image\\pallet.png");
    EXPECT_EQ(ToUtf8(display.title), "Gloamreach");
  }
}

TEST_F(ReadConfigTest, MissingFileIsFatal) {
  // Exit code 255, then the path as given followed by the absolute one in brackets.
  EXPECT_EXIT(ReadConfig(u"data\\missing.txt"), ::testing::ExitedWithCode(255),
              Exactly("Failed to read data\\missing.txt (" + fs::current_path().generic_string() +
                      "/data/missing.txt)\n"));
}

struct FatalCase {
  const char* name;
  std::string file;
  std::string message;
};

class ReadConfigFatal : public ReadConfigTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(ReadConfigFatal, EndsTheProgramNamingTheLine) {
  WriteConfig(GetParam().file);
  // The path as given, then the absolute path for a player to find the file.
  const std::string absolute = (fs::current_path() / "data/graphics.txt").generic_string();
  EXPECT_EXIT(ReadConfig(path_), ::testing::ExitedWithCode(255),
              Exactly(GetParam().message + " (" + absolute + ")\n"));
}

const std::string kOf = " of data\\graphics.txt";

// Line numbers count skipped lines too. An indented comment or a line of four blanks is long
// enough to be read, and its empty keyword is unknown. A number with no leading digits, as "0x50"
// or "abc", reads as 0 and fails the at-least-1 check, with the value quoted as written.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadConfigFatal,
    ::testing::Values(
        FatalCase{"UnknownKeyword", "colour 5\n", "Unrecognized keyword 'colour' on line 1" + kOf},
        // Line numbers count ignored lines; the keyword is named as written.
        FatalCase{"KeywordAsWritten", "// c\n\nab\nColour 5\n",
                  "Unrecognized keyword 'Colour' on line 4" + kOf},
        FatalCase{"IndentedComment", "width 80\n   // note\n",
                  "Unrecognized keyword '' on line 2" + kOf},
        FatalCase{"FourBlanks", "\n\n    \n", "Unrecognized keyword '' on line 3" + kOf},
        FatalCase{"FourTabs", "\t\t\t\t", "Unrecognized keyword '' on line 1" + kOf},
        FatalCase{"NoArgument", "width\n", "Incorrect number of arguments on line 1" + kOf},
        FatalCase{"CommentArgument", "width //80\n",
                  "Incorrect number of arguments on line 1" + kOf},
        FatalCase{"TrailingComma", "width 80,\n", "Incorrect number of arguments on line 1" + kOf},
        FatalCase{"UnquotedComma", "title Two,words\n",
                  "Incorrect number of arguments on line 1" + kOf},
        FatalCase{"TenCommas", "\r\ntitle 0,1,2,3,4,5,6,7,8,9,10,11\r\n",
                  "Incorrect number of arguments on line 2" + kOf},
        // A size below 1 would leave no grid or window to draw into.
        FatalCase{"ZeroWidth", "width 0\n",
                  "Invalid width '0' on line 1" + kOf + ": it must be at least 1"},
        FatalCase{"HexPrefixReadsAsZero", "x\nHEIGHT 0x50\n",
                  "Invalid height '0x50' on line 2" + kOf + ": it must be at least 1"},
        FatalCase{"NoDigitsReadAsZero", "width abc\n",
                  "Invalid width 'abc' on line 1" + kOf + ": it must be at least 1"},
        FatalCase{"NegativeScale", "scale -2\n",
                  "Invalid scale '-2' on line 1" + kOf + ": it must be at least 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The unclosed-quote warning: shown in a notice box, after which reading goes on.

const char* const kUnclosedFile = "width 80\ntitle  \"Open title \nheight 20\n";
// The notice quotes what was read after the open quote, with its leading blank.
const std::string kUnclosedWarning =
    "Improperly teminated string on line 2 of data\\graphics.txt ( Open title )";

// Without a display the notice falls back to standard error, which shows its exact text.
TEST_F(ReadConfigTest, UnclosedQuoteWarnsAndKeepsTheTextRead) {
  WriteConfig(kUnclosedFile);
  // The child exits 0 only if the title kept the text before the line's end and reading went on to
  // set height 20; _Exit skips exit handlers the child shares with gtest.
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        ReadConfig(path_);
        bool kept = display.title == u"Open title" && display.height == 20;
        std::_Exit(kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), Exactly(kUnclosedWarning + "\n"));
}

TEST_F(ReadConfigTest, QuoteAtTheEndOfTheLineStoresAnEmptyTitle) {
  // A quote that ends the line warns too and stores an empty title; this pattern only has to
  // appear somewhere in the output.
  WriteConfig("title \"\n");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        ReadConfig(path_);
        std::_Exit(display.title.empty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "Improperly teminated string on line 1");
}

// With a display the box holds reading until it is dismissed. The child process that reads
// the file is killed if the box cannot be dismissed in time.
TEST_F(ReadConfigTest, UnclosedQuoteBoxWaitsUntilDismissed) {
  EnsureDisplay();
  WriteConfig(kUnclosedFile);
  int result[2];
  // The pipe carries the child's title and height back, since the child's globals are not the
  // parent's.
  ASSERT_EQ(pipe(result), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(result[0]);
    // The platform is started in the child so the notice can open as a window rather than go to
    // standard error.
    InitPlatform();
    ReadConfig(path_);
    std::string outcome = ToUtf8(display.title) + "|" + std::to_string(display.height);
    ssize_t written = write(result[1], outcome.data(), outcome.size());
    std::_Exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
  }
  // With its write end closed here, the parent's read returns once the child has exited or been
  // killed.
  close(result[1]);

  int status = 0;
  // Polls without blocking; true once the child has been reaped.
  auto exited = [&] { return waitpid(child, &status, WNOHANG) == child; };
  // The box is the one visible window besides the root.
  XWindow box = 0;
  // Keeps the last visible window id other than the root, for at most 10000 in WaitUntil's units.
  WaitUntil(
      [&] {
        XWindow root = XRootWindow();
        std::istringstream ids(RunXdotool({"search", "--onlyvisible", "--class", ""}).output);
        for (XWindow id; ids >> id;) {
          if (id != root) box = id;
        }
        return box != 0;
      },
      10000);
  // The box has to be up while the child is still running: reading stopped for it.
  bool waited = box != 0 && !exited();
  // Each step runs only if the one before succeeded: focus the box, press Return, then wait for
  // the child to finish.
  bool dismissed = waited && XFocusWindow(box) && XKeyPress("Return") && WaitUntil(exited, 10000);
  // A child still blocked is killed and reaped so the test cannot hang.
  if (!dismissed && !exited()) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  // One read of up to 64 bytes, which the expected "Open title|20" fits in; a failed read leaves
  // an empty outcome.
  std::string outcome(64, '\0');
  ssize_t got = read(result[0], outcome.data(), outcome.size());
  close(result[0]);
  outcome.resize(got > 0 ? got : 0);

  EXPECT_NE(box, 0u) << "no notice box appeared";
  EXPECT_TRUE(waited) << "reading went on without waiting for the box";
  EXPECT_TRUE(dismissed) << "Enter did not dismiss the box";
  EXPECT_EQ(outcome, "Open title|20");
}

}  // namespace
