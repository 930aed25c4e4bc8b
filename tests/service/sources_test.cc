// The user's own sources: listing, adding, changing and removing them, previews of
// addresses and the tag counts, each user on their own list.
#include <gtest/gtest.h>

#include <algorithm>

#include "content_fixture.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Exercises the source endpoints as the demo user, with a second account where separation between
// users matters. The helpers send a request, check its status and hand back the parsed body, so a
// test can compare the list before and after a change. The list itself serves as the evidence: its
// length, its order and its ids show what a request stored, moved or left alone.
class SourcesTest : public ContentTest {
 protected:
  json listOf(const std::string& accessToken) {
    HttpReply reply = getAs(accessToken, "/sources");
    // A non-fatal check, because gtest's fatal ones return without a value and cannot be used in a
    // function that returns json.
    EXPECT_EQ(reply.status, 200) << reply.printable();
    return reply.json()["items"];
  }
  HttpReply call(const std::string& method, const std::string& path, const json& body) {
    return service.call(method, path, body, token);
  }
  json added(const json& body) {
    HttpReply reply = call("POST", "/sources", body);
    EXPECT_EQ(reply.status, 201) << reply.printable();
    return reply.json();
  }
  static std::vector<std::int64_t> idsOf(const json& items) {
    std::vector<std::int64_t> result;
    for (const auto& item : items) result.push_back(item["id"]);
    return result;
  }
};

TEST_F(SourcesTest, TheDemoAccountListsTheDemoSourcesWithEveryKey) {
  json items = listOf(token);

  ASSERT_EQ(items.size(), 14u);
  std::set<std::string> types;
  for (const json& item : items) {
    SCOPED_TRACE(item.dump());
    for (const char* key : {"id", "type", "url", "title", "site_url", "icon_url", "custom_title",
                            "category", "tags"}) {
      EXPECT_TRUE(item.contains(key)) << key;
    }
    // Icons must be served from the service's own origin, not from the address of the source.
    EXPECT_TRUE(item["icon_url"].get<std::string>().starts_with(service.origin() + "/media/"));
    EXPECT_FALSE(item["category"].get<std::string>().empty());
    // A source without tags has an empty array, not null or a missing key.
    EXPECT_EQ(item["tags"], json::array());
    types.insert(item["type"].get<std::string>());
  }
  // Comparing whole sets catches a missing kind as well as an unexpected one.
  EXPECT_EQ(types,
            (std::set<std::string>{"rss", "reddit", "mastodon", "youtube", "hn", "newsapi"}));
}

TEST_F(SourcesTest, AnAddedSourceBelongsToItsUserUntilRemoved) {
  std::string otherToken = service.registerAccount("fonti@orvane.local")["access_token"];
  // The address and the name carry stray spaces, and the address has no scheme and a capital
  // letter, to show what is cleaned before storing.
  json source = added({{"type", "rss"},
                       {"url", " Esempio.example/feed.xml "},
                       {"custom_title", "  Il mio feed "},
                       {"tags", {"Économie", " ÉCONOMIE", "Tech  News", ""}}});

  EXPECT_EQ(source["type"], "rss");
  EXPECT_EQ(source["url"], "https://esempio.example/feed.xml");
  EXPECT_EQ(source["custom_title"], "Il mio feed");
  // Tags are trimmed and compared without regard to case, so " ÉCONOMIE" is a duplicate and the
  // first spelling stays. The empty tag is dropped, but the double space inside "Tech  News" is
  // kept.
  EXPECT_EQ(source["tags"], (json{"Économie", "Tech  News"}));
  // A new source goes to the end of the list, and the list shows it exactly as the creation reply
  // did.
  EXPECT_EQ(listOf(token).back(), source);
  EXPECT_EQ(listOf(otherToken).size(), 14u);

  HttpReply tags = get("/tags");
  ASSERT_EQ(tags.status, 200) << tags.printable();
  // The counts come in an order of their own: "Tech  News" is first here although the source lists
  // it second.
  EXPECT_EQ(tags.json()["items"],
            (json{{{"tag", "Tech  News"}, {"count", 1}}, {{"tag", "Économie"}, {"count", 1}}}));
  EXPECT_EQ(getAs(otherToken, "/tags").json()["items"], json::array());

  std::string path = "/sources/" + std::to_string(source["id"].get<std::int64_t>());
  // Another user's source is answered as not found. The owner's removal on the next line succeeds,
  // which shows that this attempt deleted nothing.
  EXPECT_EQ(service.call("DELETE", path, nullptr, otherToken).status, 404);
  EXPECT_EQ(send("DELETE", path).status, 204);
  EXPECT_EQ(listOf(token).size(), 14u);
  EXPECT_EQ(send("DELETE", path).status, 404);
  // A tag disappears from the counts together with the last source that used it.
  EXPECT_EQ(get("/tags").json()["items"], json::array());
}

