/*
 * Turns typed text into the description of a source without touching the network. The text is
 * trimmed and checked, a handle is rewritten or a scheme added, and the result is parsed as a URL.
 * Host and path then decide the type, and the type decides the feed address. Each refusal gives an
 * empty result without a reason.
 */
#include "sources/source_address.h"

#include <glib.h>

#include <vector>

#include "text/ascii_case.h"
#include "text/unicode_text.h"

namespace orvane::service {

namespace {

constexpr std::string_view kHackerNewsFeed = "https://hnrss.org/frontpage";

// "@user@instance" as "https://instance/@user".
std::optional<std::string> handleProfile(const std::string& text) {
  if (text.size() < 4 || text.front() != '@') return std::nullopt;
  std::size_t at = text.find('@', 1);
  if (at == std::string::npos || at == 1 || at + 1 == text.size()) return std::nullopt;
  std::string user = text.substr(1, at - 1);
  std::string instance = text.substr(at + 1);
  if (instance.find_first_of("@/") != std::string::npos) return std::nullopt;
  std::string profile = "https://";
  profile.append(instance).append("/@").append(user);
  return profile;
}

// The label before the top-level one: "reddit" for "www.reddit.com".
std::string siteName(const std::string& host) {
  std::vector<std::string> labels;
  std::size_t start = 0;
  // With <=, an empty host still yields one empty label, so front() below is always valid.
  while (start <= host.size()) {
    std::size_t dot = host.find('.', start);
    if (dot == std::string::npos) dot = host.size();
    labels.push_back(host.substr(start, dot - start));
    start = dot + 1;
  }
  return labels.size() < 2 ? labels.front() : labels[labels.size() - 2];
}

// Dot-separated labels of letters, digits and hyphens: a name on the web, not a word.
bool isDomainName(const std::string& host) {
  if (host.find('.') == std::string::npos) return false;
  std::size_t start = 0;
  while (start <= host.size()) {
    std::size_t dot = host.find('.', start);
    if (dot == std::string::npos) dot = host.size();
    // An empty label fails, as in "a..b" or after the final dot of "example.com.".
    if (dot == start) return false;
    for (std::size_t i = start; i < dot; ++i) {
      if (!g_ascii_isalnum(host[i]) && host[i] != '-') return false;
    }
    start = dot + 1;
  }
  return true;
}

std::string detectType(const std::string& host, const std::string& path) {
  // The order of the tests matters: site names come before the "/@" test, so a YouTube page under
  // "/@name" is not taken for Mastodon. A Reddit address outside "/r/" matches no Reddit rule and,
  // with an ordinary path, ends as "rss".
  std::string name = siteName(host);
  if (name == "reddit" && path.starts_with("/r/")) return "reddit";
  if (name == "youtube" || host == "youtu.be") return "youtube";
  // Hacker News itself, or an RSS bridge's Hacker News feeds.
  if (name == "ycombinator" || name == "hnrss" || path.starts_with("/frontpage")) return "hn";
  if (name == "newsapi") return "newsapi";
  if (path.starts_with("/@")) return "mastodon";
  return "rss";
}

std::string withoutTrailingSlash(std::string url) {
  while (url.ends_with('/')) url.pop_back();
  return url;
}

std::optional<std::string> feedUrlFor(const std::string& type, const std::string& url,
                                      const std::string& host, const std::string& path,
                                      const char* query) {
  if (type == "newsapi") return std::nullopt;
  // The suffix is added only without a query, since it would otherwise land behind the query
  // instead of the path. "/r/news/" becomes "/r/news.rss"; an address that already ends so is
  // kept.
  if ((type == "reddit" || type == "mastodon") && query == nullptr && !path.ends_with(".rss")) {
    return withoutTrailingSlash(url) + ".rss";
  }
  constexpr std::string_view kChannel = "/channel/";
  if (type == "youtube" && path.starts_with(kChannel)) {
    // "/channel/abc/videos" gives "abc". When nothing follows the id, find returns npos and substr
    // keeps all of it.
    std::string id = path.substr(kChannel.size());
    id = id.substr(0, id.find('/'));
    return "https://www.youtube.com/feeds/videos.xml?channel_id=" + id;
  }
  if (type == "hn" && host == "news.ycombinator.com") return std::string(kHackerNewsFeed);
  return url;
}

}  // namespace

std::optional<SourceAddress> readSourceAddress(std::string_view input) {
  std::string text = trimWhiteSpace(input);
  if (text.empty() || !isValidUtf8(text) || containsWhiteSpace(text)) return std::nullopt;
  bool bare = false;
  if (auto profile = handleProfile(text)) {
    text = *profile;
  } else if (text.find("://") == std::string::npos) {
    text.insert(0, "https://");
    bare = true;
  }
  g_autoptr(GUri) uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return std::nullopt;
  std::string scheme = asciiLower(g_uri_get_scheme(uri));
  const char* rawHost = g_uri_get_host(uri);
  if ((scheme != "http" && scheme != "https") || rawHost == nullptr || *rawHost == '\0') {
    return std::nullopt;
  }
  std::string host = asciiLower(rawHost);
  // Without a scheme, a single word is not taken for a host.
  if (bare && !isDomainName(host)) return std::nullopt;
  std::string path = g_uri_get_path(uri);
  if (path.empty()) path = "/";
  const char* query = g_uri_get_query(uri);
  // Rebuilding with lower-case scheme and host, a filled path and no fragment gives
  // "Example.COM#top" and "example.com/" the same stored address. Looking up sources by address
  // depends on that. The path keeps its case, which can matter to a server.
  g_autoptr(GUri) normal =
      g_uri_build(G_URI_FLAGS_NONE, scheme.c_str(), g_uri_get_userinfo(uri), host.c_str(),
                  g_uri_get_port(uri), path.c_str(), query, nullptr);
  g_autofree gchar* url = g_uri_to_string(normal);
  std::string type = detectType(host, path);
  return SourceAddress{type, url, host, feedUrlFor(type, url, host, path, query), bare};
}

}  // namespace orvane::service
