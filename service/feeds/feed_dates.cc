#include "feeds/feed_dates.h"

#include <libsoup/soup.h>

#include <string>

namespace orvane::service {

std::optional<std::int64_t> readFeedDate(std::string_view text) {
  std::string value(text);
  g_autoptr(GDateTime) time = g_date_time_new_from_iso8601(value.c_str(), nullptr);
  if (time == nullptr) time = soup_date_time_new_from_http_string(value.c_str());
  if (time == nullptr) return std::nullopt;
  return g_date_time_to_unix(time) * 1000 + g_date_time_get_microsecond(time) / 1000;
}

}  // namespace orvane::service
