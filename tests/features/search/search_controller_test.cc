// The search state holder against the local news service: the shortest query, paging
// without repeats, failures, and overlapping searches, where the newest one wins. Also
// the text of the query as the service receives it, through a test server.
#include "features/search/search_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/api/api_client.h"
#include "core/api/http_test_server.h"
#include "core/api/token_storage.h"
#include "features/search/search_repository.h"
#include "support/article_ids.h"
#include "support/local_service.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::idsOf;
using testing::iterateUntil;
using testing::runTask;

// Builds the body of a search answer. A null `nextCursor` marks the last page: pageOf({1},
// nullptr) gives one item with id 1 and "next_cursor": null.
json pageOf(const std::vector<std::int64_t>& articleIds, const json& nextCursor) {
  // Starting from json::array() keeps an empty id list as [], where a default json value would be
  // written as null.
  json items = json::array();
  for (std::int64_t id : articleIds) items.push_back({{"id", id}, {"title", "Articolo"}});
  return {{"items", items}, {"next_cursor", nextCursor}};
}

// One local service serves the whole suite, while gtest builds a new fixture, and so a new client,
// repository and controller, for each test. Faults and request counts live in the service and
// outlast a test, which is why SetUp clears them.
class SearchControllerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = std::make_unique<testing::LocalService>(); }
  static void TearDownTestSuite() { service_.reset(); }

  void SetUp() override {
    // Faults go first, so that one left over from an earlier test cannot answer a request of this
    // one. The counts are reset last, so each test counts its own requests from zero.
    service().clearFaults();
    json session = service().signInDemo();
    runTask(tokens.save(session.at("access_token").get<std::string>(),
                        session.at("refresh_token").get<std::string>()));
    service().resetRequestCounts();
  }

  static testing::LocalService& service() { return *service_; }
  int searchRequests() { return service().requestCount("GET", "/search"); }
  const SearchState& state() { return search.value().value(); }
  // The next search request is answered with `page`; when `held`, only once released.
  void answerNext(const json& page, bool held = false) {
    service().addFault({{"path", "/search"},
                        {"status", 200},
                        {"envelope", false},
                        {"content_type", "application/json"},
                        {"hold", held},
                        {"body", page.dump()}});
  }

  // Each member is built from the one above it, so the order of declaration matters. They are
  // built before SetUp runs, and `api` already asks the service for its address: the service has
  // to exist from SetUpTestSuite on.
  TokenStorage tokens{std::shared_ptr<engine::SecureStorage>()};
  ApiClient api{ApiClient::serviceConfig(service().baseUrl()), tokens};
  SearchRepository repository{api};
  SearchController search{repository};

 private:
  static std::unique_ptr<testing::LocalService> service_;
};

std::unique_ptr<testing::LocalService> SearchControllerTest::service_;

TEST_F(SearchControllerTest, StartsUnsearchedAndTooShortATextSendsNothing) {
  EXPECT_FALSE(state().hasSearched || state().isLoading || state().error);
  // Lengths count UTF-16 code units after trimming: one emoji is two.
  const struct {
    // Bytes would be the wrong measure: "è" is two bytes in UTF-8 but one code unit, so it sends
    // nothing, while "😀" is four bytes and two code units, so it is sent.
    const char* text;
    bool sends;
  } cases[] = {{"", false},  {"a", false},   {"  a \t", false}, {"è", false},
               {"ab", true}, {" ab ", true}, {"😀", true}};
  // The expected count grows only with the texts that are sent and ends at 3. Comparing after each
  // text ties a surplus or absent request to the text that caused it.
  int requests = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    runTask(search.search(c.text));
    requests += c.sends ? 1 : 0;
    EXPECT_EQ(searchRequests(), requests);
    // A text that is refused still counts as a search: it sets `hasSearched` and leaves an error
    // in place of results.
    EXPECT_TRUE(state().hasSearched);
    EXPECT_FALSE(state().isLoading);
    EXPECT_EQ(state().error.has_value(), !c.sends);
    if (!c.sends) {
      EXPECT_EQ(*state().error, "Inserisci almeno 2 caratteri.");
      EXPECT_TRUE(state().items.empty());
    }
  }
  EXPECT_EQ(state().query, "😀");
}

TEST_F(SearchControllerTest, PagesFollowWithoutRepeatsToTheLastOne) {
  runTask(search.search(" il "));
  EXPECT_EQ(state().query, "il");
  ASSERT_EQ(state().items.size(), 20u);
  ASSERT_TRUE(state().nextCursor.has_value());
  runTask(search.loadMore());
  ASSERT_EQ(state().items.size(), 40u);
  // insert().second is false for an id already in the set, so a repeat between the first page and
  // the second fails with its id.
  std::set<std::int64_t> distinct;
  for (std::int64_t id : idsOf(state().items)) EXPECT_TRUE(distinct.insert(id).second) << id;

  // A page that repeats a listed article adds only the new one; without a cursor it is
  // the last, and loadMore does nothing more.
  const std::vector<std::int64_t> before = idsOf(state().items);
  // before[3] is already listed and 990001 is new, so 40 articles become 41. The repeated one
  // keeps its old place and the new one goes to the end.
  answerNext(pageOf({before[3], 990001}, nullptr));
  runTask(search.loadMore());
  std::vector<std::int64_t> expected = before;
  expected.push_back(990001);
  EXPECT_EQ(idsOf(state().items), expected);
  EXPECT_FALSE(state().nextCursor.has_value());
  const int requests = searchRequests();
  runTask(search.loadMore());
  EXPECT_EQ(searchRequests(), requests);
}

