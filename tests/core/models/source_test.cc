// Sources, previews and tag counts as read from and written to JSON, and the rules for
// tags and typed addresses.
#include "core/models/source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/json_read.h"

namespace orvane {
namespace {

using nlohmann::json;
using Tags = std::vector<std::string>;

// The keys arrive out of order and with odd values, so that what the read changes shows in the
// record: the fraction of the id is dropped (12.9 gives 12) and the tags that are not strings are
// left out.
TEST(SourceTest, ReadsEveryKeyAndWritesThemBackInOrder) {
  const char* text = R"({"tags": ["a", 3, null, "b"], "id": 12.9, "type": "reddit",
      "url": "https://www.reddit.com/r/italy", "title": "", "site_url": "https://reddit.com",
      "icon_url": null, "custom_title": "", "category": "Viaggi"})";
  Source source = Source::fromJson(json::parse(text));

  EXPECT_EQ(source.id, 12);
  EXPECT_EQ(source.title, "");  // only null or a missing key is absent
  // An empty custom title means none was chosen, so it is read as absent, unlike the empty title
  // above, which is kept.
  EXPECT_EQ(source.customTitle, std::nullopt);
  EXPECT_EQ(source.tags, (Tags{"a", "b"}));
  // Compared as text to pin the order of the keys: a plain `nlohmann::json` object would dump them
  // alphabetically, with "category" first. Absent values are written as null, not left out.
  EXPECT_EQ(source.toJson().dump(),
            R"({"id":12,"type":"reddit","url":"https://www.reddit.com/r/italy","title":"",)"
            R"("site_url":"https://reddit.com","icon_url":null,"custom_title":null,)"
            R"("category":"Viaggi","tags":["a","b"]})");
  // The first read has already settled the fraction, the odd tags and the empty custom title, so a
  // second pass changes nothing.
  EXPECT_EQ(Source::fromJson(source.toJson()), source);
  EXPECT_EQ(source.toString(), "Source(id: 12, type: reddit, url: https://www.reddit.com/r/italy)");

  // Tags that are not a list give no tags instead of failing the read, and a missing type becomes
  // "rss".
  Source bare = Source::fromJson(json::parse(R"({"id": 4, "tags": "a"})"));
  EXPECT_EQ(bare, (Source{.id = 4}));
  EXPECT_EQ(bare.type, "rss");
}

// The id is the one key a source can't do without, and a number sent as text is not converted. A
// text field of another kind fails the whole source, where a bad tag is merely dropped.
TEST(SourceTest, AMissingIdOrAValueOfTheWrongKindFailsTheRead) {
  for (const char* text : {R"({})", R"({"id": null})", R"({"id": "4"})", R"({"id": 4, "title": 5})",
                           R"({"id": 4, "custom_title": {}})", R"({"id": 4, "type": true})"}) {
    EXPECT_THROW(Source::fromJson(json::parse(text)), FormatError) << text;
  }
}

TEST(SourceTest, DisplayTitleFallsBackToTheTitleThenTheHostThenTheAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"id": 1, "custom_title": "Mio", "title": "Feed", "url": "https://a.example/x"})", "Mio"},
      {R"({"id": 1, "custom_title": "", "title": "Feed", "url": "https://a.example/x"})", "Feed"},
      {R"({"id": 1, "title": "", "url": "https://a.example:8080/feed.xml"})", "a.example"},
      {R"({"id": 1, "url": "a.example/feed.xml"})", "a.example/feed.xml"},
      {R"({"id": 1})", ""},
  };
  for (const auto& [text, title] : cases) {
    EXPECT_EQ(Source::fromJson(json::parse(text)).displayTitle(), title) << text;
  }
}

TEST(SourcePreviewTest, ReadsSamplesAndOptionalAddresses) {
  const char* text =
      R"({"url": "https://a.example/feed", "site_url": "", "icon_url": "https://a.example/i.png",
      "sample": [{"title": "Uno", "published_at": "2024-05-01T08:30:00Z"}, 7,
                 {"title": "Due", "published_at": "ieri"}, {"published_at": ""}]})";
  SourcePreview preview = SourcePreview::fromJson(json::parse(text));

  EXPECT_EQ(preview.type, "rss");
  EXPECT_EQ(preview.siteUrl, std::nullopt);
  // A preview without a title shows its full address, while a source would show the host,
  // "a.example".
  EXPECT_EQ(preview.displayTitle(), "https://a.example/feed");
  // Four entries give three samples, because the 7 is no object. An ASSERT ends the test here on a
  // wrong size, before the index below could run past the end.
  ASSERT_EQ(preview.sample.size(), 3u);
  // A date that can't be parsed, "ieri", leaves the sample in place without a date.
  EXPECT_EQ(preview.sample[1], (PreviewSample{"Due", std::nullopt}));
  // Times are written with milliseconds, so 08:30:00Z comes out as 08:30:00.000Z.
  EXPECT_EQ(preview.toJson().dump(),
            R"({"type":"rss","url":"https://a.example/feed","title":"","site_url":null,)"
            R"("icon_url":"https://a.example/i.png","sample":[{"title":"Uno",)"
            R"("published_at":"2024-05-01T08:30:00.000Z"},{"title":"Due","published_at":null},)"
            R"({"title":"","published_at":null}]})");
  EXPECT_EQ(SourcePreview::fromJson(preview.toJson()), preview);
  // A sample that is an object instead of a list does not fail the preview.
  EXPECT_EQ(
      SourcePreview::fromJson(json::parse(R"({"title": "Blog", "sample": {}})")).displayTitle(),
      "Blog");
}

