#include "features/article/html_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// Each block as one line: kind letter, level, marker, quote depth, text.
std::string summary(const HtmlDocument& document) {
  std::string out;
  for (const auto& block : document.blocks) {
    static const char* kinds[] = {"p", "h", "li", "pre", "cap", "tr", "hr", "img"};
    out += kinds[static_cast<int>(block.kind)];
    if (block.level) out += std::to_string(block.level);
    if (!block.marker.empty()) out += " " + block.marker;
    if (block.quoteDepth) out += " q" + std::to_string(block.quoteDepth);
    if (!block.image.empty()) out += " " + block.image;
    out += "|" + blockText(block) + "\n";
  }
  return out;
}

TEST(HtmlDocument, FragmentsBecomeBlocks) {
  struct Case {
    const char* html;
    const char* blocks;
  };
  const std::vector<Case> cases = {
      {"<p>Uno  <b>due</b>\n tre</p><p></p><p>quattro</p>", "p|Uno due tre\np|quattro\n"},
      {"<h2>Titolo</h2>testo<br> a capo", "h2|Titolo\np|testo\na capo\n"},
      {"<ul><li>a<ul><li>b</li></ul></li><li><p>c</p></li></ul><ol><li>x<li>y</ol>",
       "li1 •|a\nli2 •|b\nli1 •|c\nli1 1.|x\nli1 2.|y\n"},
      {"<blockquote><p>detto</p><blockquote>citato</blockquote></blockquote>",
       "p q1|detto\np q2|citato\n"},
      {"<pre>  a\n   b</pre>", "pre|  a\n   b\n"},
      {"<figure><img src='https://x.it/a.jpg' onerror='alert(1)'><figcaption>Foto</figcaption>"
       "</figure><img src='javascript:alert(1)'><img src='data:image/png;base64,AA'><hr>",
       "img https://x.it/a.jpg|\ncap|Foto\nhr|\n"},
      {"<table><tr><th>A</th><td>B</td></tr><tr><td>1</td><td>2</td></tr></table>",
       "tr|A\tB\ntr|1\t2\n"},
      {"caff&egrave; &amp; t&#232; &lt;b&gt; &nbsp;", "p|caffè & tè <b> \u00a0\n"},
      {"<p>aperto <b>non chiuso <i>intrecciato</b> fine</i><div><p>dentro",
       "p|aperto non chiuso intrecciato fine\np|dentro\n"},
      {"<script>rubato()</script><style>p{}</style><form><label>modulo<input "
       "value=campo></label><textarea>area</textarea></form>"
       "<iframe>cornice</iframe><object>oggetto</object><svg><text>vettore</text></svg>"
       "<math><mi>x</mi></math><noscript>noscript</noscript><p onclick='x()'>visibile</p>",
       "p|visibile\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(summary(parseHtmlFragment(c.html)), c.blocks) << c.html;
}

TEST(HtmlDocument, RunsCarryStylesAndLinks) {
  auto document = parseHtmlFragment(
      "<p><a href=' https://a.it/x '>link <b>forte</b></a> <i><u><s><code>c</code></s></u></i>"
      "<a href='javascript:alert(1)'>js</a></p>");
  ASSERT_EQ(document.blocks.size(), 1u);
  const auto& runs = document.blocks[0].runs;
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "link ");
  EXPECT_EQ(runs[0].link, "https://a.it/x");
  EXPECT_EQ(runs[1].styles, unsigned(htmlBold));
  EXPECT_EQ(runs[1].link, "https://a.it/x");
  EXPECT_EQ(runs[3].styles, unsigned(htmlItalic | htmlUnderline | htmlStrike | htmlCode));
  EXPECT_EQ(runs[4].link, "javascript:alert(1)");
}

TEST(HtmlDocument, OnlyWebAndMailLinksOpen) {
  for (const char* yes : {"http://a.it", "HTTPS://a.it/x", "mailto:a@b.it"})
    EXPECT_TRUE(openableLink(yes)) << yes;
  for (const char* no : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "ftp://a",
                         "/relativo", "", "https"})
    EXPECT_FALSE(openableLink(no)) << no;
}

TEST(HtmlDocument, PastTheLimitsOnlyTextIsKept) {
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "<div><b>";
  deep += "fondo<script>x()</script>";
  auto nested = parseHtmlFragment(deep);
  EXPECT_TRUE(nested.plainText);
  EXPECT_EQ(summary(nested), "p|fondo\n");

  std::string many;
  for (int i = 0; i < 12000; ++i) many += "<p>x</p>";
  auto wide = parseHtmlFragment(many);
  EXPECT_TRUE(wide.plainText);
  EXPECT_EQ(wide.blocks.size(), 12000u);

  auto within = parseHtmlFragment("<div><p>a</p></div>", {.maxNodes = 20000, .maxDepth = 64});
  EXPECT_FALSE(within.plainText);
}

TEST(HtmlDocument, AMegabyteOfTextIsKeptWhole) {
  std::string text(1 << 20, 'a');
  for (std::size_t i = 7; i < text.size(); i += 8) text[i] = ' ';
  auto document = parseHtmlFragment("<p>" + text + "</p>");
  ASSERT_EQ(document.blocks.size(), 1u);
  EXPECT_EQ(blockText(document.blocks[0]).size(), text.size() - 1);  // the last space trimmed
}

}  // namespace
}  // namespace orvane
