// The one list of sources: its loads, how each accepted change updates it, that failed
// changes leave it alone, and that every change makes the user's tags load again.
#include "features/sources/sources_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/api/api_exception.h"
#include "core/api/http_test_server.h"
#include "core/api/token_storage.h"
#include "core/service_container.h"
#include "features/home/per_user_state.h"
#include "features/sources/user_tags.h"
#include "support/local_service.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::HttpTestServer;
using testing::iterateUntil;
using testing::runTask;

// Reads the list through both value() calls, so the controller must already hold data. The ids
// keep the list's order, so comparing them checks each source's place as well as its presence.
std::vector<std::int64_t> idsOf(const SourcesController& controller) {
  std::vector<std::int64_t> ids;
  for (const Source& source : controller.value().value()) ids.push_back(source.id);
  return ids;
}

json source(std::int64_t id, const std::string& title = "") {
  return {{"id", id}, {"url", "https://s" + std::to_string(id) + ".example/"}, {"title", title}};
}

// The service's answers come from a test server, so that every shape of answer the
// rules know can be given.
class SourcesControllerRulesTest : public ::testing::Test {
 protected:
  // The handlers are registered once and look up their answer when a request arrives, so a test
  // can call reply() at any later point and change what the same path gives. The base address is
  // set before a test asks the container for its first service.
  void SetUp() override {
    g_setenv("ORVANE_API_BASE_URL", server.url("/api/v1").c_str(), TRUE);
    reply("GET", "/sources", 200, {{"items", {source(1), source(2)}}});
    reply("GET", "/tags", 200, json::array());
    for (const char* path : {"/sources", "/sources/2", "/sources/5", "/tags"}) {
      server.on(std::string("/api/v1") + path,
                [this](SoupServerMessage* message, const HttpTestServer::Request& request) {
                  // "/api/v1" has 7 characters: a PATCH of /api/v1/sources/2 is looked up as
                  // "PATCH /sources/2", the form reply() stores.
                  auto found = answers.find(request.method + " " + request.path.substr(7));
                  // A method without a stored answer gets a 404, even on a path registered above.
                  if (found == answers.end()) return HttpTestServer::reply(message, 404, "", "");
                  HttpTestServer::replyJson(message, found->second.first, found->second.second);
                });
    }
  }
  void TearDown() override { g_unsetenv("ORVANE_API_BASE_URL"); }

  // A second call for the same method and path replaces the first answer, and an answer stays in
  // force until then.
  void reply(const std::string& method, const std::string& path, int status, json body) {
    answers[method + " " + path] = {status, std::move(body)};
  }

  // The first get after a discard starts a new load, and the loop must run for its answer to
  // arrive. The reference belongs to the container, so it has to be fetched again after
  // services.discard().
  SourcesController& loaded() {
    auto& controller = services.get<SourcesController>();
    EXPECT_TRUE(iterateUntil([&] { return controller.value().hasData(); }));
    return controller;
  }

  // Members are destroyed from last to first: the services go while the server and the answers its
  // handlers read still exist.
  HttpTestServer server;
  std::map<std::string, std::pair<int, json>> answers;
  ServiceContainer services;
};

