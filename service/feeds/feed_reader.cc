#include "feeds/feed_reader.h"

#include <glib.h>

#include "feeds/html_summary.h"

namespace orvane::service {

namespace {

const char* const kNotAFeed = "All'indirizzo non c'è un feed RSS o Atom leggibile";

void onDocument(FeedFetcher& fetcher, bool followedLink, const FetchResult& fetched,
                const std::function<void(FeedReading)>& done) {
  FeedReading reading;
  if (fetched.failure) {
    reading.failure = fetched.failure;
    reading.forbidden = fetched.forbidden;
    return done(std::move(reading));
  }
  if (auto document = readFeedDocument(fetched.body, fetched.finalUrl)) {
    reading.document = std::move(*document);
    return done(std::move(reading));
  }
  auto link = followedLink ? std::nullopt : alternateFeedLink(fetched.body);
  g_autofree gchar* feedUrl = link ? g_uri_resolve_relative(fetched.finalUrl.c_str(), link->c_str(),
                                                            G_URI_FLAGS_NONE, nullptr)
                                   : nullptr;
  if (feedUrl == nullptr) {
    reading.failure = kNotAFeed;
    return done(std::move(reading));
  }
  std::string discovered = feedUrl;
  fetcher.fetch(discovered, [&fetcher, discovered, done](const FetchResult& next) {
    onDocument(fetcher, true, next, [discovered, done](FeedReading found) {
      if (!found.failure) found.discoveredUrl = discovered;
      done(std::move(found));
    });
  });
}

}  // namespace

void readFeed(FeedFetcher& fetcher, const std::string& url, std::function<void(FeedReading)> done) {
  fetcher.fetch(url, [&fetcher, done = std::move(done)](const FetchResult& fetched) {
    onDocument(fetcher, false, fetched, done);
  });
}

}  // namespace orvane::service
