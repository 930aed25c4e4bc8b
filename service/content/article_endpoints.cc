/*
 * Answers the requests for a user's feed, saved list, search, single articles, story clusters and
 * read or saved marks. addArticleEndpoints ties each path to a handler, which turns the request
 * into plain values, asks ArticleStore with the caller's id and has the JSON functions write the
 * result. Every route here is registered with bearer access, and the caller's id is taken from the
 * session, not from the path or query. An article the user cannot see and one that does not exist
 * get the same 404, as the store does not tell them apart.
 */
#include "content/article_endpoints.h"

#include "content/article_json.h"
#include "content/request_values.h"
#include "content/search_text.h"
#include "store/clock.h"

#include <limits>

namespace orvane::service {

namespace {

constexpr int kFeedPageSize = 20;
constexpr int kSavedPageSize = 50;
constexpr int kSearchPageSize = 20;
// The most marks one request writes. With 2500 unread articles a client needs three requests: two
// that mark 1000 and answer "more" true, then one that marks 500 and answers "more" false.
constexpr int kMarkAllBatch = 1000;

std::int64_t caller(const Request& request) {
  return request.session().userId;
}

std::int64_t articleId(const Request& request) {
  return idParameter(request, "id", articleNotFound());
}

Response page(const ArticlePage& articles, const Request& request) {
  return Response::json(200, pageJson(articles, request.origin));
}

Response feed(ContentServices& content, const Request& request) {
  int limit = limitParameter(request, kFeedPageSize);
  FeedFilter filter{textParameter(request, "category"), textParameter(request, "topic")};
  // The hook is optional, so it is tested before the call. It runs ahead of the query, so whatever
  // it has stored by the time it returns can already show in this page.
  if (content.onFeedRead) content.onFeedRead(caller(request));
  return page(content.articles.feed(caller(request), filter, limit, keysetParameter(request)),
              request);
}

Response saved(ContentServices& content, const Request& request) {
  int limit = limitParameter(request, kSavedPageSize);
  return page(content.articles.saved(caller(request), limit, keysetParameter(request)), request);
}

Response search(ContentServices& content, const Request& request) {
  int limit = limitParameter(request, kSearchPageSize);
  std::int64_t offset = offsetParameter(request);
  // A missing q counts as empty text. When ftsQuery makes no query of it, the answer is an empty
  // page with a null cursor and no "total", and the database is not asked.
  auto query = ftsQuery(textParameter(request, "q").value_or(""));
  if (!query) return page(ArticlePage{}, request);
  return page(content.articles.search(caller(request), *query, limit, offset), request);
}

Response article(ContentServices& content, const Request& request) {
  auto found = content.articles.article(caller(request), articleId(request));
  if (!found) throw articleNotFound();
  nlohmann::json body = {{"item", articleJson(*found, request.origin, true)}};
  return Response::json(200, body);
}

// A mark on an article; 404 when the caller cannot see it.
template <typename Change>
Response mark(const Request& request, Change change) {
  // The change returns false only for an article the user cannot see, not for a mark that already
  // was as asked, so a repeated request gets the same empty success answer.
  if (!change(caller(request), articleId(request))) throw articleNotFound();
  return Response::noContent();
}

// Marks the feed read, or one category of it, up to the article `until` (newest first;
// without it, everything there is now): a bounded batch per request, "more" asks for the
// next one.
Response markFeedRead(ContentServices& content, const Request& request) {
  std::optional<std::string> category = textParameter(request, "category");
  // The highest pair stands for no bound: the time and id of each article compare at or below it.
  Keyset upTo{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()};
  // A client that repeats the same `until` with each batch leaves newer articles unread. Without
  // it, articles that arrive between two batches are marked as well.
  if (auto until = idQueryParameter(request, "until", articleNotFound())) {
    auto position = content.articles.feedPosition(caller(request), *until);
    if (!position) throw articleNotFound();
    upTo = *position;
  }
  MarkedAll done = content.articles.markAllRead(caller(request), category, upTo, kMarkAllBatch,
                                                nowMilliseconds());
  nlohmann::json body = {{"marked", done.marked}, {"more", done.more}};
  return Response::json(200, body);
}

Response unreadCounts(ContentServices& content, const Request& request) {
  UnreadCounts counts = content.articles.unreadCounts(caller(request));
  // Starts as an object so that a user with nothing unread gets {} and not null.
  nlohmann::json categories = nlohmann::json::object();
  for (const auto& [category, count] : counts.byCategory) categories[category] = count;
  nlohmann::json body = {{"total", counts.total}, {"categories", categories}};
  return Response::json(200, body);
}

Response cluster(ContentServices& content, const Request& request) {
  // Two failures share this error: an id that cannot be used, and a cluster that is unknown or has
  // no article visible to the caller.
  ApiError notFound(404, "not_found", "Notizia non trovata.");
  std::int64_t id = idParameter(request, "id", notFound);
  auto found = content.articles.cluster(caller(request), id);
  if (!found) throw notFound;
  nlohmann::json items = nlohmann::json::array();
  for (const ArticleRow& row : found->items)
    items.push_back(articleJson(row, request.origin, false));
  nlohmann::json body = {{"id", id}, {"title", found->title}, {"items", items}};
  return Response::json(200, body);
}

}  // namespace

void addArticleEndpoints(Router& router, ContentServices& content) {
  // The lambdas below refer to the store itself, not to this local name, so they stay valid after
  // the function returns. The store must outlive the router.
  ArticleStore& articles = content.articles;
  router.add("GET", "/feed", Access::bearer, handlerFor(content, feed));
  router.add("GET", "/saved", Access::bearer, handlerFor(content, saved));
  router.add("GET", "/search", Access::bearer, handlerFor(content, search));
  router.add("GET", "/articles/{id}", Access::bearer, handlerFor(content, article));
  router.add("POST", "/articles/{id}/read", Access::bearer, [&articles](Request& request) {
    return mark(request, [&articles](std::int64_t user, std::int64_t id) {
      // The clock is read on each request; a time taken while the routes are added would stamp
      // every later mark with that same moment.
      return articles.markRead(user, id, nowMilliseconds());
    });
  });
  router.add("DELETE", "/articles/{id}/read", Access::bearer, [&articles](Request& request) {
    return mark(request, [&articles](std::int64_t user, std::int64_t id) {
      return articles.markUnread(user, id);
    });
  });
  router.add("POST", "/feed/read", Access::bearer, handlerFor(content, markFeedRead));
  router.add("GET", "/feed/unread", Access::bearer, handlerFor(content, unreadCounts));
  router.add("POST", "/articles/{id}/save", Access::bearer, [&articles](Request& request) {
    return mark(request, [&articles](std::int64_t user, std::int64_t id) {
      return articles.save(user, id, nowMilliseconds());
    });
  });
  router.add("DELETE", "/articles/{id}/save", Access::bearer, [&articles](Request& request) {
    return mark(request, [&articles](std::int64_t user, std::int64_t id) {
      return articles.unsave(user, id);
    });
  });
  router.add("GET", "/clusters/{id}", Access::bearer, handlerFor(content, cluster));
}

}  // namespace orvane::service
