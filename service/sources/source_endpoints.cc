/*
 * Lets signed-in users list, preview, add, change and drop the sources they follow, and see their
 * tags. Handlers read the body into checked values and collect field errors, so one answer can
 * report several, before they change the store. Adding and previewing may have to fetch a feed;
 * they answer through finish, which receives a function that builds the response or throws. Adding
 * and changing run their store calls in one transaction.
 */
#include "sources/source_endpoints.h"

#include <set>

#include "content/article_json.h"
#include "content/request_values.h"
#include "feeds/feed_reader.h"
#include "http/api_error.h"
#include "http/field_errors.h"
#include "http/json_fields.h"
#include "sources/source_address.h"
#include "store/clock.h"
#include "text/field_limits.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

constexpr std::size_t kPreviewSamples = 5;

nlohmann::json optionalJson(const std::optional<std::string>& text) {
  // A default-constructed json value is null, so an absent text still appears in the answer as a
  // key with null.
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
  // Errors collected earlier would also end the call here, without a look at the address. Callers
  // therefore read this member before the others.
  if (!errors.empty()) return std::nullopt;
  auto address = readSourceAddress(text);
  if (!address) {
    // An empty or blank field gets the request to fill it in; text that cannot be read as an
    // address gets the other message.
    errors.add("url", trimWhiteSpace(text).empty() ? "Inserisci l'URL della fonte"
                                                   : "Inserisci un URL o un indirizzo valido");
  }
  return address;
}

// "custom_title": trimmed, none when empty or null, at most kMaxSourceTitleLength characters.
std::optional<std::string> customTitleMember(const nlohmann::json& body, FieldErrors& errors) {
  std::string name = trimWhiteSpace(stringMember(body, "custom_title", errors));
  if (name.empty()) return std::nullopt;
  if (!isValidUtf8(name) || utf16Length(name) > kMaxSourceTitleLength) {
    errors.add("custom_title", "Il nome può contenere al massimo 255 caratteri");
  }
  // A name that failed the check is returned all the same; the handlers call raiseIfAny before
  // they store anything.
  return name;
}

// "tags": texts trimmed, empty ones and repeats that differ only in case dropped, in
// the order given; each of at most kMaxTagLength characters, at most kMaxTags of them.
std::vector<std::string> tagsMember(const nlohmann::json& body, FieldErrors& errors) {
  std::vector<std::string> tags;
  std::set<std::string> seen;
  for (const std::string& text :
       textListMember(body, "tags", errors).value_or(std::vector<std::string>())) {
    std::string tag = trimWhiteSpace(text);
    if (tag.empty()) continue;
    if (utf16Length(tag) > kMaxTagLength) {
      errors.add("tags", "Ogni tag può contenere al massimo 40 caratteri");
      // Stopping at the first overlong tag adds the message once, however many others are too
      // long.
      return tags;
    }
    // The lower-case form serves only to spot repeats. The list keeps the first spelling, so
    // "News" followed by "news" gives just "News".
    if (seen.insert(lowerCaseForm(tag)).second) tags.push_back(std::move(tag));
  }
  // Counted after blanks and repeats are dropped: 25 texts with 6 repeats count as 19 tags.
  if (tags.size() > kMaxTags) errors.add("tags", "Puoi usare al massimo 20 tag per fonte");
  return tags;
}

ApiError alreadyFollowed() {
  return ApiError(422, "validation_error", "Hai già aggiunto questa fonte.",
                  {{"url", "Hai già aggiunto questa fonte"}});
}

// Both handlers that take an id from the path go through here, so neither changes an entry outside
// the user's own list. A source followed only by others gets the same 404 as one that does not
// exist.
std::int64_t followedId(SourceServices& services, const Request& request) {
  const ApiError notFound(404, "not_found", "Fonte non trovata.");
  std::int64_t id = idParameter(request, "id", notFound);
  if (!services.sources.followedOne(request.session().userId, id)) throw notFound;
  return id;
}

