/*
 * Serves the briefing routes by joining the schedule, the composer and the store. The user id
 * comes from the session and goes into each store call, so a caller reaches only their own
 * briefings. Reading today's briefing returns the stored one or, once it is due, composes and
 * stores it on the spot; posting composes it anew each time. The archive returns summaries, while
 * the other routes answer with the full content.
 */
#include "briefing/briefing_endpoints.h"

#include "briefing/briefing_schedule.h"
#include "content/article_json.h"
#include "content/request_values.h"
#include "http/api_error.h"

namespace orvane::service {

namespace {

constexpr int kArchivePageSize = 7;
// A briefing covers the articles of the day before it is prepared.
constexpr std::int64_t kSpanMilliseconds = 24LL * 3600 * 1000;

// Shared by the archive and the full answer, so these members have the same names and values in
// both.
nlohmann::json summaryJson(const StoredBriefing& briefing) {
  return {{"id", briefing.id},
          {"date", briefing.day},
          {"title", briefing.content.title},
          {"intro", briefing.content.intro}};
}

Response briefingAnswer(const StoredBriefing& briefing) {
  nlohmann::json body = summaryJson(briefing);
  body["top"] = briefing.content.top;
  body["topics"] = briefing.content.topics;
  body["brief"] = briefing.content.brief;
  body["created_at"] = isoTime(briefing.createdAt);
  return Response::json(200, {{"briefing", std::move(body)}});
}

// 404 with the time the briefing is due, when there is one.
Response notReady(const std::optional<std::string>& expectedAt) {
  nlohmann::json body =
      errorEnvelope("briefing_not_ready", "Il briefing di oggi non è ancora pronto.");
  if (expectedAt) body["expected_at"] = *expectedAt;
  return Response::json(404, body);
}

UserSettings settingsOf(BriefingServices& services, const Request& request) {
  // A session may name a user who is no longer stored; that is answered like an invalid token.
  auto user = services.users.findById(request.session().userId);
  if (!user) throw ApiError(401, "invalid_token", "Sessione non valida.");
  return user->settings;
}

// Composes and stores the caller's briefing of `day` from the articles before `now`.
std::optional<StoredBriefing> prepare(BriefingServices& services, const Request& request,
                                      const std::string& day, std::int64_t now) {
  const std::int64_t user = request.session().userId;
  // The span ends at the moment of the request, not at the due time: prepared at 10:00, a briefing
  // due at 07:00 covers the articles since 10:00 the day before.
  auto content = composeBriefing(services.db, user, now - kSpanMilliseconds, now);
  if (!content) return std::nullopt;
  return services.briefings.save(user, day, *content, now);
}

Response today(BriefingServices& services, const Request& request) {
  const std::int64_t now = services.clock.nowMilliseconds();
  const UserSettings settings = settingsOf(services, request);
  const BriefingSchedule schedule = scheduleAt(settings, now);
  // The stored briefing is looked up before the setting and the due time are checked, so one
  // prepared early by a POST, or before the user switched briefings off, is still shown.
  if (auto stored = services.briefings.forDay(request.session().userId, schedule.day)) {
    return briefingAnswer(*stored);
  }
  // With briefings switched off no time is announced, as none will be prepared by this route.
  if (!settings.briefingEnabled) return notReady(std::nullopt);
  if (now < schedule.dueAt) return notReady(schedule.dueAtText);
  if (auto prepared = prepare(services, request, schedule.day, now)) {
    return briefingAnswer(*prepared);
  }
  // Too few articles were found and nothing was stored, so the next request tries again; the time
  // given has already passed.
  return notReady(schedule.dueAtText);
}

// Checks neither the due time nor whether briefings are enabled, and replaces the day's briefing
// if one is stored.
Response prepareToday(BriefingServices& services, const Request& request) {
  const std::int64_t now = services.clock.nowMilliseconds();
  const BriefingSchedule schedule = scheduleAt(settingsOf(services, request), now);
  auto prepared = prepare(services, request, schedule.day, now);
  if (!prepared) {
    throw ApiError(409, "not_enough_articles",
                   "Non ci sono abbastanza articoli per preparare il briefing di oggi.");
  }
  return briefingAnswer(*prepared);
}

Response one(BriefingServices& services, const Request& request) {
  // One error covers an id that does not exist and an id of another user's briefing, so the answer
  // does not tell them apart.
  const ApiError notFound(404, "not_found", "Briefing non trovato.");
  auto found =
      services.briefings.byId(request.session().userId, idParameter(request, "id", notFound));
  if (!found) throw notFound;
  return briefingAnswer(*found);
}

Response archive(BriefingServices& services, const Request& request) {
  const int limit = limitParameter(request, kArchivePageSize);
  auto items = nlohmann::json::array();
  for (const StoredBriefing& briefing :
       services.briefings.recent(request.session().userId, limit)) {
    items.push_back(summaryJson(briefing));
  }
  return Response::json(200, {{"items", std::move(items)}});
}

}  // namespace

void addBriefingEndpoints(Router& router, BriefingServices& services) {
  // The literal path first: the router takes the first route that matches.
  router.add("GET", "/briefings/today", Access::bearer, handlerFor(services, today));
  router.add("POST", "/briefings/today", Access::bearer, handlerFor(services, prepareToday));
  router.add("GET", "/briefings/{id}", Access::bearer, handlerFor(services, one));
  router.add("GET", "/briefings", Access::bearer, handlerFor(services, archive));
}

}  // namespace orvane::service
