// The demo data set as records, read from the data files built into the program:
//   sources.json   the sources, one of each kind the program knows
//   topics.json    topic slugs and labels
//   clusters.json  the stories that several sources tell
//   articles*.json the hand-written articles
//   series.json    recurring items (market closes, forecasts, match reports…) that
//                  the generator varies from hand-written templates
//   account.json   what the demo account follows, has saved and has read
// Every reference between them is checked; a broken one stops the seed with its name.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace orvane::service {

struct DemoSource {
  std::string key;
  std::string type;  // "rss", "reddit", "mastodon", "youtube", "hn", "newsapi"
  std::string title;
  std::string url;
  std::string siteUrl;
  std::string category;
  std::string theme;   // palette of its pictures
  std::string colour;  // badge colour, "#RRGGBB"
  std::string mark;    // badge mark
  std::string lang;
  std::string articleBase;
  std::optional<std::string> discussionBase;
};

struct DemoTopic {
  std::string slug;
  std::string label;
};

struct DemoCluster {
  std::string key;
  std::string title;
};

struct DemoChunk {
  std::string original;
  std::string italian;
};

struct DemoArticle {
  std::string key;
  std::string source;
  std::string lang;
  std::string title;
  std::string url;
  std::optional<std::string> discussionUrl;
  std::optional<std::string> author;
  std::optional<std::string> excerpt;
  std::optional<std::string> summary;
  std::optional<std::string> cluster;
  double hoursAgo = 0;
  std::vector<std::string> topics;
  bool cover = true;
  std::string content;                     // HTML; empty when the service holds no text
  std::vector<DemoChunk> chunks;           // for a translatable article, content in pieces
  std::optional<nlohmann::json> deepDive;  // {"what", "key_points", "context"} as written
};

struct DemoAccount {
  std::vector<std::string> followedTopics;
  std::vector<std::string> saved;  // article keys, most recently saved first
  std::vector<std::string> read;
};

struct DemoCatalogue {
  std::vector<DemoSource> sources;
  std::vector<DemoTopic> topics;
  std::vector<DemoCluster> clusters;
  std::vector<DemoArticle> articles;
  DemoAccount account;

  const DemoSource& source(const std::string& key) const;
};

// The data set as written, or grown to `articleCount` articles: the series then run
// further back in time, each in proportion to its own length, so the written data set
// stays as it is inside the larger one. Throws std::runtime_error when a file or a
// reference is broken, or when `articleCount` is below the written data set's size.
DemoCatalogue loadDemoCatalogue(std::optional<std::size_t> articleCount);

}  // namespace orvane::service
