// The kind rules every record reader follows, field by field: integers, texts with a
// default, optional texts, flags, nested records and dates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/api/api_exception.h"
#include "core/models/article.h"
#include "core/models/deep_dive.h"
#include "core/models/feed_page.h"
#include "core/models/json_read.h"
#include "core/models/topic.h"
#include "core/models/translation.h"

namespace orvane {
namespace {

using nlohmann::json;

// Were FormatError derived from ApiException, a handler for the latter would also catch unreadable
// records. The check fails at compile time if the two are ever linked that way.
static_assert(!std::is_base_of_v<ApiException, FormatError>);

// Builds an object with a single key, so that every other field of the record takes its default.
// The value is JSON source text, not a plain string: a string value needs its own quotes, as in
// R"("12")".
json with(const char* key, const char* valueText) {
  return json{{key, json::parse(valueText)}};
}

// Names one field of a record and how to read it from a JSON value, so that one test can run the
// same rule over many fields. The readers are lambdas without captures, which convert to a plain
// function pointer, and they return the value by copy because the record is gone when they end.
template <typename Value>
struct Field {
  const char* name;
  Value (*read)(const char* valueText);
};

// A new integer field that follows the strict rule belongs in this table; both integer tests below
// then cover it.
const Field<std::int64_t> kIntegerFields[] = {
    {"Article.id", [](const char* v) { return Article::fromJson(with("id", v)).id; }},
    {"ArticleSource.id", [](const char* v) { return ArticleSource::fromJson(with("id", v)).id; }},
    {"ClusterRef.id", [](const char* v) { return ClusterRef::fromJson(with("id", v)).id; }},
    {"ClusterRef.size", [](const char* v) { return ClusterRef::fromJson(with("size", v)).size; }},
    {"TranslationInfo.totalChunks",
     [](const char* v) { return TranslationInfo::fromJson(with("total_chunks", v)).totalChunks; }},
    {"TranslationInfo.doneChunks",
     [](const char* v) { return TranslationInfo::fromJson(with("done_chunks", v)).doneChunks; }},
    {"TopicCount.count",
     [](const char* v) { return TopicCount::fromJson(with("count", v)).count; }},
    {"TranslationPage.totalChunks",
     [](const char* v) { return TranslationPage::fromJson(with("total_chunks", v)).totalChunks; }},
    {"TranslationChunk.index",
     [](const char* v) { return TranslationChunk::fromJson(with("index", v)).index; }},
};

TEST(JsonKindsTest, IntegersTruncateAnyNumberTowardZero) {
  // The values are kept as text because the parser stores 12 and 12.7 as different number kinds,
  // and both must work. Truncation goes toward zero, so -3.9 gives -3 and not -4. The largest
  // 64-bit value must come through exactly, which a detour through double would not allow. Null
  // counts as missing and gives 0.
  const std::pair<const char*, std::int64_t> values[] = {
      {"12", 12},    {"12.7", 12}, {"-3.9", -3}, {"0.5", 0},
      {"1e3", 1000}, {"-0", 0},    {"null", 0},  {"9223372036854775807", INT64_MAX},
  };
  for (const auto& field : kIntegerFields) {
    for (const auto& [text, expected] : values) {
      EXPECT_EQ(field.read(text), expected) << field.name << " " << text;
    }
  }
}

TEST(JsonKindsTest, IntegersRefuseOtherKindsAndNumbersBeyondRange) {
  for (const auto& field : kIntegerFields) {
    // The last two are numbers, but they do not fit a signed 64-bit integer. They are refused and
    // not clamped, unlike in the lenient reader tested at the end.
    for (const char* text : {R"("12")", "[1]", "{}", "true", "1e300", "18446744073709551615"}) {
      EXPECT_THROW(field.read(text), FormatError) << field.name << " " << text;
    }
  }
}

// Adds to a text field the value it takes when its key holds null.
struct TextField {
  Field<std::string> field;
  const char* fallback;
};

// ArticleSource.type is the one entry whose fallback is not empty, so it is the one that can tell
// a default from an empty text.
const TextField kTextFields[] = {
    {{"Article.title", [](const char* v) { return Article::fromJson(with("title", v)).title; }},
     ""},
    {{"Article.url", [](const char* v) { return Article::fromJson(with("url", v)).url; }}, ""},
    {{"ArticleSource.title",
      [](const char* v) { return ArticleSource::fromJson(with("title", v)).title; }},
     ""},
    {{"ArticleSource.type",
      [](const char* v) { return ArticleSource::fromJson(with("type", v)).type; }},
     "rss"},
    {{"Topic.slug", [](const char* v) { return Topic::fromJson(with("slug", v)).slug; }}, ""},
    {{"Topic.label", [](const char* v) { return Topic::fromJson(with("label", v)).label; }}, ""},
    {{"TopicCount.slug", [](const char* v) { return TopicCount::fromJson(with("slug", v)).slug; }},
     ""},
    {{"TopicCount.label",
      [](const char* v) { return TopicCount::fromJson(with("label", v)).label; }},
     ""},
    {{"DeepDive.what", [](const char* v) { return DeepDive::fromJson(with("what", v)).what; }}, ""},
    {{"DeepDive.context",
      [](const char* v) { return DeepDive::fromJson(with("context", v)).context; }},
     ""},
    {{"TranslationChunk.original",
      [](const char* v) { return TranslationChunk::fromJson(with("original", v)).original; }},
     ""},
    {{"ClusterPage.title",
      [](const char* v) { return ClusterPage::fromJson(with("title", v)).title; }},
     ""},
};

TEST(JsonKindsTest, TextsWithDefaultKeepTheEmptyStringAndRefuseOtherKinds) {
  for (const auto& [field, fallback] : kTextFields) {
    EXPECT_EQ(field.read(R"("Il Post")"), "Il Post") << field.name;
    // An empty string is a real value here. For ArticleSource.type this means "" stays "" and does
    // not turn into "rss".
    EXPECT_EQ(field.read(R"("")"), "") << field.name;
    EXPECT_EQ(field.read("null"), fallback) << field.name;
    for (const char* text : {"5", "true", "[]", "{}"}) {
      EXPECT_THROW(field.read(text), FormatError) << field.name << " " << text;
    }
  }
}

TEST(JsonKindsTest, MissingKeysGiveTheDefaults) {
  // Reading an object without keys must match a default-constructed record, so the defaults in the
  // readers and those in the types have to be changed together.
  const json empty = json::object();
  EXPECT_EQ(Topic::fromJson(empty), Topic{});
  EXPECT_EQ(TopicCount::fromJson(empty), TopicCount{});
  EXPECT_EQ(TopicsOverview::fromJson(empty), TopicsOverview{});
  EXPECT_EQ(DeepDive::fromJson(empty), DeepDive{});
  EXPECT_EQ(TranslationChunk::fromJson(empty), TranslationChunk{});
  EXPECT_EQ(TranslationPage::fromJson(empty), TranslationPage{});
  // This record is checked through its written form, which also shows that a missing icon is
  // written as null and the type as "rss".
  EXPECT_EQ(ArticleSource::fromJson(empty).toJson().dump(),
            R"({"id":0,"title":"","icon_url":null,"type":"rss"})");
  EXPECT_EQ(ClusterRef::fromJson(empty).toJson().dump(), R"({"id":0,"size":0})");
  EXPECT_EQ(TranslationInfo::fromJson(empty).toJson().dump(),
            R"({"total_chunks":0,"done_chunks":0})");
  EXPECT_EQ(ClusterPage::fromJson(empty).title, "");
}

// These fields tell "no value" apart from a text, and an empty string counts as no value. A field
// listed here therefore must not also appear among the texts with a default, where the empty
// string is kept.
const Field<std::optional<std::string>> kOptionalTextFields[] = {
    {"Article.discussionUrl",
     [](const char* v) { return Article::fromJson(with("discussion_url", v)).discussionUrl; }},
    {"Article.excerpt",
     [](const char* v) { return Article::fromJson(with("excerpt", v)).excerpt; }},
    {"Article.imageUrl",
     [](const char* v) { return Article::fromJson(with("image_url", v)).imageUrl; }},
    {"Article.author", [](const char* v) { return Article::fromJson(with("author", v)).author; }},
    {"Article.content",
     [](const char* v) { return Article::fromJson(with("content", v)).content; }},
    {"Article.aiSummary",
     [](const char* v) { return Article::fromJson(with("ai_summary", v)).aiSummary; }},
    {"Article.lang", [](const char* v) { return Article::fromJson(with("lang", v)).lang; }},
    {"ArticleSource.iconUrl",
     [](const char* v) { return ArticleSource::fromJson(with("icon_url", v)).iconUrl; }},
    {"DeepDive.model", [](const char* v) { return DeepDive::fromJson(with("model", v)).model; }},
    {"TranslationChunk.html",
     [](const char* v) { return TranslationChunk::fromJson(with("html", v)).html; }},
};

TEST(JsonKindsTest, OptionalTextsReadEmptyAsNoneAndRefuseOtherKinds) {
  for (const auto& field : kOptionalTextFields) {
    EXPECT_EQ(field.read(R"("x")"), "x") << field.name;
    // Nothing is trimmed: a single space is still a text.
    EXPECT_EQ(field.read(R"(" ")"), " ") << field.name;
    EXPECT_EQ(field.read(R"("")"), std::nullopt) << field.name;
    EXPECT_EQ(field.read("null"), std::nullopt) << field.name;
    // Only null and the empty string mean absent; any other kind is an error, even a list holding
    // one string.
    for (const char* text : {"5", "false", R"(["x"])", "{}"}) {
      EXPECT_THROW(field.read(text), FormatError) << field.name << " " << text;
    }
  }
}

// The flags follow a looser rule than integers and texts, so they have a table of their own.
const Field<bool> kFlagFields[] = {
    {"Article.isRead", [](const char* v) { return Article::fromJson(with("is_read", v)).isRead; }},
    {"Article.isSaved",
     [](const char* v) { return Article::fromJson(with("is_saved", v)).isSaved; }},
    {"Article.hasContent",
     [](const char* v) { return Article::fromJson(with("has_content", v)).hasContent; }},
};

TEST(JsonKindsTest, FlagsAreTrueOnlyForTheLiteralTrue) {
  for (const auto& field : kFlagFields) {
    EXPECT_TRUE(field.read("true")) << field.name;
    // No kind raises an error here. The number 1 and the string "true" are simply false, so a
    // server that sent them would have its flag ignored.
    for (const char* text : {"false", "1", R"("true")", "null", "[true]", "{}", "1.0"}) {
      EXPECT_FALSE(field.read(text)) << field.name << " " << text;
    }
  }
}

// The readers only report whether the nested record is there; its contents are covered by the
// field tables above.
const Field<bool> kNestedFields[] = {
    {"Article.source",
     [](const char* v) { return Article::fromJson(with("source", v)).source.has_value(); }},
    {"Article.cluster",
     [](const char* v) { return Article::fromJson(with("cluster", v)).cluster.has_value(); }},
    {"Article.deepDive",
     [](const char* v) { return Article::fromJson(with("deep_dive", v)).deepDive.has_value(); }},
    {"Article.translation",
     [](const char* v) {
       return Article::fromJson(with("translation", v)).translation.has_value();
     }},
};

TEST(JsonKindsTest, NestedRecordsAreReadOnlyFromObjects) {
  for (const auto& field : kNestedFields) {
    // An empty object is enough for the record to exist, with all its fields at their defaults.
    EXPECT_TRUE(field.read("{}")) << field.name;
    // Any other kind leaves the record absent without an error, and a list is not unwrapped even
    // when it holds one object.
    for (const char* text : {"[]", "[{}]", R"("x")", "5", "null", "true"}) {
      EXPECT_FALSE(field.read(text)) << field.name << " " << text;
    }
  }
}

TEST(JsonKindsTest, AWrongKindInsideANestedRecordFailsTheWholeRead) {
  // The counterpart of the rule above: once the nested value is an object, its fields are read
  // strictly. In the last case the first topic is fine, yet the second one's numeric label still
  // fails the whole article.
  const char* const cases[] = {
      R"({"source": {"id": "1"}})",
      R"({"cluster": {"size": []}})",
      R"({"deep_dive": {"what": 5}})",
      R"({"translation": {"done_chunks": "2"}})",
      R"({"topics": [{"slug": "ai"}, {"label": 3}]})",
  };
  for (const char* text : cases) {
    EXPECT_THROW(Article::fromJson(json::parse(text)), FormatError) << text;
  }
}

// Dates are the one kind of field read from a string where an unusable string counts as absent.
const Field<std::optional<DateTime>> kDateFields[] = {
    {"Article.publishedAt",
     [](const char* v) { return Article::fromJson(with("published_at", v)).publishedAt; }},
    {"DeepDive.createdAt",
     [](const char* v) { return DeepDive::fromJson(with("created_at", v)).createdAt; }},
};

TEST(JsonKindsTest, DatesAreReadFromParsableStringsAndNeverFail) {
  const auto expected = parseIsoDateTime("2024-05-01T08:30:00Z");
  // Without this check, an unreadable reference text would leave an empty expectation, and a
  // reader that always gave nothing would pass.
  ASSERT_TRUE(expected);
  for (const auto& field : kDateFields) {
    EXPECT_EQ(field.read(R"("2024-05-01T10:30:00+02:00")"), expected) << field.name;
    // The day 30 February does not exist, the number is not taken as a count of seconds, and a
    // list holding a valid date is not opened.
    for (const char* text : {R"("")", R"("ieri")", R"("2024-02-30")", "1714552200", "null", "{}",
                             R"(["2024-05-01"])"}) {
      EXPECT_EQ(field.read(text), std::nullopt) << field.name << " " << text;
    }
  }
}

TEST(JsonKindsTest, LenientReadersTakeTheirKindAndOtherwiseTheDefault) {
  struct Case {
    // Each case lists what every lenient reader should make of the same value. The text "-" is the
    // default passed to textOr, so in these rows it also means that no text was found.
    const char* value;
    std::string text;
    bool flag;
    std::vector<std::string> texts;
    std::optional<std::int64_t> integer;
    std::optional<double> number;
  };
  // Named empty values keep the rows readable and give the braces a definite type.
  const std::optional<std::int64_t> noInteger;
  const std::optional<double> noNumber;
  // The lenient integer differs from the strict one in two ways: 12.5 gives nothing where the
  // strict reader truncates, and 18446744073709551615 is clamped to INT64_MAX where the strict
  // reader throws. The number reader accepts both. The list reader keeps the strings "a" and "b"
  // and drops the rest, including the nested list.
  const Case cases[] = {
      {R"("abc")", "abc", true, {}, noInteger, noNumber},
      {R"("")", "", true, {}, noInteger, noNumber},
      {"false", "-", false, {}, noInteger, noNumber},
      {"true", "-", true, {}, noInteger, noNumber},
      {"12", "-", true, {}, 12, 12.0},
      {"-4", "-", true, {}, -4, -4.0},
      {"12.5", "-", true, {}, noInteger, 12.5},
      {"18446744073709551615", "-", true, {}, INT64_MAX, 18446744073709551615.0},
      {"null", "-", true, {}, noInteger, noNumber},
      {"{}", "-", true, {}, noInteger, noNumber},
      {R"(["a", 1, null, "b", ["c"]])", "-", true, {"a", "b"}, noInteger, noNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // All the readers look at the same one-key object, so a row fails as soon as two of them
    // disagree about its kind.
    json object = with("k", c.value);
    EXPECT_EQ(textOr(object, "k", "-"), c.text);
    // With true as the default, only a literal false can change the result. A row showing true may
    // therefore come from the value or from the default, which the lenientFlag check below
    // separates.
    EXPECT_EQ(flagOr(object, "k", true), c.flag);
    EXPECT_EQ(readTextList(object, "k"), c.texts);
    EXPECT_EQ(lenientInteger(object, "k"), c.integer);
    EXPECT_EQ(lenientNumber(object, "k"), c.number);
    // The optional text and flag are what textOr and flagOr fall back from.
    EXPECT_EQ(lenientText(object, "k").has_value(), c.text != "-");
    // A flag is present only for the literals false and true. The comparison goes through
    // std::string because comparing two char pointers would compare addresses and not the
    // characters.
    EXPECT_EQ(lenientFlag(object, "k").has_value(),
              c.flag == false || c.value == std::string("true"));
  }
  // Not an object at all, or no such key.
  for (const json& object : {json::parse("[1]"), json::parse("3"), json::object()}) {
    EXPECT_EQ(textOr(object, "k", "-"), "-");
    EXPECT_TRUE(flagOr(object, "k", true));
    EXPECT_TRUE(readTextList(object, "k").empty());
    EXPECT_FALSE(lenientText(object, "k") || lenientInteger(object, "k") ||
                 lenientNumber(object, "k") || lenientFlag(object, "k"));
  }
}

}  // namespace
}  // namespace orvane
