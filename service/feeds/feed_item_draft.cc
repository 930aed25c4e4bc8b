#include "feeds/feed_item_draft.h"

#include <glib.h>

namespace orvane::service {

namespace {

// Posts without a title (as on Mastodon) are named by their first words.
constexpr glong kUntitledCharacters = 100;

// The text's first words, as many as fit in `count` characters with "…" when cut.
std::string firstWords(const std::string& text, glong count) {
  if (g_utf8_strlen(text.c_str(), -1) <= count) return text;
  g_autofree gchar* start = g_utf8_substring(text.c_str(), 0, count - 1);
  std::string words = start;
  if (std::size_t space = words.rfind(' '); space != std::string::npos && space > 0) {
    words.resize(space);
  }
  return words + "…";
}

// An item with neither a guid nor a link is known by what it says.
std::string contentKey(const FeedItem& item, const ItemDraft& draft) {
  std::string text = item.title;
  for (const auto& part :
       {draft.summary.value() ? draft.summary.value()->value : "", item.content.value_or("")}) {
    text += '\0';
    text += part;
  }
  g_autofree gchar* digest = g_compute_checksum_for_data(
      G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(text.data()), text.size());
  return std::string("sha256:") + digest;
}

}  // namespace

std::optional<FinishedItem> finishedItem(const ItemDraft& draft) {
  FinishedItem finished;
  FeedItem& item = finished.item;
  item.title = draft.title.value().value_or("");
  item.link = draft.link.value().value_or("");
  item.publishedAt = draft.publishedAt.value();
  item.content = draft.content.value();
  item.imageUrl = draft.imageUrl.value();
  item.author = draft.author.value();

  // The excerpt comes from the summary, else from the whole text.
  std::optional<FeedText> excerpt = draft.summary.value();
  if (!excerpt && item.content) excerpt = FeedText{FeedText::Form::Html, *item.content};
  if (excerpt) {
    HtmlSummary summary = excerpt->summary();
    if (!summary.text.empty()) item.excerpt = summary.text;  // cut when bounded
    finished.htmlImage = summary.firstImage;
  }
  if (!finished.htmlImage && item.content && draft.summary.value()) {
    finished.htmlImage = summarizeHtml(*item.content).firstImage;
  }
  if (item.title.empty() && item.excerpt)
    item.title = firstWords(*item.excerpt, kUntitledCharacters);
  if (item.title.empty()) return std::nullopt;

  const std::optional<ItemGuid>& guid = draft.guid.value();
  if (item.link.empty() && guid && guid->permalink && guid->id.starts_with("http")) {
    item.link = guid->id;
  }
  if (guid) {
    item.key = guid->id;
  } else {
    item.key = item.link.empty() ? contentKey(item, draft) : item.link;
  }
  return finished;
}

}  // namespace orvane::service
