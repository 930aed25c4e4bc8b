// Sources read from real feeds: previews of RSS and Atom documents served on
// 127.0.0.1, documents refused with a message under "url", the items of an added source
// in that user's feed, and the addresses the service will not read.
#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "content_fixture.h"
#include "support/feed_server.h"

namespace orvane::testing {
namespace {

using nlohmann::json;

// Compared in full by the tests of PrivateFeedsTest, so it must change together with the wording
// in the service.
const char* const kPrivateMessage = "Il servizio non legge indirizzi di una rete privata o locale";

// Six items, newest first, on the days 9 to 4 of June 2026; the first one has every part.
std::string rssDocument() {
  std::string items;
  // The day is put after a literal 0 in the date, so only one-digit days work here. The weekday
  // stays "Tue" although only the 9th is one; the tests expect the times to follow the day number,
  // with 08:00 +0200 becoming 06:00 UTC.
  for (int day = 9; day >= 4; --day) {
    std::string n = std::to_string(day);
    items += "<item><title>Notizia " + n + "</title><link>https://cronache.example/" + n +
             "</link><guid isPermaLink=\"false\">cronache-" + n + "</guid><pubDate>Tue, 0" + n +
             " Jun 2026 08:00:00 +0200</pubDate>";
    // The description carries its HTML as entities and the full text carries it in CDATA, so both
    // ways of embedding markup are read. The image address is relative and has to be resolved
    // against the feed's address.
    if (day == 9) {
      items +=
          "<description>&lt;p&gt;Il &lt;b&gt;sindaco&lt;/b&gt; ha parlato.&lt;/p&gt;"
          "</description><content:encoded><![CDATA[<p>Testo <em>completo</em></p>]]>"
          "</content:encoded><dc:creator>Anna Rossi</dc:creator>"
          "<enclosure url=\"/img/nove.jpg\" type=\"image/jpeg\" length=\"1\"/>";
    }
    items += "</item>";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:atom=\"http://www.w3.org/2005/Atom\"><channel>"
         "<title>Cronache &amp; Dintorni</title><link>https://cronache.example/</link>"
         "<atom:link href=\"https://cronache.example/feed.xml\" rel=\"self\"/>"
         "<image><url>https://cronache.example/logo.png</url></image>" +
         items + "</channel></rss>";
}

// The first title holds escaped HTML whose tags must vanish, giving "Primo post". The second entry
// has only an updated time with an offset, so 09:30 +02:00 must come out as 07:30 UTC. The icon
// and the entry links are relative.
const char* const kAtomDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<feed xmlns="http://www.w3.org/2005/Atom">
  <title>Diario Atom</title>
  <link href="https://atom.example/" rel="alternate"/>
  <link href="https://atom.example/feed" rel="self"/>
  <icon>/favicon.png</icon>
  <entry>
    <title type="html">Primo &lt;i&gt;post&lt;/i&gt;</title>
    <link href="/post/1"/><id>urn:post:1</id>
    <published>2026-06-05T10:00:00Z</published>
    <summary>In breve</summary>
    <author><name>Marco</name></author>
  </entry>
  <entry>
    <title>Secondo post</title>
    <link href="/post/2"/><id>urn:post:2</id>
    <updated>2026-06-04T09:30:00+02:00</updated>
  </entry>
</feed>)";

// In RSS 1.0 the items stand beside the channel, not inside it, and the date comes from dc:date.
// There is no image, so the expected icon is null.
const char* const kRdfDocument = R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/"
         xmlns:dc="http://purl.org/dc/elements/1.1/">
  <channel rdf:about="https://rdf.example/"><title>Vecchio RDF</title>
    <link>https://rdf.example/</link></channel>
  <item rdf:about="https://rdf.example/1"><title>Uno</title><link>https://rdf.example/1</link>
    <dc:date>2026-06-01T12:00:00Z</dc:date></item>
</rdf:RDF>)";

// Only fills in the body and leaves the other settings at the defaults of FeedServer. The tests
// also use it for bodies that are not RSS and then change the type, the status or the headers.
FeedServer::Document rss(std::string body) {
  FeedServer::Document document;
  document.body = std::move(body);
  return document;
}

// Adds a feed server to the signed-in demo account of ContentTest. GoogleTest builds a new fixture
// for each test, so documents served and requests counted in one test do not reach the next.
class FeedsTest : public ContentTest {
 protected:
  HttpReply post(const std::string& path, const json& body) {
    return service.call("POST", path, body, token);
  }
  // Gives an empty string when there is no message under "url". The fields are copied into a
  // non-const value, where looking up an absent key yields null instead of failing.
  static std::string fieldMessage(const HttpReply& reply) {
    json fields = reply.json()["error"]["fields"];
    return fields.is_object() && fields["url"].is_string() ? fields["url"].get<std::string>() : "";
  }
  // Walks all pages of the feed and keeps one source's items in feed order. Each call also asks
  // the service for the feed, which the refresh tests rely on to start a new read.
  std::vector<json> feedOf(std::int64_t sourceId) {
    std::vector<json> items;
    for (const json& item : wholeFeed()) {
      if (item["source"]["id"] == sourceId) items.push_back(item);
    }
    return items;
  }

