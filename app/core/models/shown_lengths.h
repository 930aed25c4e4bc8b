// How much of each text from the service a screen shows, in UTF-16 code units; a longer
// text is cut with "…" when it is read (shownText). The texts the service itself bounds
// keep the service's limits (field_limits.h), so what it stores is shown whole.
#pragma once

#include <cstddef>

#include "text/field_limits.h"

namespace orvane {

inline constexpr std::size_t kMaxMessageLength = 500;  // error messages
inline constexpr std::size_t kMaxTopicLabelLength = 100;
inline constexpr std::size_t kMaxTypeLabelLength = 40;
inline constexpr std::size_t kMaxCategoryLength = 100;
// Briefing and cluster titles.
inline constexpr std::size_t kMaxHeadlineLength = kMaxItemTitleLength;
inline constexpr std::size_t kMaxIntroLength = 1000;
// A briefing item, an AI summary, a deep dive.
inline constexpr std::size_t kMaxSummaryLength = 4000;
inline constexpr std::size_t kMaxKeyPointLength = 1000;
inline constexpr std::size_t kMaxKeyPoints = 20;
inline constexpr std::size_t kMaxAltTextLength = 300;
// An address is never cut; one that is longer is dropped where it would be shown.
inline constexpr std::size_t kMaxShownAddressLength = 2048;

}  // namespace orvane
