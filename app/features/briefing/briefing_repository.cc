/*
 * Sends each request through ApiClient and reads the answer into a model. Answers holding one
 * briefing are all read by briefingOf, reached through _fetchBriefing except in fetchToday, which
 * sends in a way that keeps the raw failure because a 404 there is an ordinary outcome whose body
 * is still needed. The tasks use the client through a reference, so it has to outlive them.
 */
#include "features/briefing/briefing_repository.h"

#include <optional>
#include <string>
#include <utility>

#include "core/api/answer_content.h"
#include "core/api/api_client.h"
#include "core/models/json_read.h"
#include "core/service_container.h"

namespace orvane {

namespace {

constexpr int kNotReadyStatus = 404;

// The "briefing" object of an answer.
Briefing briefingOf(const HttpResponse& response) {
  // An answer that is not an object gives none here, which becomes invalidResponse below, so a
  // caller gets either a briefing or an exception.
  auto briefing = readAnswer([&response] {
    return response.data.is_object() ? readNested<Briefing>(response.data, "briefing")
                                     : std::nullopt;
  });
  if (!briefing) throw ApiException::invalidResponse;
  return std::move(*briefing);
}

// The expected time that a not-ready answer names.
std::optional<DateTime> expectedAtOf(const HttpFailure& failure) {
  const auto& response = failure.response();
  if (!response || !response->data.is_object()) return std::nullopt;
  return readDate(response->data, "expected_at");
}

}  // namespace

BriefingRepository::BriefingRepository(ServiceContainer& services)
    : BriefingRepository(services.get<ApiClient>()) {}

BriefingRepository::BriefingRepository(ApiClient& api) : api_(api) {}

Task<BriefingToday> BriefingRepository::fetchToday() {
  std::optional<HttpResponse> answer;
  std::optional<HttpFailure> failure;
  try {
    answer = co_await api_.sendKeepingFailure(makeRequest("GET", "/briefings/today"));
  } catch (const HttpFailure& refused) {
    failure = refused;
  }
  // Only a 404 becomes a value. A failure without a response, or with another status such as 500,
  // goes on as an ApiException.
  if (failure) {
    const auto& response = failure->response();
    if (!response || response->statusCode != kNotReadyStatus) {
      throw ApiException::fromHttpFailure(*failure);
    }
    co_return BriefingToday{.expectedAt = expectedAtOf(*failure)};
  }
  co_return BriefingToday{.briefing = briefingOf(*answer)};
}

Task<Briefing> BriefingRepository::fetchBriefing(std::int64_t id) {
  return _fetchBriefing(makeRequest("GET", "/briefings/" + std::to_string(id)));
}

Task<Briefing> BriefingRepository::generateToday() {
  HttpRequest request = makeRequest("POST", "/briefings/today");
  // With 60000 ms of silence allowed, the whole request may take 120 s.
  request.receiveTimeout = kGenerateReceiveTimeout;
  // The silence may come after connecting and before a long answer.
  request.deadline = kGenerateReceiveTimeout * 2;
  return _fetchBriefing(std::move(request));
}

Task<Briefing> BriefingRepository::_fetchBriefing(HttpRequest request) {
  HttpResponse response = co_await api_.send(std::move(request));
  co_return briefingOf(response);
}

Task<std::vector<BriefingSummary>> BriefingRepository::fetchArchive() {
  HttpRequest request = makeRequest("GET", "/briefings");
  request.query = {{"limit", std::to_string(kArchiveLimit)}};
  // The most recent ones, even from a service that sends more than asked.
  request.maxListItems = kArchiveLimit;
  HttpResponse response = co_await api_.send(std::move(request));
  // Null is not an object, so this test comes before the next one; otherwise an archive sent as
  // JSON null would be an error instead of an empty list.
  if (response.isJson && response.data.is_null()) co_return std::vector<BriefingSummary>{};
  if (!response.data.is_object()) throw ApiException::invalidResponse;
  co_return readAnswer(
      [&response] { return readItemList<BriefingSummary>(response.data, "items"); });
}

}  // namespace orvane
