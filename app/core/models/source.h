// The user's news sources as the service returns them, what the service finds at an
// address before a source is added, the user's tags with their counts, and the rules
// every screen applies to tags and typed addresses.
//
// Type codes: "rss", "newsapi", "reddit", "mastodon", "hn", "youtube"; any other code is
// kept and shown unchanged. Tags compare without regard to case; a tag holds at most
// kMaxTagLength UTF-16 code units and a source at most kMaxTags tags.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/iso_time.h"
#include "text/field_limits.h"  // kMaxTagLength, kMaxTags

namespace orvane {

struct Source {
  std::int64_t id = 0;
  std::string type = "rss";
  std::string url;
  std::optional<std::string> title;
  std::optional<std::string> siteUrl;
  std::optional<std::string> iconUrl;
  std::optional<std::string> customTitle;  // never empty
  std::optional<std::string> category;
  std::vector<std::string> tags;

  // The first non-empty of: customTitle, title, the host of url, url (the last two cut as a
  // title is).
  std::string displayTitle() const;
  // "Source(id: …, type: …, url: …)", for diagnostics.
  std::string toString() const;

  // "id" must be a number (fractions dropped); a present text of another kind fails with
  // FormatError; "tags" keeps the texts of an array and is empty for anything else.
  static Source fromJson(const nlohmann::json& json);
  // All nine keys in the order of the fields, absent values as null.
  nlohmann::ordered_json toJson() const;

  bool operator==(const Source&) const = default;
};

// One recent article found at a previewed address.
struct PreviewSample {
  std::string title;
  std::optional<DateTime> publishedAt;  // a text that does not parse gives none

  static PreviewSample fromJson(const nlohmann::json& json);
  nlohmann::ordered_json toJson() const;  // "title", "published_at" (UTC) or null

  bool operator==(const PreviewSample&) const = default;
};

struct SourcePreview {
  std::string type = "rss";
  std::string url;  // the normalised address, the one sent back when adding
  std::string title;
  std::optional<std::string> siteUrl;  // never empty
  std::optional<std::string> iconUrl;  // never empty
  std::vector<PreviewSample> sample;

  // `title` when not empty, else `url` (cut as a title is).
  std::string displayTitle() const;

  static SourcePreview fromJson(const nlohmann::json& json);
  // "type", "url", "title", "site_url", "icon_url", "sample"
  nlohmann::ordered_json toJson() const;

  bool operator==(const SourcePreview&) const = default;
};

struct TagCount {
  std::string tag;
  std::int64_t count = 0;

  static TagCount fromJson(const nlohmann::json& json);  // "count" truncated toward zero
  nlohmann::ordered_json toJson() const;                 // "tag", "count"

  bool operator==(const TagCount&) const = default;
};

// The canonical form of a tag list, sent on every add and update: each tag trimmed with
// inner white space collapsed; empty, too long and case-insensitive repeats dropped; at
// most the first kMaxTags kept; sorted by lower-case form in UTF-16 code-unit order.
std::vector<std::string> normalizeTags(const std::vector<std::string>& tags);

// Whether a typed address may be sent as a source address: an http(s) address with a
// host, a Mastodon handle "@user@instance", or a bare domain with an optional path.
bool isValidSourceInput(std::string_view text);

// The distinct non-empty categories of the sources, sorted without regard to case (by
// lower-case form, then by the text itself): the feed's category bar.
std::vector<std::string> sourceCategories(const std::vector<Source>& sources);

// "RSS", "News API", "Reddit", "Mastodon", "Hacker News", "YouTube", or the code itself.
std::string sourceTypeLabel(std::string_view type);

}  // namespace orvane
