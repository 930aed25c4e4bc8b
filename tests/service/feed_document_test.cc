// A feed document read into what the service keeps: valid UTF-8 whatever bytes the
// document holds (libxml2 lets malformed sequences through in CDATA sections), each
// field from the element that gives it, and texts read as their type says; the items of
// documents that are not well-formed XML, read as mainstream feed readers read them; and
// what is no feed at all.
#include "feeds/feed_document.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <set>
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
  // Ends the test before items[0] is read from an empty list.
  ASSERT_EQ(feed->items.size(), 1u);
  const FeedItem& item = feed->items[0];
  // The loop runs over copies of the five texts. An absent one becomes the empty text, which
  // passes, so this checks validity and not presence.
  for (const std::string& text : {feed->title, item.key, item.author.value_or(""),
                                  item.content.value_or(""), item.excerpt.value_or("")}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(isValidUtf8(text));
  }
  // Each of the two bad bytes gets a replacement character of its own, and the markup around them
  // is untouched.
  EXPECT_EQ(item.content, "<p>a\uFFFD\uFFFD</p>");
}

// Each case reads one small feed and looks at one of its parts, the first item's unless
// it says which.
enum class Part { FeedTitle, Title, Link, Key, Published, Excerpt, Content, Image, Author, Items };

// The item index comes last and has a default, so a row that looks at the first item can leave it
// out.
struct Case {
  const char* what;
  std::string feed;
  Part part;
  std::string expected;
  std::size_t item = 0;
};

// Stands for an absent optional field, so that it differs from one that is present but empty. A
// link is a plain string, and its absence shows as the empty text instead.
const char* const kNone = "(none)";

// Declares the prefixes the cases use, with x as an extension the reader has no rule for. Title
// and items go in as they are, so callers escape them for XML themselves.
std::string rss(const std::string& items, const std::string& title = "Fonte") {
  return "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:media=\"http://search.yahoo.com/mrss/\" "
         "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" xmlns:x=\"urn:x\">"
         "<channel><title>" +
         title + "</title>" + items + "</channel></rss>";
}

// Here the title is the whole element and not just its text, unlike in rss, so that a case can
// give it a type.
std::string atom(const std::string& entries, const std::string& title = "<title>Fonte</title>") {
  return "<feed xmlns=\"http://www.w3.org/2005/Atom\">" + title + entries + "</feed>";
}

// Atom 0.3 has its own namespace, and with it the older names and the mode attribute that cases
// below use.
std::string atom03(const std::string& entries) {
  return "<feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\"><title>Fonte</title>" + entries +
         "</feed>";
}

// Turns the service's milliseconds into whole seconds and prints them in UTC, so a failed case
// shows two readable dates.
std::string dateText(const std::optional<std::int64_t>& time) {
  if (!time) return kNone;
  g_autoptr(GDateTime) date = g_date_time_new_from_unix_utc(*time / 1000);
  g_autofree gchar* text = g_date_time_format(date, "%Y-%m-%dT%H:%M:%SZ");
  // The returned string is built from the buffer before the autofree releases it.
  return text;
}

std::string partOf(const FeedDocument& feed, Part part, std::size_t index) {
  // This part and Items concern the whole feed, so they are answered before the index is checked:
  // a feed without items still has a title and a count.
  if (part == Part::FeedTitle) return feed.title;
  if (part == Part::Items) {
    // Two items with the same key would show as 3 items, 2 keys.
    std::set<std::string> keys;
    for (const FeedItem& item : feed.items) keys.insert(item.key);
    return std::to_string(feed.items.size()) + " items, " + std::to_string(keys.size()) + " keys";
  }
  // Gives a text that no case expects, so a missing item fails with its number instead of reading
  // past the end.
  if (index >= feed.items.size()) return "no item " + std::to_string(index);
  const FeedItem& item = feed.items[index];
  switch (part) {
    case Part::Title:
      return item.title;
    case Part::Link:
      return item.link;
    case Part::Key:
      return item.key;
    case Part::Published:
      return dateText(item.publishedAt);
    case Part::Excerpt:
      return item.excerpt.value_or(kNone);
    case Part::Content:
      return item.content.value_or(kNone);
    case Part::Image:
      return item.imageUrl.value_or(kNone);
    case Part::Author:
      return item.author.value_or(kNone);
    // Reached by neither of the feed-wide parts, which returned above.
    default:
      return {};
  }
}