  FeedServer feeds;
};

TEST_F(FeedsTest, APreviewReadsTheDocumentAtTheAddress) {
  // The site and icon addresses are json, not strings, so that a case can expect null.
  struct Case {
    std::string path;
    FeedServer::Document document;
    std::string title;
    json siteUrl;
    json iconUrl;
    std::vector<std::pair<std::string, std::string>> sample;  // title, published_at
  };
  FeedServer::Document atom = rss(kAtomDocument);
  atom.contentType = "application/atom+xml";
  // The first document has six items but only five are expected, so the sample stops at five. The
  // Atom icon "/favicon.png" is expected on the feed server, where the document was read, and not
  // on atom.example, which its self link names.
  const Case cases[] = {
      {"/feed.xml",
       rss(rssDocument()),
       "Cronache & Dintorni",
       "https://cronache.example/",
       "https://cronache.example/logo.png",
       {{"Notizia 9", "2026-06-09T06:00:00.000Z"},
        {"Notizia 8", "2026-06-08T06:00:00.000Z"},
        {"Notizia 7", "2026-06-07T06:00:00.000Z"},
        {"Notizia 6", "2026-06-06T06:00:00.000Z"},
        {"Notizia 5", "2026-06-05T06:00:00.000Z"}}},
      {"/atom",
       atom,
       "Diario Atom",
       "https://atom.example/",
       feeds.url("/favicon.png"),
       {{"Primo post", "2026-06-05T10:00:00.000Z"}, {"Secondo post", "2026-06-04T07:30:00.000Z"}}},
      {"/rdf",
       rss(kRdfDocument),
       "Vecchio RDF",
       "https://rdf.example/",
       nullptr,
       {{"Uno", "2026-06-01T12:00:00.000Z"}}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.path);
    feeds.serve(testCase.path, testCase.document);
    HttpReply reply = post("/sources/preview", {{"url", feeds.url(testCase.path)}});
    ASSERT_EQ(reply.status, 200) << reply.printable();
    json preview = reply.json();
    EXPECT_EQ(preview["type"], "rss");
    // The preview repeats the address that was asked for, even where the document names another
    // one as its own.
    EXPECT_EQ(preview["url"], feeds.url(testCase.path));
    EXPECT_EQ(preview["title"], testCase.title);
    EXPECT_EQ(preview["site_url"], testCase.siteUrl);
    EXPECT_EQ(preview["icon_url"], testCase.iconUrl);
    std::vector<std::pair<std::string, std::string>> sample;
    for (const json& item : preview["sample"])
      sample.emplace_back(item["title"], item["published_at"]);
    // Comparing the lists whole checks the number and order of the sample as well as its titles
    // and times.
    EXPECT_EQ(sample, testCase.sample);
  }
}

TEST_F(FeedsTest, APageThatNamesItsFeedIsPreviewedAsThatFeed) {
  feeds.serve("/blog/feed.xml", rss(rssDocument()));
  FeedServer::Document page;
  page.contentType = "text/html";
  // Attributes without quotes and an open paragraph make this valid HTML but not XML. The relative
  // "feed.xml" resolves against "/blog/" to "/blog/feed.xml".
  page.body =
      "<!doctype html><html><head><title>Sito</title><link rel=alternate "
      "type=application/rss+xml href=feed.xml></head><body><p>Ciao<p>mondo</body></html>";
  feeds.serve("/blog/", page);

  HttpReply reply = post("/sources/preview", {{"url", feeds.url("/blog/")}});
  ASSERT_EQ(reply.status, 200) << reply.printable();
  // The preview gives the feed's address, not the page's, so a client that adds this url adds the
  // feed itself.
  EXPECT_EQ(reply.json()["url"], feeds.url("/blog/feed.xml"));
  EXPECT_EQ(reply.json()["title"], "Cronache & Dintorni");
}

TEST_F(FeedsTest, DocumentsThatAreNoFeedAreRefusedUnderUrl) {
  // Placed after "<rss>" it makes a body of 20,971,525 bytes, five more than 20 MiB.
  const std::string big(20 * 1024 * 1024, ' ');
  FeedServer::Document notFound = rss(rssDocument());
  notFound.status = 404;
  // A chunked answer has no Content-Length, so its size shows only while the body is being read.
  FeedServer::Document chunked = rss("<rss>" + big);
  chunked.chunked = true;
  FeedServer::Document page;
  page.contentType = "text/html";
  page.body = "<html><body>Nessun feed qui</body></html>";
  struct Case {
    std::string path;
    FeedServer::Document document;
    std::string message;
  };
  // The messages tell three failures apart: a document that is no feed, an address that gives no
  // document, and one that is too large. "/assente" carries a valid feed under status 404, so the
  // status has to decide. The "/byte" body is given an explicit length because its NUL bytes would
  // end a C string.
  const Case cases[] = {
      {"/rotto", rss("<rss><channel><title>Senza fine</channel>"),
       "All'indirizzo non c'è un feed RSS o Atom leggibile"},
      {"/pagina", page, "All'indirizzo non c'è un feed RSS o Atom leggibile"},
      {"/assente", notFound, "Impossibile leggere un feed a questo indirizzo"},
      {"/json", rss(R"({"title": "Non un feed", "items": [{"title": "Notizia"}]})"),
       "All'indirizzo non c'è un feed RSS o Atom leggibile"},
      {"/byte", rss(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<rss>\xff\xfe", 21)),
       "All'indirizzo non c'è un feed RSS o Atom leggibile"},
      {"/enorme", rss("<rss>" + big), "Il documento a questo indirizzo è troppo grande"},
      {"/enorme-a-pezzi", chunked, "Il documento a questo indirizzo è troppo grande"},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.path);
    feeds.serve(testCase.path, testCase.document);
    HttpReply reply = post("/sources/preview", {{"url", feeds.url(testCase.path)}});
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.errorCode(), "validation_error");
    EXPECT_EQ(fieldMessage(reply), testCase.message);
  }
  EXPECT_EQ(post("/sources/preview", {{"url", "a b"}}).status, 422);
}

