/*
 * Checks how viewBlocks turns blocks of formatted text into parts for display: long unbroken
 * stretches get zero-width spaces, and a block past 4000 characters is cut. The tests build
 * HtmlBlocks by hand and compare the text that comes back, with block ends marked, so a lost
 * character or a misplaced cut shows up in one string. Two of them also look at what text alone
 * does not show: styles, links, list markers and images.
 */
#include "features/article/view_blocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

HtmlBlock paragraph(std::vector<HtmlRun> runs, HtmlBlockKind kind = HtmlBlockKind::paragraph) {
  HtmlBlock block;
  block.kind = kind;
  block.runs = std::move(runs);
  return block;
}

// Each part's text, "|" after a part that ends its block and "+" after one that goes on.
std::string parts(const std::vector<ViewBlock>& blocks) {
  std::string out;
  for (const ViewBlock& part : blocks) out += blockText(part.block) + (part.endsBlock ? "|" : "+");
  return out;
}

const std::string zws = "\u200B";

TEST(ViewBlocks, LongRunsGetBreakOpportunitiesAndLongBlocksAreCut) {
  const std::string x64(64, 'x');
  const std::string x16(16, 'x');
  const std::string line = "riga di codice\n";
  // A token gets its first break after 64 characters and another after every 16: 100 is 64 + 16 +
  // 16 + 4. The count goes on across runs, so 40 + 48 breaks 24 characters into the second. A cut
  // drops the space or line break it falls on: 570 × 7 + 6 puts it at 3996, and 265 × 15 + 14 at
  // 3989, although later spaces would fit within 4000.
  const struct {
    const char* name;
    HtmlBlock block;
    std::string expected;
  } cases[] = {
      {"short", paragraph({{"Una frase breve.", 0, {}}}), "Una frase breve.|"},
      {"a token", paragraph({{std::string(100, 'x'), 0, {}}}),
       x64 + zws + x16 + zws + x16 + zws + "xxxx|"},
      {"a token across runs",
       paragraph({{std::string(40, 'x'), 0, {}}, {std::string(48, 'x'), htmlBold, {}}}),
       x64 + zws + x16 + zws + std::string(8, 'x') + "|"},
      {"spaces, hyphens and zero-width spaces break",
       paragraph({{x64 + " " + x64 + "-" + x64 + zws + x64, 0, {}}}),
       x64 + " " + x64 + "-" + x64 + zws + x64 + "|"},
      {"cut at the last space", paragraph({{repeated("parola ", 600) + "fine", 0, {}}}),
       repeated("parola ", 570) + "parola+" + repeated("parola ", 29) + "fine|"},
      {"cut at the last line break rather",
       paragraph({{repeated(line, 300), 0, {}}}, HtmlBlockKind::preformatted),
       repeated(line, 265) + "riga di codice+" + repeated(line, 34) + "|"},
      {"no letter: left to right of its own", paragraph({{"1848 & 1849", 0, {}}}),
       "\u200E1848 & 1849|"},
      {"cut where long enough", paragraph({{repeated("a-", 2500), 0, {}}}),
       repeated("a-", 2000) + "+" + repeated("a-", 500) + "|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parts(viewBlocks({c.block})), c.expected);
  }
}

TEST(ViewBlocks, APartKeepsItsRunsStylesAndLinksAndAListItemsMarkerStaysFirst) {
  // 3500 characters of plain text and 2100 of link text: the cut near 4000 falls inside the link,
  // so the second part needs the link's style and address.
  HtmlBlock item = paragraph(
      {{repeated("voce ", 700), 0, {}}, {repeated("legame ", 300), htmlItalic, "https://a.it"}},
      HtmlBlockKind::listItem);
  item.marker = "3.";
  item.level = 2;
  const std::vector<ViewBlock> blocks = viewBlocks({item});
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].block.marker, "3.");
  EXPECT_EQ(blocks[1].block.marker, "");
  EXPECT_EQ(blocks[1].block.level, 2);
  EXPECT_EQ(blocks[1].block.kind, HtmlBlockKind::listItem);
  // The later part goes on at the marker's tab stop, in the run's style and link.
  ASSERT_EQ(blocks[1].block.runs.size(), 2u);
  EXPECT_EQ(blocks[1].block.runs[0].text, "\t");
  EXPECT_EQ(blocks[1].block.runs[1].styles, htmlItalic);
  EXPECT_EQ(blocks[1].block.runs[1].link, "https://a.it");
  // The cut drops a space and the later part gains a tab, so putting one back and taking the other
  // off has to give the whole text again.
  EXPECT_EQ(blockText(blocks[0].block) + " " + blockText(blocks[1].block).substr(1),
            blockText(item));
}

// An image in a line of text is its one character, which no break or cut goes into.
TEST(ViewBlocks, AnImageInTheLineStaysWholeInItsRun) {
  HtmlRun pictured{"\uFFFC", htmlBold, "https://a.it",
                   std::make_shared<const HtmlImage>(HtmlImage{"https://a.it/i.png", {}, "icona"})};
  const std::string x70(70, 'x');
  const std::string broken = std::string(64, 'x') + zws + "xxxxxx";
  // The image ends the token before it, so each 70 breaks at 64 of its own. In the last row 2000 ×
  // 2 characters fill the first part, and the image, with no letter beside it, gets its
  // left-to-right mark in a separate run.
  const struct {
    const char* name;
    HtmlBlock block;
    std::string expected;
  } cases[] = {
      {"alone, marked left to right before it", paragraph({pictured}), "\u200E\uFFFC|"},
      {"between tokens, a break of its own", paragraph({{x70, 0, {}}, pictured, {x70, 0, {}}}),
       broken + "\uFFFC" + broken + "|"},
      {"where the block is cut", paragraph({{repeated("x-", 2000), 0, {}}, pictured}),
       repeated("x-", 2000) + "+\u200E\uFFFC|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ViewBlock> blocks = viewBlocks({c.block});
    EXPECT_EQ(parts(blocks), c.expected);
    // Counted as well, since the checks inside the loop would pass if the image were lost.
    int images = 0;
    for (const ViewBlock& part : blocks)
      for (const HtmlRun& run : part.block.runs)
        if (run.image) {
          ++images;
          EXPECT_EQ(run.image, pictured.image);
          EXPECT_EQ(run.text, "\uFFFC");
          EXPECT_EQ(run.link, "https://a.it");
        }
    EXPECT_EQ(images, 1);
  }
}

}  // namespace
}  // namespace orvane