TEST_F(SourcesTest, RejectedInputNamesItsField) {
  // An address already in the list, used below to provoke the duplicate message.
  std::string demoUrl = listOf(token)[0]["url"];
  struct Case {
    json body;
    const char* field;
    const char* message;
  };
  // The lengths are one past their limits: 256 characters for a name of at most 255, and 41 for a
  // tag of at most 40. The last case sends a string where an array of tags is expected.
  const Case cases[] = {
      {{{"url", "  "}}, "url", "Inserisci l'URL della fonte"},
      {{{"url", "parola"}}, "url", "Inserisci un URL o un indirizzo valido"},
      {{{"url", "ftp://file.example/feed"}}, "url", "Inserisci un URL o un indirizzo valido"},
      {{{"url", demoUrl}}, "url", "Hai già aggiunto questa fonte"},
      {{{"url", "nuovo.example"}, {"custom_title", std::string(256, 'n')}},
       "custom_title",
       "Il nome può contenere al massimo 255 caratteri"},
      {{{"url", "nuovo.example"}, {"tags", {std::string(41, 't')}}},
       "tags",
       "Ogni tag può contenere al massimo 40 caratteri"},
      {{{"url", "nuovo.example"}, {"tags", "uno"}}, "tags", "Valore non valido"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.body.dump());
    HttpReply reply = call("POST", "/sources", testCase.body);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.errorCode(), "validation_error");
    EXPECT_EQ(reply.json()["error"]["fields"][testCase.field], testCase.message);
  }
  json tooMany = json::array();
  // Makes 21 distinct tags, one more than allowed, so that merging duplicates cannot bring the
  // number back within the limit.
  for (int i = 0; i < 21; ++i) tooMany.push_back("tag" + std::to_string(i));
  HttpReply reply = call("POST", "/sources", {{"url", "nuovo.example"}, {"tags", tooMany}});
  EXPECT_EQ(reply.json()["error"]["fields"]["tags"], "Puoi usare al massimo 20 tag per fonte");
  // None of the rejected requests may have stored a source.
  EXPECT_EQ(listOf(token).size(), 14u);
}

TEST_F(SourcesTest, APreviewOfAKnownSourceShowsItsNameAndNewestArticles) {
  json known = listOf(token)[1];
  HttpReply reply = call("POST", "/sources/preview", {{"url", known["url"]}});
  ASSERT_EQ(reply.status, 200) << reply.printable();
  json preview = reply.json();

  EXPECT_EQ(preview["title"], known["title"]);
  EXPECT_EQ(preview["icon_url"], known["icon_url"]);
  ASSERT_FALSE(preview["sample"].empty());
  EXPECT_LE(preview["sample"].size(), 5u);
  // Sorts after any timestamp whose year starts with a lower digit, so the first sample passes.
  // Comparing as text works because UTC times in one fixed format sort chronologically; equal
  // times are allowed.
  std::string previous = "9";
  for (const json& sample : preview["sample"]) {
    EXPECT_TRUE(isUtcTimeWithMilliseconds(sample["published_at"].get<std::string>()));
    EXPECT_LE(sample["published_at"].get<std::string>(), previous);  // newest first
    previous = sample["published_at"];
  }
}

TEST_F(SourcesTest, AnUpdateRenamesRetagsAndMovesToANewAddressInPlace) {
  json before = listOf(token);
  // A source from the middle of the list, so that a change of position would show.
  std::int64_t id = before[2]["id"];
  std::string path = "/sources/" + std::to_string(id);

  HttpReply renamed = call("PATCH", path, {{"custom_title", "Nome mio"}, {"tags", {"b", "A"}}});
  ASSERT_EQ(renamed.status, 200) << renamed.printable();
  EXPECT_EQ(renamed.json()["custom_title"], "Nome mio");
  // Tags keep the order in which they were sent and are not sorted.
  EXPECT_EQ(renamed.json()["tags"], (json{"b", "A"}));

  // An explicit null clears the custom name, and the tag list replaces the old one rather than
  // adding to it.
  HttpReply moved = call(
      "PATCH", path, {{"custom_title", nullptr}, {"tags", {"A"}}, {"url", "altro.example/rss"}});
  ASSERT_EQ(moved.status, 200) << moved.printable();
  json source = moved.json();
  // A new address gives the entry a different source id, so the old id must not be used
  // afterwards.
  EXPECT_NE(source["id"], id);
  EXPECT_EQ(source["url"], "https://altro.example/rss");
  EXPECT_EQ(source["custom_title"], nullptr);
  EXPECT_EQ(source["tags"], (json{"A"}));
  // The category was not part of the request and carries over to the new address.
  EXPECT_EQ(source["category"], before[2]["category"]);
  std::vector<std::int64_t> expected = idsOf(before);
  // Only the id at position 2 may differ; the entry keeps its place instead of moving to the end.
  expected[2] = source["id"];
  EXPECT_EQ(idsOf(listOf(token)), expected);

  std::string movedPath = "/sources/" + std::to_string(source["id"].get<std::int64_t>());
  // Moving to an address the user already has is refused just as adding it would be.
  HttpReply taken = call("PATCH", movedPath, {{"url", before[0]["url"]}});
  EXPECT_EQ(taken.status, 422);
  EXPECT_EQ(taken.json()["error"]["fields"]["url"], "Hai già aggiunto questa fonte");
  // The path with the old id no longer leads to a source of this user.
  EXPECT_EQ(call("PATCH", path, {{"tags", json::array()}}).status, 404);
}

}  // namespace
}  // namespace orvane::testing