TEST(TagCountTest, ReadsAndWritesBothKeys) {
  TagCount count = TagCount::fromJson(json::parse(R"({"count": 2.7, "tag": "AI"})"));
  EXPECT_EQ(count, (TagCount{"AI", 2}));
  EXPECT_EQ(count.toJson().dump(), R"({"tag":"AI","count":2})");
  EXPECT_EQ(TagCount::fromJson(json::object()), (TagCount{"", 0}));
}

// The letters run backwards from z, so input order and sorted order differ: 25 tags go from "tagz"
// down to "tagb". Beyond 26 the characters would no longer be letters.
Tags numbered(int count) {
  Tags tags;
  for (int i = 0; i < count; ++i) tags.push_back("tag" + std::string(1, char('z' - i)));
  return tags;
}

TEST(NormalizeTagsTest, TrimsDropsRepeatsCapsAndSorts) {
  std::string emoji = "\U0001F600";  // two UTF-16 code units
  std::string twentyEmoji;
  for (int i = 0; i < 20; ++i) twentyEmoji += emoji;
  Tags twentyFive = numbered(25);
  // The cap applies before the sort. The first twenty as given are "tagz" to "tagg"; sorting first
  // would keep "tagb" to "tagu" instead.
  Tags firstTwentySorted(twentyFive.begin(), twentyFive.begin() + 20);
  std::sort(firstTwentySorted.begin(), firstTwentySorted.end());
  struct Case {
    const char* name;
    Tags input;
    Tags expected;
  };
  // Of tags that differ only in case, the first spelling wins. Sorting compares UTF-16 units of
  // the lower-case form, not a language's alphabet: "é" (U+00E9) comes after "z", and the emoji,
  // whose first unit is D83D, comes before U+FF21, although its UTF-8 bytes would sort after it.
  // The limit of 40 counts the same units, so twenty emoji pass and one more letter drops the tag
  // whole.
  const Case cases[] = {
      {"spaces and case", {"  AI ", "ai", "Tech   News", ""}, {"AI", "Tech News"}},
      {"non-ASCII case", {"ÉCONOMIE", "Économie", "économie"}, {"ÉCONOMIE"}},
      {"Unicode white space", {"\u00A0Alta\u3000quota\t", "alta quota"}, {"Alta quota"}},
      {"sorted by lower-case form",
       {"beta", "Alpha", "Économie", "zeta"},
       {"Alpha", "beta", "zeta", "Économie"}},
      {"UTF-16 order", {"\uFF21", emoji}, {emoji, "\uFF21"}},
      {"40 units pass", {std::string(40, 'x'), twentyEmoji}, {std::string(40, 'x'), twentyEmoji}},
      {"41 units are dropped", {std::string(41, 'x'), twentyEmoji + "a", "ok"}, {"ok"}},
      {"first twenty kept", twentyFive, firstTwentySorted},
      {"nothing", {}, {}},
  };
  for (const Case& testCase : cases) {
    EXPECT_EQ(normalizeTags(testCase.input), testCase.expected) << testCase.name;
  }
}

TEST(SourceInputTest, AcceptsAddressesDomainsAndHandles) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.com/feed.xml", true},
      {"  HTTP://Example.com  ", true},
      {"http://localhost:8080/rss", true},
      {"example.com", true},
      {"news.example.co.uk/rss/all", true},
      {"@anna@mastodon.social", true},
      {"\t@anna@mastodon.social\n", true},
      {"", false},
      {"   ", false},
      {"ftp://example.com/feed", false},
      {"feed://example.com/rss", false},
      {"parola", false},
      {"anna@mastodon.social", false},
      {"@anna@mastodon.social/x", false},
      {"@anna@", false},
      {"@an na@mastodon.social", false},
      {"example.com/con spazi", false},
      {"example.c0m", false},
      {"ex_ample.com", false},
      {"example..com", false},
  };
  for (const auto& [text, valid] : cases) {
    EXPECT_EQ(isValidSourceInput(text), valid) << '"' << text << '"';
  }
}

TEST(SourceCategoriesTest, AreDistinctNonEmptyAndSortedWithoutRegardToCase) {
  std::vector<Source> sources;
  for (const char* category : {"sport", "Economia", "", "Sport", "economia", "Arte", "sport"}) {
    // The category is set directly, without `fromJson`, so dropping the empty one is up to
    // `sourceCategories` itself.
    sources.push_back({.id = 1, .category = category});
  }
  sources.push_back({.id = 2});
  // Only exact repeats are merged. Spellings equal but for case are both kept, upper case first,
  // even though "sport" came before "Sport" in the input.
  EXPECT_EQ(sourceCategories(sources), (Tags{"Arte", "Economia", "economia", "Sport", "sport"}));
  EXPECT_EQ(sourceCategories({}), Tags{});
}

// An unknown type such as "podcast" is shown as it was sent, so a source of a new kind still has a
// label.
TEST(SourceTypeLabelTest, NamesEveryKnownTypeAndKeepsOthers) {
  const std::pair<const char*, const char*> cases[] = {
      {"rss", "RSS"},         {"newsapi", "News API"},
      {"reddit", "Reddit"},   {"mastodon", "Mastodon"},
      {"hn", "Hacker News"},  {"youtube", "YouTube"},
      {"podcast", "podcast"}, {"", ""},
  };
  for (const auto& [type, label] : cases) EXPECT_EQ(sourceTypeLabel(type), label) << type;
}

}  // namespace
}  // namespace orvane