TEST_F(SearchControllerTest, OneNextPageAtATime) {
  runTask(search.search("il"));
  // The first call is started but not awaited. It has set `isLoadingMore` by the time start()
  // returns, and that makes the second call end without a request.
  auto first = testing::start(search.loadMore());
  EXPECT_TRUE(state().isLoadingMore);
  runTask(search.loadMore());
  ASSERT_TRUE(iterateUntil([&] { return first->done; }));
  // One request for the search and one for the next page; a second page request would make it 3.
  EXPECT_EQ(searchRequests(), 2);
  EXPECT_EQ(state().items.size(), 40u);
  EXPECT_FALSE(state().isLoadingMore);
}

TEST_F(SearchControllerTest, FailuresOfTheServiceBecomeTheMessageShown) {
  service().addFault(
      {{"path", "/search"}, {"status", 502}, {"message", "Servizio non disponibile."}});
  runTask(search.search("cometa"));
  EXPECT_EQ(state().error, "Servizio non disponibile.");
  EXPECT_TRUE(state().items.empty());
  EXPECT_FALSE(state().isLoading);

  // A failed next page keeps the results and the cursor; the message shows until the next
  // search.
  runTask(search.search("il"));
  // The new search has cleared the earlier message, so the error checked further down can only
  // come from the failed next page.
  EXPECT_FALSE(state().error);
  const std::vector<std::int64_t> shown = idsOf(state().items);
  const std::optional<std::string> cursor = state().nextCursor;
  service().addFault({{"path", "/search"}, {"status", 502}, {"message", "Pagina non caricata."}});
  runTask(search.loadMore());
  EXPECT_EQ(state().error, "Pagina non caricata.");
  EXPECT_EQ(idsOf(state().items), shown);
  EXPECT_EQ(state().nextCursor, cursor);
  EXPECT_FALSE(state().isLoadingMore);
}

TEST_F(SearchControllerTest, TheAnswerOfASupersededSearchOrItsNextPageIsDropped) {
  // The older search's answer arrives after the newer one's.
  answerNext(pageOf({990001}, nullptr), true);
  auto older = testing::start(search.search("vecchia ricerca"));
  // The older request must have reached the service before the newer search starts, otherwise the
  // newer one could take the held answer.
  ASSERT_TRUE(iterateUntil([&] { return searchRequests() == 1; }));
  runTask(search.search("cometa"));
  const std::vector<std::int64_t> newer = idsOf(state().items);
  ASSERT_FALSE(newer.empty());
  service().releaseHeld();
  // Waiting for the older task to end makes sure its late answer has been dealt with before the
  // state is compared.
  ASSERT_TRUE(iterateUntil([&] { return older->done; }));
  EXPECT_EQ(state().query, "cometa");
  EXPECT_EQ(idsOf(state().items), newer);

  // So does a next page of the older results.
  runTask(search.search("il"));
  answerNext(pageOf({990002}, "altro"), true);
  auto more = testing::start(search.loadMore());
  // The fourth request is the next page: before it came the older search, "cometa" and "il".
  ASSERT_TRUE(iterateUntil([&] { return searchRequests() == 4; }));
  runTask(search.search("cometa"));
  service().releaseHeld();
  ASSERT_TRUE(iterateUntil([&] { return more->done; }));
  EXPECT_EQ(state().query, "cometa");
  // The same query gives the same results as before, so 990002 showing up here would mean the late
  // page had been added to them.
  EXPECT_EQ(idsOf(state().items), newer);
  EXPECT_FALSE(state().isLoadingMore);
}

TEST_F(SearchControllerTest, TheQueryReachesTheServiceAsTypedOnceTrimmed) {
  // Accents, quotes, a leading minus, OR, brackets and a star could each be changed by trimming,
  // by encoding or by a query syntax.
  const std::string text = "«Qualità» dell'aria \"città\" -prezzi OR: (sud)*";
  testing::HttpTestServer server;
  server.on("/api/v1/search", [](SoupServerMessage* message, const auto&) {
    testing::HttpTestServer::replyJson(message, 200, pageOf({1}, nullptr));
  });
  ApiClient testApi{ApiClient::serviceConfig(server.url("/api/v1")), tokens};
  SearchRepository testRepository{testApi};
  SearchController recorded{testRepository};
  // Only the blanks at the two ends may go; the spaces inside the text have to arrive.
  runTask(recorded.search("  " + text + "\n"));
  ASSERT_EQ(server.count("/api/v1/search"), 1);
  // g_uri_parse_params undoes the percent-encoding, so the comparison is with the text as typed.
  // It returns null when it cannot parse the query, hence the check before the lookup; g_autoptr
  // frees the table.
  g_autoptr(GHashTable) query = g_uri_parse_params(server.requests().back().query.c_str(), -1, "&",
                                                   G_URI_PARAMS_NONE, nullptr);
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(static_cast<const char*>(g_hash_table_lookup(query, "q")), text);

  // The real service takes such texts as words to find, never as broken syntax.
  runTask(search.search(text));
  // gtest evaluates what is streamed only when the check fails, so the error is read only when
  // there is one.
  EXPECT_FALSE(state().error) << *state().error;
  runTask(search.search("\"Qualità\" dell'aria"));
  EXPECT_FALSE(state().error) << *state().error;
  EXPECT_FALSE(state().items.empty());
}

}  // namespace
}  // namespace orvane
