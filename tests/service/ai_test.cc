// Translation into Italian chunk by chunk, the deep dive, and how both refuse.
#include <gtest/gtest.h>

#include <functional>

#include "content_fixture.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Turns an article's JSON into the paths under test: with id 12, path(article, "/translation/0")
// gives "/articles/12/translation/0".
class AiTest : public ContentTest {
 protected:
  std::string path(const json& article, const std::string& rest = {}) {
    return "/articles/" + std::to_string(article["id"].get<std::int64_t>()) + rest;
  }
  // Picks an article that carries a translation object. That object supplies total_chunks, and its
  // absence is what selects the "nothing prepared" article among the refusals.
  json translatable() {
    return firstArticle([](const json& item) { return item.contains("translation"); });
  }
};

TEST_F(AiTest, AnArticleIsTranslatedChunkByChunk) {
  json article = translatable();
  std::int64_t total = article["translation"]["total_chunks"];
  json page = get(path(article, "/translation")).json();

  // Both sizes are asserted, not just expected, because the loops below index chunks up to total -
  // 1.
  ASSERT_EQ(page["total_chunks"], total);
  ASSERT_EQ(page["chunks"].size(), static_cast<std::size_t>(total));
  std::string originals;
  for (std::int64_t i = 0; i < total; ++i) {
    EXPECT_EQ(page["chunks"][i]["index"], i);
    EXPECT_TRUE(page["chunks"][i]["html"].is_null());
    originals += page["chunks"][i]["original"].get<std::string>();
  }
  // Joined in index order, the originals must give back the content exactly, so splitting may not
  // drop, repeat or add a character between two chunks.
  EXPECT_EQ(originals, get(path(article)).json()["item"]["content"]);

  // Going from the last chunk to the first shows that a chunk can be translated before those ahead
  // of it. The count of finished ones still rises by one each time: with three chunks, index 2
  // answers done_chunks 1 and index 0 answers 3.
  for (std::int64_t i = total - 1; i >= 0; --i) {
    SCOPED_TRACE("chunk " + std::to_string(i));
    HttpReply reply = send("POST", path(article, "/translation/" + std::to_string(i)));
    ASSERT_EQ(reply.status, 200) << reply.printable();
    json chunk = reply.json();
    EXPECT_EQ(chunk["index"], i);
    EXPECT_FALSE(chunk["html"].get<std::string>().empty());
    EXPECT_NE(chunk["html"], page["chunks"][i]["original"]);
    EXPECT_EQ(chunk["done_chunks"], total - i);
    // Read again through GET, the chunk must hold the same text the POST answered, so the
    // translation was stored and not only returned.
    EXPECT_EQ(get(path(article, "/translation")).json()["chunks"][i]["html"], chunk["html"]);
  }
  EXPECT_EQ(get(path(article)).json()["item"]["translation"],
            json({{"total_chunks", total}, {"done_chunks", total}}));
}

TEST_F(AiTest, ChunksOutsideTheArticleAreNotFound) {
  json article = translatable();
  std::string total = std::to_string(article["translation"]["total_chunks"].get<int>());
  // Indexes run from 0 to total - 1, so total itself is the first one outside. "01" would parse as
  // 1, yet it must not become a second address for that chunk.
  for (const std::string& index :
       {total, std::string("99"), std::string("-1"), std::string("x"), std::string("01")}) {
    SCOPED_TRACE(index);
    HttpReply reply = send("POST", path(article, "/translation/" + index));
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.errorCode(), "not_found");
  }
}

