/*
 * Addresses one resource per article for both changes: POST to the article's path plus "/save"
 * adds it and DELETE on the same path removes it, while reading goes through "/saved" in pages of
 * up to kSavedPageSize.
 */
#include "features/saved/saved_repository.h"

#include <utility>

#include "core/api/api_client.h"
#include "core/service_container.h"

namespace orvane {

namespace {

constexpr int kSavedPageSize = 50;

}  // namespace

SavedRepository::SavedRepository(ServiceContainer& services)
    : SavedRepository(services.get<ApiClient>()) {}

SavedRepository::SavedRepository(ApiClient& api) : requests_(api) {}

Task<FeedPage> SavedRepository::fetchSaved(std::optional<std::string> cursor) {
  return requests_.fetchPage("/saved", buildFeedQuery(cursor, kSavedPageSize));
}

Task<void> SavedRepository::save(std::int64_t id) {
  return requests_.sendNoContent("POST", articlePath(id) + "/save");
}

Task<void> SavedRepository::unsave(std::int64_t id) {
  return requests_.sendNoContent("DELETE", articlePath(id) + "/save");
}

}  // namespace orvane
