// The dates feeds write: RFC 822 in RSS ("Mon, 02 Jan 2006 15:04:05 +0000"), ISO 8601
// in Atom and Dublin Core ("2006-01-02T15:04:05Z").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane::service {

// Milliseconds since the epoch; none when the text is neither form.
std::optional<std::int64_t> readFeedDate(std::string_view text);

}  // namespace orvane::service
