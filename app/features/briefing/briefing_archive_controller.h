// BriefingArchiveController: the shared state of the briefing archive, the most recent
// summaries in the service's order. It loads once, on construction, and keeps the list
// (or the failure) until it is discarded; the archive screen discards it to try again.
#pragma once

#include <vector>

#include "core/models/briefing.h"
#include "core/state/state_holder.h"

namespace orvane {

class BriefingRepository;
class ServiceContainer;

class BriefingArchiveController : public StateHolder<std::vector<BriefingSummary>> {
 public:
  explicit BriefingArchiveController(ServiceContainer& services);
  explicit BriefingArchiveController(BriefingRepository& repository);
};

}  // namespace orvane