TEST_F(SourcesControllerRulesTest, AcceptedChangesUpdateTheListInPlace) {
  // One change, the service's answer to it and the list expected afterwards. An empty changedTitle
  // means there is no entry to check; place counts from 0.
  struct Case {
    const char* name;
    std::function<Task<void>(SourcesController&)> change;
    const char* method;
    const char* path;
    json answer;
    std::vector<std::int64_t> ids;
    std::string changedTitle;  // of the entry at the changed place
    std::size_t place;
  };
  // The new source is dropped so that adding, updating and removing all fit one Task<void>
  // signature. The arguments hardly matter here, as the list follows the service's answer.
  auto add = [](SourcesController& c) -> Task<void> {
    return testing::withoutValue(c.add("u", "rss", std::nullopt, {}));
  };
  // The id is the one asked for, and the answer may carry another. It is captured by value because
  // the returned function outlives this call.
  auto update = [](std::int64_t id) {
    return [id](SourcesController& c) {
      return testing::withoutValue(c.updateSource(id, std::nullopt, {}, std::nullopt));
    };
  };
  // Each case starts from the ids 1 and 2. An update looks for the id asked for, then for the
  // returned one, and appends if neither is listed: update(5) answered with 1 replaces place 0,
  // answered with 9 it adds place 2.
  const Case cases[] = {
      {"add appends", add, "POST", "/sources", source(9, "nuova"), {1, 2, 9}, "nuova", 2},
      {"add of a listed id replaces it",
       add,
       "POST",
       "/sources",
       source(2, "nuova"),
       {1, 2},
       "nuova",
       1},
      {"update in place", update(2), "PATCH", "/sources/2", source(2, "nuova"), {1, 2}, "nuova", 1},
      {"update under a new id keeps the place",
       update(2),
       "PATCH",
       "/sources/2",
       source(9, "nuova"),
       {1, 9},
       "nuova",
       1},
      {"update of an unlisted id finds the returned id",
       update(5),
       "PATCH",
       "/sources/5",
       source(1, "nuova"),
       {1, 2},
       "nuova",
       0},
      {"update of an unknown source appends it",
       update(5),
       "PATCH",
       "/sources/5",
       source(9, "nuova"),
       {1, 2, 9},
       "nuova",
       2},
      {"remove",
       [](SourcesController& c) { return c.remove(2); },
       "DELETE",
       "/sources/2",
       nullptr,
       {1},
       "",
       0},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    // Without a new controller, the 9 appended by the first case would still be in the second
    // one's list. GET /sources keeps answering 1 and 2.
    services.discard<SourcesController>();
    // A null answer stands for a change that returns no source, which the service reports with
    // 204.
    reply(testCase.method, testCase.path, testCase.answer.is_null() ? 204 : 200, testCase.answer);
    SourcesController& controller = loaded();
    UserTags& tags = services.get<UserTags>();
    // The tags must have finished their first load before the requests are counted, or that load
    // would pass for the one the change causes.
    ASSERT_TRUE(iterateUntil([&] { return tags.value().hasData(); }));
    int tagLoads = server.count("/api/v1/tags");

    runTask(testCase.change(controller));

    // Compared without running the loop again: the list has to be up to date by the time the
    // change's task ends.
    EXPECT_EQ(idsOf(controller), testCase.ids);
    if (!testCase.changedTitle.empty()) {
      EXPECT_EQ(controller.value().value()[testCase.place].title, testCase.changedTitle);
    }
    // This request may still be on its way when the change ends, so the loop runs until it is
    // seen.
    EXPECT_TRUE(iterateUntil([&] { return server.count("/api/v1/tags") == tagLoads + 1; }));
  }
}

