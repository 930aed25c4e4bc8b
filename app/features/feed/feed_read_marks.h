// What the user's read marks in the feed say when they fail or finish: the mark is shown
// at once and put back on failure, with a transient message either way for "mark all".
#pragma once

#include <cstdint>

#include "core/async/task.h"

namespace orvane {

class FeedController;
class TransientMessages;

inline constexpr const char* kAllMarkedRead = "Tutti gli articoli segnati come letti";
inline constexpr const char* kReadMarkFailed = "Impossibile aggiornare lo stato di lettura.";

// Never fails: the failure ends as a message.
Task<void> markFeedRead(FeedController& feed, TransientMessages& messages);
// Whether the mark was set.
Task<bool> setFeedArticleRead(FeedController& feed, TransientMessages& messages, std::int64_t id,
                              bool read);

}  // namespace orvane
