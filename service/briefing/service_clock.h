// The briefings' "now": the wall clock, unless the test switch has fixed it.
#pragma once

#include <cstdint>
#include <optional>

#include "http/router.h"

namespace orvane::service {

class ServiceClock {
 public:
  // Milliseconds since the Unix epoch.
  std::int64_t nowMilliseconds() const;
  void fix(std::int64_t milliseconds) { fixed_ = milliseconds; }
  void release() { fixed_.reset(); }

 private:
  std::optional<std::int64_t> fixed_;
};

// PUT "/__test/clock" with {"now": ISO 8601 date-time with zone} fixes the clock;
// DELETE "/__test/clock" lets it run again. Only with the test fault switch on.
void addTestClockEndpoints(Router& router, ServiceClock& clock);

}  // namespace orvane::service
