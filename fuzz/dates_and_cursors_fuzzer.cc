// The dates and paging cursors read from outside: the app's ISO-8601 reader and the next
// page's cursor of a feed page, the service's feed dates and its keyset and offset cursors.
// The first byte picks the reader; what a reader accepts must survive writing it again.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/page_cursor.h"
#include "core/models/feed_page.h"
#include "core/models/iso_time.h"
#include "feeds/feed_dates.h"
#include "support/fuzz_input.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void checkIsoDate(std::string_view text) {
  auto time = orvane::parseIsoDateTime(text);
  if (!time) return;
  require(orvane::parseIsoDateTime(orvane::formatIsoUtc(*time)) == time);
  orvane::formatIsoLocal(*time);
}

void checkFeedPageCursor(std::string_view text) {
  const nlohmann::json json = {{"next_cursor", std::string(text)}};
  auto page = orvane::FeedPage::fromJson(json);
  require(page.nextCursor.value_or("") == text);
}

void checkKeysetCursor(std::string_view text) {
  if (auto keyset = orvane::service::parseKeysetCursor(text)) {
    require(orvane::service::keysetCursor(*keyset) == text);
  }
}

void checkOffsetCursor(std::string_view text) {
  if (auto offset = orvane::service::parseOffsetCursor(text)) {
    require(orvane::service::offsetCursor(*offset) == text);
  }
}

void checkFeedDate(std::string_view text) {
  orvane::service::readFeedDate(text);
}

using Check = void (*)(std::string_view);
constexpr Check kChecks[] = {checkIsoDate, checkFeedPageCursor, checkKeysetCursor,
                             checkOffsetCursor, checkFeedDate};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::fuzz::FuzzInput input(data, size);
  kChecks[input.takeByte() % std::size(kChecks)](input.rest());
  return 0;
}
