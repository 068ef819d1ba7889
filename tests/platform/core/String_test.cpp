#include "platform/core/String.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct ToIntCase {
  const char* name;
  String text;
  int32_t value;
};

class StringToIntCases : public ::testing::TestWithParam<ToIntCase> {};

TEST_P(StringToIntCases, ReadsTheLeadingNumber) {
  EXPECT_EQ(StringToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StringToIntCases,
    ::testing::Values(ToIntCase{"Plain", u"42", 42}, ToIntCase{"Negative", u"-17", -17},
                      ToIntCase{"Plus", u"+8", 8}, ToIntCase{"LeadingBlanks", u" \t\r\n 7", 7},
                      ToIntCase{"LeadingVerticalTabAndFormFeed", u"\v\f5", 5},
                      ToIntCase{"OtherControlCharacterStops",
                                u"\x01"
                                u"5",
                                0},
                      ToIntCase{"UnitSeparatorStops",
                                u"\x1f"
                                u"5",
                                0},
                      ToIntCase{"StopsAtOtherCharacter", u"12ab3", 12},
                      ToIntCase{"TrailingBlankStops", u"3 4", 3}, ToIntCase{"Hex", u"$1fF", 0x1ff},
                      ToIntCase{"NegativeHex", u"-$10", -16}, ToIntCase{"HexStopsAtG", u"$ag", 10},
                      ToIntCase{"Binary", u"%1011", 11}, ToIntCase{"BinaryStopsAtTwo", u"%1021", 2},
                      ToIntCase{"Empty", u"", 0}, ToIntCase{"NoDigits", u"abc", 0},
                      ToIntCase{"SignOnly", u"-", 0}, ToIntCase{"DollarOnly", u"$", 0},
                      ToIntCase{"SpaceAfterSign", u"- 5", 0},
                      ToIntCase{"NonLatinDigitStops", u"1\u0661", 1},
                      ToIntCase{"MaxInt", u"2147483647", 2147483647},
                      ToIntCase{"MinInt", u"-2147483648", INT32_MIN},
                      ToIntCase{"WrapsPastMax", u"2147483648", INT32_MIN},
                      ToIntCase{"WrapsHex", u"$100000001", 1},
                      ToIntCase{"LongNumberWraps", u"99999999999999999999", 1661992959}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(String, IntToStringRoundTrips) {
  for (int32_t v : {0, 5, -5, 2147483647, INT32_MIN}) {
    EXPECT_EQ(StringToInt(IntToString(v)), v) << v;
  }
  EXPECT_EQ(IntToString(-42), u"-42");
  EXPECT_EQ(IntToString(INT32_MIN), u"-2147483648");
}

TEST(String, MidIsOneBasedAndClipsAtBothEnds) {
  const String s = u"abcde";
  EXPECT_EQ(Mid(s, 1, 2), u"ab");
  EXPECT_EQ(Mid(s, 4, 10), u"de");
  EXPECT_EQ(Mid(s, 5, 1), u"e");
  EXPECT_EQ(Mid(s, 6, 1), u"");  // just past the end
  EXPECT_EQ(Mid(s, 99, 1), u"");
  EXPECT_EQ(Mid(s, 2, 0), u"");
  EXPECT_EQ(Mid(s, 2, -3), u"");
  EXPECT_EQ(Mid(s, 0, 2), u"a");  // position 0 lies before the first character
  EXPECT_EQ(Mid(s, -1, 2), u"");
  EXPECT_EQ(Mid(s, 3), u"cde");
  EXPECT_EQ(Mid(s, 2, 2147483647), u"bcde");  // no overflow on a huge length
}

TEST(String, LeftAndRightTakeAtMostTheWholeString) {
  EXPECT_EQ(Left(u"abc", 2), u"ab");
  EXPECT_EQ(Left(u"abc", 9), u"abc");
  EXPECT_EQ(Left(u"abc", -1), u"");
  EXPECT_EQ(Right(u"abc", 2), u"bc");
  EXPECT_EQ(Right(u"abc", 9), u"abc");
  EXPECT_EQ(Right(u"abc", 0), u"");
}

TEST(String, InstrIsOneBasedWithZeroForAbsent) {
  const String s = u"abcabc";
  EXPECT_EQ(Instr(s, u"a"), 1);
  EXPECT_EQ(Instr(s, u"c"), 3);
  EXPECT_EQ(Instr(s, u"a", 2), 4);
  EXPECT_EQ(Instr(s, u"abc", 4), 4);
  EXPECT_EQ(Instr(s, u"abc", 5), 0);
  EXPECT_EQ(Instr(s, u"x"), 0);
  EXPECT_EQ(Instr(s, u"a", 0), 1);  // a start before the first character searches from it
  EXPECT_EQ(Instr(s, u"a", 100), 0);
  EXPECT_EQ(Instr(u"", u"a"), 0);
}

TEST(String, ReplaceTrimAndLower) {
  EXPECT_EQ(Replace(u"a\\b\\c", u"\\", u"/"), u"a/b/c");
  EXPECT_EQ(Replace(u"aaa", u"aa", u"b"), u"ba");  // left to right, no overlap
  EXPECT_EQ(Replace(u"abc", u"b", u""), u"ac");
  EXPECT_EQ(Replace(u"abc", u"", u"x"), u"abc");
  EXPECT_EQ(Replace(u"ab", u"b", u"bb"), u"abb");  // replacements are not searched again
  EXPECT_EQ(Trim(String(u"\x01 a b\t\x20", 6)), u"a b");
  EXPECT_EQ(Trim(u"  "), u"");
  EXPECT_EQ(Trim(u"!x!"), u"!x!");  // code 33 is kept
  EXPECT_EQ(ToLower(u"AbZ@[\u00C4"), u"abz@[\u00C4");
}

TEST(String, Latin1KeepsEveryByteAndDropsHighBits) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  const String s = FromLatin1(bytes);
  ASSERT_EQ(s.size(), 256u);
  EXPECT_EQ(s[255], 255);
  EXPECT_EQ(ToLatin1(s), bytes);
  EXPECT_EQ(ToLatin1(u"\u0141"), "\x41");  // 0x141: low 8 bits
}

TEST(String, Utf8RoundTripsIncludingSurrogatePairs) {
  const String s = u"a\u00e9\u20ac\U0001F600";
  EXPECT_EQ(ToUtf8(s), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
}

}  // namespace
