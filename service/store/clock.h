// Wall-clock time in milliseconds since the Unix epoch, as stored in the tables.
#pragma once

#include <glib.h>

#include <cstdint>

namespace orvane::service {

inline std::int64_t nowMilliseconds() {
  return g_get_real_time() / 1000;
}

}  // namespace orvane::service
