#include "features/topics/topics_controller.h"

#include <algorithm>
#include <utility>

#include "core/service_container.h"
#include "features/topics/topics_repository.h"
#include "text/unicode_text.h"

namespace orvane {

namespace {

std::vector<TopicCount> withoutSlug(const std::vector<TopicCount>& topics,
                                    const std::string& slug) {
  std::vector<TopicCount> kept;
  for (const TopicCount& topic : topics) {
    if (topic.slug != slug) kept.push_back(topic);
  }
  return kept;
}

// `topics` with `topic` added, ordered by lower-cased display label; equal labels keep
// their order.
std::vector<TopicCount> withTopicByLabel(std::vector<TopicCount> topics, TopicCount topic) {
  topics.push_back(std::move(topic));
  // UTF-8 texts compare byte by byte in the order of their code points.
  std::stable_sort(topics.begin(), topics.end(), [](const TopicCount& a, const TopicCount& b) {
    return lowerCaseForm(a.displayLabel()) < lowerCaseForm(b.displayLabel());
  });
  return topics;
}

}  // namespace

TopicsController::TopicsController(ServiceContainer& services)
    : TopicsController(services.get<TopicsRepository>()) {}

TopicsController::TopicsController(TopicsRepository& repository) : repository_(repository) {
  load(_fetch());
}

Task<TopicsOverview> TopicsController::_fetch() {
  LifetimeToken alive = lifetime();
  const std::uint64_t fetch = ++fetches_;
  TopicsListing listed = co_await repository_.fetchTopics();
  if (alive && fetch == fetches_) {
    omittedFollowed_ = listed.omittedFollowed;
    omittedTrending_ = listed.omittedTrending;
  }
  co_return std::move(listed.overview);
}

const TopicsOverview* TopicsController::_overviewToChange() {
  const TopicsOverview* overview = value().valueOrNull();
  if (overview == nullptr) spawn(refresh());
  return overview;
}

Task<void> TopicsController::refresh() {
  publish(AsyncValue<TopicsOverview>::loading());
  return reload(_fetch());
}

Task<void> TopicsController::follow(std::string slug) {
  LifetimeToken alive = lifetime();
  co_await repository_.follow(slug);
  if (!alive) co_return;
  const TopicsOverview* overview = _overviewToChange();
  if (overview == nullptr || overview->isFollowed(slug)) co_return;
  auto trending = std::find_if(overview->trending.begin(), overview->trending.end(),
                               [&slug](const TopicCount& topic) { return topic.slug == slug; });
  TopicCount topic = trending != overview->trending.end()
                         ? *trending
                         : TopicCount{.slug = slug, .label = slug, .count = 0};
  TopicsOverview next = overview->copyWith({.followed = withTopicByLabel(overview->followed, topic),
                                            .trending = withoutSlug(overview->trending, slug)});
  publish(AsyncValue<TopicsOverview>::data(std::move(next)));
}

Task<void> TopicsController::unfollow(std::string slug) {
  LifetimeToken alive = lifetime();
  co_await repository_.unfollow(slug);
  if (!alive) co_return;
  const TopicsOverview* overview = _overviewToChange();
  if (overview == nullptr) co_return;
  TopicsOverview next = overview->copyWith({.followed = withoutSlug(overview->followed, slug)});
  publish(AsyncValue<TopicsOverview>::data(std::move(next)));
}

}  // namespace orvane
