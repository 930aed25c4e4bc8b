// A feed document's texts as the reader keeps them: valid UTF-8 whatever bytes the
// document holds, since libxml2 lets malformed sequences through in CDATA sections; the items
// of documents that are not well-formed XML, read as mainstream feed readers read them; and
// what is no feed at all.
#include "feeds/feed_document.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <string>
#include <utility>
#include <vector>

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

// One RSS document around the given items, after the given prolog.
std::string rssAfter(const std::string& prolog, const std::string& items) {
  return prolog + "<rss version=\"2.0\"><channel><title>Fonte</title>" + items + "</channel></rss>";
}

std::string item(const std::string& title, const std::string& link = "https://sito.example/1") {
  return "<item><title>" + title + "</title><link>" + link + "</link></item>";
}

using TitlesAndLinks = std::vector<std::pair<std::string, std::string>>;

TitlesAndLinks titlesAndLinks(const FeedDocument& feed) {
  TitlesAndLinks kept;
  for (const FeedItem& each : feed.items) kept.emplace_back(each.title, each.link);
  return kept;
}

TEST(FeedDocumentTest, DocumentsThatAreNotWellFormedKeepTheirCompleteItems) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::string second = item("Seconda", "https://sito.example/2");
  struct Case {
    std::string name;
    std::string document;
    std::string httpCharset;
    TitlesAndLinks kept;
  };
  const Case cases[] = {
      {"a stray ampersand in a link",
       rssAfter(utf8, item("Prima", "https://sito.example/?a=1&b=2") + second),
       "",
       {{"Prima", "https://sito.example/?a=1&b=2"}, {"Seconda", "https://sito.example/2"}}},
      {"HTML entities without a DTD",
       rssAfter(utf8,
                item("Caff&egrave; &amp; t&eacute;&nbsp;verde &ndash; &#150; &euro;&hellip;") +
                    item("&bogus; &copy 2026")),
       "",
       {{"Caffè & té\u00A0verde – – €…", "https://sito.example/1"},
        {"&bogus; © 2026", "https://sito.example/1"}}},
      {"the root's end tag cut short",
       rssAfter(utf8, item("Prima") + second)
           .substr(0, rssAfter(utf8, item("Prima") + second).size() - 1),
       "",
       {{"Prima", "https://sito.example/1"}, {"Seconda", "https://sito.example/2"}}},
      {"a document cut inside an item",
       utf8 + "<rss><channel><title>Fonte</title>" + item("Prima") + "<item><title>Tronca</ti",
       "",
       {{"Prima", "https://sito.example/1"}}},
      {"one Latin-1 byte in UTF-8",
       rssAfter(utf8, item("Caff\xE8 \x93lungo\x94") + item("Citt\xC3\xA0")),
       "",
       {{"Caffè “lungo”", "https://sito.example/1"}, {"Città", "https://sito.example/1"}}},
      {"no declared encoding, the HTTP charset's",
       rssAfter("", item("Caff\xE8")),
       "ISO-8859-1",
       {{"Caffè", "https://sito.example/1"}}},
      {"no declared encoding, KOI8-R from HTTP",
       rssAfter("", item("\xEE\xCF\xD7\xCF\xD3\xD4\xC9")),
       "koi8-r",
       {{"Новости", "https://sito.example/1"}}},
      {"UTF-8 declared as UTF-16, with a stray ampersand",
       rssAfter("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", item("Citt\xC3\xA0 & co")),
       "",
       {{"Città & co", "https://sito.example/1"}}},
      {"the XML declaration after a comment",
       rssAfter("<!-- generato -->\n<?xml version=\"1.0\" encoding=\"windows-1252\"?>",
                item("\x93"
                     "Citt\xE0\x94")),
       "utf-8",
       {{"“Città”", "https://sito.example/1"}}},
      {"a stray less-than sign and a missing end tag",
       rssAfter(utf8, "<item><title>3 < 5</title><link>https://sito.example/1</link>" + second),
       "",
       {{"3 < 5", "https://sito.example/1"}, {"Seconda", "https://sito.example/2"}}},
      {"an unquoted and a repeated attribute",
       rssAfter(utf8,
                "<item><title lang=it lang=\"en\">Prima</title><link>https://sito.example/1"
                "</link></item>" +
                    second),
       "",
       {{"Prima", "https://sito.example/1"}, {"Seconda", "https://sito.example/2"}}},
      {"an element name XML forbids, left to libxml2's recovery",
       rssAfter(utf8, "<item><title>Prima</title><x\xC3\x97y>z</x\xC3\x97y></item>" +
                          item("Seconda", "https://sito.example/2")),
       "",
       {{"Prima", ""}, {"Seconda", "https://sito.example/2"}}},
      {"declared entities in a broken document stay unexpanded",
       "<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" +
           rssAfter("", item("&b;&x; & co")),
       "",
       {{"&b;&x; & co", "https://sito.example/1"}}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    auto feed =
        readFeedDocument(testCase.document, "https://sito.example/feed.xml", testCase.httpCharset);
    ASSERT_TRUE(feed);
    EXPECT_EQ(titlesAndLinks(*feed), testCase.kept);
  }
}

TEST(FeedDocumentTest, WhatIsNoFeedStaysRefused) {
  std::string randomBytes;
  guint32 state = 12345;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1103515245u + 12345u;
    randomBytes += static_cast<char>(state >> 24);
  }
  const std::string cases[] = {
      "<!doctype html><html><head><title>Sito</title></head><body><p>Ciao<br>&nbsp;</body>",
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p>Ben formato</p></body></html>",
      R"({"items": [{"title": "Notizia", "url": "https://sito.example/"}]})",
      randomBytes,
      "",
      "<rss><channel><title>Senza fine</channel>",
      "<rss><channel><item><title>Tronca",
  };
  for (const std::string& document : cases) {
    SCOPED_TRACE(document.substr(0, 60));
    EXPECT_FALSE(readFeedDocument(document, "https://sito.example/feed.xml", "utf-8"));
  }
}

}  // namespace
}  // namespace orvane::service
