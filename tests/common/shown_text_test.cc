// What a network text keeps before a widget lays it out: mended, thinned where Pango's work
// would explode, and cut at the length its place allows.
#include <gtest/gtest.h>

#include <string>

#include "text/shown_text.h"
#include "text/unicode_text.h"

namespace orvane {
namespace {

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string kAcute = "\u0301";      // combining acute accent
const std::string kZeroWidth = "\u200B";  // zero-width space
const std::string kRlm = "\u200F";        // right-to-left mark
const std::string kRle = "\u202B";        // right-to-left embedding
const std::string kPdf = "\u202C";        // pop directional formatting
const std::string kRli = "\u2067";        // right-to-left isolate
const std::string kPdi = "\u2069";        // pop directional isolate

TEST(ShownTextTest, ThinsWhatWouldFloodTheLayoutAndCutsAtTheLength) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t maxLength;
    std::string shown;
  };
  const Case cases[] = {
      // Ordinary texts of every script stay as they are.
      {"plain", "Il Post", kUncapped, "Il Post"},
      {"accents, decomposed", "perche\u0301 Vie\u0323\u0302t", kUncapped,
       "perche\u0301 Vie\u0323\u0302t"},
      {"Devanagari", "नमस्ते दुनिया", kUncapped, "नमस्ते दुनिया"},
      {"Arabic with a mark", "مرحبا" + kRlm + " 2026", kUncapped, "مرحبا" + kRlm + " 2026"},
      {"emoji joined", "👨‍👩‍👧‍👦 🏴󠁧󠁢󠁳󠁣󠁴󠁿", kUncapped,
       "👨‍👩‍👧‍👦 🏴󠁧󠁢󠁳󠁣󠁴󠁿"},
      {"isolated name", "a " + kRli + "שלום" + kPdi + " b", kUncapped,
       "a " + kRli + "שלום" + kPdi + " b"},
      // Mended.
      {"invalid bytes", "ab\xFF\xC3(cd", kUncapped, "ab\uFFFD\uFFFD(cd"},
      // Combining marks: a few per base character, counted anew at each base.
      {"marks on one character", "e" + repeated(kAcute, 10) + "!", kUncapped,
       "e" + repeated(kAcute, 4) + "!"},
      {"marks on each character", repeated("a" + repeated(kAcute, 6), 3), kUncapped,
       repeated("a" + repeated(kAcute, 4), 3)},
      {"marks with no base", repeated(kAcute, 9) + "x", kUncapped, repeated(kAcute, 4) + "x"},
      // Zero-width characters and direction marks: a few after a base character.
      {"zero-width run", "a" + repeated(kZeroWidth, 10) + "b", kUncapped,
       "a" + repeated(kZeroWidth, 3) + "b"},
      {"marks and invisibles mixed", "a" + repeated(kZeroWidth + kAcute + kRlm, 50) + "b",
       kUncapped, "a" + kZeroWidth + kAcute + kRlm + kZeroWidth + kAcute + kAcute + kAcute + "b"},
      {"byte-order marks", "\uFEFF\uFEFF\uFEFF\uFEFF\uFEFFx", kUncapped, "\uFEFF\uFEFF\uFEFFx"},
      // Embeddings and isolates: a bounded number per text; closings only of kept openings.
      {"embeddings past the bound", repeated(kRle + "x", 40) + repeated(kPdf + "y", 40), kUncapped,
       repeated(kRle + "x", 16) + repeated("x", 24) + repeated(kPdf + "y", 16) + repeated("y", 24)},
      {"closing without an opening", "a" + kPdi + kPdf + "b" + kRle + "c" + kPdi, kUncapped,
       "a" + std::string("b") + kRle + "c"},
      // Cut on a character boundary, "…" counted in the length (UTF-16 code units).
      {"exactly the length", "abcde", 5, "abcde"},
      {"ascii cut", "abcdefgh", 5, "abcd…"},
      {"two-byte characters", "àèìòùé", 4, "àèì…"},
      {"four-byte characters count two", "😀😀😀", 5, "😀😀…"},
      {"thinned before it is cut", "e" + repeated(kAcute, 1000) + "abc", 7,
       "e" + repeated(kAcute, 4) + "a…"},
      {"nothing left", "abc", 0, ""},
      {"empty", "", 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shownText(c.text, c.maxLength), c.shown);
  }
}

TEST(ShownTextTest, HugeTextsCostOnlyWhatIsShown) {
  // The sizes that froze or ended the program: a 5 MB title, 100,000 marks on a character.
  const std::string title = shownText(std::string(5 << 20, 'x'), 300);
  EXPECT_EQ(title, std::string(299, 'x') + "…");
  EXPECT_EQ(shownText("e" + repeated(kAcute, 100000)), "e" + repeated(kAcute, 4));
  const std::string mixed =
      shownText(repeated("a" + repeated(kZeroWidth + kAcute + kRli, 300), 300));
  EXPECT_LE(utf16Length(mixed), 300u * 8);
}

TEST(ShownTextTest, PiecesOfOneTextAreThinnedAsOne) {
  TextThinner thinner;
  std::string out;
  thinner.append("e" + repeated(kAcute, 3), out);
  thinner.append(repeated(kAcute, 3) + "a" + repeated(kAcute, 2), out);
  for (int i = 0; i < 30; ++i) thinner.append(kRle + "x", out);
  EXPECT_EQ(out, "e" + repeated(kAcute, 4) + "a" + repeated(kAcute, 2) +
                     repeated(kRle + "x", kMaxDirectionOpenings) +
                     repeated("x", 30 - kMaxDirectionOpenings));
}

}  // namespace
}  // namespace orvane
