// What a feed may put in the store: texts of a bounded length, HTML of a sane size and
// only web addresses, so a hostile feed can neither bloat the store nor have the program
// open a local file or run a script.
#pragma once

#include <cstddef>

#include "feeds/feed_document.h"
#include "feeds/network_rules.h"

namespace orvane::service {

inline constexpr std::size_t kMaxContentBytes = 1024 * 1024;

// Texts thinned and cut with "…" (shownText, at the limits of field_limits.h), longer HTML and
// addresses that are not http or https dropped.
void boundFeedDocument(FeedDocument& document);

// The icon and image addresses that the program would fetch from this machine or a private
// network dropped, as `rules` would refuse a feed there (judged by permitsHost).
void dropLocalImages(FeedDocument& document, const FeedNetworkRules& rules);

}  // namespace orvane::service
