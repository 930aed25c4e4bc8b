// The translation page: its JSON form and its derived values.
#include "core/models/translation.h"

#include <gtest/gtest.h>

#include <string>

#include "core/models/json_read.h"

namespace orvane {
namespace {

using nlohmann::json;

// `text` must be well-formed JSON, so that an error a test expects comes from `fromJson` and not
// from the parser.
TranslationPage page(const char* text) {
  return TranslationPage::fromJson(json::parse(text));
}

TEST(TranslationPageTest, CountsDoneChunksAndCompleteness) {
  struct Case {
    const char* json;
    std::int64_t done;
    bool complete;
  };
  // A chunk is done when its html is present and not empty. A page is complete when its total is
  // above zero and at least that many chunks are done: 2.9 is read as 2, and three done chunks
  // satisfy it. A total that is zero, negative or missing never counts as complete, so an empty
  // page isn't taken for a finished one.
  const Case cases[] = {
      {R"({"total_chunks": 3, "chunks": [{"index": 0, "html": "a"}, {"index": 1, "html": "b"},
          {"index": 2, "original": "c"}]})",
       2, false},
      {R"({"total_chunks": 2, "chunks": [{"html": "a"}, {"html": "b"}]})", 2, true},
      {R"({"total_chunks": 2.9, "chunks": [{"html": "a"}, {"html": "b"}, {"html": "c"}]})", 3,
       true},
      {R"({"total_chunks": 3, "chunks": [{"html": "a"}, {"html": "b"}]})", 2, false},
      {R"({"total_chunks": 2, "chunks": [{"html": "a"}, {"html": ""}, {"html": null}]})", 1, false},
      {R"({"total_chunks": 0, "chunks": [{"html": "a"}]})", 1, false},
      {R"({"total_chunks": 0, "chunks": []})", 0, false},
      {R"({"total_chunks": -1, "chunks": [{"html": "a"}]})", 1, false},
      {R"({"total_chunks": 1, "chunks": "a"})", 0, false},
      {R"({"chunks": [{"html": "a"}, "b", 3, null]})", 1, false},
  };
  for (const auto& [text, done, complete] : cases) {
    EXPECT_EQ(page(text).doneChunks(), done) << text;
    EXPECT_EQ(page(text).isComplete(), complete) << text;
  }
}

// Chunks are joined in list order with nothing between them. An empty html falls back to the
// original just like a missing one, and a chunk with neither adds nothing.
TEST(TranslationPageTest, JoinsTranslatedChunksWithTheOriginalsOfTheOthers) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"chunks": [{"original": "<p>a</p>", "html": "<p>A</p>"}, {"original": "<p>b</p>"},
          {"original": "<p>c</p>", "html": "<p>C</p>"}]})",
       "<p>A</p><p>b</p><p>C</p>"},
      {R"({"chunks": [{"original": "<p>a</p>", "html": ""}, {"html": "<p>B</p>"}, {}]})",
       "<p>a</p><p>B</p>"},
      {R"({"chunks": []})", ""},
  };
  for (const auto& [text, html] : cases) EXPECT_EQ(page(text).toHtml(), html) << text;
}

TEST(TranslationPageTest, WithTranslatedChunkBuildsANewPage) {
  const TranslationPage first = page(R"({"total_chunks": 3, "chunks": [
      {"index": 0, "original": "a", "html": "A"}, {"index": 1, "original": "b", "html": "B"},
      {"index": 2, "original": "c"}]})");
  // The change goes into a copy, so `first` must still lack its third translation afterwards.
  const TranslationPage second = first.withTranslatedChunk(2, "C");
  EXPECT_TRUE(second.isComplete());
  EXPECT_EQ(second.toHtml(), "ABC");
  EXPECT_EQ(second.chunks[2], (TranslationChunk{2, "c", "C"}));
  EXPECT_FALSE(first.isComplete());
  EXPECT_EQ(first.chunks[2].html, std::nullopt);

  // An index that no chunk has gives back an equal page; no chunk is added.
  EXPECT_EQ(first.withTranslatedChunk(7, "X"), first);
  // An empty translation is stored as none, so chunk 1 loses its "B" and counts as not done again.
  EXPECT_EQ(first.withTranslatedChunk(1, "").chunks[1], (TranslationChunk{1, "b", std::nullopt}));
}

// Chunks are matched by their `index` field, not by position: index 1 sits first and third here,
// and both receive "T", while the chunk between them, with index 0, stays untranslated.
TEST(TranslationPageTest, ReplacesEveryChunkWithTheIndexAndKeepsTheOrder) {
  const TranslationPage twice =
      page(R"({"total_chunks": 2, "chunks": [{"index": 1, "original": "x"},
          {"index": 0, "original": "y"}, {"index": 1, "original": "z"}]})")
          .withTranslatedChunk(1, "T");
  EXPECT_EQ(twice.chunks,
            (std::vector<TranslationChunk>{{1, "x", "T"}, {0, "y", {}}, {1, "z", "T"}}));
  EXPECT_EQ(twice.totalChunks, 2);
}

TEST(TranslationPageTest, WritesEveryChunkInOrder) {
  // The second chunk has no html, which must be written as null and come back as absent.
  const TranslationPage written{2, {{0, "<p>a</p>", "<p>A</p>"}, {1, "<p>b</p>", {}}}};
  EXPECT_EQ(written.toJson().dump(),
            R"({"total_chunks":2,"chunks":[{"index":0,"original":"<p>a</p>","html":"<p>A</p>"},)"
            R"({"index":1,"original":"<p>b</p>","html":null}]})");
  EXPECT_EQ(TranslationPage::fromJson(json::parse(written.toJson().dump())), written);
}

// A chunk that is an object with a field of the wrong kind fails the page, whereas an entry that
// is no object at all is skipped, as the counting test shows.
TEST(TranslationPageTest, AWrongKindFailsThePage) {
  for (const char* text : {R"({"total_chunks": "3"})", R"({"chunks": [{"index": "1"}]})",
                           R"({"chunks": [{"original": 1}]})", R"({"chunks": [{"html": 1}]})"}) {
    EXPECT_THROW(page(text), FormatError) << text;
  }
}

}  // namespace
}  // namespace orvane
