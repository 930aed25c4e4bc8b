/*
 * Reads an address in at most two rounds of download and parse. readFeed fetches it and onDocument
 * hands the body to a worker thread; onParsed, back on the main loop, delivers the document or, in
 * the first round only, fetches the feed the page links to and sends it through onDocument again.
 * A Parsing carries everything between the threads and belongs to its GTask.
 */
#include "feeds/feed_reader.h"

#include <gio/gio.h>
#include <libxml/parser.h>

#include <memory>

#include "feeds/feed_base.h"
#include "feeds/feed_bounds.h"
#include "feeds/html_summary.h"

namespace orvane::service {

namespace {

const char* const kNotAFeed = "All'indirizzo non c'è un feed RSS o Atom leggibile";

void onDocument(FeedFetcher& fetcher, bool followedLink, FetchResult fetched,
                const std::function<void(FeedReading)>& done);

// One downloaded document, read on a worker thread: a large or deeply nested document
// takes a while, and the main loop keeps serving meanwhile.
struct Parsing {
  FeedFetcher& fetcher;
  // True in the second round; it stops a page found through a link from leading on to yet another.
  bool followedLink;
  std::function<void(FeedReading)> done;
  std::string body;
  std::string charset;  // of the HTTP answer
  std::string base;     // of the document's relative addresses
  std::optional<FeedDocument> document;
  std::optional<std::string> feedLink;
};

// Runs on a pool thread and reports only through the Parsing, which the main loop leaves alone
// until onParsed.
void parseOnWorker(GTask* task, gpointer, gpointer data, GCancellable*) {
  auto* parsing = static_cast<Parsing*>(data);
  parsing->document = readFeedDocument(parsing->body, parsing->base, parsing->charset);
  if (parsing->document) dropLocalImages(*parsing->document, parsing->fetcher.rules());
  if (!parsing->document && !parsing->followedLink) {
    parsing->feedLink = alternateFeedLink(parsing->body);
  }
  // Swapping gives the memory back, where clear() would keep the capacity.
  std::string().swap(parsing->body);  // read; many may wait in the pool meanwhile
  g_task_return_boolean(task, TRUE);
}

void onParsed(GObject*, GAsyncResult* result, gpointer) {
  auto* parsing = static_cast<Parsing*>(g_task_get_task_data(G_TASK(result)));
  FeedReading reading;
  if (parsing->document) {
    reading.document = std::move(*parsing->document);
    return parsing->done(std::move(reading));
  }
  std::optional<std::string> feedUrl =
      parsing->feedLink ? resolveAddress(parsing->base, *parsing->feedLink) : std::nullopt;
  if (!feedUrl) {
    reading.failure = kNotAFeed;
    return parsing->done(std::move(reading));
  }
  std::string discovered = *feedUrl;
  FeedFetcher& fetcher = parsing->fetcher;
  // Copied, because the Parsing is deleted with its task, before the second download ends.
  auto done = parsing->done;
  fetcher.fetch(discovered, [&fetcher, discovered, done](FetchResult next) {
    onDocument(fetcher, true, std::move(next), [discovered, done](FeedReading found) {
      // Set only on success, and to the address the page named, not the one redirects led to.
      if (!found.failure) found.discoveredUrl = discovered;
      done(std::move(found));
    });
  });
}

void onDocument(FeedFetcher& fetcher, bool followedLink, FetchResult fetched,
                const std::function<void(FeedReading)>& done) {
  if (fetched.failure) {
    FeedReading reading;
    reading.failure = fetched.failure;
    reading.forbidden = fetched.forbidden;
    return done(std::move(reading));
  }
  auto* parsing = new Parsing{fetcher,
                              followedLink,
                              done,
                              std::move(fetched.body),
                              std::move(fetched.charset),
                              documentBase(fetched.finalUrl, fetched.contentLocation)};
  g_autoptr(GTask) task = g_task_new(nullptr, nullptr, &onParsed, nullptr);
  // The task owns the Parsing and deletes it with its last reference; the run in the thread holds
  // one after this function drops its own.
  g_task_set_task_data(task, parsing, [](gpointer data) { delete static_cast<Parsing*>(data); });
  g_task_run_in_thread(task, &parseOnWorker);
}

}  // namespace

void readFeed(FeedFetcher& fetcher, const std::string& url, std::function<void(FeedReading)> done) {
  // libxml2 sets itself up once, on the main thread, before any worker uses it.
  static const bool parserReady = (xmlInitParser(), true);
  (void)parserReady;
  fetcher.fetch(url, [&fetcher, done = std::move(done)](FetchResult fetched) {
    onDocument(fetcher, false, std::move(fetched), done);
  });
}

}  // namespace orvane::service
