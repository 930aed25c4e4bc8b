/*
 * Keeps the list of saved articles in step between the service, the local store and the feed. A
 * first-page load holds a LoadTicket, and its answer is dropped once a newer load has begun. Pages
 * are shown first and copied to the local store afterwards by spawned tasks, which check a
 * LifetimeToken after their waits because the holder may be gone by then. An API exception while
 * loading the first page leads to the local copy, while other failures become the error state or
 * reach the caller. changesUnderway_ holds back the local clean-up while a save or a removal runs.
 */
#include "features/saved/saved_controller.h"

#include <cstddef>
#include <unordered_set>
#include <utility>

#include "core/api/api_exception.h"
#include "core/db/account_stores.h"
#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "features/article/article_repository.h"
#include "features/feed/feed_controller.h"
#include "features/saved/saved_repository.h"

namespace orvane {

// The name that begins this component's diagnostic lines.
constexpr std::string_view kSavedComponent = "Saved";

namespace {

void report(std::string_view what, const std::exception& error) {
  debugPrint(kSavedComponent, std::string(what) + ": " + error.what());
}

// Being in the list decides the flag, whatever value the page carried.
std::vector<Article> markedSaved(std::vector<Article> articles) {
  for (Article& article : articles) article.isSaved = true;
  return articles;
}

SavedState offlineList(std::vector<Article> local) {
  SavedState list;
  list.items = std::move(local);
  list.isOffline = true;
  return list;
}

// Counts a save or a removal as underway for as long as it lives.
class ChangeUnderway {
 public:
  explicit ChangeUnderway(std::shared_ptr<int> count) : count_(std::move(count)) { ++*count_; }
  ~ChangeUnderway() { --*count_; }
  ChangeUnderway(const ChangeUnderway&) = delete;
  ChangeUnderway& operator=(const ChangeUnderway&) = delete;

