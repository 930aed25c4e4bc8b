// The users' own lists of sources: which sources each user follows, under what name,
// with which tags (in the order given), and the shared source rows they point to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::service {

class Database;

struct FollowedSource {
  std::int64_t id = 0;
  std::string type;
  std::string url;
  std::optional<std::string> title;
  std::optional<std::string> siteUrl;
  std::optional<std::string> iconPath;
  std::optional<std::string> customTitle;
  std::optional<std::string> category;
  std::vector<std::string> tags;
};

// What the service already knows of an address.
struct KnownSource {
  std::int64_t id = 0;
  std::string type;
  std::optional<std::string> title;
  std::optional<std::string> siteUrl;
  std::optional<std::string> iconPath;
  bool seeded = false;  // from the demo data set, which is never read from the network
};

struct RecentTitle {
  std::string title;
  std::int64_t publishedAt = 0;
};

struct TagUse {
  std::string tag;
  std::int64_t count = 0;
};

class SourceStore {
 public:
  explicit SourceStore(Database& db) : db_(db) {}

  // In the order the user added them.
  std::vector<FollowedSource> followed(std::int64_t userId);
  std::optional<FollowedSource> followedOne(std::int64_t userId, std::int64_t sourceId);

  std::optional<KnownSource> known(const std::string& url);
  // The source row for the address, created when the service has none.
  std::int64_t sourceFor(const std::string& type, const std::string& url, std::int64_t now);
  // The newest articles of a source.
  std::vector<RecentTitle> recentTitles(std::int64_t sourceId, int limit);

  void follow(std::int64_t userId, std::int64_t sourceId,
              const std::optional<std::string>& customTitle, const std::vector<std::string>& tags,
              std::int64_t now);
  void rename(std::int64_t userId, std::int64_t sourceId,
              const std::optional<std::string>& customTitle);
  void retag(std::int64_t userId, std::int64_t sourceId, const std::vector<std::string>& tags);
  // Moves the user's entry (name, category, tags, place in the list) to another source.
  void move(std::int64_t userId, std::int64_t fromSourceId, std::int64_t toSourceId);
  void unfollow(std::int64_t userId, std::int64_t sourceId);

  // Each tag text of the user's sources with the number of sources carrying it, sorted
  // by lower-case form.
  std::vector<TagUse> tagUses(std::int64_t userId);

 private:
  std::vector<FollowedSource> _read(std::int64_t userId, std::optional<std::int64_t> sourceId);
  std::vector<std::string> _tags(std::int64_t userId, std::int64_t sourceId);

  Database& db_;
};

}  // namespace orvane::service
