/*
 * Checks how HTML fragments turn into a flat list of blocks (paragraphs, list items, table rows,
 * images, embeds) and when only their plain text is kept. The tests feed literal fragments to
 * parseHtmlFragment or plainTextDocument, then read the blocks directly or through summary and
 * styledRuns, which flatten a document into one string so that whole tables of cases can be
 * compared. The nesting test also sets the count of takeTagCensus against the tree gumbo really
 * builds, measured by parsedDepth. The image tests go one step further and pass parsed images to
 * chooseImage. The tests share no changing state, so they can run in any order.
 */
#include "features/article/html_document.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "features/article/html_embeds.h"
#include "features/article/html_scan.h"
#include "features/article/image_sources.h"

namespace orvane {
namespace {

// Each block as one line: kind letter, level, marker, quote depth, indent (of blocks
// other than list items), address, text.
std::string summary(const HtmlDocument& document) {
  std::string out;
  for (const auto& block : document.blocks) {
    // Indexed by the numeric value of HtmlBlockKind, so the names must stay in the order of its
    // enumerators. A kind added to the enum needs its name here too, otherwise the index shifts or
    // runs past the nine entries.
    static const char* kinds[] = {"p", "h", "li", "pre", "cap", "tr", "hr", "img", "embed"};
    out += kinds[static_cast<int>(block.kind)];
    if (block.level) out += std::to_string(block.level);
    if (!block.marker.empty()) out += " " + block.marker;
    if (block.quoteDepth) out += " q" + std::to_string(block.quoteDepth);
    // A list item already shows its depth as its level, as in "li2 •|b", so its indent is left
    // out. Other blocks show theirs, as in "p i1|definizione".
    if (block.indent && block.kind != HtmlBlockKind::listItem)
      out += " i" + std::to_string(block.indent);
    if (!block.image.url.empty()) out += " " + block.image.url;
    if (!block.embed.empty()) out += " " + block.embed;
    // The bar is written even without text, so an image ends in "|". The text may hold line breaks
    // of its own: "p|testo\na capo\n" is one block, not two.
    out += "|" + blockText(block) + "\n";
  }
  return out;
}

// The runs of every block, those in a style of their own marked: ^(superscript),
// _(subscript), $(math), *(bold), ~(hidden from screen readers).
std::string styledRuns(const HtmlDocument& document) {
  std::string out;
  for (const auto& block : document.blocks) {
    for (const auto& run : block.runs) {
      std::string mark;
      // Signs are added in the order of this list, so a bold superscript would print as "^*(...)".
      // Styles not listed, such as italic or code, leave no mark and have to be checked on the
      // runs themselves.
      for (auto [flag, sign] :
           {std::pair{htmlSuperscript, "^"}, std::pair{htmlSubscript, "_"},
            std::pair{htmlMath, "$"}, std::pair{htmlBold, "*"}, std::pair{htmlScreenHidden, "~"}})
        if (run.styles & flag) mark += sign;
      // Unmarked runs are joined with nothing between them, so the string does not show where one
      // ends and the next begins.
      out += mark.empty() ? run.text : mark + "(" + run.text + ")";
    }
    out += "|";
  }
  return out;
}

TEST(HtmlDocument, FragmentsBecomeBlocks) {
  struct Case {
    const char* html;
    const char* blocks;
  };
  // Runs of white space collapse to one space and an empty paragraph leaves no block, while pre
  // keeps its spaces and a no-break space survives at the end of a text. Images with a javascript:
  // or data: address vanish without a block. The last case expects scripts, styles, forms and svg
  // to leave nothing, but iframe and object to leave an embed block even with no address to show.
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
       "embed|\nembed|\np|x\np|visibile\n"},
  };
  // The fragment is printed on failure because the cases have no names. EXPECT rather than ASSERT
  // lets the remaining cases run.
  for (const auto& c : cases) EXPECT_EQ(summary(parseHtmlFragment(c.html)), c.blocks) << c.html;
}