TEST_F(AiTest, TranslationIsRefusedWhereItCannotBeDone) {
  struct Case {
    const char* name;
    std::function<bool(const json&)> article;
    int status;
    const char* code;
  };
  // Each case selects its article by a condition on the feed item, so the cases depend on the data
  // and not on fixed ids.
  const Case cases[] = {
      {"Italian article",
       [](const json& item) { return item["lang"] == "it" && item["has_content"] == true; }, 422,
       "already_italian"},
      {"no extracted text",
       [](const json& item) { return item["lang"] == "en" && item["has_content"] == false; }, 409,
       "no_content"},
      {"nothing prepared",
       [](const json& item) {
         // Without the last condition this could pick an article whose translation succeeds.
         return item["lang"] == "en" && item["has_content"] == true &&
                !item.contains("translation");
       },
       503, "translation_unavailable"},
  };
  for (const Case& c : cases) {
    json article = firstArticle(c.article);
    // Reading the translation and asking for a chunk must refuse with the same status and code.
    for (const auto& [method, rest] :
         {std::pair{"GET", "/translation"}, std::pair{"POST", "/translation/0"}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + method + " " + rest);
      HttpReply reply = send(method, path(article, rest));
      EXPECT_EQ(reply.status, c.status);
      EXPECT_EQ(reply.errorCode(), c.code);
      EXPECT_FALSE(reply.json()["error"]["message"].get<std::string>().empty());
    }
  }
}

TEST_F(AiTest, ADeepDiveIsHandedOutAndThenTravelsWithTheArticle) {
  json article = firstArticle([](const json& item) { return item["has_content"] == true; });
  // Checked first, so that the deep dive found on the article at the end can only come from the
  // POST.
  EXPECT_FALSE(get(path(article)).json()["item"].contains("deep_dive"));

  HttpReply reply = send("POST", path(article, "/deep-dive"));

  ASSERT_EQ(reply.status, 200) << reply.printable();
  json deepDive = reply.json()["deep_dive"];
  EXPECT_FALSE(deepDive["what"].get<std::string>().empty());
  EXPECT_FALSE(deepDive["context"].get<std::string>().empty());
  ASSERT_TRUE(deepDive["key_points"].is_array());
  EXPECT_FALSE(deepDive["key_points"].empty());
  for (const auto& point : deepDive["key_points"]) EXPECT_TRUE(point.is_string());
  EXPECT_TRUE(deepDive["model"].is_string());
  EXPECT_TRUE(isUtcTimeWithMilliseconds(deepDive["created_at"].get<std::string>()));
  // The whole object is compared, created_at included, so a deep dive written afresh for the
  // second request would fail here.
  EXPECT_EQ(get(path(article)).json()["item"]["deep_dive"], deepDive);
}

TEST_F(AiTest, ADeepDiveNeedsTheArticlesText) {
  json article = firstArticle([](const json& item) { return item["has_content"] == false; });
  HttpReply reply = send("POST", path(article, "/deep-dive"));

  EXPECT_EQ(reply.status, 409);
  EXPECT_EQ(reply.errorCode(), "no_content");
}

TEST_F(AiTest, TheFaultSwitchGivesEveryStatusOfTheAiOperations) {
  json article = translatable();
  const std::pair<const char*, std::string> operations[] = {
      {"GET", path(article, "/translation")},
      {"POST", path(article, "/translation/0")},
      {"POST", path(article, "/deep-dive")},
  };
  // Three operations with five statuses give fifteen faults. Each is followed by a normal request,
  // so every POST here also succeeds five times over on the same chunk or article.
  for (const auto& [method, operation] : operations) {
    for (int status : {409, 422, 429, 502, 503}) {
      SCOPED_TRACE(std::string(method) + " " + operation + " " + std::to_string(status));
      service.addFault({{"path", operation},
                        {"method", method},
                        {"status", status},
                        {"code", "ai_refused"},
                        {"message", "Rifiutato per prova."}});
      HttpReply refused = send(method, operation);
      EXPECT_EQ(refused.status, status);
      EXPECT_EQ(refused.errorCode(), "ai_refused");
      EXPECT_EQ(send(method, operation).status, 200);  // the fault was good for one answer
    }
  }
}

}  // namespace
}  // namespace orvane::testing
