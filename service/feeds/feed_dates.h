// The dates feeds write. RSS uses RFC 822 ("Thu, 01 Jan 2004 19:48:21 GMT") and, in
// practice, its variants: no day name, no seconds, two-digit years, US or military zone
// names, full day and month names, "Jan 1 2004". Atom and Dublin Core use W3CDTF, a
// profile of ISO 8601 ("2004-01-01T19:48:21Z"), and feeds write its other forms too:
// date only, no zone (read as UTC), a blank for the "T", the basic format, fractions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane::service {

// Milliseconds since the epoch; none when the text is no date of these forms or names
// an impossible one (month 13, 30 February, hour 25).
std::optional<std::int64_t> readFeedDate(std::string_view text);

}  // namespace orvane::service
