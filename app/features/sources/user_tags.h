// The user's tags with the number of sources that carry each: the result of
// SourcesRepository::listTags(), loaded on first use and again after every reset().
// SourcesController resets it after each change of the list; the source edit screen
// offers its tags as suggestions.
#pragma once

#include <vector>

#include "core/models/source.h"
#include "core/state/state_holder.h"

namespace orvane {

class ServiceContainer;
class SourcesRepository;

class UserTags : public StateHolder<std::vector<TagCount>> {
 public:
  explicit UserTags(ServiceContainer& services);
  explicit UserTags(SourcesRepository& repository);

  // Back to loading, then the tags as the service holds them now.
  void reset();

 private:
  SourcesRepository& repository_;
};

}  // namespace orvane