// Reads each feed as if it came from the example.org address, which relative links in the cases
// resolve against. The ASSERT leaves the function, so a feed that cannot be read also ends the
// cases after it.
void expectParts(const std::vector<Case>& cases) {
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.what);
    auto feed = readFeedDocument(testCase.feed, "https://example.org/feed.xml");
    ASSERT_TRUE(feed);
    EXPECT_EQ(partOf(*feed, testCase.part, testCase.item), testCase.expected);
  }
}

TEST(FeedDocumentTest, ElementsAreMatchedByNamespaceAndLocalName) {
  // Each element that shares a local name with the right one sits in another namespace. The
  // podcast summary and author stand back when the item has its own, and the summary alone does
  // give the excerpt. In the RSS 1.0 case the item stands beside the channel and not inside it,
  // and is still found.
  expectParts({
      {"media title", rss("<item><title>Vero</title><media:title>Falso</media:title></item>"),
       Part::Title, "Vero"},
      {"podcast summary",
       rss("<item><title>T</title><description>Vero</description>"
           "<itunes:summary>Falso</itunes:summary></item>"),
       Part::Excerpt, "Vero"},
      {"podcast summary alone",
       rss("<item><title>T</title><itunes:summary>Solo</itunes:summary></item>"), Part::Excerpt,
       "Solo"},
      {"extension guid", rss("<item><title>T</title><guid>g1</guid><x:guid>g2</x:guid></item>"),
       Part::Key, "g1"},
      {"extension link",
       rss("<item><title>T</title><link>https://a.example/</link><x:link>https://b.example/</"
           "x:link>"
           "</item>"),
       Part::Link, "https://a.example/"},
      {"extension title in RSS 1.0",
       "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
       "xmlns=\"http://purl.org/rss/1.0/\" xmlns:x=\"urn:x\"><channel><title>Fonte</title>"
       "</channel><item><title>Uno</title><x:title>Due</x:title></item></rdf:RDF>",
       Part::Title, "Uno"},
      {"podcast author after the item's",
       rss("<item><title>T</title><dc:creator>Anna</dc:creator>"
           "<itunes:author>Studio</itunes:author></item>"),
       Part::Author, "Anna"},
  });
}

TEST(FeedDocumentTest, AnEntrysSourceDescribesTheOriginalFeedOnly) {
  // Holds an id, date, title, link and author, each different from the entries' own, so a value
  // that leaks into an entry shows at once.
  const std::string source =
      "<source><id>urn:origine</id><updated>2020-01-01T00:00:00Z</updated>"
      "<title>Origine</title><link href=\"https://origine.example/\"/>"
      "<author><name>Redazione</name></author></source>";
  // The source comes after the first entry's own elements and before the second's, so neither
  // taking the first match nor taking the last would pass. The third entry has no date, where the
  // source's 2020 could slip in.
  const std::string planet =
      atom("<entry><id>urn:e1</id><title>Uno</title><updated>2026-06-05T10:00:00Z</updated>" +
           source + "</entry><entry>" + source +
           "<id>urn:e2</id><title>Due</title><updated>2026-06-04T10:00:00Z</updated></entry>"
           "<entry><id>urn:e3</id><title>Tre</title>" +
           source + "</entry>");
  // The last number is the item's index. An entry lacking a field keeps it empty: the third has no
  // date, the second neither link nor author.
  expectParts({
      {"every entry stays", planet, Part::Items, "3 items, 3 keys"},
      {"its id", planet, Part::Key, "urn:e1"},
      {"its title", planet, Part::Title, "Uno"},
      {"its date", planet, Part::Published, "2026-06-05T10:00:00Z"},
      {"no date of its own", planet, Part::Published, kNone, 2},
      {"no link of its own", planet, Part::Link, "", 1},
      {"no author of its own", planet, Part::Author, kNone, 1},
  });
}

