/*
 * Turns the outcome of a read mark into words for the user. failureOf() awaits the controller's
 * task and reduces it to an optional text, none meaning success, which the two functions below
 * show or turn into a result.
 */
#include "features/feed/feed_read_marks.h"

#include <optional>
#include <string>

#include "core/api/api_exception.h"
#include "core/ui/transient_messages.h"
#include "core/utils/diagnostics.h"
#include "features/feed/feed_controller.h"

namespace orvane {

namespace {

// The failure's own words when the service gave them, the generic message otherwise.
Task<std::optional<std::string>> failureOf(Task<void> work) {
  std::optional<std::string> failure;
  try {
    // A refusal by the service is caught first and keeps its own wording; another standard
    // exception is logged and shown as the generic text.
    co_await std::move(work);
  } catch (const ApiException& refused) {
    failure = refused.message().empty() ? kReadMarkFailed : refused.message();
  } catch (const std::exception& error) {
    debugPrint(kFeedComponent, std::string("segno di lettura non riuscito: ") + error.what());
    failure = kReadMarkFailed;
  }
  co_return failure;
}

}  // namespace

Task<void> markFeedRead(FeedController& feed, TransientMessages& messages) {
  std::optional<std::string> failure = co_await failureOf(feed.markAllRead());
  // No failure text means success, so the confirmation takes its place.
  messages.show(failure.value_or(kAllMarkedRead));
}

Task<bool> setFeedArticleRead(FeedController& feed, TransientMessages& messages, std::int64_t id,
                              bool read) {
  std::optional<std::string> failure = co_await failureOf(feed.setRead(id, read));
  if (failure) messages.show(*failure);
  co_return !failure;
}

}  // namespace orvane
