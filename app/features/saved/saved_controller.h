// SavedController: the state holder of the saved articles. It loads the service's list
// (page by page, as the section scrolls), falls back to the local store's copy, marked
// offline, when the service cannot be reached, and saves and removes articles on the
// service, in the local store and in the feed's flags.
//
// Every article the service lists is also kept in the local store, so that the list
// saved on another device can be read offline too. Once every page of the service's list
// has been read, the local list drops what the service no longer holds (an article
// removed on another device); a partial or failed read drops nothing. A saved article
// whose stored copy lacks the full text is fetched whole (text, summary, topics), so that
// it reads offline as it does online.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/async/attempt.h"
#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/article.h"
#include "core/models/feed_page.h"
#include "core/state/state_holder.h"
#include "features/saved/saved_state.h"

namespace orvane {

class AppDatabase;
class ArticleRepository;
class SavedRepository;
class ServiceContainer;

class SavedController : public StateHolder<SavedState> {
 public:
  // Tells the feed the new saved flag of an article.
  using ApplyFlags = std::function<void(std::int64_t id, bool isSaved)>;

  // Starts the first load at once.
  explicit SavedController(ServiceContainer& services);
  SavedController(SavedRepository& repository, ArticleRepository& articles, AppDatabase& database,
                  ApplyFlags applyFlags);

  // The service's first page again; the list stays until the answer. Offline, the local
  // list, or the list shown marked offline when the local one is empty.
  Task<void> refresh();
  // The service's next page, appended without the articles already listed; one at a time.
  Task<void> loadMore();
  // Saves on the service first: its failure reaches the caller and changes nothing.
  // Then the local copy, and the article at the front of the list; the whole article is
  // fetched for the local copy afterwards when it lacks the full text.
  Task<void> save(Article article);
  // Removes on the service first, like save; then locally and from the list.
  Task<void> unsave(std::int64_t id);

 private:
  using PageOutcome = Attempt<FeedPage>;

  Task<void> _build();
  // Never fails: the failure is in the outcome.
  Task<PageOutcome> _fetch(std::optional<std::string> cursor);
  // Fetches the first page and shows it. The failed outcome, unless the page was shown
  // or a newer load began.
  Task<std::optional<PageOutcome>> _loadFirstPage(LoadTicket ticket);
  // Writes the listed articles that the local saved list lacks, the oldest first so that
  // the local order follows the service's; a stored deep dive or translation survives.
  // Then, given the ids of the service's whole list, unsaves locally what it lacks, and
  // completes the listed articles' copies. Ends early once the holder is gone.
  Task<void> _keepLocally(LifetimeToken alive, std::vector<Article> listed,
                          std::optional<std::unordered_set<std::int64_t>> wholeList);
  // Unsaves locally what neither the service's whole list nor the list shown holds; not
  // while a save or a removal is on its way, whose article the list may not show yet.
  Task<void> _dropUnlisted(std::unordered_set<std::int64_t> wholeList);
  // The ids of the list shown, when it is the service's whole list.
  std::optional<std::unordered_set<std::int64_t>> _wholeListShown() const;
  // Fetches, one at a time, the articles whose stored copy lacks a full text that the
  // service has, and writes them over it. Stops at the first failure: the excerpt stays
  // until the next save or list read.
  Task<void> _keepWhole(LifetimeToken alive, std::vector<std::int64_t> ids);
  // The local saved list; empty when the store cannot be read.
  Task<std::vector<Article>> _localList();
  void _showPage(FeedPage page);
  void _publishItems(std::vector<Article> items);

  SavedRepository& repository_;
  ArticleRepository& articles_;
  AppDatabase& database_;
  ApplyFlags applyFlags_;
  // The saves and removals begun and not yet ended; shared with their coroutines.
  std::shared_ptr<int> changesUnderway_ = std::make_shared<int>(0);
};

}  // namespace orvane