// Documents that are not well-formed XML, read with the charset of the HTTP answer when
// they name none.
TEST_F(FeedsTest, AnIllFormedFeedIsPreviewedWithTheCharsetOfItsAnswer) {
  struct Case {
    std::string path;
    std::string contentType;
    std::string body;
    std::vector<std::string> sample;
  };
  // The first body names no encoding, and its byte E8 before "<" is not valid UTF-8, so it reads
  // as "è" only with the charset of the answer. In the second, bytes 93 and 94 are curly quotes in
  // windows-1252 but control characters in ISO-8859-1. It also has an entity XML does not define,
  // a bare "&" and a cut-off end tag.
  const Case cases[] = {
      {"/latin1",
       "text/xml; charset=ISO-8859-1",
       "<rss><channel><title>Caff\xE8</title><item><title>Citt\xE0</title><guid>1</guid>"
       "</item></channel></rss>",
       {"Città"}},
      {"/rotto",
       "application/rss+xml; charset=\"windows-1252\"",
       "<rss><channel><title>Caff\xE8</title><item><title>\x93Uno&nbsp;&amp; due\x94</title>"
       "<link>https://sito.example/?a=1&b=2</link></item><item><title>Tre</title>"
       "<guid>3</guid></item></channel></rss",
       {"“Uno & due”", "Tre"}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.path);
    FeedServer::Document document = rss(testCase.body);
    document.contentType = testCase.contentType;
    feeds.serve(testCase.path, document);
    HttpReply reply = post("/sources/preview", {{"url", feeds.url(testCase.path)}});
    ASSERT_EQ(reply.status, 200) << reply.printable();
    json preview = reply.json();
    EXPECT_EQ(preview["title"], "Caffè");
    std::vector<std::string> sample;
    for (const json& item : preview["sample"]) sample.push_back(item["title"]);
    EXPECT_EQ(sample, testCase.sample);
  }
}

// The whole document is stored, not its first items, newest first whatever its order.
TEST_F(FeedsTest, AnAddedSourceKeepsEveryItemOfALongFeed) {
  const int count = 1000;
  std::string items;
  for (int i = 0; i < count; ++i) {  // oldest first, a minute apart
    std::string n = std::to_string(i);
    char date[64];
    // The day moves on after 600 items, which fill ten hours. Item 599 is at 09:59 on the 1st,
    // item 600 at 00:00 on the 2nd and item 999 at 06:39 on the 2nd, so the times rise throughout.
    std::snprintf(date, sizeof date, "2026-06-0%dT%02d:%02d:00Z", 1 + i / 600, i % 600 / 60,
                  i % 60);
    items += "<entry><title>Voce " + n + "</title><id>urn:voce:" + n +
             "</id><link href=\"https://lunga.example/" + n + "\"/><updated>" + date +
             "</updated></entry>";
  }
  feeds.serve("/lunga.xml", rss("<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Lunga</title>" +
                                items + "</feed>"));
  HttpReply added = post("/sources", {{"url", feeds.url("/lunga.xml")}});
  ASSERT_EQ(added.status, 201) << added.printable();

  std::vector<json> stored = feedOf(added.json()["id"]);
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The document runs oldest first and the feed newest first, so position 0 must hold "Voce 999"
    // and position 999 "Voce 0".
    ASSERT_EQ(stored[i]["title"], "Voce " + std::to_string(count - 1 - i));
  }
}

