/*
 * Fetches the tag counts when built and again on reset(), which publishes the loading state first
 * so that the old tags stop showing.
 */
#include "features/sources/user_tags.h"

#include "core/service_container.h"
#include "features/sources/sources_repository.h"

namespace orvane {

UserTags::UserTags(ServiceContainer& services) : UserTags(services.get<SourcesRepository>()) {}

UserTags::UserTags(SourcesRepository& repository) : repository_(repository) {
  load(repository_.listTags());
}

void UserTags::reset() {
  publish(AsyncValue<std::vector<TagCount>>::loading());
  load(repository_.listTags());
}

}  // namespace orvane