TEST(FeedDocumentTest, TheBestRankedElementGivesEachField) {
  // Rank decides, not position: updated is written before published and still loses, and summary
  // gives the excerpt when it comes after the content. Between equals the first one wins, as with
  // two bodies or two descriptions. A guid serves as the link unless isPermaLink is false, and a
  // link element without href is passed over. For Atom links rel decides: the enclosure of an
  // image type is the image, and an alternate stays the page even when its type says image/png.
  expectParts({
      {"published over updated",
       atom("<entry><id>e</id><title>T</title><updated>2026-06-09T00:00:00Z</updated>"
            "<published>2026-06-05T10:00:00Z</published></entry>"),
       Part::Published, "2026-06-05T10:00:00Z"},
      {"issued over modified",
       atom03("<entry><id>e</id><title>T</title><modified>2026-06-09T00:00:00Z</modified>"
              "<issued>2026-06-05T10:00:00Z</issued></entry>"),
       Part::Published, "2026-06-05T10:00:00Z"},
      {"pubDate over dc:date",
       rss("<item><title>T</title><dc:date>2020-01-01T00:00:00Z</dc:date>"
           "<pubDate>Fri, 05 Jun 2026 10:00:00 GMT</pubDate></item>"),
       Part::Published, "2026-06-05T10:00:00Z"},
      {"updated when alone",
       atom("<entry><id>e</id><title>T</title><updated>2026-06-09T00:00:00Z</updated></entry>"),
       Part::Published, "2026-06-09T00:00:00Z"},
      {"content for the body",
       atom("<entry><id>e</id><title>T</title><summary>Breve</summary>"
            "<content type=\"html\">&lt;p&gt;Tutto&lt;/p&gt;</content></entry>"),
       Part::Content, "<p>Tutto</p>"},
      {"summary for the excerpt",
       atom("<entry><id>e</id><title>T</title><content type=\"html\">&lt;p&gt;Tutto&lt;/p&gt;"
            "</content><summary>Breve</summary></entry>"),
       Part::Excerpt, "Breve"},
      {"the first of two bodies",
       rss("<item><title>T</title><content:encoded>&lt;p&gt;A&lt;/p&gt;</content:encoded>"
           "<content:encoded>&lt;p&gt;B&lt;/p&gt;</content:encoded></item>"),
       Part::Content, "<p>A</p>"},
      {"the first of two descriptions",
       rss("<item><title>T</title><description>A</description><description>B</description></item>"),
       Part::Excerpt, "A"},
      {"a guid that is no permalink",
       rss("<item><title>T</title><guid isPermaLink=\"false\">https://a.example/1</guid></item>"),
       Part::Link, ""},
      {"a guid that is one", rss("<item><title>T</title><guid>https://a.example/1</guid></item>"),
       Part::Link, "https://a.example/1"},
      {"a link without href",
       atom("<entry><id>e</id><title>T</title><link>https://b.example/</link>"
            "<link href=\"/articolo\"/></entry>"),
       Part::Link, "https://example.org/articolo"},
      {"an enclosure is no link",
       atom("<entry><id>e</id><title>T</title><link rel=\"enclosure\" type=\"image/png\" "
            "href=\"/foto.png\"/><link rel=\"alternate\" type=\"image/png\" href=\"/pagina\"/>"
            "</entry>"),
       Part::Link, "https://example.org/pagina"},
      {"an image enclosure is the image",
       atom("<entry><id>e</id><title>T</title><link rel=\"alternate\" type=\"image/png\" "
            "href=\"/pagina\"/><link rel=\"enclosure\" type=\"image/png\" href=\"/foto.png\"/>"
            "</entry>"),
       Part::Image, "https://example.org/foto.png"},
  });
}

TEST(FeedDocumentTest, ItemsWithoutTitleOrAddressKeepTheirOwnIdentity) {
  std::string words;
  std::string firstWords;
  // Makes 30 words of 8 letters, parola10 to parola39. The first 11, up to parola20, are the
  // expected title: 11 * 8 letters and 10 spaces make 98 characters, and a twelfth word would make
  // 107.
  for (int n = 10; n < 40; ++n) {
    std::string word = "parola" + std::to_string(n);
    if (n < 21) firstWords += (firstWords.empty() ? "" : " ") + word;
    words += (words.empty() ? "" : " ") + word;
  }
  // A long text is cut after a whole word and gets an ellipsis, a short one is taken entire
  // without its markup. Two items with the same title and neither guid nor link still get separate
  // keys through their descriptions. An item with only a guid is dropped, which leaves a feed of 0
  // items and not a failed read.
  expectParts({
      {"named by its first words", rss("<item><description>" + words + "</description></item>"),
       Part::Title, firstWords + "…"},
      {"a short text is the whole title",
       rss("<item><description>&lt;p&gt;Breve.&lt;/p&gt;</description></item>"), Part::Title,
       "Breve."},
      {"told apart by their texts",
       rss("<item><title>Aggiornamento</title><description>Primo</description></item>"
           "<item><title>Aggiornamento</title><description>Secondo</description></item>"
           "<item><description>Terzo</description></item>"),
       Part::Items, "3 items, 3 keys"},
      {"neither title nor text", rss("<item><guid>g</guid></item>"), Part::Items,
       "0 items, 0 keys"},
  });
}

