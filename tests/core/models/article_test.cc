// The article record: defaults, topics, the writer's keys and order, the round trip,
// copyWith and the text forms.
#include "core/models/article.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/json_read.h"

namespace orvane {
namespace {

using nlohmann::json;

// Calling value() on a text that does not parse throws std::bad_optional_access, so a mistyped
// date in a fixture stops the test instead of being compared as an empty value.
DateTime at(const char* text) {
  return parseIsoDateTime(text).value();
}

// Every field set, the nested records too, and a stored translation page.
Article fullArticle() {
  Article article;
  article.id = 42;
  article.title = "Titolo";
  article.url = "https://example.it/a";
  article.discussionUrl = "https://news.example.com/item?id=1";
  article.excerpt = "In sintesi";
  article.imageUrl = "https://example.it/a.jpg";
  // Six fractional digits make the writer print microseconds; a time with whole milliseconds would
  // be written with three digits.
  article.publishedAt = at("2024-05-01T08:30:00.123456Z");
  article.author = "Ada";
  article.source = ArticleSource{7, "Il Post", "https://example.it/icon.png", "rss"};
  article.isRead = true;
  article.isSaved = true;
  article.hasContent = true;
  article.content = "<p>Testo</p>";
  article.aiSummary = "Riassunto";
  article.topics = {{"ai", "Intelligenza artificiale"}, {"eu", "Europa"}};
  article.cluster = ClusterRef{9, 3};
  // The creation time leaves out the seconds on purpose or not, the reader accepts it, and the
  // writer test expects it back in full as 2024-05-02T00:00:00.000Z.
  article.deepDive = DeepDive{"Cosa", {"uno", "due"}, "Contesto", "m1", at("2024-05-02T00:00Z")};
  article.lang = "en";
  // The total comes first, then the chunks done. It agrees with the stored page below, where two
  // chunks are listed and just the first has its html.
  article.translation = TranslationInfo{2, 1};
  article.storedTranslation =
      TranslationPage{2, {{0, "<p>a</p>", "<p>b</p>"}, {1, "<p>c</p>", {}}}};
  return article;
}

TEST(ArticleTest, AnEmptyObjectGivesTheDefaults) {
  const Article article = Article::fromJson(json::object());
  EXPECT_EQ(article.id, 0);
  EXPECT_EQ(article.title, "");
  EXPECT_EQ(article.url, "");
  // Each optional converts to whether it holds a value, so one failing field fails the whole
  // expectation without saying which one.
  EXPECT_FALSE(article.discussionUrl || article.excerpt || article.imageUrl || article.author ||
               article.content || article.aiSummary || article.lang);
  EXPECT_FALSE(article.publishedAt);
  EXPECT_FALSE(article.source);
  EXPECT_FALSE(article.isRead || article.isSaved || article.hasContent);
  EXPECT_TRUE(article.topics.empty());
  EXPECT_FALSE(article.cluster || article.deepDive || article.translation);
  EXPECT_FALSE(article.storedTranslation);
}

TEST(ArticleTest, ReadsTheObjectsOfATopicsListInOrderAndSkipsTheRest) {
  // In the first case the plain "eu" and the number 3 are dropped, while the object {"slug": "eu"}
  // stays with an empty label. A value that is not a list gives no topics and raises no error.
  const std::pair<const char*, std::vector<Topic>> cases[] = {
      {R"({"topics": [{"slug": "ai", "label": "AI"}, "eu", 3, {"slug": "eu"}]})",
       {{"ai", "AI"}, {"eu", ""}}},
      {R"({"topics": [{"slug": "ai"}, "x", 1.5]})", {{"ai", ""}}},
      {R"({"topics": {"slug": "ai"}})", {}},
      {R"({"topics": "ai"})", {}},
      {R"({"topics": null})", {}},
  };
  for (const auto& [text, topics] : cases) {
    EXPECT_EQ(Article::fromJson(json::parse(text)).topics, topics) << text;
  }
}

TEST(ArticleTest, ReadsNestedRecords) {
  // The id 3.9 is truncated to 3. The empty icon_url reads as no value, but the empty type stays
  // empty: its default "rss" applies to a missing or null key, not to an empty string.
  const Article article = Article::fromJson(json::parse(R"({
      "id": 5, "published_at": "2024-05-01T08:30:00Z",
      "source": {"id": 3.9, "title": "", "icon_url": "", "type": ""},
      "cluster": {"id": 8, "size": 2}, "translation": {"total_chunks": 4, "done_chunks": 1},
      "deep_dive": {"what": "W", "key_points": ["k"]}})"));
  ASSERT_TRUE(article.source);
  EXPECT_EQ(article.source->id, 3);
  EXPECT_EQ(article.source->iconUrl, std::nullopt);
  EXPECT_EQ(article.source->type, "");
  EXPECT_EQ(article.source->displayTitle(), "Fonte");
  EXPECT_EQ(article.cluster->toString(), "ClusterRef(8, 2)");
  EXPECT_EQ(article.translation->toString(), "TranslationInfo(1/4)");
  // The keys absent from the JSON come back as an empty context, no model and no creation time.
  EXPECT_EQ(article.deepDive, (DeepDive{"W", {"k"}, "", {}, {}}));
  // The two texts name the same instant, since 10:30 at +02:00 is 08:30 UTC, so times are compared
  // as instants and not by their offset.
  EXPECT_EQ(article.publishedAt, at("2024-05-01T10:30:00+02:00"));
}

TEST(ArticleTest, SourceDisplayTitleFallsBackToFonte) {
  // Only the empty title falls back. A title of one space counts as present and is shown as it is.
  EXPECT_EQ((ArticleSource{1, "", {}, "rss"}.displayTitle()), "Fonte");
  EXPECT_EQ((ArticleSource{1, " ", {}, "rss"}.displayTitle()), " ");
  EXPECT_EQ((ArticleSource{1, "Il Post", {}, "rss"}.displayTitle()), "Il Post");
}

TEST(ArticleTest, WritesTheKeysInOrderAndOnlyWhatIsPresent) {
  // Comparing the dumped text checks the order of the keys as well as their values. Five empty
  // fields are written as null (excerpt, image_url, published_at, author, source), while
  // discussion_url, content, ai_summary, topics, cluster, deep_dive, lang and translation are left
  // out when empty.
  EXPECT_EQ(Article{}.toJson().dump(),
            R"({"id":0,"title":"","url":"","excerpt":null,"image_url":null,"published_at":null,)"
            R"("author":null,"source":null,"is_read":false,"is_saved":false,"has_content":false})");
  // The article also carries a stored translation, yet no key for it appears here: it is not part
  // of the JSON form.
  EXPECT_EQ(
      fullArticle().toJson().dump(),
      R"({"id":42,"title":"Titolo","url":"https://example.it/a",)"
      R"("discussion_url":"https://news.example.com/item?id=1","excerpt":"In sintesi",)"
      R"("image_url":"https://example.it/a.jpg","published_at":"2024-05-01T08:30:00.123456Z",)"
      R"("author":"Ada","source":{"id":7,"title":"Il Post",)"
      R"("icon_url":"https://example.it/icon.png","type":"rss"},)"
      R"("is_read":true,"is_saved":true,"has_content":true,"content":"<p>Testo</p>",)"
      R"("ai_summary":"Riassunto","topics":[{"slug":"ai","label":"Intelligenza artificiale"},)"
      R"({"slug":"eu","label":"Europa"}],"cluster":{"id":9,"size":3},)"
      R"("deep_dive":{"what":"Cosa","key_points":["uno","due"],"context":"Contesto",)"
      R"("model":"m1","created_at":"2024-05-02T00:00:00.000Z"},"lang":"en",)"
      R"("translation":{"total_chunks":2,"done_chunks":1}})");
}

TEST(ArticleTest, APublicationTimeInUtcIsWrittenBackInUtcWithMilliseconds) {
  const Article article =
      Article::fromJson(json::parse(R"({"published_at": "2024-05-01T08:30:00Z"})"));
  // The input has no fraction, and the writer still adds three zero digits.
  EXPECT_EQ(article.toJson()["published_at"], "2024-05-01T08:30:00.000Z");
}

TEST(ArticleTest, SurvivesARoundTripThroughJsonText) {
  const Article original = fullArticle();
  const std::string text = original.toJson().dump();
  const Article read = Article::fromJson(json::parse(text));
  // Equal text covers every written field at once, key order included.
  EXPECT_EQ(read.toJson().dump(), text);
  EXPECT_EQ(read.publishedAt, original.publishedAt);
  EXPECT_EQ(read.deepDive, original.deepDive);
  // The stored translation never reaches the text, so it cannot come back. Code that needs it
  // after a round trip has to carry it separately.
  EXPECT_EQ(read.storedTranslation, std::nullopt);
}

TEST(ArticleTest, CopyWithChangesOnlyTheGivenFields) {
  // The full article has all three flags set, so they are cleared first. Each true in the cases
  // below then shows up as a change from this starting point.
  const Article original = fullArticle().copyWith(
      {.content = "<p>Vecchio</p>", .hasContent = false, .isRead = false, .isSaved = false});
  struct Case {
    // An unset member means "leave this field alone". The designated initializers must follow the
    // order in which ArticleChanges declares its members, or the cases do not compile.
    ArticleChanges changes;
    const char* content;
    bool hasContent, isRead, isSaved;
  };
  const std::vector<Case> cases = {
      {{}, "<p>Vecchio</p>", false, false, false},
      {{.isRead = true}, "<p>Vecchio</p>", false, true, false},
      {{.isSaved = true}, "<p>Vecchio</p>", false, false, true},
      {{.content = "<p>Nuovo</p>", .hasContent = true}, "<p>Nuovo</p>", true, false, false},
  };
  for (const auto& [changes, content, hasContent, isRead, isSaved] : cases) {
    const Article copy = original.copyWith(changes);
    // The expectation starts from the original's JSON and replaces four keys, so a copy that
    // altered any other written field would fail too.
    auto expected = original.toJson();
    expected["content"] = content;
    expected["has_content"] = hasContent;
    expected["is_read"] = isRead;
    expected["is_saved"] = isSaved;
    EXPECT_EQ(copy.toJson(), expected) << content << isRead << isSaved;
    // The JSON says nothing about the stored translation, so it needs its own comparison.
    EXPECT_EQ(copy.storedTranslation, original.storedTranslation);
  }
}

TEST(ArticleTest, CopyWithOfATemporaryKeepsTheStoredTranslation) {
  // The article copied from is a temporary here, so the copy must own everything it keeps. Passing
  // isRead as false also shows that a given false differs from a field not given, since the
  // article starts as read.
  const Article copy = fullArticle().copyWith({.isRead = false});
  EXPECT_FALSE(copy.isRead);
  EXPECT_TRUE(copy.isSaved);
  EXPECT_EQ(copy.content, "<p>Testo</p>");
  // The temporary is gone by now, so the comparison uses a newly built article with the same
  // values.
  EXPECT_EQ(copy.storedTranslation, fullArticle().storedTranslation);
}

TEST(ArticleTest, HasTextForms) {
  EXPECT_EQ(fullArticle().toString(), "Article(id: 42, title: Titolo)");
  EXPECT_EQ((ClusterRef{9, 3}.toString()), "ClusterRef(9, 3)");
  // The text puts the chunks done before the total, the reverse of the order in which the record
  // is initialised: {5, 2} prints as 2/5.
  EXPECT_EQ((TranslationInfo{5, 2}.toString()), "TranslationInfo(2/5)");
}

}  // namespace
}  // namespace orvane
