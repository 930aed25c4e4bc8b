// The records the app reads from the service's JSON answers. The first byte picks the
// record, the rest is the answer's body, parsed as the HTTP client parses it. A reader may
// refuse a body with FormatError or a JSON error; anything else is a fault. What a record
// writes of itself (for the local store) must dump as JSON and read back again.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>

#include "core/models/article.h"
#include "core/models/briefing.h"
#include "core/models/deep_dive.h"
#include "core/models/feed_page.h"
#include "core/models/json_read.h"
#include "core/models/source.h"
#include "core/models/topic.h"
#include "core/models/translation.h"
#include "core/models/user.h"
#include "support/fuzz_input.h"

namespace {

using Json = nlohmann::json;

// Reads `json` as T; false when the reader refuses it.
template <typename T>
bool readRecord(const Json& json, T& record) {
  try {
    record = T::fromJson(json);
    return true;
  } catch (const orvane::FormatError&) {
  } catch (const Json::exception&) {
  }
  return false;
}

// A record that writes itself: the written form dumps, reads back, and writes the same.
template <typename T>
void readAndWriteBack(const Json& json) {
  T record;
  if (!readRecord(json, record)) return;
  std::string written = record.toJson().dump();
  T again;
  if (!readRecord(Json::parse(written), again)) std::abort();
  if (again.toJson().dump() != written) std::abort();
}

template <typename T>
void readOnly(const Json& json) {
  T record;
  readRecord(json, record);
}

using Reader = void (*)(const Json&);

constexpr Reader kReaders[] = {
    readAndWriteBack<orvane::Article>,
    readAndWriteBack<orvane::ArticleSource>,
    readAndWriteBack<orvane::ClusterRef>,
    readAndWriteBack<orvane::TranslationInfo>,
    readOnly<orvane::FeedPage>,
    readOnly<orvane::ClusterPage>,
    readAndWriteBack<orvane::BriefingArticle>,
    readAndWriteBack<orvane::BriefingTopItem>,
    readAndWriteBack<orvane::BriefingTopicItem>,
    readAndWriteBack<orvane::BriefingBriefItem>,
    readAndWriteBack<orvane::Briefing>,
    readAndWriteBack<orvane::BriefingSummary>,
    readAndWriteBack<orvane::DeepDive>,
    readAndWriteBack<orvane::Source>,
    readAndWriteBack<orvane::PreviewSample>,
    readAndWriteBack<orvane::SourcePreview>,
    readAndWriteBack<orvane::TagCount>,
    readAndWriteBack<orvane::Topic>,
    readAndWriteBack<orvane::TopicCount>,
    readAndWriteBack<orvane::TopicsOverview>,
    readAndWriteBack<orvane::TranslationChunk>,
    readAndWriteBack<orvane::TranslationPage>,
    readAndWriteBack<orvane::UserSettings>,
    readAndWriteBack<orvane::User>,
    readAndWriteBack<orvane::AuthSession>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::fuzz::FuzzInput input(data, size);
  Reader read = kReaders[input.takeByte() % std::size(kReaders)];
  Json json = Json::parse(input.rest(), nullptr, false);
  if (json.is_discarded()) return 0;
  read(json);
  return 0;
}