TEST_F(FeedsTest, AnAddedSourceBringsItsItemsIntoThatUsersFeed) {
  feeds.serve("/feed.xml", rss(rssDocument()));
  // This second account never adds the source; its feed is read further down to show that the new
  // items stay with the user who added them.
  std::string otherToken = service.registerAccount("lettore@orvane.local")["access_token"];

  HttpReply added = post("/sources", {{"type", "rss"}, {"url", feeds.url("/feed.xml")}});
  ASSERT_EQ(added.status, 201) << added.printable();
  EXPECT_EQ(added.json()["title"], "Cronache & Dintorni");
  EXPECT_EQ(added.json()["site_url"], "https://cronache.example/");
  std::int64_t sourceId = added.json()["id"];

  std::vector<json> items = feedOf(sourceId);
  // All six items are stored, one more than a preview shows.
  ASSERT_EQ(items.size(), 6u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]["title"], "Notizia " + std::to_string(9 - i));  // newest first
  }
  // Refers into items, so that list must stay unchanged while the checks below run.
  const json& first = items.front();
  EXPECT_EQ(first["url"], "https://cronache.example/9");
  // The excerpt comes from the description with its tags removed, while the full text asked for
  // below keeps its markup.
  EXPECT_EQ(first["excerpt"], "Il sindaco ha parlato.");
  EXPECT_EQ(first["author"], "Anna Rossi");
  EXPECT_EQ(first["image_url"], feeds.url("/img/nove.jpg"));
  EXPECT_EQ(first["source"]["title"], "Cronache & Dintorni");
  EXPECT_TRUE(first["has_content"].get<bool>());
  HttpReply article = get("/articles/" + std::to_string(first["id"].get<std::int64_t>()));
  EXPECT_EQ(article.json()["item"]["content"], "<p>Testo <em>completo</em></p>");

  for (const json& item : allPagesAs(otherToken, "/feed", "limit=100")) {
    EXPECT_NE(item["source"]["id"], sourceId);
  }
  // In this feed the word stands only in the description of item 9, so a hit shows that new items
  // become searchable by more than their title.
  HttpReply search = get("/search?q=sindaco");
  ASSERT_EQ(search.status, 200);
  ASSERT_FALSE(search.json()["items"].empty());
  EXPECT_EQ(search.json()["items"][0]["id"], first["id"]);
}

TEST_F(FeedsTest, ASourceWhoseFirstReadFailedIsReadWhenTheFeedIsAskedFor) {
  FeedServer::Document failing = rss("");
  failing.status = 503;
  feeds.serve("/feed.xml", failing);
  HttpReply added = post("/sources", {{"url", feeds.url("/feed.xml")}});
  // The source is added even though its first read got a 503; the failure only leaves it without
  // items.
  ASSERT_EQ(added.status, 201) << added.printable();
  std::int64_t sourceId = added.json()["id"];
  // One request so far, so a failed read is not repeated at once. The count of 2 awaited below
  // then stands for the read started by asking for the feed.
  EXPECT_EQ(feeds.requestCount("/feed.xml"), 1);

  feeds.serve("/feed.xml", rss(kRdfDocument));
  std::vector<json> items = feedOf(sourceId);  // starts the read in the background
  ASSERT_TRUE(feeds.waitForRequests("/feed.xml", 2));
  // The second request reaching the feed server does not mean its items are stored yet, so the
  // feed is asked for again, at most 100 times, until they show.
  for (int reads = 0; reads < 100 && items.empty(); ++reads) items = feedOf(sourceId);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]["title"], "Uno");
}

TEST_F(FeedsTest, ANewReadUpdatesKnownItemsAndAddsNewOnes) {
  feeds.serve("/feed.xml", rss(rssDocument()));
  LocalService::Options options;
  // With zero minutes between reads, a source that was just read is due again the next time the
  // feed is asked for.
  options.extraArguments = {"--feed-refresh-minutes", "0"};
  // The refresh setting is given at start, so this test runs its own service. The local token
  // hides the one of the fixture, and the helpers post, get and feedOf would reach the wrong
  // service here.
  LocalService refreshing(options);
  std::string token = refreshing.signInDemo()["access_token"];
  HttpReply added = refreshing.call("POST", "/sources", {{"url", feeds.url("/feed.xml")}}, token);
  ASSERT_EQ(added.status, 201) << added.printable();
  std::int64_t sourceId = added.json()["id"];
  auto itemsOfSource = [&] {
    std::vector<json> items;
    for (const json& item : allPagesFrom(refreshing, token, "/feed", "limit=100")) {
      if (item["source"]["id"] == sourceId) items.push_back(item);
    }
    return items;
  };
  // Kept to show later that the changed item is still the same article; it also asks for the feed
  // and so may already start another read.
  std::int64_t firstId = itemsOfSource().front()["id"];

  std::string changed = rssDocument();
  // Changes only the first match, the title of the newest item, and leaves its guid "cronache-9"
  // alone. The 9 is the length of "Notizia 9".
  changed.replace(changed.find("Notizia 9"), 9, "Notizia 9, aggiornata");
  changed.insert(changed.find("<item>"),
                 "<item><title>Notizia 10</title><guid>cronache-10</guid>"
                 "<pubDate>Wed, 10 Jun 2026 08:00:00 +0200</pubDate></item>");
  feeds.serve("/feed.xml", rss(changed));
  itemsOfSource();  // asks for the feed, which starts a new read
  ASSERT_TRUE(feeds.waitForRequests("/feed.xml", 2));
  std::vector<json> items;
  // The second request may still have fetched the old document. Each pass asks for the feed again,
  // so a later read picks up the changed one and the seventh item appears.
  for (int reads = 0; reads < 100 && items.size() != 7; ++reads) items = itemsOfSource();

  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0]["title"], "Notizia 10");
  EXPECT_EQ(items[1]["title"], "Notizia 9, aggiornata");
  // The guid is the same, so the new title must land on the stored article, which keeps its id.
  EXPECT_EQ(items[1]["id"], firstId);
}

