/*
 * Builds the service as locals of runServe() and keeps them there while the main loop runs.
 * Endpoints go onto the router, the dispatcher gets the router and the bearer check, and the
 * server gets the dispatcher, the fault interceptor and the file answers. Many parts are tied
 * together by references and by callbacks that capture locals, so they are usable only while this
 * frame lives.
 */
#include "cli/serve_command.h"

#include <glib-unix.h>

#include <csignal>

#include "accounts/account_services.h"
#include "accounts/auth_endpoints.h"
#include "accounts/bearer_authenticator.h"
#include "accounts/me_endpoints.h"
#include "analysis/analysis_worker.h"
#include "briefing/briefing_endpoints.h"
#include "content/ai_endpoints.h"
#include "content/article_endpoints.h"
#include "content/content_services.h"
#include "content/topic_endpoints.h"
#include "faults/test_switch.h"
#include "feeds/feed_fetcher.h"
#include "feeds/feed_refresher.h"
#include "http/http_server.h"
#include "log/print_line.h"
#include "media/media_library.h"
#include "process/memory_policy.h"
#include "releases/release_files.h"
#include "sources/source_endpoints.h"

namespace orvane::service {

namespace {

gboolean quit(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  // Keeps the signal source attached after it fires, so that the g_source_remove() calls in
  // runServe() still find it.
  return G_SOURCE_CONTINUE;
}

}  // namespace

int runServe(const CommandLine& line) {
  returnLargeBlocksToTheSystem();
  Database db(line.database);
  AccountServices accounts(db, line.lifetimes);
  accounts.sessions.purgeStale();

  Router router;
  addAuthEndpoints(router, accounts);
  addMeEndpoints(router, accounts);
  FeedFetcher fetcher(FeedNetworkRules{line.allowPrivateFeeds, line.allowedFeedAddresses});
  FeedRefresher refresher(db, fetcher, line.feedRefreshAge);
  ContentServices content(db);
  // The captured reference stays good for as long as content exists, because refresher is declared
  // earlier and so is destroyed later.
  content.onFeedRead = [&refresher](std::int64_t userId) { refresher.refreshFor(userId); };
  addArticleEndpoints(router, content);
  addTopicEndpoints(router, content);
  addAiEndpoints(router, content);
  SourceServices sources(db, fetcher);
  addSourceEndpoints(router, sources);
  // Summaries, topics and story clusters are computed on the analysis worker, off the loop.
  std::optional<AnalysisWorker> analysis;
  if (line.analysis) {
    // The worker is given the database path, not the Database opened above.
    analysis.emplace(line.database);
    // The handler dereferences the optional, so it is installed only here, where the worker
    // exists. With --no-analysis both hooks are left unset by this function.
    StoredArticlesHandler analyse = [&analysis](const std::vector<std::int64_t>& articleIds) {
      analysis->enqueue(articleIds);
    };
    refresher.onArticlesStored = analyse;
    sources.onArticlesStored = analyse;
  }
  // One clock is shared by the briefings and the test endpoints, so that a time fixed through the
  // endpoints reaches the briefings.
  ServiceClock clock;
  BriefingServices briefings(db, clock);
  addBriefingEndpoints(router, briefings);
  FaultBoard faults;
  if (line.testFaults) {
    addTestSwitchEndpoints(router, faults, accounts.sessions);
    addTestClockEndpoints(router, clock);
  }

  Dispatcher dispatcher(router, [&accounts](const Request& request) {
    return authenticateBearer(accounts.sessions, request);
  });
  MediaLibrary media(db);
  ReleaseFiles releases =
      line.releaseDirectory ? ReleaseFiles(*line.releaseDirectory) : ReleaseFiles();
  HttpServer server(dispatcher, line.testFaults ? testSwitchInterceptor(faults) : Interceptor{},
                    [&media, &releases](std::string_view path) {
                      // Releases are asked first; the media library sees only the paths they have
                      // no answer for.
                      if (auto release = releases.answer(path)) return release;
                      return media.answer(path);
                    });
  std::string baseUrl = server.listen(line.host, line.port);
  // The stop signals are ours before the "listening" line tells anyone to go ahead: a stop
  // right after it still ends the service cleanly.
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  guint onTerm = g_unix_signal_add(SIGTERM, quit, loop);
  guint onInt = g_unix_signal_add(SIGINT, quit, loop);
  if (line.testFaults) {
    logLine(component::kService, "test fault switch on (/__test/); for tests only");
  }
  printResult(component::kService, "listening on " + baseUrl);

  g_main_loop_run(loop);
  // Both sources carry the loop pointer as their data, so they go before the loop's reference is
  // dropped.
  g_source_remove(onTerm);
  g_source_remove(onInt);
  g_main_loop_unref(loop);
  return 0;
}

}  // namespace orvane::service
