// The gateway to the service's saved list: its pages, and saving and removing an
// article. No state, no cache; failures as ContentRequests gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "content/content_requests.h"
#include "core/async/task.h"
#include "core/models/feed_page.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

class SavedRepository {
 public:
  explicit SavedRepository(ServiceContainer& services);
  explicit SavedRepository(ApiClient& api);

  // One page of the saved list, most recently saved first; the first without a cursor.
  Task<FeedPage> fetchSaved(std::optional<std::string> cursor = std::nullopt);
  Task<void> save(std::int64_t id);
  Task<void> unsave(std::int64_t id);

 private:
  ContentRequests requests_;
};

}  // namespace orvane
