/*
 * Edits a feed document in place, in two independent passes: one bounds texts, HTML and addresses,
 * the other checks image hosts against the network rules. A value that fails a check is emptied
 * and its item stays.
 */
#include "feeds/feed_bounds.h"

#include <glib.h>

#include "feeds/feed_base.h"
#include "text/field_limits.h"
#include "text/shown_text.h"

namespace orvane::service {

namespace {

void keepWebAddress(std::string& address) {
  if (!address.empty() && !isWebAddress(address)) address.clear();
}

void keepWebAddress(std::optional<std::string>& address) {
  if (address && !isWebAddress(*address)) address.reset();
}

// An address that does not parse or names no host is dropped too, since the rules have no host to
// judge.
void keepPermittedHost(std::optional<std::string>& address, const FeedNetworkRules& rules) {
  if (!address) return;
  g_autoptr(GUri) uri = g_uri_parse(address->c_str(), G_URI_FLAGS_NONE, nullptr);
  const char* host = uri != nullptr ? g_uri_get_host(uri) : nullptr;
  if (host == nullptr || !rules.permitsHost(host)) address.reset();
}

void cap(std::optional<std::string>& text, std::size_t maxLength) {
  if (text) text = shownText(*text, maxLength);
}

}  // namespace

void boundFeedDocument(FeedDocument& document) {
  document.title = shownText(document.title, kMaxSourceTitleLength);
  keepWebAddress(document.siteUrl);
  keepWebAddress(document.iconUrl);
  for (FeedItem& item : document.items) {
    item.title = shownText(item.title, kMaxItemTitleLength);
    cap(item.author, kMaxItemAuthorLength);
    cap(item.excerpt, kMaxExcerptLength);
    // Counted in bytes and dropped whole, since a cut could fall inside a tag; exactly 1048576
    // bytes still pass.
    if (item.content && item.content->size() > kMaxContentBytes) item.content.reset();
    keepWebAddress(item.link);
    keepWebAddress(item.imageUrl);
  }
}

void dropLocalImages(FeedDocument& document, const FeedNetworkRules& rules) {
  keepPermittedHost(document.iconUrl, rules);
  for (FeedItem& item : document.items) keepPermittedHost(item.imageUrl, rules);
}

}  // namespace orvane::service
