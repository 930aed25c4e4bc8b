// Relative addresses in feeds, read by the real parser: against xml:base (inherited,
// nested, relative to the one above, on the element itself), else the document's
// address; item links, images and the href and src inside the items' HTML.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "feeds/feed_document.h"

namespace orvane::service {
namespace {

// No value means that the item has no image or no content, which the comparison keeps apart from
// an empty text.
struct Expected {
  std::string link;
  std::optional<std::string> image;
  std::optional<std::string> content;
};

// Items are filed by title, so the titles in a test document must differ: a later item would
// replace an earlier one of the same title. A failed read is reported with EXPECT, because ASSERT
// cannot be used in a function that returns a value, and gives an empty map.
std::map<std::string, Expected> readItems(const std::string& document, const std::string& url) {
  std::map<std::string, Expected> items;
  auto feed = readFeedDocument(document, url);
  EXPECT_TRUE(feed);
  if (!feed) return items;
  for (const FeedItem& item : feed->items)
    items[item.title] = {item.link, item.imageUrl, item.content};
  return items;
}

// Goes through the expected items only, so an extra item in the feed is not reported. The first
// missing title ends the check, since there is nothing to dereference.
void expectItems(const std::map<std::string, Expected>& read,
                 const std::map<std::string, Expected>& expected) {
  for (const auto& [title, wanted] : expected) {
    SCOPED_TRACE(title);
    auto found = read.find(title);
    ASSERT_NE(found, read.end());
    EXPECT_EQ(found->second.link, wanted.link);
    EXPECT_EQ(found->second.image, wanted.image);
    EXPECT_EQ(found->second.content, wanted.content);
  }
}

TEST(FeedBaseTest, AtomAddressesFollowXmlBase) {
  // The feed's base sub/ is itself relative to the document: feeds/atom.xml gives feeds/, then
  // feeds/sub/, so uno becomes feeds/sub/uno. The nested annidata/ is added to that, and
  // ../img/due.png climbs back out of it to feeds/sub/img/due.png. An absolute base replaces all
  // those above it, and a base on the link itself counts for that link.
  const std::string atom = R"(<?xml version="1.0" encoding="utf-8"?>
<feed xmlns="http://www.w3.org/2005/Atom" xmlns:media="http://search.yahoo.com/mrss/"
      xml:base="sub/">
  <title>Basi</title>
  <link href="/" rel="alternate"/>
  <entry><title>Ereditata</title><id>1</id><link href="uno"/></entry>
  <entry xml:base="annidata/"><title>Annidata</title><id>2</id>
    <link href="due"/><media:thumbnail url="../img/due.png"/></entry>
  <entry xml:base="https://altro.example/x/y/"><title>Assoluta</title><id>3</id>
    <link href="../tre"/><link rel="enclosure" type="image/jpeg" href="//cdn.example/tre.jpg"/>
  </entry>
  <entry><title>Sul link</title><id>4</id><link xml:base="/altrove/" href="quattro"/></entry>
  <entry xml:base="http://html.example/dir/pagina"><title>Html</title><id>5</id>
    <link href="https://html.example/cinque"/>
    <content type="html">&lt;p&gt;&lt;a href="vicino?a=1&amp;amp;b=2"&gt;v&lt;/a&gt; &lt;img src='../i.png'&gt; &lt;a href=#nota&gt;n&lt;/a&gt; &lt;a href="mailto:a@b.example"&gt;m&lt;/a&gt; &lt;a href="https://fuori.example/"&gt;f&lt;/a&gt; &lt;img src="//cdn.example/c.png"&gt;&lt;/p&gt;</content>
  </entry>
  <entry><title>Xhtml</title><id>6</id><link href="sei"/>
    <content type="xhtml" xml:base="/xhtml/"><div xmlns="http://www.w3.org/1999/xhtml"><a href="a.html">a</a><img src="b.png"/></div></content>
  </entry>
</feed>)";
  // In Html the base ends in pagina, which is dropped as a file name: vicino lands in /dir/ and
  // ../i.png at the root. An address starting with // takes its scheme from the base, here http
  // although the feed came over https. Fragments, mailto and absolute addresses stay as written.
  // In Xhtml the base on the content moves its markup but not the entry's link, and the wrapping
  // div is left out of the content. The first image in the markup serves as the item's image.
  expectItems(
      readItems(atom, "https://blog.example/feeds/atom.xml"),
      {
          {"Ereditata", {"https://blog.example/feeds/sub/uno", std::nullopt, std::nullopt}},
          {"Annidata",
           {"https://blog.example/feeds/sub/annidata/due",
            "https://blog.example/feeds/sub/img/due.png", std::nullopt}},
          {"Assoluta",
           {"https://altro.example/x/tre", "https://cdn.example/tre.jpg", std::nullopt}},
          {"Sul link", {"https://blog.example/altrove/quattro", std::nullopt, std::nullopt}},
          {"Html",
           {"https://html.example/cinque", "http://html.example/i.png",
            "<p><a href=\"http://html.example/dir/vicino?a=1&amp;b=2\">v</a> "
            "<img src=\"http://html.example/i.png\"> <a href=#nota>n</a> "
            "<a href=\"mailto:a@b.example\">m</a> <a href=\"https://fuori.example/\">f</a> "
            "<img src=\"http://cdn.example/c.png\"></p>"}},
          {"Xhtml",
           {"https://blog.example/feeds/sub/sei", "https://blog.example/xhtml/b.png",
            "<a href=\"https://blog.example/xhtml/a.html\">a</a>"
            "<img src=\"https://blog.example/xhtml/b.png\"/>"}},
      });
}

TEST(FeedBaseTest, RssAddressesFollowTheDocumentsAddress) {
  // No xml:base here, so feeds/rss.xml gives the base feeds/: storia/1 stays below it,
  // ../img/1.jpg leaves it and /2 starts from the root.
  const std::string rss = R"(<?xml version="1.0"?>
<rss version="2.0" xmlns:content="http://purl.org/rss/1.0/modules/content/"
     xmlns:media="http://search.yahoo.com/mrss/"><channel><title>Rss</title>
  <item><title>Relativa</title><link>storia/1</link>
    <enclosure url="../img/1.jpg" type="image/jpeg"/></item>
  <item><title>Radice</title><link>/2</link>
    <description>&lt;img src="foto.png"&gt; Testo</description></item>
  <item><title>Contenuto</title><link>//altro.example/3</link>
    <content:encoded><![CDATA[<a href="../su">su</a>]]></content:encoded></item>
</channel></rss>)";
  // An image in the description becomes the item's image while the content stays empty, as the
  // description is no body. The content:encoded element gives one, with its link made absolute.
  expectItems(
      readItems(rss, "http://giornale.example/feeds/rss.xml"),
      {
          {"Relativa",
           {"http://giornale.example/feeds/storia/1", "http://giornale.example/img/1.jpg",
            std::nullopt}},
          {"Radice",
           {"http://giornale.example/2", "http://giornale.example/feeds/foto.png", std::nullopt}},
          {"Contenuto",
           {"http://altro.example/3", std::nullopt,
            "<a href=\"http://giornale.example/su\">su</a>"}},
      });
}

}  // namespace
}  // namespace orvane::service
