// FeedController: the state holder of the main feed. It loads the first page (after
// reading the local copy, every time), pages on with the service's cursor, filters by one
// category of the user's sources, and shows the local copy or the list it had, marked
// offline, when the service cannot be reached. It keeps the read and saved flags of the
// listed articles in step with the reader and the saved list.
//
// Loads may overlap. A first-page load (the first load, refresh, a category change) drops
// the answer of any earlier first-page load, and a next page is appended only while the
// list it continues is still the one shown: once another list replaced it, its answer is
// dropped. lastChange() tells screens what the latest signalChanged() did, so that they
// can append cards or flip flags instead of rebuilding the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/attempt.h"
#include "core/async/task.h"
#include "core/state/state_holder.h"
#include "features/feed/feed_repository.h"
#include "features/feed/feed_state.h"

namespace orvane {

// The name that begins the diagnostic lines of the feed state.
inline constexpr std::string_view kFeedComponent = "Feed";

class AppDatabase;
class ArticleRepository;
class ServiceContainer;

struct FeedChange {
  enum class Kind {
    replaced,  // loading, an error, or another list: show it anew
    appended,  // the list grew at its end, from appendedFrom on
    flags,     // the flags of the articles with id articleId changed
    status,    // same articles; cursor, isLoadingMore or isOffline changed
  };
  Kind kind = Kind::replaced;
  std::size_t appendedFrom = 0;
  std::int64_t articleId = 0;
};

class FeedController : public StateHolder<FeedState> {
 public:
  // Starts the first load at once.
  explicit FeedController(ServiceContainer& services);
  FeedController(FeedRepository& repository, ArticleRepository& articles, AppDatabase& database);

  const FeedChange& lastChange() const { return lastChange_; }

  // The first page of the selected category again; the list stays until the answer.
  Task<void> refresh();
  // The first page of `category` (none: all articles), with the loading state meanwhile.
  Task<void> setCategory(std::optional<std::string> category);
  // The next page, appended without the articles already listed; one at a time.
  Task<void> loadMore();
  // Shows the article as read at once, then marks it in the local store and the service.
  Task<void> markRead(std::int64_t id);
  // The user marks an article read or unread: shown at once, put back when the service
  // refuses or cannot be reached (the failure is raised).
  Task<void> setRead(std::int64_t id, bool read);
  // Every article of the selected category (all without one) up to the newest one listed
  // is marked read, shown at once and put back on failure; newer arrivals stay unread.
  Task<void> markAllRead();
  // The unread counts, none until the service gave them; refreshed with every first page
  // and after every mark. signalUnreadChanged() tells of a change.
  const std::optional<UnreadCounts>& unreadCounts() const { return unread_; }
  sigc::signal<void()>& signalUnreadChanged() { return unreadChanged_; }

  // After a save or unsave elsewhere: the listed copies show the new flag.
  void applyFlags(std::int64_t id, bool isSaved);

 private:
  using PageOutcome = Attempt<FeedPage>;

  Task<void> _build();
  // Never fails: the failure is in the outcome.
  Task<PageOutcome> _fetch(FeedQuery query);
  Task<std::vector<Article>> _localCopy();
  Task<void> _cache(std::vector<Article> articles);
  void _patchFlags(std::int64_t id, std::optional<bool> isRead, std::optional<bool> isSaved);
  // Fetches the first page of `category` and shows it, cached first when it is unfiltered.
  // The failed outcome, unless the page was shown or a newer first-page load began.
  Task<std::optional<PageOutcome>> _loadFirstPage(LoadTicket ticket,
                                                  std::optional<std::string> category);
  // After a failed first page: `fallback` marked offline when it has articles, otherwise
  // the error state.
  void _showFailure(const FeedState* fallback, FeedChange::Kind kind, const PageOutcome& outcome);
  void _publish(AsyncValue<FeedState> next, FeedChange change);
  // Never fails: a failure keeps the counts shown.
  Task<void> _refreshUnread();
  void _adjustUnread(std::int64_t by);
  // The list with changed read marks on many of its articles.
  void _showMarks(FeedState marked);

  FeedRepository& repository_;
  ArticleRepository& articles_;  // the read marks
  AppDatabase& database_;
  FeedChange lastChange_;
  // Counts the lists shown: a next page is appended only to the list it was asked for.
  std::uint64_t listNumber_ = 0;
  std::optional<UnreadCounts> unread_;
  sigc::signal<void()> unreadChanged_;
};

}  // namespace orvane
