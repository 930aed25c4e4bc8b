// The gateway to the service's briefings: today's state, one briefing by id, preparing
// today's at once, and the archive. One request per call through the service client.
// Failures of the client arrive as ApiException; a successful answer of the wrong shape
// as ApiException::invalidResponse; a record that cannot be read as
// ApiException::unexpectedContent.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/api/http_types.h"
#include "core/async/task.h"
#include "core/models/briefing.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

class BriefingRepository {
 public:
  // How long preparing a briefing may stay silent while the service works.
  static constexpr std::chrono::milliseconds kGenerateReceiveTimeout{60000};
  static constexpr int kArchiveLimit = 7;

  explicit BriefingRepository(ServiceContainer& services);
  explicit BriefingRepository(ApiClient& api);

  // A ready briefing, or, when the service answers 404, none with the time the error
  // answer's "expected_at" names (none when it names none).
  Task<BriefingToday> fetchToday();
  Task<Briefing> fetchBriefing(std::int64_t id);
  Task<Briefing> generateToday();
  // The most recent summaries, in the service's order.
  Task<std::vector<BriefingSummary>> fetchArchive();

 private:
  Task<Briefing> _fetchBriefing(HttpRequest request);

  ApiClient& api_;
};

}  // namespace orvane
