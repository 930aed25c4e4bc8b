// The text rules that the program and the service share: the same white space, the same
// lengths and the same case, whatever the characters.
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

#include "text/ascii_case.h"
#include "text/unicode_text.h"

namespace orvane {
namespace {

// The buffer has the six bytes that GLib asks for; the string keeps only those written, with no
// terminating null.
std::string utf8(char32_t character) {
  char bytes[6];
  return std::string(bytes, static_cast<std::size_t>(g_unichar_to_utf8(character, bytes)));
}

// Each character is tried at both ends and inside one text, so a single row checks the
// classification, trimming, collapsing and searching together.
TEST(TextRulesTest, WhiteSpaceIsUnicodeWhiteSpaceAndTheByteOrderMark) {
  struct Case {
    char32_t character;
    bool white;
  };
  const Case cases[] = {
      {U'\t', true},
      {U'\n', true},
      {U'\v', true},
      {U'\f', true},
      {U'\r', true},
      {U' ', true},
      {U'\u0085', true},
      {U'\u00A0', true},
      {U'\u1680', true},
      {U'\u2000', true},
      {U'\u200A', true},
      {U'\u2028', true},
      {U'\u2029', true},
      {U'\u202F', true},
      {U'\u205F', true},
      {U'\u3000', true},
      {U'\uFEFF', true},
      // Invisible or separating, but not white space.
      {U'\b', false},
      {U'\x1C', false},
      {U'\x1F', false},
      {U'\u00AD', false},
      {U'\u180E', false},
      {U'\u200B', false},
      {U'\u2060', false},
      {U'_', false},
  };
  for (const Case& c : cases) {
    // Many of these characters are invisible, so a failure names the code point in hexadecimal.
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.character));
    const std::string s = utf8(c.character);
    // With U+3000 the trimmed text keeps that character between a and b, while the collapsed one
    // has a plain space there. With an underscore, "__a_b_" comes back unchanged from both.
    const std::string text = s + s + "a" + s + "b" + s;
    EXPECT_EQ(isWhiteSpace(c.character), c.white);
    EXPECT_EQ(trimWhiteSpace(text), c.white ? "a" + s + "b" : text);
    EXPECT_EQ(collapseWhiteSpace(text), c.white ? "a b" : text);
    EXPECT_EQ(containsWhiteSpace("a" + s + "b"), c.white);
  }
  // Text made only of white space leaves nothing, not a single space.
  EXPECT_EQ(trimWhiteSpace(" \u3000\t"), "");
  EXPECT_EQ(collapseWhiteSpace(" \u00A0 "), "");
}

// The length is defined for broken text too: "a😀b" gives 1 + 2 + 1 = 4, and the cut sequence
// "a\xE2\x82" gives 1 + 1 + 1 = 3.
TEST(TextRulesTest, LengthsCountUtf16CodeUnitsAndInvalidBytesOneEach) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t length;
    bool valid;
  };
  const Case cases[] = {
      {"empty", "", 0, true},
      {"ASCII", "Orvane", 6, true},
      {"two-byte", "perché", 6, true},
      {"three-byte", "€ 5", 3, true},
      {"four-byte", "a😀b", 4, true},
      {"stray continuation byte", "a\x80z", 3, false},
      {"byte that never starts a character", "\xFF", 1, false},
      {"sequence cut short", "a\xE2\x82", 3, false},
      {"overlong form of '/'", "\xC0\xAF", 2, false},
      {"encoded surrogate", "\xED\xA0\x80", 3, false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16Length(c.text), c.length);
    EXPECT_EQ(isValidUtf8(c.text), c.valid);
    // Mending must give valid text from any input and, as checked next, leave valid text as it is.
    EXPECT_TRUE(isValidUtf8(validUtf8(c.text)));
    if (c.valid) {
      EXPECT_EQ(validUtf8(c.text), c.text);
    }
  }
}

TEST(TextRulesTest, InvalidBytesAreKeptAndAreNoWhiteSpace) {
  // Only the outer spaces go; the invalid bytes stop the trimming from both sides.
  EXPECT_EQ(trimWhiteSpace(" \xFF\x80 "), "\xFF\x80");
  EXPECT_EQ(trimWhiteSpace("\u00A0a\xE2\x82"), "a\xE2\x82");
  EXPECT_EQ(collapseWhiteSpace("\xFF  \xFF"), "\xFF \xFF");
  // These are the first two bytes of U+2028, which is white space when complete; cut short, they
  // must not count as such.
  EXPECT_FALSE(containsWhiteSpace("\xE2\x80"));
  // Lower-casing replaces an invalid byte with U+FFFD, whereas trimming and collapsing keep it.
  EXPECT_EQ(lowerCaseForm("AB\xFF"), "ab\uFFFD");
  EXPECT_EQ(validUtf8("a\x80z"), "a\uFFFDz");
}

TEST(TextRulesTest, CaseAndOrder) {
  EXPECT_EQ(lowerCaseForm("Économie ÀÉ"), "économie àé");
  // The ASCII forms leave accented letters alone, unlike lowerCaseForm() above.
  EXPECT_EQ(asciiLower("HTTPS://É.IT"), "https://É.it");
  EXPECT_EQ(asciiUpper("get è"), "GET è");
  // By UTF-16 code units a character beyond the basic plane (a surrogate pair, from
  // U+D800) sorts before U+E000-U+FFFF, unlike by bytes or code points.
  EXPECT_TRUE(utf16Less("😀", "\uFF21"));
  // The emoji starts with the unit 0xD83D, which is below 0xFF21.
  EXPECT_FALSE(utf16Less("\uFF21", "😀"));
  EXPECT_TRUE(utf16Less("a", "ab"));
  // The order is strict: equal texts are not less than each other, as sorting requires.
  EXPECT_FALSE(utf16Less("ab", "ab"));
}

}  // namespace
}  // namespace orvane
