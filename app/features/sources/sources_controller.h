// SourcesController: the one in-memory list of the user's sources, shared by the sources
// screen, the add-source sheet, the edit screen and the feed's category bar. Its state
// is loading, the list, or the failure of the last load. Changes go to the service first;
// the list follows only once the service accepted them, and each accepted change resets
// UserTags. A failed change throws to its caller and leaves the list as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/async/task.h"
#include "core/models/source.h"
#include "core/state/state_holder.h"

namespace orvane {

class ServiceContainer;
class SourcesRepository;

class SourcesController : public StateHolder<std::vector<Source>> {
 public:
  // Starts loading the list at once.
  explicit SourcesController(ServiceContainer& services);

  // Loading, then the list or the failure; completes when the list is shown.
  Task<void> refresh();
  // The sources the service listed past the ones loaded (SourcesRepository cuts the list).
  std::size_t omitted() const { return omitted_; }

  // The created source, appended (or put in place of an entry with its id).
  Task<Source> add(std::string url, std::string type, std::optional<std::string> customTitle,
                   std::vector<std::string> tags);
  // The changed source, in place of the entry with `id`, else of the entry with the new
  // source's id, else appended: a source whose address changed keeps its place even under
  // a new id. `customTitle` absent clears the custom name; `url` only when it changed.
  Task<Source> updateSource(std::int64_t id, std::optional<std::string> customTitle,
                            std::vector<std::string> tags, std::optional<std::string> url);
  // Drops every entry with `id`.
  Task<void> remove(std::int64_t id);

 private:
  // The repository's list, noting how many it left out.
  Task<std::vector<Source>> _fetch();
  // The list shown now, or an empty one while loading or failed.
  std::vector<Source> _currentList() const;
  void _publishChange(std::vector<Source> list);

  ServiceContainer& services_;
  SourcesRepository& repository_;
  std::size_t omitted_ = 0;
  std::uint64_t fetches_ = 0;  // the newest fetch alone sets omitted_
};

}  // namespace orvane
