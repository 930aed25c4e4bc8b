/*
 * Checks that capText counts characters rather than bytes, adds the ellipsis beyond the limit and
 * only when it cuts, and replaces invalid bytes with U+FFFD.
 */
#include "core/utils/text_cap.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

TEST(TextCapTest, LongTextsAreCutOnACharacterBoundaryWithAnEllipsis) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t max;
    std::string shown;
  };
  // The invalid text is split after \xff because a hex escape would also take in the "cd" that
  // follows.
  const Case cases[] = {
      {"short", "Errore.", 10, "Errore."},
      {"exactly the limit", "abcde", 5, "abcde"},
      {"ascii", "abcdefgh", 5, "abcde…"},
      {"two-byte characters", "àèìòùé", 3, "àèì…"},
      {"four-byte characters", "😀😀😀", 2, "😀😀…"},
      {"invalid bytes mended",
       std::string("ab\xff"
                   "cd"),
       10,
       "ab\xef\xbf\xbd"
       "cd"},
      {"empty", "", 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(capText(c.text, c.max), c.shown);
  }
  // The default limit, for a message of the size that froze the window.
  std::string huge(140 * 1024, 'x');
  std::string shown = capText(huge);
  EXPECT_EQ(shown, std::string(kShownTextMaxCharacters, 'x') + "…");
}

}  // namespace
}  // namespace orvane
