#include "sources/source_endpoints.h"

#include <set>

#include "content/article_json.h"
#include "content/request_values.h"
#include "http/api_error.h"
#include "http/field_errors.h"
#include "http/json_fields.h"
#include "sources/source_address.h"
#include "store/clock.h"
#include "text/text_rules.h"

namespace orvane::service {

namespace {

constexpr std::size_t kMaxCustomTitle = 255;
constexpr std::size_t kMaxTagLength = 40;
constexpr std::size_t kMaxTags = 20;
constexpr int kPreviewSamples = 5;

nlohmann::json optionalJson(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

nlohmann::json iconJson(const std::optional<std::string>& path, const std::string& origin) {
  return path ? nlohmann::json(absoluteAddress(*path, origin)) : nlohmann::json();
}

nlohmann::json sourceJson(const FollowedSource& source, const std::string& origin) {
  return {{"id", source.id},
          {"type", source.type},
          {"url", source.url},
          {"title", optionalJson(source.title)},
          {"site_url", optionalJson(source.siteUrl)},
          {"icon_url", iconJson(source.iconPath, origin)},
          {"custom_title", optionalJson(source.customTitle)},
          {"category", optionalJson(source.category)},
          {"tags", source.tags}};
}

// The address under "url", or the field's message when it is missing or not usable.
std::optional<SourceAddress> addressMember(const nlohmann::json& body, FieldErrors& errors) {
  std::string text = stringMember(body, "url", errors);
  if (!errors.empty()) return std::nullopt;
  auto address = readSourceAddress(text);
  if (!address) {
    errors.add("url", trimmed(text).empty() ? "Inserisci l'URL della fonte"
                                            : "Inserisci un URL o un indirizzo valido");
  }
  return address;
}

// "custom_title": trimmed, none when empty or null, at most kMaxCustomTitle characters.
std::optional<std::string> customTitleMember(const nlohmann::json& body, FieldErrors& errors) {
  std::string name = trimmed(stringMember(body, "custom_title", errors));
  if (name.empty()) return std::nullopt;
  if (!isValidUtf8(name) || utf16Length(name) > kMaxCustomTitle) {
    errors.add("custom_title", "Il nome può contenere al massimo 255 caratteri");
  }
  return name;
}

// "tags": texts trimmed, empty ones and repeats that differ only in case dropped, in
// the order given; each of at most kMaxTagLength characters, at most kMaxTags of them.
std::vector<std::string> tagsMember(const nlohmann::json& body, FieldErrors& errors) {
  std::vector<std::string> tags;
  auto member = body.find("tags");
  if (member == body.end() || member->is_null()) return tags;
  if (!member->is_array()) {
    errors.add("tags", "Valore non valido");
    return tags;
  }
  std::set<std::string> seen;
  for (const auto& element : *member) {
    if (!element.is_string() || !isValidUtf8(element.get<std::string>())) {
      errors.add("tags", "Valore non valido");
      return tags;
    }
    std::string tag = trimmed(element.get<std::string>());
    if (tag.empty()) continue;
    if (utf16Length(tag) > kMaxTagLength) {
      errors.add("tags", "Ogni tag può contenere al massimo 40 caratteri");
      return tags;
    }
    if (seen.insert(lowerCase(tag)).second) tags.push_back(std::move(tag));
  }
  if (tags.size() > kMaxTags) errors.add("tags", "Puoi usare al massimo 20 tag per fonte");
  return tags;
}

ApiError alreadyFollowed() {
  return ApiError(422, "validation_error", "Hai già aggiunto questa fonte.",
                  {{"url", "Hai già aggiunto questa fonte"}});
}

std::int64_t followedId(SourceServices& services, const Request& request) {
  const ApiError notFound(404, "not_found", "Fonte non trovata.");
  std::int64_t id = idParameter(request, "id", notFound);
  if (!services.sources.followedOne(request.session().userId, id)) throw notFound;
  return id;
}

Response answerWith(int status, SourceServices& services, const Request& request,
                    std::int64_t sourceId) {
  auto source = services.sources.followedOne(request.session().userId, sourceId);
  return Response::json(status, sourceJson(source.value(), request.origin));
}

Response list(SourceServices& services, const Request& request) {
  nlohmann::json items = nlohmann::json::array();
  for (const FollowedSource& source : services.sources.followed(request.session().userId)) {
    items.push_back(sourceJson(source, request.origin));
  }
  return Response::json(200, {{"items", items}});
}

Response add(SourceServices& services, const Request& request) {
  nlohmann::json body = request.jsonObject();
  FieldErrors errors;
  auto address = addressMember(body, errors);
  auto customTitle = customTitleMember(body, errors);
  auto tags = tagsMember(body, errors);
  errors.raiseIfAny();
  std::int64_t user = request.session().userId;
  Transaction transaction(services.db);
  std::int64_t now = nowMilliseconds();
  std::int64_t id = services.sources.sourceFor(address->type, address->url, now);
  if (services.sources.followedOne(user, id)) throw alreadyFollowed();
  services.sources.follow(user, id, customTitle, tags, now);
  transaction.commit();
  return answerWith(201, services, request, id);
}

Response update(SourceServices& services, const Request& request) {
  std::int64_t id = followedId(services, request);
  nlohmann::json body = request.jsonObject();
  FieldErrors errors;
  std::optional<SourceAddress> address;
  if (body.contains("url")) address = addressMember(body, errors);
  auto customTitle = customTitleMember(body, errors);
  auto tags = tagsMember(body, errors);
  errors.raiseIfAny();
  std::int64_t user = request.session().userId;
  Transaction transaction(services.db);
  if (body.contains("custom_title")) services.sources.rename(user, id, customTitle);
  if (body.contains("tags")) services.sources.retag(user, id, tags);
  if (address && address->url != services.sources.followedOne(user, id)->url) {
    std::int64_t target =
        services.sources.sourceFor(address->type, address->url, nowMilliseconds());
    if (services.sources.followedOne(user, target)) throw alreadyFollowed();
    services.sources.move(user, id, target);
    id = target;
  }
  transaction.commit();
  return answerWith(200, services, request, id);
}

Response remove(SourceServices& services, const Request& request) {
  services.sources.unfollow(request.session().userId, followedId(services, request));
  return Response::noContent();
}

// What the service can say of an address without fetching it: its kind and normalised
// form, and for a source it already reads, the name, site, icon and newest titles.
Response preview(SourceServices& services, const Request& request) {
  FieldErrors errors;
  auto address = addressMember(request.jsonObject(), errors);
  errors.raiseIfAny();
  nlohmann::json answer = {{"type", address->type}, {"url", address->url},
                           {"title", ""},           {"site_url", nullptr},
                           {"icon_url", nullptr},   {"sample", nlohmann::json::array()}};
  if (auto known = services.sources.known(address->url)) {
    answer["type"] = known->type;
    answer["title"] = known->title.value_or("");
    answer["site_url"] = optionalJson(known->siteUrl);
    answer["icon_url"] = iconJson(known->iconPath, request.origin);
    for (const RecentTitle& recent : services.sources.recentTitles(known->id, kPreviewSamples)) {
      answer["sample"].push_back(
          {{"title", recent.title}, {"published_at", isoTime(recent.publishedAt)}});
    }
  }
  return Response::json(200, answer);
}

Response tags(SourceServices& services, const Request& request) {
  nlohmann::json items = nlohmann::json::array();
  for (const TagUse& use : services.sources.tagUses(request.session().userId)) {
    items.push_back({{"tag", use.tag}, {"count", use.count}});
  }
  return Response::json(200, {{"items", items}});
}

}  // namespace

void addSourceEndpoints(Router& router, SourceServices& services) {
  router.add("GET", "/sources", Access::bearer, handlerFor(services, list));
  router.add("POST", "/sources", Access::bearer, handlerFor(services, add));
  router.add("POST", "/sources/preview", Access::bearer, handlerFor(services, preview));
  router.add("PATCH", "/sources/{id}", Access::bearer, handlerFor(services, update));
  router.add("DELETE", "/sources/{id}", Access::bearer, handlerFor(services, remove));
  router.add("GET", "/tags", Access::bearer, handlerFor(services, tags));
}

}  // namespace orvane::service