TEST(FeedDocumentTest, TextConstructsAndTitlesAreReadAsTheirTypeSays) {
  // Wraps the parts in an entry that has an id, so each case writes just the elements it is about.
  auto entry = [](const std::string& parts) {
    return atom("<entry><id>e</id>" + parts + "</entry>");
  };
  // The same for Atom 0.3, whose types are written as media types with a mode.
  auto entry03 = [](const std::string& parts) {
    return atom03("<entry><id>e</id>" + parts + "</entry>");
  };
  // XML parsing already undoes one level of escaping. An Atom title without a type is plain text,
  // so what remains is kept: &lt;blink&gt; shows as <blink>. With type html the remainder is read
  // once more as markup: tags go, and it&amp;apos;s becomes first it&apos;s and then it's. Content
  // is kept as HTML, so plain text in it is escaped again, while an excerpt is plain. RSS titles
  // state no type: the b tags are removed as markup, but the <T> in Vec<T> stays as text. An
  // author given with an address is reduced to the name.
  expectParts({
      {"plain text as written", entry("<title>History of the &lt;blink&gt; tag</title>"),
       Part::Title, "History of the <blink> tag"},
      {"plain text unescaped", entry("<title type=\"text\">Vec&lt;T&gt;</title>"), Part::Title,
       "Vec<T>"},
      {"html reduced to text", entry("<title type=\"html\">Primo &lt;i&gt;post&lt;/i&gt;</title>"),
       Part::Title, "Primo post"},
      {"xhtml inside its div",
       entry("<title type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">Uno <b>due</b>"
             "</div></title>"),
       Part::Title, "Uno due"},
      {"xhtml content",
       entry("<title>T</title><content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">"
             "<p>Uno &amp; <b>due</b></p></div></content>"),
       Part::Content, "<p>Uno &amp; <b>due</b></p>"},
      {"plain content escaped", entry("<title>T</title><content>a &lt; b</content>"), Part::Content,
       "a &lt; b"},
      {"plain summary as written", entry("<title>T</title><summary>Il tag &lt;p&gt;</summary>"),
       Part::Excerpt, "Il tag <p>"},
      {"an html feed title",
       atom("", "<title type=\"html\">Example &lt;b&gt;Atom&lt;/b&gt;</title>"), Part::FeedTitle,
       "Example Atom"},
      {"an escaped reference in a feed title",
       atom("", "<title type=\"html\">it&amp;apos;s correct</title>"), Part::FeedTitle,
       "it's correct"},
      {"an RSS feed title", rss("", "it&amp;apos;s correct"), Part::FeedTitle, "it's correct"},
      {"base64",
       entry03("<title>T</title><content type=\"text/html\" mode=\"base64\">"
               "PHA+Q2lhbzwvcD4=</content>"),
       Part::Content, "<p>Ciao</p>"},
      {"escaped",
       entry03("<title type=\"text/html\" mode=\"escaped\">Uno &lt;b&gt;due&lt;/b&gt;"
               "</title>"),
       Part::Title, "Uno due"},
      {"inline markup in Atom 0.3",
       entry03("<title>T</title><content type=\"application/xhtml+xml\"><div "
               "xmlns=\"http://www.w3.org/1999/xhtml\"><p>Ciao</p></div></content>"),
       Part::Content, "<p>Ciao</p>"},
      {"an RSS author's name",
       rss("<item><title>T</title><author>jane@example.com (Jane Roe)</author></item>"),
       Part::Author, "Jane Roe"},
      {"a name before the address",
       rss("<item><title>T</title><dc:creator>Jane Roe &lt;jane@example.com&gt;</dc:creator>"
           "</item>"),
       Part::Author, "Jane Roe"},
      {"an Atom 0.3 author's name",
       entry03("<title>T</title><author><name>Jane Roe</name><email>jane@example.com</email>"
               "<url>https://jane.example/</url></author>"),
       Part::Author, "Jane Roe"},
      {"escaped html in an RSS title",
       rss("<item><title>&lt;b&gt;Grassetto&lt;/b&gt; e basta</title></item>"), Part::Title,
       "Grassetto e basta"},
      {"angle brackets in an RSS title", rss("<item><title>Vec&lt;T&gt; in Rust</title></item>"),
       Part::Title, "Vec<T> in Rust"},
  });
}

// One RSS document around the given items, after the given prolog.
std::string rssAfter(const std::string& prolog, const std::string& items) {
  // The prolog comes before the root element and may be empty. No prefixes are declared, so the
  // items here use plain RSS elements.
  return prolog + "<rss version=\"2.0\"><channel><title>Fonte</title>" + items + "</channel></rss>";
}

