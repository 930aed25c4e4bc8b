// The gateway to the user's sources on the service: the list, adding, changing and
// removing a source, the preview of an address and the user's tags. One request per call
// through the service client; no state. Failures of the client arrive as ApiException, an
// answer without a body to add, update or preview as ApiException::invalidResponse, a
// record that cannot be read as ApiException::unexpectedContent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/api/http_types.h"
#include "core/async/task.h"
#include "core/models/capped_list.h"
#include "core/models/source.h"

namespace orvane {

class ApiClient;
class ServiceContainer;

class SourcesRepository {
 public:
  // More than a person can go through in one list: the rest of a longer one is not read.
  static constexpr std::size_t kMaxListedSources = 1000;
  // The tags offered as suggestions.
  static constexpr std::size_t kMaxListedTags = 200;

  explicit SourcesRepository(ServiceContainer& services);
  explicit SourcesRepository(ApiClient& api);

  // The first kMaxListedSources sources, and how many more the service has.
  Task<CappedList<Source>> list();
  // Sends "custom_title" only when it is not empty once trimmed, and "tags" (normalised)
  // only when there are any.
  Task<Source> add(std::string url, std::string type, std::optional<std::string> customTitle,
                   std::vector<std::string> tags);
  // Always sends "custom_title" (null clears it) and the normalised "tags"; "url" only when
  // given. A changed address may come back as a source with a new id.
  Task<Source> update(std::int64_t id, std::optional<std::string> customTitle,
                      std::vector<std::string> tags, std::optional<std::string> url);
  Task<void> remove(std::int64_t id);
  Task<SourcePreview> preview(std::string url);
  // The answer may be the array itself or an object holding it as "items"; the first
  // kMaxListedTags of it.
  Task<std::vector<TagCount>> listTags();

 private:
  // The answer's decoded body; ApiException::invalidResponse when it has none.
  Task<nlohmann::json> _sendForBody(HttpRequest request);

  ApiClient& api_;
};

}  // namespace orvane
