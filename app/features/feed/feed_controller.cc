/*
 * Loads the feed page by page and publishes it as one state, with unread counts kept beside it.
 * Each first-page load takes a ticket, and its result is dropped once the ticket is no longer
 * valid; a next page is instead tied to listNumber_, which grows when _publish() is given another
 * list. Read marks show at once and go to the service afterwards, and setRead() and markAllRead()
 * undo them on failure. States go out through _publish(), which records the kind of change, or
 * through _showMarks(), which leaves the list number alone.
 */
#include "features/feed/feed_controller.h"

#include <algorithm>
#include <utility>

#include "core/api/api_exception.h"
#include "core/async/shared_task.h"
#include "core/async/spawn.h"
#include "core/db/account_stores.h"
#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "features/article/article_repository.h"

namespace orvane {

namespace {

using Kind = FeedChange::Kind;

void reportFailure(std::string_view step, const std::exception_ptr& failure) {
  debugPrint(kFeedComponent, std::string(step) + " non riuscito: " + failureText(failure));
}

}  // namespace

FeedController::FeedController(ServiceContainer& services)
    : FeedController(services.get<FeedRepository>(), services.get<ArticleRepository>(),
                     services.get<AccountStores>().current()) {}

FeedController::FeedController(FeedRepository& repository, ArticleRepository& articles,
                               AppDatabase& database)
    : repository_(repository), articles_(articles), database_(database) {
  spawn(_build());
}

Task<void> FeedController::_build() {
  LoadTicket ticket = beginLoad();
  // The first page is asked for before the local copy is read: its request goes out
  // ahead of those the rest of the screen makes meanwhile.
  SharedTask<std::optional<PageOutcome>> firstPage(_loadFirstPage(ticket, std::nullopt));
  std::vector<Article> local = co_await _localCopy();
  std::optional<PageOutcome> failed = co_await firstPage;
  // The page may have failed while the local copy was still being read and a newer load begun
  // meanwhile, so the ticket is checked again. An empty result means _loadFirstPage() has already
  // published or given way.
  if (!ticket || !failed) co_return;
  if (isApiException(failed->failure) && !local.empty()) {
    FeedState copy;
    copy.items = std::move(local);
    copy.isOffline = true;
    _publish(AsyncValue<FeedState>::data(std::move(copy)), {});
  } else {
    _publish(AsyncValue<FeedState>::error(failed->failure, failed->trace), {});
  }
}

// Leaves the list on display while it loads, and asks for the category that list has. A failure
// that is no API exception is rethrown and leaves the state alone.
Task<void> FeedController::refresh() {
  LoadTicket ticket = beginLoad();
  std::optional<std::string> category;
  if (const FeedState* shown = value().valueOrNull()) category = shown->category;
  std::optional<PageOutcome> failed = co_await _loadFirstPage(ticket, std::move(category));
  if (!failed) co_return;
  if (!isApiException(failed->failure)) {
    reportFailure("aggiornamento", failed->failure);
    std::rethrow_exception(failed->failure);
  }
  // The list shown is the one this refresh started from, with the next pages and flags
  // that arrived meanwhile: any newer list would have begun a newer load.
  _showFailure(value().valueOrNull(), Kind::status, *failed);
}

Task<void> FeedController::setCategory(std::optional<std::string> category) {
  // An empty name counts as no category, so it equals the unfiltered list and does not load it
  // again.
  if (category && category->empty()) category.reset();
  const FeedState* shown = value().valueOrNull();
  if ((shown ? shown->category : std::nullopt) == category) co_return;
  std::optional<FeedState> previous;
  if (shown) {
    // A next page still loading belongs to the list that the loading state replaces.
    previous = *shown;
    previous->isLoadingMore = false;
  }
  LoadTicket ticket = beginLoad();
  _publish(AsyncValue<FeedState>::loading(), {});
  std::optional<PageOutcome> failed = co_await _loadFirstPage(ticket, std::move(category));
  if (!failed) co_return;
  // Any failure gives back the previous list (or the error view), never a lasting loading state.
  _showFailure(previous ? &*previous : nullptr, Kind::replaced, *failed);
  if (!isApiException(failed->failure)) {
    reportFailure("cambio di categoria", failed->failure);
    std::rethrow_exception(failed->failure);
  }
}

Task<void> FeedController::loadMore() {
  const FeedState* shown = value().valueOrNull();
  if (!shown || !shown->canLoadMore()) co_return;
  LifetimeToken alive = lifetime();
  // Flag and status changes leave listNumber_ as it is, so a page still lands after markRead();
  // after a change of kind replaced through _publish() the number differs and the page is dropped.
  const std::uint64_t list = listNumber_;
  FeedQuery nextPage;
  nextPage.cursor = shown->nextCursor;
  nextPage.category = shown->category;
  FeedState loading = *shown;
  loading.isLoadingMore = true;
  _publish(AsyncValue<FeedState>::data(std::move(loading)), {.kind = Kind::status});
  PageOutcome outcome = co_await _fetch(std::move(nextPage));
  // alive comes first: once the controller is gone, listNumber_ may not be read.
  if (!alive || listNumber_ != list) co_return;
  // The same list as when the page was asked for, with any flags changed meanwhile.
  FeedState next = value().value();
  if (outcome.value) {
    const std::size_t firstNew =
        next.appendPage(std::move(outcome.value->items), std::move(outcome.value->nextCursor));
    next.isOffline = false;
    _publish(AsyncValue<FeedState>::data(std::move(next)),
             {.kind = Kind::appended, .appendedFrom = firstNew});
    co_return;
  }
  // The cursor stays, so the next attempt asks for the same page.
  next.isLoadingMore = false;
  _publish(AsyncValue<FeedState>::data(std::move(next)), {.kind = Kind::status});
  if (!isApiException(outcome.failure)) {
    reportFailure("caricamento della pagina successiva", outcome.failure);
    std::rethrow_exception(outcome.failure);
  }
}

// Three steps that fail apart: the flag on display, the local database, the service. A failed
// local write is only logged and the request still goes out; an API failure is swallowed, any
// other is rethrown.
Task<void> FeedController::markRead(std::int64_t id) {
  _patchFlags(id, true, std::nullopt);
  LifetimeToken alive = lifetime();
  try {
    co_await database_.markArticleRead(id);
  } catch (const std::exception& error) {
    debugPrint(kFeedComponent, std::string("segno di lettura locale non scritto: ") + error.what());
  }
  if (!alive) co_return;
  std::exception_ptr failure;
  try {
    co_await articles_.markRead(id);
  } catch (const ApiException&) {
    // The local flag stays; the service learns it the next time the article is opened.
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

// Shows the change first and takes it back if the request fails: an unread article marked read
// turns a total of 12 into 11, and a failure makes it 12 again. A listed article that already has
// the wanted flag sends no request.
Task<void> FeedController::setRead(std::int64_t id, bool read) {
  // An article that is not listed (opened from a list of another screen) is marked on the
  // service alone.
  bool listed = false;
  if (const FeedState* shown = value().valueOrNull()) {
    auto found = std::find_if(shown->items.begin(), shown->items.end(),
                              [id](const Article& a) { return a.id == id; });
    if (found != shown->items.end() && found->isRead == read) co_return;
    listed = found != shown->items.end();
  }
  if (listed) {
    _patchFlags(id, read, std::nullopt);
    _adjustUnread(read ? -1 : 1);
  }
  LifetimeToken alive = lifetime();
  std::exception_ptr failure;
  try {
    if (read) {
      co_await articles_.markRead(id);
    } else {
      co_await articles_.markUnread(id);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  if (failure) {
    if (listed) {
      _patchFlags(id, !read, std::nullopt);
      _adjustUnread(read ? 1 : -1);
    }
    std::rethrow_exception(failure);
  }
  // The service's own counts replace the adjusted total, and with it the per-category numbers that
  // _adjustUnread() leaves alone.
  spawn(_refreshUnread());
}

Task<void> FeedController::markAllRead() {
  const FeedState* shown = value().valueOrNull();
  if (shown == nullptr || shown->items.empty()) co_return;
  const std::uint64_t list = listNumber_;
  const std::optional<std::string> category = shown->category;
  const std::int64_t newest = shown->items.front().id;
  // Remembers only the articles changed here: of 9, 8 and 7 with 8 already read it holds 9 and 7,
  // so a failure doesn't turn 8 unread.
  std::vector<std::int64_t> wereUnread;
  FeedState allRead = *shown;
  for (Article& article : allRead.items) {
    if (article.isRead) continue;
    wereUnread.push_back(article.id);
    article = std::move(article).copyWith({.isRead = true});
  }
  _showMarks(std::move(allRead));
  const std::optional<UnreadCounts> countsBefore = unread_;
  if (unread_) {
    if (category) {
      // With 12 unread in all and 5 in the category, 7 and 0 remain. The subtraction must come
      // before the category is set to 0.
      unread_->total -= unread_->byCategory[*category];
      unread_->byCategory[*category] = 0;
    } else {
      *unread_ = UnreadCounts{};
    }
    unreadChanged_.emit();
  }
  LifetimeToken alive = lifetime();
  std::exception_ptr failure;
  try {
    co_await repository_.markAllRead(category, newest);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  if (failure) {
    // Back to what was shown, unless another list replaced it meanwhile.
    const FeedState* now = value().valueOrNull();
    if (now != nullptr && listNumber_ == list) {
      FeedState restored = *now;
      for (Article& article : restored.items) {
        if (std::find(wereUnread.begin(), wereUnread.end(), article.id) != wereUnread.end()) {
          article = std::move(article).copyWith({.isRead = false});
        }
      }
      _showMarks(std::move(restored));
    }
    unread_ = countsBefore;
    unreadChanged_.emit();
    std::rethrow_exception(failure);
  }
  spawn(_refreshUnread());
}

// A failure is logged and leaves the earlier counts in place; equal counts are not announced
// again.
Task<void> FeedController::_refreshUnread() {
  LifetimeToken alive = lifetime();
  std::optional<UnreadCounts> counts;
  std::string failure;
  try {
    counts = co_await repository_.fetchUnreadCounts();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // A request cut short by the holder going away is no failure to tell.
  if (!alive) co_return;
  if (!failure.empty()) {
    debugPrint(kFeedComponent, "conteggio dei non letti non riuscito: " + failure);
  }
  if (!counts || counts == unread_) co_return;
  unread_ = std::move(counts);
  unreadChanged_.emit();
}

void FeedController::_showMarks(FeedState marked) {
  // The same list: the cards are bound anew, and a next page on its way still belongs to it.
  lastChange_ = {.kind = Kind::replaced};
  // Goes to publish() directly, because _publish() would raise listNumber_ for this kind, and both
  // a page on its way and the undo in markAllRead() would then be dropped.
  publish(AsyncValue<FeedState>::data(std::move(marked)));
}

void FeedController::_adjustUnread(std::int64_t by) {
  if (!unread_) return;
  unread_->total = std::max<std::int64_t>(0, unread_->total + by);
  unreadChanged_.emit();
}

void FeedController::applyFlags(std::int64_t id, bool isSaved) {
  _patchFlags(id, std::nullopt, isSaved);
}

// Turns a thrown failure into a value, so callers can first check whether the load still counts
// and only then deal with it.
Task<FeedController::PageOutcome> FeedController::_fetch(FeedQuery query) {
  return attempt(repository_.fetchFeed(std::move(query)));
}

Task<std::vector<Article>> FeedController::_localCopy() {
  std::vector<Article> local;
  try {
    local = co_await database_.cachedFeed();
  } catch (const std::exception& error) {
    debugPrint(kFeedComponent, std::string("copia locale non letta: ") + error.what());
  }
  co_return local;
}

Task<void> FeedController::_cache(std::vector<Article> articles) {
  try {
    co_await database_.replaceCachedFeed(std::move(articles));
  } catch (const std::exception& error) {
    debugPrint(kFeedComponent, std::string("copia locale non scritta: ") + error.what());
  }
}

// A flag given as std::nullopt is one the caller doesn't set: markRead() gives only isRead,
// applyFlags() only isSaved. Each article with the id is changed, and when none is listed nothing
// is published.
void FeedController::_patchFlags(std::int64_t id, std::optional<bool> isRead,
                                 std::optional<bool> isSaved) {
  const FeedState* shown = value().valueOrNull();
  if (!shown) return;
  FeedState next = *shown;
  bool listed = false;
  for (Article& article : next.items) {
    if (article.id != id) continue;
    article = std::move(article).copyWith({.isRead = isRead, .isSaved = isSaved});
    listed = true;
  }
  if (!listed) return;
  _publish(AsyncValue<FeedState>::data(std::move(next)), {.kind = Kind::flags, .articleId = id});
}

// Returns an outcome only for a failure that still matters. std::nullopt means that the page has
// been published or that the ticket ran out, and callers have nothing more to do in either case.
Task<std::optional<FeedController::PageOutcome>> FeedController::_loadFirstPage(
    LoadTicket ticket, std::optional<std::string> category) {
  FeedQuery firstPage;
  firstPage.category = category;
  PageOutcome outcome = co_await _fetch(std::move(firstPage));
  if (!ticket) co_return std::nullopt;
  if (!outcome.value) co_return outcome;
  // Only the unfiltered first page becomes the local copy.
  if (!category) {
    // Hands over a copy, as the items are moved into the state below. The write is awaited, so a
    // newer load may begin during it and the ticket is checked once more.
    co_await _cache(outcome.value->items);
    if (!ticket) co_return std::nullopt;
  }
  FeedState fresh;
  fresh.items = std::move(outcome.value->items);
  fresh.nextCursor = std::move(outcome.value->nextCursor);
  fresh.category = std::move(category);
  _publish(AsyncValue<FeedState>::data(std::move(fresh)), {});
  spawn(_refreshUnread());
  co_return std::nullopt;
}

// Marks the fallback list as offline, or shows the error when it is null or empty. The kind
// matters: status lets a next page on its way still land, replaced makes it stale.
void FeedController::_showFailure(const FeedState* fallback, Kind kind,
                                  const PageOutcome& outcome) {
  if (fallback && !fallback->items.empty()) {
    FeedState offline = *fallback;
    offline.isOffline = true;
    _publish(AsyncValue<FeedState>::data(std::move(offline)), {.kind = kind});
  } else {
    _publish(AsyncValue<FeedState>::error(outcome.failure, outcome.trace), {});
  }
}

void FeedController::_publish(AsyncValue<FeedState> next, FeedChange change) {
  if (change.kind == Kind::replaced) ++listNumber_;
  // Set before publish(), so code that runs from it finds the change that belongs to the new
  // state.
  lastChange_ = change;
  publish(std::move(next));
}

}  // namespace orvane