 private:
  // Shared ownership lets a coroutine that ends after its controller is gone still decrement a
  // live counter.
  std::shared_ptr<int> count_;
};

std::unordered_set<std::int64_t> idsOf(const std::vector<Article>& articles) {
  std::unordered_set<std::int64_t> ids;
  for (const Article& article : articles) ids.insert(article.id);
  return ids;
}

// Keeps the order of the rest; an id that is not listed gives a plain copy.
std::vector<Article> without(const std::vector<Article>& articles, std::int64_t id) {
  std::vector<Article> kept;
  for (const Article& article : articles) {
    if (article.id != id) kept.push_back(article);
  }
  return kept;
}

}  // namespace

// The feed's holder is looked up at each flag change, not here, so a feed discarded and built
// again is still the one told. The account's store, by contrast, is chosen once, at construction.
SavedController::SavedController(ServiceContainer& services)
    : SavedController(services.get<SavedRepository>(), services.get<ArticleRepository>(),
                      services.get<AccountStores>().current(), [&services](std::int64_t id, bool isSaved) {
                        services.get<FeedController>().applyFlags(id, isSaved);
                      }) {}

SavedController::SavedController(SavedRepository& repository, ArticleRepository& articles,
                                 AppDatabase& database, ApplyFlags applyFlags)
    : repository_(repository),
      articles_(articles),
      database_(database),
      applyFlags_(std::move(applyFlags)) {
  spawn(_build());
}

Task<void> SavedController::_build() {
  LoadTicket ticket = beginLoad();
  std::optional<PageOutcome> failed = co_await _loadFirstPage(ticket);
  if (!failed) co_return;
  // Only an API exception counts as being offline; anything else is shown as an error instead of
  // being hidden behind the local list.
  if (!isApiException(failed->failure)) {
    publish(AsyncValue<SavedState>::error(failed->failure, failed->trace));
    co_return;
  }
  std::vector<Article> local = co_await _localList();
  // Reading the store is another wait, during which a newer load may have begun, so the ticket is
  // checked again.
  if (!ticket) co_return;
  publish(AsyncValue<SavedState>::data(offlineList(std::move(local))));
}

Task<void> SavedController::refresh() {
  LoadTicket ticket = beginLoad();
  std::optional<PageOutcome> failed = co_await _loadFirstPage(ticket);
  if (!failed) co_return;
  // Unlike the first load, the failure goes to the caller and the list on screen stays as it was.
  if (!isApiException(failed->failure)) std::rethrow_exception(failed->failure);
  std::vector<Article> local = co_await _localList();
  if (!ticket) co_return;
  const SavedState* shown = value().valueOrNull();
  // An empty local list may also mean that the store could not be read. With 20 articles on
  // screen, those 20 stay, with their cursor, and are only marked offline.
  if (shown && local.empty()) {
    SavedState kept = *shown;
    kept.isOffline = true;
    publish(AsyncValue<SavedState>::data(std::move(kept)));
  } else {
    publish(AsyncValue<SavedState>::data(offlineList(std::move(local))));
  }
}

Task<void> SavedController::loadMore() {
  const SavedState* shown = value().valueOrNull();
  if (!shown || !shown->canLoadMore()) co_return;
  LifetimeToken alive = lifetime();
  // Copied because publish() replaces the state that shown points into, and because the cursor
  // later tells whether the list still waits for this page.
  const std::string cursor = *shown->nextCursor;
  SavedState loading = *shown;
  loading.isLoadingMore = true;
  publish(AsyncValue<SavedState>::data(std::move(loading)));
  PageOutcome outcome = co_await _fetch(cursor);
  if (!alive) co_return;
  // A list that a refresh replaced meanwhile is not continued.
  const SavedState* current = value().valueOrNull();
  if (!current || !current->awaitsPageAfter(cursor)) co_return;
  SavedState next = *current;
  if (!outcome.value) {
    // The cursor stays, so the next attempt asks for the same page.
    next.isLoadingMore = false;
    publish(AsyncValue<SavedState>::data(std::move(next)));
    if (!isApiException(outcome.failure)) std::rethrow_exception(outcome.failure);
    co_return;
  }
  const std::size_t firstNew = next.appendPage(markedSaved(std::move(outcome.value->items)),
                                               std::move(outcome.value->nextCursor));
  // firstNew is the index of the first appended article: with 20 listed and 18 new ones it is 20,
  // and added takes items 20 to 37.
  std::vector<Article> added(next.items.begin() + static_cast<std::ptrdiff_t>(firstNew),
                             next.items.end());
  next.isOffline = false;
  publish(AsyncValue<SavedState>::data(std::move(next)));
  // _wholeListShown() must run after publish(), so that it judges the list including this page.
  // While a further cursor remains it gives nullopt and no local article is dropped.
  spawn(_keepLocally(lifetime(), std::move(added), _wholeListShown()));
}

// Works outward from the service: local copy, list, feed flag, then the full text. A failed local
// write is only reported, since the service already holds the article and the list must show it.
Task<void> SavedController::save(Article article) {
  ChangeUnderway underway(changesUnderway_);
  LifetimeToken alive = lifetime();
  co_await repository_.save(article.id);
  if (!alive) co_return;
  Article copy = std::move(article).copyWith({.isSaved = true});
  try {
    co_await database_.saveArticle(copy);
  } catch (const std::exception& error) {
    report("articolo salvato non scritto in locale", error);
  }
  if (!alive) co_return;
  std::vector<Article> items;
  items.push_back(copy);
  if (const SavedState* shown = value().valueOrNull()) {
    // Leaving out the old entry avoids a duplicate: saving 7 again in the list 5, 9, 7 gives 7, 5,
    // 9.
    for (Article& listed : without(shown->items, copy.id)) items.push_back(std::move(listed));
  }
  _publishItems(std::move(items));
  applyFlags_(copy.id, true);
  // Spawned rather than awaited, so the caller does not wait for the full text to download.
  spawn(_keepWhole(lifetime(), std::vector<std::int64_t>{copy.id}));
}

Task<void> SavedController::unsave(std::int64_t id) {
  ChangeUnderway underway(changesUnderway_);
  LifetimeToken alive = lifetime();
  co_await repository_.unsave(id);
  if (!alive) co_return;
  try {
    co_await database_.unsaveArticle(id);
  } catch (const std::exception& error) {
    report("articolo rimosso non tolto in locale", error);
  }
  if (!alive) co_return;
  const SavedState* shown = value().valueOrNull();
  // With no list shown yet, an empty one is published; a first load still running replaces it with
  // its own answer.
  _publishItems(shown ? without(shown->items, id) : std::vector<Article>{});
  applyFlags_(id, false);
}

Task<SavedController::PageOutcome> SavedController::_fetch(std::optional<std::string> cursor) {
  return attempt(repository_.fetchSaved(std::move(cursor)));
}

Task<std::optional<SavedController::PageOutcome>> SavedController::_loadFirstPage(
    LoadTicket ticket) {
  PageOutcome outcome = co_await _fetch(std::nullopt);
  if (!ticket) co_return std::nullopt;
  if (!outcome.value) co_return outcome;
  _showPage(std::move(*outcome.value));
  co_return std::nullopt;
}

Task<void> SavedController::_keepLocally(
    LifetimeToken alive, std::vector<Article> listed,
    std::optional<std::unordered_set<std::int64_t>> wholeList) {
  try {
    std::vector<Article> local = co_await database_.localSavedArticles();
    if (!alive) co_return;
    const std::unordered_set<std::int64_t> kept = idsOf(local);
    // The ids are collected first because the loop below moves the articles out of listed, while
    // _keepWhole() still needs them.
    std::vector<std::int64_t> listedIds;
    for (const Article& article : listed) listedIds.push_back(article.id);
    // If the service lists 3, 2, 1 and only 1 is saved locally, 2 is written first and then 3.
    for (auto article = listed.rbegin(); article != listed.rend(); ++article) {
      if (kept.contains(article->id)) continue;
      std::optional<Article> stored = co_await database_.articleById(article->id);
      if (!alive) co_return;
      // The store can hold an article that is not in its saved list. What was stored with it fills
      // only the fields that the listed article lacks.
      if (stored) {
        if (!article->deepDive) article->deepDive = std::move(stored->deepDive);
        if (!article->storedTranslation)
          article->storedTranslation = std::move(stored->storedTranslation);
      }
      co_await database_.saveArticle(std::move(*article));
      if (!alive) co_return;
    }
    // Reached only when every write above succeeded, since an exception leaves for the catch below
    // and skips the clean-up too.
    if (wholeList) co_await _dropUnlisted(std::move(*wholeList));
    if (!alive) co_return;
    co_await _keepWhole(alive, std::move(listedIds));
  } catch (const std::exception& error) {
    report("copia locale dei salvati non scritta", error);
  }
}

Task<void> SavedController::_keepWhole(LifetimeToken alive, std::vector<std::int64_t> ids) {
  try {
    for (std::int64_t id : ids) {
      std::optional<Article> stored = co_await database_.articleById(id);
      if (!alive) co_return;
      // Nothing to complete: no local copy, or one whose full text is there or does not exist.
      if (!stored || stored->content || !stored->hasContent) continue;
      Attempt<Article> whole = co_await attempt(articles_.fetchArticle(id));
      if (!alive) co_return;
      if (!whole.value) {
        // Rethrown only as far as the catch below, which reports it. Either kind of failure
        // therefore ends the loop and leaves the remaining ids for later.
        if (!isApiException(whole.failure)) std::rethrow_exception(whole.failure);
        debugPrint(kSavedComponent, "articolo salvato " + std::to_string(id) + " non scaricato");
        co_return;
      }
      // The local saved list keeps the flag of an article still in it; one removed
      // meanwhile must not come back as saved.
      whole.value->isSaved = false;
      std::vector<Article> written;
      written.push_back(std::move(*whole.value));
      co_await database_.upsertArticles(std::move(written));
      if (!alive) co_return;
    }
  } catch (const std::exception& error) {
    report("copia completa dei salvati non scritta", error);
  }
}

Task<void> SavedController::_dropUnlisted(std::unordered_set<std::int64_t> wholeList) {
  // Skips just this clean-up; the next complete read of the list tries again.
  if (*changesUnderway_ > 0) co_return;
  // A save ended since the list was read shows in the list, not in the service's pages.
  if (const SavedState* shown = value().valueOrNull()) {
    for (const Article& article : shown->items) wholeList.insert(article.id);
  }
  // If the service listed 1 and 2 and 3 was saved since, the set is 1, 2, 3: a local 4 is unsaved
  // and 3 stays.
  co_await database_.keepOnlySaved(std::move(wholeList));
}

std::optional<std::unordered_set<std::int64_t>> SavedController::_wholeListShown() const {
  const SavedState* shown = value().valueOrNull();
  // An offline list says nothing about the service, and a cursor means that pages are still
  // unread. An online list with no articles gives an empty set, not nullopt, so the clean-up still
  // runs.
  if (!shown || shown->isOffline || shown->nextCursor) return std::nullopt;
  return idsOf(shown->items);
}

Task<std::vector<Article>> SavedController::_localList() {
  std::vector<Article> local;
  try {
    local = co_await database_.localSavedArticles();
  } catch (const std::exception& error) {
    report("salvati locali non letti", error);
  }
  co_return local;
}

void SavedController::_showPage(FeedPage page) {
  SavedState fresh;
  fresh.items = markedSaved(std::move(page.items));
  fresh.nextCursor = std::move(page.nextCursor);
  // Copied before fresh is moved into the state, because the local writes need their own articles
  // to alter and move.
  std::vector<Article> listed = fresh.items;
  publish(AsyncValue<SavedState>::data(std::move(fresh)));
  spawn(_keepLocally(lifetime(), std::move(listed), _wholeListShown()));
}

void SavedController::_publishItems(std::vector<Article> items) {
  SavedState next;
  if (const SavedState* shown = value().valueOrNull()) {
    // A refresh that began before this change may bring the list without it: it is
    // dropped. A first load still running brings the change itself.
    beginLoad();
    // Starting from the shown state keeps its cursor and offline flag, so paging can go on after a
    // save or a removal.
    next = *shown;
  }
  next.items = std::move(items);
  publish(AsyncValue<SavedState>::data(std::move(next)));
}

}  // namespace orvane