// Title and link are pasted in unescaped, which lets the cases put broken markup and raw bytes
// into them. Items that leave out the link share one address.
std::string item(const std::string& title, const std::string& link = "https://sito.example/1") {
  return "<item><title>" + title + "</title><link>" + link + "</link></item>";
}

using TitlesAndLinks = std::vector<std::pair<std::string, std::string>>;

// Keeps the items in document order, so a comparison also notices one that is lost, added or
// moved.
TitlesAndLinks titlesAndLinks(const FeedDocument& feed) {
  TitlesAndLinks kept;
  for (const FeedItem& each : feed.items) kept.emplace_back(each.title, each.link);
  return kept;
}

TEST(FeedDocumentTest, DocumentsThatAreNotWellFormedKeepTheirCompleteItems) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  // Follows the damaged part in many cases, to show that reading goes on after it.
  const std::string second = item("Seconda", "https://sito.example/2");
  // Hides the Case of the whole file inside this test, as these rows need a charset and a list of
  // items.
  struct Case {
    std::string name;
    // A std::string, because one document holds a NUL byte. Its title is built with the explicit
    // length 7, and the literal is split after \x01 because a following a would count as another
    // hex digit of the escape.
    std::string document;
    // The charset from the HTTP reply, empty when it names none. It decides when the document
    // declares no encoding, as with ISO-8859-1 and KOI8-R. A declaration goes before it:
    // windows-1252 wins over utf-8 from HTTP, even when a comment precedes the declaration.
    std::string httpCharset;
    // The complete items, in order. One cut off by the document's end is left out, while those
    // before it stay. An item whose end tag is missing counts as complete when the next item
    // begins.
    TitlesAndLinks kept;
  };
  // Unknown references stay as written, known HTML ones are resolved, even &copy without its
  // semicolon, and &#150; gives the same dash as &ndash;. Bytes that are not valid UTF-8 are read
  // singly as windows-1252, so E8 becomes è and 93 an opening quote, while C3 A0 in the same
  // document is still à. UTF-8 text declared as UTF-16 is read as what it is. NUL and control
  // characters are dropped. Entities the document declares itself are not expanded, so neither
  // nested ones nor one that names a file add anything to the title.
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
       {{"Caffè & té verde – – €…", "https://sito.example/1"},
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
      {"a NUL byte and a control character",
       rssAfter(utf8, item(std::string("Pri\0m\x01"
                                       "a",
                                       7)) +
                          second),
       "",
       {{"Prima", "https://sito.example/1"}, {"Seconda", "https://sito.example/2"}}},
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
      {"characters XML forbids in element names",
       rssAfter(utf8,
                "<item><title>Prima</title><x\xC3\x97y>z</x\xC3\x97y><n:post:2>z</n:post:2>"
                "<link>https://sito.example/1</link></item>" +
                    item("Seconda", "https://sito.example/2")),
       "",
       {{"Prima", "https://sito.example/1"}, {"Seconda", "https://sito.example/2"}}},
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
    // The ASSERT ends the whole test at the first document that is refused, and keeps the next
    // line from dereferencing nothing.
    ASSERT_TRUE(feed);
    EXPECT_EQ(titlesAndLinks(*feed), testCase.kept);
  }
}

TEST(FeedDocumentTest, WhatIsNoFeedStaysRefused) {
  std::string randomBytes;
  // A fixed start makes the same 4096 bytes on every run, so a failure can be repeated.
  guint32 state = 12345;
  for (int i = 0; i < 4096; ++i) {
    // Unsigned 32-bit arithmetic wraps round, which this generator relies on.
    state = state * 1103515245u + 12345u;
    // Takes the top eight bits, since the low bits of such a generator repeat after a few steps.
    // The first byte is 211.
    randomBytes += static_cast<char>(state >> 24);
  }
  // Web pages, well formed or not, and JSON with an items list are no feeds. An rss root is not
  // enough in a broken document: the last two have no complete item, the one lacking its end tag
  // and the other cut inside its first item. With a complete item before the cut, the test above
  // reads the document.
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
    // Shows 60 bytes at most, because the random document would fill the report. An empty document
    // gives an empty trace.
    SCOPED_TRACE(document.substr(0, 60));
    EXPECT_FALSE(readFeedDocument(document, "https://sito.example/feed.xml", "utf-8"));
  }
}

}  // namespace
}  // namespace orvane::service