TEST(HtmlDocument, ElementsKeepTheirReadingForm) {
  struct Case {
    const char* html;
    const char* blocks;
  };
  // In lists, value=9 restarts the count, so the next item is 10. A reversed list of three starts
  // at 3 unless start says otherwise: start=2 gives 2, 1, 0. An unreadable start counts from 1. A
  // table inside a cell becomes text of that cell, its cells parted by spaces and its rows by line
  // breaks, because tabs already part the cells of the outer row: "a\tx y\nz\tb".
  const std::vector<Case> cases = {
      // Quotations: Italian marks, English ones where the language says so.
      {"<p><q>a <q>b</q></q></p><p lang='en-GB'><q>c <q>d</q></q> <q lang=it>e</q></p>",
       "p|«a ‹b›»\np|“c ‘d’” «e»\n"},
      {"<ol start=5><li>a<li value=9>b<li>c</ol><ol reversed><li>x<li>y<li>z</ol>"
       "<ol reversed start=2><li>u<li>v<li>w</ol><ol start=x><li>s</ol>",
       "li1 5.|a\nli1 9.|b\nli1 10.|c\nli1 3.|x\nli1 2.|y\nli1 1.|z\n"
       "li1 2.|u\nli1 1.|v\nli1 0.|w\nli1 1.|s\n"},
      {"<dl><dt>Termine</dt><dd>definizione<dl><dd>dentro</dd></dl></dd></dl>",
       "p|Termine\np i1|definizione\np i2|dentro\n"},
      {"<details><summary>Apri</summary><p>contenuto</p></details>", "p|Apri\np|contenuto\n"},
      // An item that begins with an image or a heading keeps its bullet and indent (an
      // image, centred on its own line, leaves the bullet to the item's text).
      {"<ul><li><img src='https://x.it/a.jpg'>testo</li><li><h3>Titolo</h3><p>corpo</p></li>"
       "<li><figure><img src='https://x.it/b.jpg'></figure></li></ul>",
       "img i1 https://x.it/a.jpg|\nli1 •|testo\nh3 • i1|Titolo\nli1|corpo\n"
       "img i1 https://x.it/b.jpg|\n"},
      // What the page hides stays hidden.
      {"<p>a <span hidden>x</span><span style='display: none'>y</span>"
       "<span style='color:red; VISIBILITY:hidden !important'>z</span><span "
       "style='display:inline'>b</span></p><div hidden><p>n</p></div>"
       "<p style='display:none'><iframe src='https://v.example/x'></iframe></p>",
       "p|a b\n"},
      {"<table><tr><td>a</td><td><table><tr><td>x</td><td>y</td></tr><tr><td>z</td></tr>"
       "</table></td><td>b</td></tr><tr><td>c</td></tr></table>",
       "tr|a\tx y\nz\tb\ntr|c\n"},
      {"<table><tr><td>a</td><td>b</td></tr></table><table><tr><td>c</td><td>d</td></tr>"
       "</table>",
       "tr|a\tb\ntr|c\td\n"},
      {"<p>sia <math><mi>x</mi><mo>=</mo><mn>2</mn></math> e <math><semantics><mi>y</mi>"
       "<annotation encoding='application/x-tex'>\\sqrt{y}</annotation></semantics></math>"
       "</p><math display=block><mi>z</mi><annotation-xml>w</annotation-xml></math>",
       "p|sia x=2 e \\sqrt{y}\np|z\n"},
      // Embeds leave a placeholder with their web address; a post keeps its text.
      {"<iframe src='//www.youtube.com/embed/x'>no</iframe><video><source "
       "src='https://v.example/a.mp4'></video><audio src='javascript:x()'></audio>"
       "<blockquote class='twitter-tweet'><p>Testo</p><a href='https://x.com/u/status/1'>"
       "data</a></blockquote><blockquote class='instagram-media' "
       "data-instgrm-permalink='https://www.instagram.com/p/a/'></blockquote>",
       "embed https://www.youtube.com/embed/x|\nembed https://v.example/a.mp4|\nembed|\n"
       "p q1|Testo\np q1|data\nembed https://x.com/u/status/1|\n"
       "embed https://www.instagram.com/p/a/|\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(summary(parseHtmlFragment(c.html)), c.blocks) << c.html;
  // summary does not print the table number, so it is checked here. Tables are numbered from 1 and
  // blocks outside them have 0, which lets rows of two neighbouring tables be told apart.
  const HtmlDocument tables = parseHtmlFragment(
      "<table><tr><td>a</td></tr><tr><td>b</td></tr></table><p>x</p><table><tr>"
      "<td>c</td></tr></table>");
  // Must stop the test when it fails, since the lines below index up to block 3.
  ASSERT_EQ(tables.blocks.size(), 4u);
  EXPECT_EQ(tables.blocks[1].table, 1);
  EXPECT_EQ(tables.blocks[2].table, 0);
  EXPECT_EQ(tables.blocks[3].table, 2);

  // The styles of an outer element reach the runs inside it: the link within sup is still
  // superscript, and aria-hidden, matched whatever its case, covers both the text and the image.
  // An image in a line of text is a run whose text is the object replacement character U+FFFC.
  EXPECT_EQ(styledRuns(parseHtmlFragment("<p>km<sup>2</sup> H<sub>2</sub>O<sup><a "
                                         "href='#n1'>1</a></sup> <math><mi>x</mi></math></p>"
                                         "<details><summary>Apri</summary>testo</details>"
                                         "<p>a<span aria-hidden=TRUE>b<img alt=foto "
                                         "src='https://x.it/a.jpg'></span></p>")),
            "km^(2) H_(2)O^(1) $(x)|*(Apri)|testo|a~(b)~(\uFFFC)|");
  // With no text before it the image becomes a block of its own, and there the hiding shows as an
  // emptied alternative text. The at(0) throws if no block came out, which fails the test instead
  // of reading past the end.
  EXPECT_EQ(parseHtmlFragment("<p aria-hidden=true><img alt=foto src='https://x.it/a.jpg'></p>")
                .blocks.at(0)
                .image.alt,
            "");
  EXPECT_EQ(embedLabel("https://www.YouTube.com/embed/x?a=1"),
            "Contenuto incorporato · youtube.com");
  EXPECT_EQ(embedLabel(""), "Contenuto incorporato");
}

// An id (or an anchor's name) is where its element's text begins.
TEST(HtmlDocument, LinkTargetsAreWhereTheirTextBegins) {
  // Each target is a block index and an offset into that block's text. The anchor "due" follows
  // "testo ", six characters, hence 1:6. The id on the div points at the image block it contains,
  // and the hidden paragraph gives no target because it has no block to point at.
  const HtmlDocument document = parseHtmlFragment(
      "<h2 id=uno>Titolo</h2><p>testo <a name=due></a>dopo</p><ol><li id=tre>voce</li></ol>"
      "<div id=quattro><img src='https://x.it/a.jpg'></div><p hidden id=cinque>no</p>");
  std::string targets;
  for (const auto& target : document.targets)
    targets += target.name + "@" + std::to_string(target.block) + ":" +
               std::to_string(target.offset) + " ";
  EXPECT_EQ(targets, "uno@0:0 due@1:6 tre@2:0 quattro@3:0 ");
  EXPECT_EQ(linkFragment("#nota-1"), "nota-1");
  // Only an address that begins with "#" and has something after it counts as a fragment. A full
  // address with a fragment gives an empty string, even though it contains "#x".
  for (const char* other : {"#", "https://a.it/#x", "nota", ""}) EXPECT_EQ(linkFragment(other), "");
}

TEST(HtmlDocument, RunsCarryStylesAndLinks) {
  // Five runs are expected: "link ", "forte", the space between the elements, "c" and "js". The
  // bold part is a run of its own but carries the same link, and the spaces around the address in
  // href are trimmed.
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
  // Compares the whole set of flags, so nested elements must add up their styles and no other
  // style may be present.
  EXPECT_EQ(runs[3].styles, unsigned(htmlItalic | htmlUnderline | htmlStrike | htmlCode));
  // The address stays in the run as written. openableLink is the separate check that answers false
  // for it, as the test of web and mail links shows.
  EXPECT_EQ(runs[4].link, "javascript:alert(1)");
}

// The parser writes a reference beyond Unicode's range as a byte that is not UTF-8; the
// document mends it, in text and in attributes alike.
TEST(HtmlDocument, TextsAreValidUtf8WhateverTheReferences) {
  auto document = parseHtmlFragment(
      "<p>a&#xaaaaaaaa;b <a href=\"https://x.example/&#xaaaaaaaa;\">c</a></p>"
      "<img src=\"https://x.example/i.png\" alt=\"&#xaaaaaaaa;\">");
  ASSERT_EQ(document.blocks.size(), 2u);
  EXPECT_EQ(blockText(document.blocks[0]), "a\uFFFDb c");
  // The link belongs to the last run, "c"; the text before it has none.
  EXPECT_EQ(document.blocks[0].runs.back().link, "https://x.example/\uFFFD");
  EXPECT_EQ(document.blocks[1].image.alt, "\uFFFD");
}

TEST(HtmlDocument, OnlyWebAndMailLinksOpen) {
  for (const char* yes : {"http://a.it", "HTTPS://a.it/x", "mailto:a@b.it"})
    EXPECT_TRUE(openableLink(yes)) << yes;
  // Beside other schemes, these cover addresses with no scheme at all: a relative path, an empty
  // string, and the word "https" without its colon.
  for (const char* no : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "ftp://a",
                         "/relativo", "", "https"})
    EXPECT_FALSE(openableLink(no)) << no;
}

TEST(HtmlDocument, PastTheLimitsOnlyTextIsKept) {
  std::string deep;
  // Each turn opens two elements and closes none, giving 200 levels, beyond the default depth. The
  // script's content must stay out of the text in this fallback too.
  for (int i = 0; i < 100; ++i) deep += "<div><b>";
  deep += "fondo<script>x()</script>";
  auto nested = parseHtmlFragment(deep);
  EXPECT_TRUE(nested.plainText);
  EXPECT_EQ(summary(nested), "p|fondo\n");

  std::string many;
  // These paragraphs are siblings, so depth plays no part and it is their number that goes past
  // the default limit. Each must still come out as a block of its own.
  for (int i = 0; i < 12000; ++i) many += "<p>x</p>";
  auto wide = parseHtmlFragment(many);
  EXPECT_TRUE(wide.plainText);
  EXPECT_EQ(wide.blocks.size(), 12000u);

  // Passes both limits explicitly, so this check does not depend on the default values.
  auto within = parseHtmlFragment("<div><p>a</p></div>", {.maxNodes = 20000, .maxDepth = 64});
  EXPECT_FALSE(within.plainText);
}

// The deepest nesting of elements in the tree gumbo builds.
int parsedDepth(const std::string& html) {
  GumboOutput* output = gumbo_parse(html.c_str());
  int deepest = 0;
  // Nodes still to visit, each with its depth. An explicit stack replaces recursion, so deep trees
  // do not use up the call stack. The root, the html element, counts as 1 and body as 2, which is
  // why the caller subtracts 2.
  std::vector<std::pair<const GumboNode*, int>> pending{{output->root, 1}};
  while (!pending.empty()) {
    // Copies the pair, since pop_back destroys the entry it came from.
    auto [node, depth] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, depth);
    // The children are held in a union whose element member is valid only for element nodes, so
    // the type has to be checked before it is read.
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
      if (static_cast<const GumboNode*>(children.data[i])->type == GUMBO_NODE_ELEMENT)
        pending.emplace_back(static_cast<const GumboNode*>(children.data[i]), depth + 1);
  }
  // Frees the whole tree, so it must come after the walk, when no node pointer is used any more.
  // gumbo_parse works with the default options, and the same ones are needed to release its
  // output.
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return deepest;
}

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Nestings that make the parser slow, some hidden from a naive count of tags: the scan
// before parsing counts at least a third of what the parser nests (html and body
// aside), and thousands of them go to plain text without the parser.
TEST(HtmlDocument, TheScanBeforeParsingSeesEveryDeepNesting) {
  // Several pieces look closed but are not. HTML ignores the slash in "<div/>", so the div stays
  // open. An end tag that matches no open element, like </span> after blockquote, closes nothing,
  // and </b> inside a table cell cannot reach the b opened outside the table. A scan that
  // subtracted one level for each end tag would count these too low.
  const std::vector<std::string> pieces = {
      "<div>",
      "<ul><li>",
      "<b><i><u>x",
      "<div/>",
      "<b><div></b>",
      "<div><b id=n></div>",
      "<b><table><td></b>",
      "<span></b><span>",
      "<my-box><x-y>",
      "<blockquote></span>",
  };
  // Openings that could make a scan lose its place. "<!-->" is already a complete comment, so
  // waiting for a later "-->" would skip all that follows. In "<a b=='>" the quote is part of an
  // unquoted value and the tag ends at the next ">", whereas in the title attribute the quoted ">"
  // does not end the tag.
  const std::vector<std::string> hiding = {"",           "<!-->",        "<a b=='>",
                                           "<noscript>", "<svg><style>", "<p title=\"a>b\">"};
  for (const auto& prefix : hiding) {
    for (const auto& piece : pieces) {
      const std::string html = prefix + repeated(piece + "x", 200);
      const TagCensus census = takeTagCensus(html, 1000000, 1000000);
      // With 200 plain divs the tree is 202 deep, html and body included, so the census must
      // report at least 67: 3 * 67 = 201, against 202 - 2 = 200.
      EXPECT_GE(3 * census.depth, parsedDepth(html) - 2) << prefix << piece;

      // This longer string is given to the census and to parseHtmlFragment but not to parsedDepth,
      // which would make gumbo build the whole nesting.
      const std::string hostile = prefix + repeated(piece + "x", 20000) + "fine";
      EXPECT_GT(takeTagCensus(hostile, 1000000, 256).depth, 256) << prefix << piece;
      const HtmlDocument document = parseHtmlFragment(hostile);
      EXPECT_TRUE(document.plainText);
    }
  }
  const std::string article =
      "<h2>Titolo</h2><p>Uno <b>due</p><p>tre</b> <i>quattro <b>cinque</i></b></p><ul><li>a<li>b"
      "</ul><table><tr><td>c<td>d</table><br><img src='https://a.it/x.jpg'><p>fine";
  // The opposite check: ordinary markup with crossed and unclosed tags must not count as deep. If
  // each of the 100 copies left even one level behind, the depth would reach 100, far beyond 20.
  EXPECT_LE(takeTagCensus(repeated(article, 100), 1000000, 1000000).depth, 20);
}