TEST_F(SourcesControllerRulesTest, AFailedChangeThrowsAndLeavesListAndTagsAlone) {
  SourcesController& controller = loaded();
  UserTags& tags = services.get<UserTags>();
  ASSERT_TRUE(iterateUntil([&] { return tags.value().hasData(); }));
  // The message for "url" is a plain string here, yet fields() gives it as the first entry of a
  // list.
  reply("POST", "/sources", 422,
        {{"error",
          {{"code", "validation_error"},
           {"message", "Hai già aggiunto questa fonte."},
           {"fields", {{"url", "Hai già aggiunto questa fonte"}}}}}});
  // An error status is enough for an ApiException, even when the body has no "error" object.
  reply("DELETE", "/sources/2", 503, json::object());
  int changes = 0;
  // Connected after the load, so that only signals from the two failed changes would be counted.
  controller.signalChanged().connect([&] { ++changes; });

  try {
    runTask(controller.add("u", "rss", std::nullopt, {}));
    ADD_FAILURE() << "no failure";
  } catch (const ApiException& error) {
    EXPECT_EQ(error.fields()->at("url").front(), "Hai già aggiunto questa fonte");
  }
  EXPECT_THROW(runTask(controller.remove(2)), ApiException);

  EXPECT_EQ(idsOf(controller), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(tags.value().hasData());
}

TEST_F(SourcesControllerRulesTest, ALoadFailureIsTheErrorStateUntilARefreshSucceeds) {
  reply("GET", "/sources", 502, json::object());
  auto& controller = services.get<SourcesController>();
  ASSERT_TRUE(iterateUntil([&] { return controller.value().hasError(); }));
  EXPECT_THROW(std::rethrow_exception(controller.value().error()), ApiException);

  // An object without "items" is an empty list: the state becomes data, not an error.
  reply("GET", "/sources", 200, json::object());
  spawn(controller.refresh());
  // The loop has not run since spawn(), so refresh() must set the loading state before it first
  // waits.
  EXPECT_TRUE(controller.value().isLoading());
  ASSERT_TRUE(iterateUntil([&] { return controller.value().hasData(); }));
  EXPECT_TRUE(controller.value().value().empty());
}

// The whole way through the local news service, as the screens will use it.
class SourcesControllerServiceTest : public ::testing::Test {
 protected:
  // The tokens are stored before any test gets the controller, whose first load needs the
  // signed-in user.
  void SetUp() override {
    g_setenv("ORVANE_API_BASE_URL", service.baseUrl().c_str(), TRUE);
    json session = service.signInDemo();
    runTask(services.get<TokenStorage>().save(session["access_token"], session["refresh_token"]));
  }
  void TearDown() override { g_unsetenv("ORVANE_API_BASE_URL"); }

  testing::LocalService service;
  ServiceContainer services;
};

TEST_F(SourcesControllerServiceTest, ChangesReachTheServiceAndTheSharedList) {
  auto& controller = services.get<SourcesController>();
  ASSERT_TRUE(iterateUntil([&] { return controller.value().hasData(); }));
  ASSERT_EQ(controller.value().value().size(), 14u);

  // The name is trimmed. The two spellings of Économie differ only in case, so the first is kept,
  // and the tags come back sorted with "tech" ahead of it.
  Source added = runTask(controller.add("https://blog.example/feed.xml", "rss", "  Blog  ",
                                        {"Économie", "ÉCONOMIE", "tech"}));
  EXPECT_EQ(added.customTitle, "Blog");
  EXPECT_EQ(added.tags, (std::vector<std::string>{"tech", "Économie"}));
  EXPECT_EQ(controller.value().value().back(), added);
  UserTags& tags = services.get<UserTags>();
  ASSERT_TRUE(iterateUntil([&] { return tags.value().hasData(); }));
  EXPECT_EQ(tags.value().value(), (std::vector<TagCount>{{"tech", 1}, {"Économie", 1}}));

  // A copy, since the update changes the controller's own list and the old id at place 3 is still
  // needed afterwards.
  std::vector<Source> before = controller.value().value();
  Source moved =
      runTask(controller.updateSource(before[3].id, std::nullopt, {"tech"}, "altro.example/rss"));
  // A new address gives the source a new id, but it stays at place 3 and the size does not change.
  EXPECT_NE(moved.id, before[3].id);
  EXPECT_EQ(controller.value().value()[3], moved);
  EXPECT_EQ(controller.value().value().size(), before.size());

  try {
    runTask(controller.updateSource(moved.id, std::nullopt, {}, "parola"));
    ADD_FAILURE() << "no failure";
  } catch (const ApiException& error) {
    EXPECT_EQ(error.fields()->at("url").front(), "Inserisci un URL o un indirizzo valido");
  }

  runTask(controller.remove(added.id));
  EXPECT_EQ(controller.value().value().size(), 14u);
  spawn(controller.refresh());
  ASSERT_TRUE(iterateUntil([&] { return controller.value().hasData(); }));
  // The list now comes from the service again, which shows that it too keeps the moved source at
  // place 3.
  EXPECT_EQ(controller.value().value()[3], moved);
  EXPECT_EQ(controller.value().value().size(), 14u);
}

TEST_F(SourcesControllerServiceTest, TheHomeShellsResetLoadsTheListAndTagsAfresh) {
  auto& first = services.get<SourcesController>();
  ASSERT_TRUE(iterateUntil([&] { return first.value().hasData(); }));
  // Getting the tags is what starts their load; the value itself is not needed.
  services.get<UserTags>();
  ASSERT_TRUE(iterateUntil([&] { return service.requestCount("GET", "/tags") == 1; }));

  PerUserState(services).discardAll();

  // The first reference must not be used after the discard. The new controller starts out loading
  // instead of showing the old list.
  auto& second = services.get<SourcesController>();
  EXPECT_TRUE(second.value().isLoading());
  ASSERT_TRUE(iterateUntil([&] { return second.value().hasData(); }));
  services.get<UserTags>();
  EXPECT_TRUE(iterateUntil([&] { return service.requestCount("GET", "/tags") == 2; }));
  EXPECT_EQ(service.requestCount("GET", "/sources"), 2);
}

}  // namespace
}  // namespace orvane
