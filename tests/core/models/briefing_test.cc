// The briefing records: tolerant reading, the kinds that make a record unreadable, and
// the written form of the local copy read back with the same dates.
#include "core/models/briefing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/models/json_read.h"
#include "support/local_time_zone.h"

namespace orvane {
namespace {

using nlohmann::json;

// Local time is Central European time (with summer time).
class BriefingRecordTest : public ::testing::Test {
 private:
  // GoogleTest builds a new fixture object for each test, so this member is in place before the
  // test body starts. Dates without an offset are then read in the same zone on every machine.
  testing::LocalTimeZone zone_{testing::kCentralEuropeanTime};
};

// A text that does not parse makes value() throw, so a wrong expected date cannot pass as an empty
// one.
DateTime at(const char* text) {
  return parseIsoDateTime(text).value();
}

TEST_F(BriefingRecordTest, ReadsTolerantly) {
  // One record mixes several flaws that reading must survive: a fractional id, a null text, list
  // entries that are not objects, an object or nothing where a list belongs, an unreadable date
  // and an unknown key.
  Briefing briefing = Briefing::fromJson(json::parse(R"({
    "id": 7.9, "date": "2024-05-01", "title": "Titolo", "intro": null,
    "top": [{"headline": "A", "cluster_id": 12.0, "articles": [{"id": 3, "title": "T"}, 5]},
            {"headline": "B", "cluster_id": null}, "non un oggetto"],
    "topics": {"slug": "x"},
    "brief": {"text": "un oggetto, non un elenco"},
    "created_at": "non una data", "extra": true})"));
  EXPECT_EQ(briefing.id, 7);
  // The text has no time or offset, so it means local midnight, which on 1 May falls in summer
  // time at +02:00.
  EXPECT_EQ(briefing.date, at("2024-05-01T00:00:00+02:00"));
  EXPECT_EQ(briefing.intro, "");
  // The string in the list is dropped, leaving the two objects in their order. In the same way the
  // number 5 is dropped from the first entry's articles.
  ASSERT_EQ(briefing.top.size(), 2u);
  EXPECT_EQ(briefing.top[0].clusterId, 12);
  EXPECT_EQ(briefing.top[1].clusterId, std::nullopt);
  ASSERT_EQ(briefing.top[0].articles.size(), 1u);
  EXPECT_EQ(briefing.top[0].articles[0].displaySource(), "Fonte");
  EXPECT_TRUE(briefing.topics.empty());
  EXPECT_TRUE(briefing.brief.empty());
  EXPECT_EQ(briefing.createdAt, std::nullopt);

  // A nested article that is not an object is read as absent, without an error. A wrong kind in a
  // plain field, as in the next test, does raise one.
  BriefingBriefItem item = BriefingBriefItem::fromJson(json{{"text", "x"}, {"article", "12"}});
  EXPECT_EQ(item.article, std::nullopt);
  BriefingTopicItem topic = BriefingTopicItem::fromJson(json{{"slug", "ai"}});
  // Without a label the slug is shown instead.
  EXPECT_EQ(topic.displayLabel(), "ai");
  BriefingArticle named = BriefingArticle::fromJson(json{{"source_title", "Il Post"}});
  EXPECT_EQ(named.displaySource(), "Il Post");
  // Chips: the article's title, cut, then its source.
  const std::pair<BriefingArticle, std::string> chips[] = {
      {named, "Il Post"},
      {{1, "Breve", ""}, "Breve · Fonte"},
      {{2, "Un titolo davvero lungo che non entra nel chip", "HN"},
       "Un titolo davvero lungo che non…"
       " · HN"},
  };
  // An empty title gives the source alone, and an empty source becomes "Fonte". The long title
  // keeps its first 31 characters, loses the space at the cut and gets an ellipsis.
  for (const auto& [article, label] : chips) EXPECT_EQ(article.chipLabel(), label);
}

TEST_F(BriefingRecordTest, AValueOfTheWrongKindMakesTheRecordUnreadable) {
  // Each text is valid JSON with one field of the wrong kind, in some cases two levels down, so
  // the error must travel from the nested record out to the whole briefing.
  const char* cases[] = {
      R"({"title": 5})",
      R"({"id": "7"})",
      R"({"top": [{"cluster_id": "12"}]})",
      R"({"topics": [{"label": false}]})",
      R"({"brief": [{"article": {"source_title": []}}]})",
  };
  for (const char* text : cases) {
    EXPECT_THROW(Briefing::fromJson(json::parse(text)), FormatError) << text;
  }
  EXPECT_THROW(BriefingSummary::fromJson(json::parse(R"({"intro": 1})")), FormatError);
}

TEST_F(BriefingRecordTest, TheWrittenFormReadsBackTheSameDates) {
  // Summer time starts during this day, at two in the morning. Its midnight is therefore still
  // +01:00 while the creation time is already +02:00, so a writer or reader using one offset for
  // the whole day would be caught.
  Briefing briefing{
      .id = 42,
      .date = at("2024-03-31T00:00:00+01:00"),
      .title = "Il briefing",
      .intro = "Oggi",
      .top = {{"Titolo", "Testo", 12, {{1, "Uno", "Fonte A"}}}, {"Senza gruppo", "", {}, {}}},
      .topics = {{"ai", "Intelligenza artificiale", "Testo", {{2, "Due", ""}}}},
      .brief = {{"Con articolo", BriefingArticle{3, "Tre", "Fonte C"}}, {"Senza articolo", {}}},
      .createdAt = at("2024-03-31T05:30:15.250+02:00"),
  };
  json written = json::parse(briefing.toJson().dump());
  // The day is written as local time without an offset, whereas the creation time is converted to
  // UTC: 05:30:15.250 at +02:00 becomes 03:30:15.250Z.
  EXPECT_EQ(written["date"], "2024-03-31T00:00:00.000");
  EXPECT_EQ(written["created_at"], "2024-03-31T03:30:15.250Z");
  // An absent group or article is written as null and its key is kept.
  EXPECT_TRUE(written["top"][1]["cluster_id"].is_null());
  EXPECT_TRUE(written["brief"][1]["article"].is_null());
  EXPECT_EQ(Briefing::fromJson(written), briefing);

  json keys = json::array();
  // The ordered type keeps keys as they were inserted, while plain json sorts them, so the order
  // can only be checked here. The named variable also keeps the object alive while items() refers
  // to it in the loop.
  const nlohmann::ordered_json ordered = briefing.toJson();
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, json::parse(R"(["id","date","title","intro","top","topics","brief",
                                  "created_at"])"));

  // Missing dates are written as null too, not left out.
  Briefing undated{.id = 1};
  EXPECT_TRUE(undated.toJson()["date"].is_null());
  EXPECT_TRUE(undated.toJson()["created_at"].is_null());

  BriefingSummary summary{5, at("2024-07-01T00:00:00+02:00"), "Estate", "Caldo"};
  json summaryJson = json::parse(summary.toJson().dump());
  EXPECT_EQ(summaryJson, json::parse(R"({"id": 5, "date": "2024-07-01T00:00:00.000",
                                         "title": "Estate", "intro": "Caldo"})"));
  // The summary's date reads back as the same local midnight, although its text carries no offset.
  EXPECT_EQ(BriefingSummary::fromJson(summaryJson), summary);
}

}  // namespace
}  // namespace orvane