TEST(HtmlDocument, PlainTextKeepsTheTextOfBlocksOnly) {
  // This reading is coarser than the parsed one: a heading becomes a plain paragraph, br starts a
  // new block instead of a line within it, and &egrave; stays as written while &amp; and numeric
  // references are decoded. The "<" in the script must not be taken for a tag, and "<svg/>" closes
  // itself, so it must not swallow the text that follows.
  const HtmlDocument document = plainTextDocument(
      "<!-- nota --><h1>Titolo</h1>caff&egrave; &amp; t&#232; &#x41;<script>if (a < b) x()"
      "</script><style>p{}</style><svg><text>vettore</text></svg><svg/><form>modulo</form>"
      "<div title='a>b'>dentro<br>sotto <b>forte</b></div><textarea><p>no</p></textarea>ultimo");
  EXPECT_TRUE(document.plainText);
  EXPECT_EQ(summary(document),
            "p|Titolo\np|caff&egrave; & tè A\np|dentro\np|sotto forte\np|ultimo\n");
}

TEST(HtmlDocument, AMegabyteOfTextIsKeptWhole) {
  std::string text(1 << 20, 'a');
  // Puts a space after every seven letters. The last index, 1048575, is also 7 modulo 8, so the
  // text ends in a space; that one is trimmed, which explains the size minus one below. No two
  // spaces are adjacent, so none is lost by collapsing.
  for (std::size_t i = 7; i < text.size(); i += 8) text[i] = ' ';
  auto document = parseHtmlFragment("<p>" + text + "</p>");
  ASSERT_EQ(document.blocks.size(), 1u);
  EXPECT_EQ(blockText(document.blocks[0]).size(), text.size() - 1);  // the last space trimmed
}

