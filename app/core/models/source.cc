/*
 * Converts sources, previews and tag counts between JSON and records, and applies the rules for
 * tags, categories and typed addresses. The fromJson methods cut shown texts while reading, so the
 * records already hold display-ready titles and toJson writes those cut forms back. Addresses are
 * kept whole or dropped. parseAddress serves both displayTitle, which needs a host to show, and
 * isValidSourceInput, which tries it before the handle and bare-domain checks.
 */
#include "core/models/source.h"

#include <glib.h>

#include <algorithm>
#include <set>

#include "core/models/json_read.h"
#include "core/models/json_write.h"
#include "core/models/shown_lengths.h"
#include "text/shown_text.h"
#include "text/unicode_text.h"

namespace orvane {

namespace {

struct Address {
  std::string scheme;
  std::string host;
};

// Scheme and host of an absolute address, when it parses and its host is not empty.
std::optional<Address> parseAddress(const std::string& text) {
  // Needs a scheme: "example.com" alone does not parse here and is left to isBareDomain.
  g_autoptr(GUri) uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return std::nullopt;
  const char* host = g_uri_get_host(uri);
  if (host == nullptr || *host == '\0') return std::nullopt;
  // Copies both strings, because they belong to `uri`, which is freed on return.
  return Address{g_uri_get_scheme(uri), host};
}

// A text member where only a missing key or null gives none; an empty text stays.
std::optional<std::string> presentText(const nlohmann::json& json, const char* key) {
  if (member(json, key).is_null()) return std::nullopt;
  return readString(json, key);
}

// As presentText, for a text a screen shows.
std::optional<std::string> presentShownText(const nlohmann::json& json, const char* key,
                                            std::size_t maxLength) {
  std::optional<std::string> text = presentText(json, key);
  if (text) text = shownText(*text, maxLength);
  return text;
}

// A real function, since g_ascii_isalnum is a macro and cannot be handed to std::all_of; the same
// goes for isLetter.
bool isLabelCharacter(char c) {
  return g_ascii_isalnum(c) || c == '-';
}

bool isLetter(char c) {
  return g_ascii_isalpha(c);
}

// "@user@instance": no white space anywhere, no further at sign, no slash in the instance.
bool isMastodonHandle(std::string_view text) {
  // Four bytes is the shortest handle, "@a@b".
  if (text.size() < 4 || text.front() != '@' || containsWhiteSpace(text)) return false;
  std::string_view rest = text.substr(1);
  std::size_t at = rest.find('@');
  if (at == 0 || at == std::string_view::npos || at + 1 == rest.size()) return false;
  std::string_view instance = rest.substr(at + 1);
  return instance.find('@') == std::string_view::npos &&
         instance.find('/') == std::string_view::npos;
}

// Labels of letters, digits and hyphens joined by dots, the last one of two letters or
// more, then optionally a path starting with a slash and free of white space.
bool isBareDomain(std::string_view text) {
  std::size_t slash = text.find('/');
  std::string_view host = text.substr(0, slash);
  if (slash != std::string_view::npos && containsWhiteSpace(text.substr(slash))) return false;
  std::size_t lastDot = host.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  std::string_view last = host.substr(lastDot + 1);
  if (last.size() < 2 || !std::all_of(last.begin(), last.end(), isLetter)) return false;
  std::size_t start = 0;
  // Checks the labels before the last dot, so find always meets a dot. In "news.example.com" the
  // last dot is at 12: labels start at 0 and 5, then start becomes 13 and the loop ends. An empty
  // label, as in "a..com", fails.
  while (start <= lastDot) {
    std::size_t dot = host.find('.', start);
    std::string_view label = host.substr(start, dot - start);
    if (label.empty() || !std::all_of(label.begin(), label.end(), isLabelCharacter)) return false;
    start = dot + 1;
  }
  return true;
}

}  // namespace

// customTitle and title are returned as stored, since fromJson has already passed them through
// shownText; the host and url have not been, so they are cut here.
std::string Source::displayTitle() const {
  if (customTitle && !customTitle->empty()) return *customTitle;
  if (title && !title->empty()) return *title;
  if (auto address = parseAddress(url)) return shownText(address->host, kMaxSourceTitleLength);
  return shownText(url, kMaxSourceTitleLength);
}

std::string SourcePreview::displayTitle() const {
  return title.empty() ? shownText(url, kMaxSourceTitleLength) : title;
}

std::string Source::toString() const {
  return "Source(id: " + std::to_string(id) + ", type: " + type + ", url: " + url + ")";
}

// A missing "id" throws, while the other members have defaults. Inside a list read by readItemList
// such a failure drops this source alone.
Source Source::fromJson(const nlohmann::json& json) {
  Source source;
  source.id = requireInteger(json, "id");
  source.type = readString(json, "type", "rss");
  source.url = readString(json, "url");
  source.title = presentShownText(json, "title", kMaxSourceTitleLength);
  source.siteUrl = shownAddress(presentText(json, "site_url"));
  // An empty title stays distinct from an absent one, so toJson writes "" and not null; an empty
  // "custom_title" below becomes none.
  source.iconUrl = presentText(json, "icon_url");
  source.customTitle = readOptionalShownText(json, "custom_title", kMaxSourceTitleLength);
  source.category = presentShownText(json, "category", kMaxCategoryLength);
  source.tags = readShownTextList(json, "tags", kMaxTagLength, kMaxTags);
  return source;
}

nlohmann::ordered_json Source::toJson() const {
  nlohmann::ordered_json json;
  json["id"] = id;
  json["type"] = type;
  json["url"] = url;
  json["title"] = textOrNull(title);
  json["site_url"] = textOrNull(siteUrl);
  json["icon_url"] = textOrNull(iconUrl);
  json["custom_title"] = textOrNull(customTitle);
  json["category"] = textOrNull(category);
  json["tags"] = tags;
  return json;
}

PreviewSample PreviewSample::fromJson(const nlohmann::json& json) {
  return {readShownText(json, "title", kMaxItemTitleLength), readDate(json, "published_at")};
}

nlohmann::ordered_json PreviewSample::toJson() const {
  // A braced list of pairs that each start with a text becomes a JSON object, not an array.
  return {{"title", title}, {"published_at", dateOrNull(publishedAt)}};
}

SourcePreview SourcePreview::fromJson(const nlohmann::json& json) {
  // Values are matched to fields by position, so this list must follow the declaration order in
  // SourcePreview. A sample object with a "title" of the wrong kind fails the whole preview, as
  // readObjectList does not catch.
  return {readString(json, "type", "rss"),
          readString(json, "url"),
          readShownText(json, "title", kMaxSourceTitleLength),
          shownAddress(readOptionalString(json, "site_url")),
          readOptionalString(json, "icon_url"),
          readObjectList<PreviewSample>(json, "sample")};
}

nlohmann::ordered_json SourcePreview::toJson() const {
  nlohmann::ordered_json json;
  json["type"] = type;
  json["url"] = url;
  json["title"] = title;
  json["site_url"] = textOrNull(siteUrl);
  json["icon_url"] = textOrNull(iconUrl);
  json["sample"] = recordList(sample);
  return json;
}

TagCount TagCount::fromJson(const nlohmann::json& json) {
  return {readShownText(json, "tag", kMaxTagLength), readInteger(json, "count", 0)};
}

nlohmann::ordered_json TagCount::toJson() const {
  return {{"tag", tag}, {"count", count}};
}

// For example {" Tech ", "art", "TECH"} gives {"art", "Tech"}: the first spelling of a tag wins
// and keeps its case.
std::vector<std::string> normalizeTags(const std::vector<std::string>& tags) {
  struct Kept {
    std::string lower;
    std::string tag;
  };
  std::vector<Kept> kept;
  std::set<std::string> seen;
  for (const std::string& input : tags) {
    // The limit applies before sorting, so the tags that survive are the first in input order, not
    // in alphabetical order. Dropped tags do not use up places.
    if (kept.size() == kMaxTags) break;
    std::string tag = collapseWhiteSpace(input);
    if (tag.empty() || utf16Length(tag) > kMaxTagLength) continue;
    std::string lower = lowerCaseForm(tag);
    if (!seen.insert(lower).second) continue;
    kept.push_back({std::move(lower), std::move(tag)});
  }
  // The lower-case forms are distinct by now, so no ties arise and the order is fully determined.
  std::sort(kept.begin(), kept.end(),
            [](const Kept& a, const Kept& b) { return utf16Less(a.lower, b.lower); });
  std::vector<std::string> result;
  result.reserve(kept.size());
  for (Kept& entry : kept) result.push_back(std::move(entry.tag));
  return result;
}

// The set removes exact repeats only, so "Art" and "art" both stay. Their lower-case forms tie,
// and the texts themselves then put "Art" first.
std::vector<std::string> sourceCategories(const std::vector<Source>& sources) {
  std::set<std::string> distinct;
  for (const Source& source : sources) {
    if (source.category && !source.category->empty()) distinct.insert(*source.category);
  }
  std::vector<std::string> categories(distinct.begin(), distinct.end());
  std::sort(categories.begin(), categories.end(), [](const std::string& a, const std::string& b) {
    std::string left = lowerCaseForm(a);
    std::string right = lowerCaseForm(b);
    return left != right ? utf16Less(left, right) : utf16Less(a, b);
  });
  return categories;
}

bool isValidSourceInput(std::string_view text) {
  std::string input = trimWhiteSpace(text);
  if (input.empty()) return false;
  if (auto address = parseAddress(input)) {
    std::string scheme = lowerCaseForm(address->scheme);
    if (scheme == "http" || scheme == "https") return true;
  }
  return isMastodonHandle(input) || isBareDomain(input);
}

// Codes match exactly, case included; an unknown one is cut to kMaxTypeLabelLength by shownText.
std::string sourceTypeLabel(std::string_view type) {
  if (type == "rss") return "RSS";
  if (type == "newsapi") return "News API";
  if (type == "reddit") return "Reddit";
  if (type == "mastodon") return "Mastodon";
  if (type == "hn") return "Hacker News";
  if (type == "youtube") return "YouTube";
  return shownText(type, kMaxTypeLabelLength);
}

}  // namespace orvane