TEST_F(FeedsTest, TheServiceAnswersOthersWhileAFeedDownloads) {
  FeedServer::Document slow = rss(rssDocument());
  // The feed server holds its answer back until release(), which keeps the preview in the middle
  // of its download for as long as the test needs.
  slow.held = true;
  feeds.serve("/lento.xml", slow);
  // The preview blocks until its answer comes, so it runs on a thread of its own while this one
  // talks to the service.
  auto preview = std::async(std::launch::async, [this] {
    return post("/sources/preview", {{"url", feeds.url("/lento.xml")}});
  });
  // Without this wait, "/me" could be answered before the download had begun, and the test would
  // prove nothing.
  ASSERT_TRUE(feeds.waitForRequests("/lento.xml", 1));

  EXPECT_EQ(get("/me").status, 200);
  // A wait of zero seconds only asks for the state: the preview must still be open, so "/me" was
  // answered during the download.
  EXPECT_EQ(preview.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  // Has to come before preview.get(), which would otherwise wait for an answer that is still held.
  feeds.release();
  HttpReply reply = preview.get();
  EXPECT_EQ(reply.status, 200) << reply.printable();

  // An answer the test switch holds back, then a download: both waits in turn.
  feeds.serve("/pronto.xml", rss(rssDocument()));
  service.addFault({{"path", "/sources/preview"}, {"delay_ms", 20}});
  HttpReply delayed = post("/sources/preview", {{"url", feeds.url("/pronto.xml")}});
  EXPECT_EQ(delayed.status, 200) << delayed.printable();
}

// Without the test switch the service reads only public addresses, and the operator's
// exceptions; a redirect is checked like the address itself.
class PrivateFeedsTest : public ::testing::Test {
 protected:
  static LocalService::Options options(std::vector<std::string> arguments) {
    LocalService::Options options;
    options.testFaults = false;
    options.extraArguments = std::move(arguments);
    return options;
  }
};

TEST_F(PrivateFeedsTest, AddressesOnPrivateNetworksAreRefused) {
  FeedServer feeds;
  feeds.serve("/feed.xml", rss(rssDocument()));
  LocalService service(options({}));
  std::string token = service.signInDemo()["access_token"];

  for (const char* path : {"/sources/preview", "/sources"}) {
    SCOPED_TRACE(path);
    HttpReply reply = service.call("POST", path, {{"url", feeds.url("/feed.xml")}}, token);
    EXPECT_EQ(reply.status, 422);
    EXPECT_EQ(reply.json()["error"]["fields"]["url"], kPrivateMessage);
  }
  // No request reached the feed server, so the address is refused before anything is fetched from
  // it.
  EXPECT_EQ(feeds.requestCount("/feed.xml"), 0);
  // The demo account has 14 sources, and the refused POST to "/sources" must not leave a fifteenth
  // behind.
  EXPECT_EQ(service.call("GET", "/sources", nullptr, token).json()["items"].size(), 14u);
}

TEST_F(PrivateFeedsTest, ARedirectToAPrivateAddressIsRefused) {
  FeedServer feeds;
  feeds.serve("/feed.xml", rss(rssDocument()));
  FeedServer::Document away;
  away.redirectTo = "http://127.0.0.2:" + std::to_string(feeds.port()) + "/feed.xml";
  feeds.serve("/via", away);
  LocalService service(options({"--allow-feed-address", "127.0.0.1"}));
  std::string token = service.signInDemo()["access_token"];

  HttpReply direct =
      service.call("POST", "/sources/preview", {{"url", feeds.url("/feed.xml")}}, token);
  // Shows that the exception works for the plain address, so the refusal that follows can only
  // come from the redirect.
  EXPECT_EQ(direct.status, 200) << direct.printable();
  HttpReply redirected =
      service.call("POST", "/sources/preview", {{"url", feeds.url("/via")}}, token);
  EXPECT_EQ(redirected.status, 422);
  EXPECT_EQ(redirected.json()["error"]["fields"]["url"], kPrivateMessage);
  // The redirecting address itself was read once; it is the target that was turned down.
  EXPECT_EQ(feeds.requestCount("/via"), 1);
}

// One RSS document around the given channel parts and items.
std::string rssWith(const std::string& channel, const std::string& items) {
  // The pieces are inserted as they are, so callers must pass XML that is already escaped.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel>" +
         channel + items + "</channel></rss>";
}

// Repeats a whole string, which is needed for letters such as "ü" that take more than one byte in
// UTF-8 and can't be given as a single char.
std::string repeated(const std::string& text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

// Stores a generated feed as a real source and looks its items up by short keys, so that one
// document can carry many limit cases at once.
class BoundedFeedsTest : public FeedsTest {
 protected:
  // The source added from the document, and its items by the first eight characters of
  // their titles.
  json addFrom(const std::string& document, std::map<std::string, json>& itemsByGuid) {
    feeds.serve("/feed.xml", rss(document));
    HttpReply added = post("/sources", {{"type", "rss"}, {"url", feeds.url("/feed.xml")}});
    // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile
    // in a function that returns one.
    EXPECT_EQ(added.status, 201) << added.printable();
    for (const json& item : feedOf(added.json()["id"])) {
      // substr counts bytes, so a title has to begin with eight ASCII characters, and these must
      // differ between items, or a later one replaces an earlier one.
      itemsByGuid[item["title"].get<std::string>().substr(0, 8)] = item;
    }
    return added.json();
  }
};

TEST_F(BoundedFeedsTest, LongTextsAreCutOnACharacterAndLargeHtmlIsLeftOut) {
  const std::size_t limit = 1024 * 1024;
  // The tags take 3 + 4 = 7 bytes, so the text is exactly 1,048,576 bytes long. This length still
  // fits; the one "y" added in "enorme01" goes over the limit.
  const std::string fitting = "<p>" + std::string(limit - 7, 'y') + "</p>";
  struct Case {
    std::string title;  // its first eight characters name the item
    std::string parts;
    std::string key;
    json expected;
  };
  // In UTF-16 units the title has 8 + 290 + 2 + 2 = 302. Cut to 300 with one unit for the "…", it
  // has 299 left, and half a smiley must not remain, so it ends after 298. The author is cut to
  // 200 characters and the excerpt to 300, both counting the "…". The limits count characters, not
  // bytes, since "ü" takes two.
  const std::vector<Case> cases = {
      // The smiley would fill the last unit, which the "…" takes.
      {"titolo01" + std::string(290, 'a') + "😀😀", "", "title",
       "titolo01" + std::string(290, 'a') + "…"},
      {"autore01", "<dc:creator>" + repeated("ü", 250) + "</dc:creator>", "author",
       repeated("ü", 199) + "…"},
      {"autore02", "<dc:creator>Anna Rossi</dc:creator>", "author", "Anna Rossi"},
      {"estratto", "<description>" + std::string(400, 'x') + "</description>", "excerpt",
       std::string(299, 'x') + "…"},
      {"enorme01",
       "<description>Breve riassunto</description><content:encoded><![CDATA[" + fitting +
           "y]]></content:encoded>",
       "has_content", false},
      {"enorme02",
       "<description>Breve riassunto</description><content:encoded><![CDATA[" + fitting +
           "]]></content:encoded>",
       "has_content", true},
  };
  std::string items;
  for (const Case& testCase : cases) {
    items += "<item><title>" + testCase.title + "</title><guid>" + testCase.title.substr(0, 8) +
             "</guid>" + testCase.parts + "</item>";
  }
  std::map<std::string, json> stored;
  json source = addFrom(rssWith("<title>" + repeated("é", 300) + "</title>", items), stored);
  // The title of the source has its own limit of 255 characters: 254 letters and the "…".
  EXPECT_EQ(source["title"], repeated("é", 254) + "…");
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.title.substr(0, 8));
    ASSERT_TRUE(stored.contains(testCase.title.substr(0, 8)));
    EXPECT_EQ(stored[testCase.title.substr(0, 8)][testCase.key], testCase.expected);
  }
  // Leaving out the oversized text does not drop the item; its excerpt still comes from the
  // description.
  EXPECT_EQ(stored["enorme01"]["excerpt"], "Breve riassunto");
}