Response answerWith(int status, SourceServices& services, const Request& request,
                    std::int64_t sourceId) {
  // The entry is read again from the store, so the answer shows what was saved rather than what
  // was sent.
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

// What a new entry of the user's list is made of.
struct NewEntry {
  // The entry owns copies of the request's values, because a feed may arrive after the handler has
  // returned.
  std::int64_t user = 0;
  SourceAddress address;
  std::optional<std::string> customTitle;
  std::vector<std::string> tags;
  std::string origin;
};

// Follows the source (created when new) and stores the items of its feed, when read.
Response follow(SourceServices& services, const NewEntry& entry, const FeedDocument* document) {
  Transaction transaction(services.db);
  std::int64_t now = nowMilliseconds();
  std::int64_t id = services.sources.sourceFor(entry.address.type, entry.address.url, now);
  // Repeats the check made in add: while the feed was being read, another request of the same user
  // may have added this source. The throw comes before commit, so a source row created just above
  // is not committed.
  if (services.sources.followedOne(entry.user, id)) throw alreadyFollowed();
  services.sources.follow(entry.user, id, entry.customTitle, entry.tags, now);
  std::vector<std::int64_t> stored;
  if (document != nullptr) stored = services.feedArticles.store(id, *document, now);
  transaction.commit();
  // Called after commit, so the receiver hears only of articles already in the database. Without a
  // document the list is empty and the callback still runs.
  if (services.onArticlesStored) services.onArticlesStored(stored);
  auto source = services.sources.followedOne(entry.user, id);
  return Response::json(201, sourceJson(source.value(), entry.origin));
}

// The message is used twice: with a full stop as the general text, and without one as the text for
// the "url" field.
ApiError unreadable(const std::string& message) {
  return ApiError(422, "validation_error", message + ".", {{"url", message}});
}

void add(SourceServices& services, const Request& request, Finish finish) {
  nlohmann::json body = request.jsonObject();
  FieldErrors errors;
  auto address = addressMember(body, errors);
  auto customTitle = customTitleMember(body, errors);
  auto tags = tagsMember(body, errors);
  errors.raiseIfAny();
  NewEntry entry{request.session().userId, *address, customTitle, tags, request.origin};
  auto known = services.sources.known(address->url);
  // Checked before any reading, so a repeat is refused without a fetch. The lookup uses the
  // normalised address, which makes a different spelling of the host find the same source.
  if (known && services.sources.followedOne(entry.user, known->id)) throw alreadyFollowed();
  // A source the service has already gets its articles from the regular reads.
  if (known || !address->feedUrl) {
    // An address without a feed, such as a "newsapi" one, also ends here and is followed with no
    // articles stored.
    return finish([&]() { return follow(services, entry, nullptr); });
  }
  // services is captured by reference and must outlive the read; entry and finish are copied,
  // since the locals of this function may be gone by then.
  readFeed(services.fetcher, *address->feedUrl,
           [&services, entry, finish](const FeedReading& reading) {
             // The function refers to reading and to the captured values, so finish has to run it
             // before this callback returns.
             finish([&]() {
               // Any other failure may pass: the next reads try again.
               if (reading.forbidden) throw unreadable(reading.failure.value_or(""));
               // After a failure that is not marked forbidden the source is followed all the same,
               // with a null document and so without articles.
               return follow(services, entry, reading.failure ? nullptr : &reading.document);
             });
           });
}

Response update(SourceServices& services, const Request& request) {
  std::int64_t id = followedId(services, request);
  nlohmann::json body = request.jsonObject();
  FieldErrors errors;
  std::optional<SourceAddress> address;
  // Read only when present, because addressMember treats an absent address as an error, while a
  // change of name or tags alone is allowed.
  if (hasMember(body, "url")) address = addressMember(body, errors);
  auto customTitle = customTitleMember(body, errors);
  auto tags = tagsMember(body, errors);
  errors.raiseIfAny();
  std::int64_t user = request.session().userId;
  Transaction transaction(services.db);
  // hasMember tells an absent "custom_title", which leaves the name alone, from a null or empty
  // one, which clears it; customTitle holds no value in either case. The same test keeps absent
  // tags from emptying the list.
  if (hasMember(body, "custom_title")) services.sources.rename(user, id, customTitle);
  if (hasMember(body, "tags")) services.sources.retag(user, id, tags);
  // A new address stands for another source, so the user's entry is moved to that source instead
  // of the address being edited in place. Name and tags are written above under the old id and so
  // must come before the move. The answer then uses the new id. Sending the current address again
  // changes nothing here.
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

// What the service holds of an address it does not read: its kind and normalised form
// and, for a source of the demo data set, the name, site, icon and newest titles.
nlohmann::json storedPreview(SourceServices& services, const SourceAddress& address,
                             const std::optional<KnownSource>& known, const std::string& origin) {
  nlohmann::json answer = {{"type", address.type}, {"url", address.url},
                           {"title", ""},          {"site_url", nullptr},
                           {"icon_url", nullptr},  {"sample", nlohmann::json::array()}};
  if (known) {
    // For a known source the stored type replaces the one derived from the address. The title
    // stays a text, empty when there is none, while site and icon may be null.
    answer["type"] = known->type;
    answer["title"] = known->title.value_or("");
    answer["site_url"] = optionalJson(known->siteUrl);
    answer["icon_url"] = iconJson(known->iconPath, origin);
    for (const RecentTitle& recent :
         services.sources.recentTitles(known->id, static_cast<int>(kPreviewSamples))) {
      answer["sample"].push_back(
          {{"title", recent.title}, {"published_at", isoTime(recent.publishedAt)}});
    }
  }
  return answer;
}

// What the feed at the address says of itself: name, site, icon and newest items. A
// page that named its feed gives way to the feed's own address.
nlohmann::json readPreview(const SourceAddress& typed, const FeedReading& reading) {
  std::optional<SourceAddress> discovered;
  // If the discovered address cannot be read, the typed one stays in use. Otherwise the type, too,
  // is worked out anew from the discovered address.
  if (reading.discoveredUrl) discovered = readSourceAddress(*reading.discoveredUrl);
  const SourceAddress& address = discovered ? *discovered : typed;
  nlohmann::json sample = nlohmann::json::array();
  const auto& items = reading.document.items;
  // Takes at most the first five items in the feed's own order; an item without a date gets null.
  for (std::size_t i = 0; i < items.size() && i < kPreviewSamples; ++i) {
    sample.push_back(
        {{"title", items[i].title},
         {"published_at", items[i].publishedAt ? nlohmann::json(isoTime(*items[i].publishedAt))
                                               : nlohmann::json()}});
  }
  return {{"type", address.type},
          {"url", address.url},
          {"title", reading.document.title},
          {"site_url", optionalJson(reading.document.siteUrl)},
          {"icon_url", optionalJson(reading.document.iconUrl)},
          {"sample", sample}};
}

void preview(SourceServices& services, const Request& request, Finish finish) {
  FieldErrors errors;
  auto address = addressMember(request.jsonObject(), errors);
  errors.raiseIfAny();
  auto known = services.sources.known(address->url);
  // Seeded sources are shown from the store. One that is known but not seeded is still read, so
  // its preview shows the feed as it is now.
  if (!address->feedUrl || (known && known->seeded)) {
    return finish([&]() {
      return Response::json(200, storedPreview(services, *address, known, request.origin));
    });
  }
  readFeed(services.fetcher, *address->feedUrl,
           [typed = *address, finish](const FeedReading& reading) {
             finish([&]() {
               // Here every failure becomes an error, whereas add tolerates some: a preview has
               // nothing to show without the document.
               if (reading.failure) throw unreadable(*reading.failure);
               return Response::json(200, readPreview(typed, reading));
             });
           });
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
  // Each route requires a bearer session, which the handlers rely on when they take the user from
  // request.session(). The two routes that may wait for a feed are registered as deferred, because
  // their handlers can return before the answer exists.
  router.add("GET", "/sources", Access::bearer, handlerFor(services, list));
  router.addDeferred("POST", "/sources", Access::bearer, deferredHandlerFor(services, add));
  router.addDeferred("POST", "/sources/preview", Access::bearer,
                     deferredHandlerFor(services, preview));
  router.add("PATCH", "/sources/{id}", Access::bearer, handlerFor(services, update));
  router.add("DELETE", "/sources/{id}", Access::bearer, handlerFor(services, remove));
  router.add("GET", "/tags", Access::bearer, handlerFor(services, tags));
}

}  // namespace orvane::service
