// A feed document's texts as the reader keeps them: valid UTF-8 whatever bytes the
// document holds, since libxml2 lets malformed sequences through in CDATA sections.
#include "feeds/feed_document.h"

#include <gtest/gtest.h>

#include "text/unicode_text.h"

namespace orvane::service {
namespace {

TEST(FeedDocumentTest, MalformedUtf8InCdataIsMended) {
  // "\xC1\x96" is an overlong form, never valid UTF-8.
  const std::string document =
      "<rss xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel>"
      "<title><![CDATA[Fonte \xC1\x96]]></title><item><title>Notizia</title>"
      "<guid><![CDATA[g\xC1\x96]]></guid><dc:creator><![CDATA[Anna \xC1\x96]]></dc:creator>"
      "<content:encoded><![CDATA[<p>a\xC1\x96</p>]]></content:encoded></item></channel></rss>";
  auto feed = readFeedDocument(document, "https://example.org/feed.xml");
  ASSERT_TRUE(feed);
  ASSERT_EQ(feed->items.size(), 1u);
  const FeedItem& item = feed->items[0];
  for (const std::string& text : {feed->title, item.key, item.author.value_or(""),
                                  item.content.value_or(""), item.excerpt.value_or("")}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(isValidUtf8(text));
  }
  EXPECT_EQ(item.content, "<p>a\uFFFD\uFFFD</p>");
}

}  // namespace
}  // namespace orvane::service