TEST_F(BoundedFeedsTest, OnlyWebAddressesAreKept) {
  struct Case {
    std::string title;
    std::string link;
    std::string image;
    json expectedUrl;
    json expectedImage;
  };
  // An address that starts with "//" takes the scheme of the feed, here http, and "/img/2.jpg"
  // resolves on the feed server. Other schemes, an unclosed IPv6 bracket and an address without a
  // host are dropped: the link becomes an empty string and the image null. The titles have exactly
  // eight characters, so they serve as whole keys for the map filled by addFrom.
  const std::vector<Case> cases = {
      {"webweb01", "https://sito.example/1", "http://img.example/1.jpg", "https://sito.example/1",
       "http://img.example/1.jpg"},
      {"relativo", "//sito.example/2", "/img/2.jpg", "http://sito.example/2",
       feeds.url("/img/2.jpg")},
      {"script01", "javascript:alert(1)", "file:///etc/passwd", "", nullptr},
      {"dati0001", "data:text/html,ciao", "ftp://img.example/3.jpg", "", nullptr},
      {"rotto001", "http://[::1", "https://", "", nullptr},
  };
  std::string items;
  for (const Case& testCase : cases) {
    items += "<item><title>" + testCase.title + "</title><guid>" + testCase.title +
             "</guid><link>" + testCase.link + "</link><enclosure url=\"" + testCase.image +
             "\" type=\"image/jpeg\"/></item>";
  }
  std::map<std::string, json> stored;
  json source = addFrom(rssWith("<title>Indirizzi</title><link>javascript:alert(1)</link>"
                                "<image><url>file:///etc/passwd</url></image>",
                                items),
                        stored);
  // The channel's own link and image follow the same rule, but both become null.
  EXPECT_TRUE(source["site_url"].is_null()) << source.dump();
  EXPECT_TRUE(source["icon_url"].is_null()) << source.dump();
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.title);
    // An item survives the loss of its addresses; only the addresses are dropped.
    ASSERT_TRUE(stored.contains(testCase.title));
    EXPECT_EQ(stored[testCase.title]["url"], testCase.expectedUrl);
    EXPECT_EQ(stored[testCase.title]["image_url"], testCase.expectedImage);
  }
}

