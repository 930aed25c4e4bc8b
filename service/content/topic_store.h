// Topics, the users' followed topics, and how many recent articles of a user's
// sources carry each topic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvane::service {

class Database;

struct TopicCount {
  std::string slug;
  std::string label;
  std::int64_t count = 0;
};

class TopicStore {
 public:
  explicit TopicStore(Database& db) : db_(db) {}

  bool exists(const std::string& slug);
  // Counts articles published since `since`; sorted by label, ignoring case.
  std::vector<TopicCount> followed(std::int64_t userId, std::int64_t since);
  // The topics of at least two articles since `since` that the user does not follow,
  // most frequent first.
  std::vector<TopicCount> trending(std::int64_t userId, std::int64_t since, int limit);
  void follow(std::int64_t userId, const std::string& slug, std::int64_t now);
  void unfollow(std::int64_t userId, const std::string& slug);

 private:
  Database& db_;
};

}  // namespace orvane::service