// A block's text is thinned as one text, across its runs and in both ways of reading;
// the next block counts anew.
TEST(HtmlDocument, EachBlocksTextIsThinnedAcrossItsRuns) {
  std::string marks;
  for (int i = 0; i < 1000; ++i) marks += "\u0301";
  std::string embeddings;
  for (int i = 0; i < 40; ++i) embeddings += "\u202Bx";
  const std::string html = "<p>e" + marks + "<i>" + marks + "</i>" + embeddings + "</p><p>f" +
                           marks + "</p><img src='https://a.example/i.png' alt='g" + marks + "'>";
  const std::string four = "\u0301\u0301\u0301\u0301";
  std::string kept;
  // Only the first 16 of the 40 direction marks are kept, but every x stays. Of the accents four
  // survive in the whole block, so those in the italic run are all dropped: the count carries on
  // from the run before.
  for (int i = 0; i < 40; ++i) kept += i < 16 ? "\u202Bx" : "x";
  for (const HtmlDocument& document : {parseHtmlFragment(html), plainTextDocument(html)}) {
    SCOPED_TRACE(document.plainText ? "plain text" : "parsed");
    // At least two, not exactly: the parsed document has the image as a third block, and its
    // alternative text is checked apart, after the loop.
    ASSERT_GE(document.blocks.size(), 2u);
    EXPECT_EQ(blockText(document.blocks[0]), "e" + four + kept);
    EXPECT_EQ(blockText(document.blocks[1]), "f" + four);
  }
  EXPECT_EQ(parseHtmlFragment(html).blocks.at(2).image.alt, "g" + four);
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Which address each image of a page is had from, at a column of 700 pixels on screens of
// scale 1 and 2, the page at `kPage`.
TEST(HtmlDocument, ImagesComeFromPicturesSrcsetsAndLazyAttributesResolvedAgainstThePage) {
  constexpr const char* kPage = "https://news.it/2026/articolo.html";
  struct Case {
    const char* html;
    const char* atScale1;
    const char* atScale2;
  };
  // Relative addresses resolve in the usual way: "/img" from the host, "//cdn.it" with the page's
  // scheme, "img/a.png" from the folder /2026/. The AVIF source is passed over for the next one.
  // With widths, the smallest image that fills the column wins: 700 pixels take 800w, and 1400
  // take 1600w. An src that looks like a placeholder gives way to the lazy attributes, and if
  // these hold a placeholder too no image is left.
  const std::vector<Case> cases = {
      {"<img src='/img/a.png'>", "https://news.it/img/a.png", "https://news.it/img/a.png"},
      {"<img src='//cdn.it/a.png'>", "https://cdn.it/a.png", "https://cdn.it/a.png"},
      {"<img src='img/a.png'>", "https://news.it/2026/img/a.png", "https://news.it/2026/img/a.png"},
      {"<picture><source type='image/avif' srcset='/a.avif'><source srcset='/a.webp 1x, "
       "/a2.webp 2x'><img src='data:image/gif;base64,R0lGOD'></picture>",
       "https://news.it/a.webp", "https://news.it/a2.webp"},
      {"<picture><img src='https://x.it/p.jpg' alt='Foto'></picture>", "https://x.it/p.jpg",
       "https://x.it/p.jpg"},
      {"<img srcset='https://x.it/s.jpg 480w, https://x.it/m.jpg 800w, https://x.it/l.jpg 1600w'>",
       "https://x.it/m.jpg", "https://x.it/l.jpg"},
      {"<img src='/spacer.gif' data-src='/vero.jpg'>", "https://news.it/vero.jpg",
       "https://news.it/vero.jpg"},
      {"<img src='/img/1x1.gif?v=2' data-src='/vero.jpg'>", "https://news.it/vero.jpg",
       "https://news.it/vero.jpg"},
      {"<img src='https://x.it/placeholder.png' data-srcset='/s.jpg 1x, /d.jpg 2x'>",
       "https://news.it/s.jpg", "https://news.it/d.jpg"},
      {"<img src='data:image/png;base64,AA' data-src='https://x.it/blank.png'>", "", ""},
      {"<img src='javascript:alert(1)'>", "", ""},
  };
  for (const auto& c : cases) {
    const HtmlDocument document = parseHtmlFragment(c.html, {}, kPage);
    // Both start empty, so a fragment that yields no block matches the cases that expect "".
    std::string chosen[2];
    if (!document.blocks.empty()) {
      const HtmlImage& image = document.blocks.front().image;
      chosen[0] = chooseImage(image, 700, 1).url;
      // The width is given in screen pixels: a column of 700 at scale 2 needs 1400.
      chosen[1] = chooseImage(image, 1400, 2).url;
    }
    EXPECT_EQ(chosen[0], c.atScale1) << c.html;
    EXPECT_EQ(chosen[1], c.atScale2) << c.html;
  }
  // Without the page's address only absolute addresses are kept.
  EXPECT_TRUE(parseHtmlFragment("<img src='/img/a.png'>").blocks.empty());
}

TEST(HtmlDocument, LinksResolveAgainstThePageAndSmallImagesStayInTheirLine) {
  const HtmlDocument document = parseHtmlFragment(
      "<p><a href='/altro'>altro</a> <a href='#nota'>nota</a> <a href='mailto:a@b.it'>posta</a>"
      " ok <img src='/e.png' width='20' height='20' alt='sorriso'> fine</p>"
      "<img src='/grande.png' width='600' height='300'><p>dopo <img src='/senza.png'></p>"
      "<p><img src='/primo.png'> poi</p>",
      {}, "https://news.it/pezzo");
  // A small image, or one of unknown size after text, stays in its line; others are blocks.
  ASSERT_EQ(
      summary(document),
      "p|altro nota posta ok \uFFFC fine\nimg https://news.it/grande.png|\np|dopo \uFFFC\nimg "
      "https://news.it/primo.png|\np|poi\n");
  // The spaces between links are runs of their own, so the links sit at 0, 2 and 4. A fragment
  // such as "#nota" is not resolved against the page, which keeps it in the form linkFragment
  // recognises.
  const auto& runs = document.blocks[0].runs;
  EXPECT_EQ(runs[0].link, "https://news.it/altro");
  EXPECT_EQ(runs[2].link, "#nota");
  EXPECT_EQ(runs[4].link, "mailto:a@b.it");
  // Text runs have no image, so the first run where it is set is the one in the line. The
  // assertion below must come before the iterator is dereferenced.
  auto inLine = std::find_if(runs.begin(), runs.end(), [](const auto& run) { return run.image; });
  ASSERT_NE(inLine, runs.end());
  EXPECT_EQ(inLine->image->url, "https://news.it/e.png");
  EXPECT_EQ(inLine->image->alt, "sorriso");
  EXPECT_EQ(inLine->image->width, 20);
  EXPECT_EQ(document.blocks[1].kind, HtmlBlockKind::image);
  EXPECT_EQ(document.blocks[1].image.height, 300);
}

}  // namespace
}  // namespace orvane