// Without the test switch, image addresses on this machine or a private network are
// dropped as their feed would be refused; the operator's exception and names stay.
TEST_F(PrivateFeedsTest, ImagesOnPrivateNetworksAreDropped) {
  FeedServer feeds;
  LocalService service(options({"--allow-feed-address", "127.0.0.1"}));
  std::string token = service.signInDemo()["access_token"];
  const std::map<std::string, json> images = {
      {"Zibaldone uno", feeds.url("/img/uno.jpg")},
      {"Zibaldone due", "http://192.168.1.1/due.jpg"},
      {"Zibaldone tre", "http://localhost:8080/tre.jpg"},
      {"Zibaldone quattro", "http://[::1]/quattro.jpg"},
      {"Zibaldone cinque", "https://img.example/cinque.jpg"},
  };
  // "localhost" is dropped although it is a name and not a number, while the ordinary host name in
  // the last item is kept.
  const std::map<std::string, json> kept = {
      {"Zibaldone uno", feeds.url("/img/uno.jpg")},
      {"Zibaldone due", nullptr},
      {"Zibaldone tre", nullptr},
      {"Zibaldone quattro", nullptr},
      {"Zibaldone cinque", "https://img.example/cinque.jpg"},
  };
  std::string items;
  for (const auto& [title, image] : images) {
    items += "<item><title>" + title + "</title><guid>" + title +
             "</guid><link>https://sito.example/</link><enclosure url=\"" +
             image.get<std::string>() + "\" type=\"image/jpeg\"/></item>";
  }
  feeds.serve("/feed.xml",
              rss(rssWith("<title>Immagini</title><image><url>http://10.0.0.1/logo.png</url>"
                          "</image>",
                          items)));
  HttpReply added =
      service.call("POST", "/sources", {{"type", "rss"}, {"url", feeds.url("/feed.xml")}}, token);
  ASSERT_EQ(added.status, 201) << added.printable();
  EXPECT_TRUE(added.json()["icon_url"].is_null()) << added.printable();

  // The word shared by all five titles finds them through the search. The result is held in a
  // variable because the loop below refers into it.
  const json results = service.call("GET", "/search?q=Zibaldone&limit=20", nullptr, token).json();
  std::map<std::string, json> found;
  for (const json& item : results["items"]) found[item["title"]] = item["image_url"];
  // Comparing the maps whole also fails when an item is missing or an unexpected one is found.
  EXPECT_EQ(found, kept);
}

