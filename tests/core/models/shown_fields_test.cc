// What the records keep of the service's texts: every text a screen shows is thinned and
// cut at the length of its place; addresses, ids, slugs, cursors, tokens, e-mail and HTML
// come through as they were sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/models/article.h"
#include "core/models/briefing.h"
#include "core/models/feed_page.h"
#include "core/models/shown_lengths.h"
#include "core/models/source.h"
#include "core/models/topic.h"
#include "core/models/translation.h"
#include "core/models/user.h"

namespace orvane {
namespace {

using nlohmann::json;

// Long enough to pass every cap, with a flood of combining marks at its start.
const std::string& huge() {
  // Built once, on the first call, and then shared by reference. The reads below take about forty
  // copies of it, so the loop of a thousand marks runs a single time, and no caller can change the
  // text for another since the reference is const.
  static const std::string text = [] {
    std::string marks;
    for (int i = 0; i < 1000; ++i) marks += "\u0301";
    return "e" + marks + std::string(100000, 'x');
  }();
  return text;
}

// `huge()` as a screen shows it in a place of `maxLength`.
std::string cut(std::size_t maxLength) {
  // The result counts `maxLength` characters with the ellipsis included: the "e", the four marks
  // that survive thinning and the "…" make six, and the x's fill the rest. For 10 that is e, four
  // marks, four x's and "…". `maxLength` must be at least 6, because the subtraction is unsigned.
  // The size in bytes is larger, since a mark takes two bytes and the ellipsis three.
  return "e\u0301\u0301\u0301\u0301" + std::string(maxLength - 6, 'x') + "…";
}

// Puts `text` in each text a briefing shows, but keeps the slug at "ai", so that the cutting test
// and the slug check further down can both use it. The extra pair of braces around "top", "topics"
// and "brief" makes each a list of one object; with one pair fewer, the value would be the object
// itself.
json briefingJson(const std::string& text) {
  const json article = {{"id", 1}, {"title", text}, {"source_title", text}};
  return {{"id", 1},
          {"title", text},
          {"intro", text},
          {"top", {{{"headline", text}, {"text", text}, {"articles", {article}}}}},
          {"topics", {{{"slug", "ai"}, {"label", text}, {"text", text}}}},
          {"brief", {{{"text", text}, {"article", article}}}}};
}

// Reads records whose shown fields all hold the huge text, then compares each field with `cut` at
// the cap of its place. A field newly shown on a screen needs its key in the JSON here and a row
// in the table.
TEST(ShownFieldsTest, EveryShownTextIsThinnedAndCutAtItsPlacesLength) {
  const std::string& h = huge();
  const json source = {{"id", 1},       {"url", "https://a.example/rss"},
                       {"title", h},    {"custom_title", h},
                       {"category", h}, {"tags", {h}}};
  // There is no id here, and the article is still read; a source without an id fails, which is why
  // the sources below carry one.
  const Article article = Article::fromJson(
      {{"title", h},
       {"excerpt", h},
       {"author", h},
       {"ai_summary", h},
       {"source", {{"id", 1}, {"title", h}}},
       {"topics", {{{"slug", "ai"}, {"label", h}}}},
       {"deep_dive", {{"what", h}, {"key_points", json::array({h})}, {"context", h}}}});
  // With no title of either kind and an address that has no host, `displayTitle` comes down to the
  // address itself. As a title it is cut, while the `url` field keeps the full text.
  const Source bare = Source::fromJson({{"id", 2}, {"url", h}});
  const Briefing briefing = Briefing::fromJson(briefingJson(h));
  // The empty title makes the preview show its address, which is again cut only in `displayTitle`.
  const SourcePreview preview =
      SourcePreview::fromJson({{"url", h}, {"title", ""}, {"sample", {{{"title", h}}}}});
  struct Case {
    const char* name;
    // Held by value, because several rows take the text out of a record that exists only while the
    // row is being built; a reference or a view would dangle by the time the loop reads it.
    std::string shown;
    std::size_t maxLength;
  };
  // The rows that use `*` or `at(0)` count on the JSON above giving that field or list item, so a
  // key removed there must take its row with it.
  const Case cases[] = {
      {"article title", article.title, kMaxItemTitleLength},
      {"excerpt", *article.excerpt, kMaxExcerptLength},
      {"author", *article.author, kMaxItemAuthorLength},
      {"AI summary", *article.aiSummary, kMaxSummaryLength},
      {"article source", article.source->title, kMaxSourceTitleLength},
      {"article topic", article.topics.at(0).label, kMaxTopicLabelLength},
      {"deep dive", article.deepDive->what, kMaxSummaryLength},
      {"deep dive context", article.deepDive->context, kMaxSummaryLength},
      {"key point", article.deepDive->keyPoints.at(0), kMaxKeyPointLength},
      {"source title", *Source::fromJson(source).title, kMaxSourceTitleLength},
      {"custom title", *Source::fromJson(source).customTitle, kMaxSourceTitleLength},
      {"category", *Source::fromJson(source).category, kMaxCategoryLength},
      {"tag", Source::fromJson(source).tags.at(0), kMaxTagLength},
      {"source by its address", bare.displayTitle(), kMaxSourceTitleLength},
      {"source type", sourceTypeLabel(h), kMaxTypeLabelLength},
      {"preview by its address", preview.displayTitle(), kMaxSourceTitleLength},
      {"preview sample", preview.sample.at(0).title, kMaxItemTitleLength},
      {"tag count", TagCount::fromJson({{"tag", h}}).tag, kMaxTagLength},
      {"topic", Topic::fromJson({{"slug", "ai"}, {"label", h}}).label, kMaxTopicLabelLength},
      {"topic count", TopicCount::fromJson({{"slug", "ai"}, {"label", h}}).label,
       kMaxTopicLabelLength},
      {"topic by its slug", TopicCount::fromJson({{"slug", h}}).displayLabel(),
       kMaxTopicLabelLength},
      {"briefing title", briefing.title, kMaxHeadlineLength},
      {"briefing intro", briefing.intro, kMaxIntroLength},
      {"top headline", briefing.top.at(0).headline, kMaxHeadlineLength},
      {"top text", briefing.top.at(0).text, kMaxSummaryLength},
      {"briefing article", briefing.top.at(0).articles.at(0).title, kMaxItemTitleLength},
      {"briefing article source", briefing.top.at(0).articles.at(0).sourceTitle,
       kMaxSourceTitleLength},
      {"briefing topic", briefing.topics.at(0).label, kMaxTopicLabelLength},
      {"briefing topic text", briefing.topics.at(0).text, kMaxSummaryLength},
      {"brief", briefing.brief.at(0).text, kMaxSummaryLength},
      {"briefing summary", BriefingSummary::fromJson({{"title", h}}).title, kMaxHeadlineLength},
      {"briefing summary intro", BriefingSummary::fromJson({{"intro", h}}).intro, kMaxIntroLength},
      {"cluster title", ClusterPage::fromJson({{"title", h}}).title, kMaxHeadlineLength},
      {"display name", User::fromJson({{"id", 1}, {"display_name", h}}).displayName,
       kMaxDisplayNameLength},
  };
  for (const Case& c : cases) {
    // The row's name is added to a failure message, which would otherwise show just two long,
    // nearly equal runs of x's.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shown, cut(c.maxLength));
  }
}

// These values are sent back to the service, opened or rendered, so a shortened one would stop
// working: a cut token or cursor matches nothing, and HTML cut in the middle of a tag breaks. The
// flood of marks must stay as well, so the comparison is with the whole of `huge()`.
TEST(ShownFieldsTest, AddressesIdsSlugsCursorsTokensMailAndHtmlAreKeptAsSent) {
  const std::string& h = huge();
  const Article article = Article::fromJson({{"url", h},
                                             {"image_url", h},
                                             {"discussion_url", h},
                                             {"content", h},
                                             {"topics", {{{"slug", h}, {"label", "AI"}}}}});
  EXPECT_EQ(article.url, h);
  EXPECT_EQ(article.imageUrl, h);
  EXPECT_EQ(article.discussionUrl, h);
  EXPECT_EQ(article.content, h);
  EXPECT_EQ(article.topics.at(0).slug, h);
  const Source source = Source::fromJson({{"id", 1}, {"url", h}, {"icon_url", h}, {"type", h}});
  EXPECT_EQ(source.url, h);
  EXPECT_EQ(source.iconUrl, h);
  // The raw type stays whole, and only its label is cut, as the `sourceTypeLabel(h)` row above
  // checks.
  EXPECT_EQ(source.type, h);
  EXPECT_EQ(FeedPage::fromJson({{"next_cursor", h}}).nextCursor, h);
  const AuthSession session = AuthSession::fromJson(
      {{"user", {{"id", 1}, {"email", h}}}, {"access_token", h}, {"refresh_token", h}});
  EXPECT_EQ(session.user.email, h);
  EXPECT_EQ(session.accessToken, h);
  EXPECT_EQ(session.refreshToken, h);
  const TranslationChunk chunk = TranslationChunk::fromJson({{"original", h}, {"html", h}});
  EXPECT_EQ(chunk.original, h);
  EXPECT_EQ(chunk.html, h);
  // The slug is the fixed "ai" of `briefingJson`, so this checks that it is read, not that a long
  // one is kept.
  EXPECT_EQ(Briefing::fromJson(briefingJson("x")).topics.at(0).slug, "ai");
  // A site address a screen shows is never cut: a longer one is left out.
  const std::string site = "https://a.example/" + std::string(kMaxShownAddressLength - 18, 'p');
  // The part before the p's has 18 characters, so `site` is exactly `kMaxShownAddressLength` long,
  // and the limit itself is still accepted.
  EXPECT_EQ(Source::fromJson({{"id", 1}, {"site_url", site}}).siteUrl, site);
  // One character more and the field is absent rather than shortened, since a cut address would
  // lead somewhere else. The rest of the source is still read.
  EXPECT_EQ(Source::fromJson({{"id", 1}, {"site_url", site + "p"}}).siteUrl, std::nullopt);
  EXPECT_EQ(SourcePreview::fromJson({{"site_url", site}}).siteUrl, site);
  EXPECT_EQ(SourcePreview::fromJson({{"site_url", site + "p"}}).siteUrl, std::nullopt);
}

}  // namespace
}  // namespace orvane
