/*
 * Keeps the list by publishing whole new copies of it. Loads go through _fetch, while add,
 * updateSource and remove copy the current list, edit the copy and hand it to _publishChange. Each
 * change awaits the repository before it reads the list, so the edit lands on the list as it
 * stands when the answer arrives, not as it was when the call began.
 */
#include "features/sources/sources_controller.h"

#include <algorithm>

#include "core/service_container.h"
#include "features/sources/sources_repository.h"
#include "features/sources/user_tags.h"

namespace orvane {

namespace {

using SourceList = std::vector<Source>;

SourceList::iterator withId(SourceList& list, std::int64_t id) {
  return std::find_if(list.begin(), list.end(),
                      [id](const Source& source) { return source.id == id; });
}

// Puts `source` in place of `entry`, or at the end when there is no such entry.
void placeAt(SourceList& list, SourceList::iterator entry, Source source) {
  // `entry` must come from this same `list`, with nothing inserted or erased since it was found.
  if (entry != list.end()) {
    *entry = std::move(source);
  } else {
    list.push_back(std::move(source));
  }
}

}  // namespace

SourcesController::SourcesController(ServiceContainer& services)
    : services_(services), repository_(services.get<SourcesRepository>()) {
  load(_fetch());
}

Task<void> SourcesController::refresh() {
  publish(AsyncValue<SourceList>::loading());
  return reload(_fetch());
}

Task<SourceList> SourcesController::_fetch() {
  LifetimeToken alive = lifetime();
  const std::uint64_t fetch = ++fetches_;
  CappedList<Source> listed = co_await repository_.list();
  // The token is tested first because the controller may be gone after the wait. A fetch overtaken
  // by a newer one leaves the count alone: if fetch 1 answers once fetch 2 has begun, 1 no longer
  // equals fetches_.
  if (alive && fetch == fetches_) omitted_ = listed.omitted;
  co_return std::move(listed.items);
}

SourceList SourcesController::_currentList() const {
  const SourceList* list = value().valueOrNull();
  return list != nullptr ? *list : SourceList();
}

void SourcesController::_publishChange(SourceList list) {
  publish(AsyncValue<SourceList>::data(std::move(list)));
  services_.get<UserTags>().reset();
}

Task<Source> SourcesController::add(std::string url, std::string type,
                                    std::optional<std::string> customTitle,
                                    std::vector<std::string> tags) {
  LifetimeToken alive = lifetime();
  Source created = co_await repository_.add(std::move(url), std::move(type), std::move(customTitle),
                                            std::move(tags));
  // The service has already made the source, so the caller still gets it, but no member may be
  // touched once the controller is gone.
  if (!alive) co_return created;
  SourceList list = _currentList();
  placeAt(list, withId(list, created.id), created);
  _publishChange(std::move(list));
  co_return created;
}

Task<Source> SourcesController::updateSource(std::int64_t id,
                                             std::optional<std::string> customTitle,
                                             std::vector<std::string> tags,
                                             std::optional<std::string> url) {
  LifetimeToken alive = lifetime();
  Source changed =
      co_await repository_.update(id, std::move(customTitle), std::move(tags), std::move(url));
  if (!alive) co_return changed;
  SourceList list = _currentList();
  auto entry = withId(list, id);
  // When id 7 comes back as id 12, entry 7 is overwritten in place; 12 is looked up only if 7 is
  // no longer in the list.
  if (entry == list.end()) entry = withId(list, changed.id);
  placeAt(list, entry, changed);
  _publishChange(std::move(list));
  co_return changed;
}

Task<void> SourcesController::remove(std::int64_t id) {
  LifetimeToken alive = lifetime();
  co_await repository_.remove(id);
  if (!alive) co_return;
  SourceList list = _currentList();
  std::erase_if(list, [id](const Source& source) { return source.id == id; });
  _publishChange(std::move(list));
}

}  // namespace orvane