// An item the feed gives no date keeps its place among the others: below the dated item
// above it, never on top of the feed's dated items; a feed without dates keeps its order.
TEST_F(FeedsTest, UndatedItemsKeepTheirPlaceInTheFeed) {
  // An empty date leaves out the pubDate element altogether. The title doubles as the guid, so
  // titles must differ within a feed.
  auto item = [](const std::string& title, const std::string& date) {
    return "<item><title>" + title + "</title><guid>" + title + "</guid>" +
           (date.empty() ? "" : "<pubDate>" + date + "</pubDate>") + "</item>";
  };
  const std::string mixed =
      item("Senza data A", "") + item("Datata 9", "Tue, 09 Jun 2026 08:00:00 GMT") +
      item("Senza data B", "") + item("Senza data C", "") +
      item("Datata 7", "Sun, 07 Jun 2026 08:00:00 GMT") +
      item("Stessa ora 1", "Sat, 06 Jun 2026 08:00:00 GMT") +
      item("Stessa ora 2", "Sat, 06 Jun 2026 08:00:00 GMT") + item("Senza data D", "");
  const std::string undated = item("Primo", "") + item("Secondo", "") + item("Terzo", "");
  struct Case {
    std::string path;
    std::string items;
    std::vector<std::string> titles;  // as the feed lists them
  };
  // "Senza data A" opens the feed with no dated item above it, so it is expected just below
  // "Datata 9". The two items with the same time must keep the feed's order, although the
  // service's feed puts the higher id first when times are equal.
  const Case cases[] = {
      {"/misto.xml",
       mixed,
       {"Datata 9", "Senza data A", "Senza data B", "Senza data C", "Datata 7", "Stessa ora 1",
        "Stessa ora 2", "Senza data D"}},
      {"/senza-date.xml", undated, {"Primo", "Secondo", "Terzo"}},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.path);
    feeds.serve(testCase.path, rss(rssWith("<title>Date</title>", testCase.items)));
    HttpReply added = post("/sources", {{"type", "rss"}, {"url", feeds.url(testCase.path)}});
    ASSERT_EQ(added.status, 201) << added.printable();
    std::vector<std::string> titles;
    std::map<std::string, std::string> times;
    for (const json& stored : feedOf(added.json()["id"])) {
      titles.push_back(stored["title"]);
      times[stored["title"]] = stored["published_at"];
    }
    EXPECT_EQ(titles, testCase.titles);
    if (testCase.path == "/misto.xml") {
      // One millisecond before the 08:00:00.000 of "Datata 9", which is enough to sort it below
      // that item and still far above "Datata 7".
      EXPECT_EQ(times["Senza data A"], "2026-06-09T07:59:59.999Z");
      EXPECT_EQ(times["Senza data D"], "2026-06-06T07:59:59.999Z");
    }
  }
}

// Relative addresses in a feed are resolved against the Content-Location its server gives,
// when that is a web address, else against the address the document came from.
TEST_F(FeedsTest, RelativeAddressesFollowTheContentLocationThenTheDocumentsAddress) {
  // Holds three relative addresses: the link, the image, and one inside the text that climbs a
  // directory, so the base has to reach the stored HTML too.
  const std::string document =
      rssWith("<title>Base</title>",
              "<item><title>Storia</title><guid>storia</guid><link>storia</link>"
              "<enclosure url=\"img/storia.png\" type=\"image/png\"/><content:encoded><![CDATA["
              "<p><a href=\"../seguito\">Seguito</a></p>]]></content:encoded></item>");
  struct Case {
    std::string path;
    std::map<std::string, std::string> headers;
    std::string redirectTo;
    std::string base;  // the directory the addresses resolve in
  };
  // The first Content-Location is itself relative and resolves on the feed server; the second
  // moves the base to another host. A file address is ignored and the document's own address
  // counts. In the last case the base is the address after the redirect, not the one that was
  // added.
  const Case cases[] = {
      {"/uno/feed.xml", {{"Content-Location", "/copia/a/feed.xml"}}, "", feeds.url("/copia/a/")},
      {"/due/feed.xml",
       {{"Content-Location", "https://specchio.example/x/feed.xml"}},
       "",
       "https://specchio.example/x/"},
      {"/tre/feed.xml", {{"Content-Location", "file:///etc/a/feed.xml"}}, "", feeds.url("/tre/")},
      {"/quattro/feed.xml", {}, "", feeds.url("/quattro/")},
      {"/cinque/feed.xml", {}, feeds.url("/sei/b/feed.xml"), feeds.url("/sei/b/")},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.path);
    FeedServer::Document served = rss(document);
    served.headers = testCase.headers;
    if (!testCase.redirectTo.empty()) {
      served.redirectTo = testCase.redirectTo;
      // The target of the redirect must be served as well, or the source would be added without
      // items.
      feeds.serve("/sei/b/feed.xml", rss(document));
    }
    feeds.serve(testCase.path, served);
    HttpReply added = post("/sources", {{"type", "rss"}, {"url", feeds.url(testCase.path)}});
    ASSERT_EQ(added.status, 201) << added.printable();
    std::vector<json> items = feedOf(added.json()["id"]);
    // The five sources carry the same guid, and each must still keep an item of its own.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["url"], testCase.base + "storia");
    EXPECT_EQ(items[0]["image_url"], testCase.base + "img/storia.png");
    HttpReply article = get("/articles/" + std::to_string(items[0]["id"].get<std::int64_t>()));
    std::string parent =
        testCase.base.substr(0, testCase.base.rfind('/', testCase.base.size() - 2));
    EXPECT_EQ(article.json()["item"]["content"],
              "<p><a href=\"" + parent + "/seguito\">Seguito</a></p>");
  }
}

}  // namespace
}  // namespace orvane::testing
