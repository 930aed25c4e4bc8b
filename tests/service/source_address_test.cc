// What the service makes of a typed address: the kind of source, the address it stores
// and the feed it reads for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sources/source_address.h"

namespace orvane::service {
namespace {

// Passes typed addresses to readSourceAddress and checks the three values it derives: the kind,
// the normalised address and the feed address. Input that cannot be read as a source must give an
// empty optional.
TEST(SourceAddressTest, TheKindAndTheFeedFollowFromTheAddress) {
  struct Case {
    const char* input;
    const char* type;
    const char* url;
    // Empty where the kind has no feed to read, as for newsapi.
    std::optional<std::string> feed;
  };
  // Scheme and host are lowercased, the fragment is dropped and a bare host gains "/"; a missing
  // scheme becomes https. The feed can differ from the stored address: "/r/italy/" loses its slash
  // before ".rss" is added, and the channel id UCabc123 moves from the path into a query
  // parameter, while a "@canale" page is kept as it is.
  const Case cases[] = {
      {"HTTPS://Blog.Example.COM#in-cima", "rss", "https://blog.example.com/",
       "https://blog.example.com/"},
      {"notizie.example/feed.xml", "rss", "https://notizie.example/feed.xml",
       "https://notizie.example/feed.xml"},
      {"https://www.reddit.com/r/italy/", "reddit", "https://www.reddit.com/r/italy/",
       "https://www.reddit.com/r/italy.rss"},
      {"@anna@social.example", "mastodon", "https://social.example/@anna",
       "https://social.example/@anna.rss"},
      {"https://mastodon.example/@marco", "mastodon", "https://mastodon.example/@marco",
       "https://mastodon.example/@marco.rss"},
      {"youtube.com/@canale", "youtube", "https://youtube.com/@canale",
       "https://youtube.com/@canale"},
      {"https://www.youtube.com/channel/UCabc123/videos", "youtube",
       "https://www.youtube.com/channel/UCabc123/videos",
       "https://www.youtube.com/feeds/videos.xml?channel_id=UCabc123"},
      {"https://news.ycombinator.com/", "hn", "https://news.ycombinator.com/",
       "https://hnrss.org/frontpage"},
      {"https://rss.orvane.it/frontpage?points=100", "hn",
       "https://rss.orvane.it/frontpage?points=100", "https://rss.orvane.it/frontpage?points=100"},
      {"https://newsapi.org/v2/top-headlines", "newsapi", "https://newsapi.org/v2/top-headlines",
       std::nullopt},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.input);
    auto address = readSourceAddress(testCase.input);
    // Fatal, because the checks below dereference the optional.
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(address->type, testCase.type);
    EXPECT_EQ(address->url, testCase.url);
    EXPECT_EQ(address->feedUrl, testCase.feed);
  }
  // In turn: text with a space, a single word without a dot, a scheme other than http or https,
  // and a handle without its instance.
  for (const char* refused : {"a b", "parola", "ftp://file.example/feed", "@senza-istanza"}) {
    EXPECT_FALSE(readSourceAddress(refused).has_value()) << refused;
  }
}

}  // namespace
}  // namespace orvane::service
