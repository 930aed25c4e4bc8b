/*
 * Builds the RSS text by joining strings and returns it as a document with the default status and
 * content type. Titles and leads go in unescaped, so they must already be valid XML.
 */
#include "support/rss_feed.h"

#include <glib.h>

namespace orvane::testing {

std::string isoHoursAgo(std::int64_t hours) {
  g_autoptr(GDateTime) now = g_date_time_new_now_utc();
  g_autoptr(GDateTime) then = g_date_time_add_hours(now, static_cast<gint>(-hours));
  g_autofree char* text = g_date_time_format_iso8601(then);
  return text;
}

FeedServer::Document rssFeed(const std::string& title, const std::vector<RssItem>& items) {
  const std::string site = "https://" + std::to_string(title.size()) + ".example/";
  std::string body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\" "
      "xmlns:content=\"http://purl.org/rss/1.0/modules/content/\"><channel><title>" +
      title + "</title><link>" + site + "</link>";
  int n = 0;
  for (const RssItem& item : items) {
    // Items count from 1 in each feed, and the number serves as both guid and last part of the
    // link.
    const std::string key = std::to_string(++n);
    const std::string text = item.text.empty() ? "<p>" + item.lead + "</p>" : item.text;
    // CDATA lets the HTML stand as it is, provided it does not contain "]]>".
    body += "<item><title>" + item.title + "</title><link>" + site + key + "</link><guid>" + key +
            "</guid><pubDate>" + isoHoursAgo(item.hoursAgo) + "</pubDate><description>" +
            item.lead + "</description><content:encoded><![CDATA[" + text +
            "]]></content:encoded></item>";
  }
  FeedServer::Document document;
  document.body = body + "</channel></rss>";
  return document;
}

}  // namespace orvane::testing
