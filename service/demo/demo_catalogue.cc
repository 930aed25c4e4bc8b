/*
 * Builds the demo catalogue from the embedded JSON files and refuses it if anything in it does not
 * fit together. Sources, topics, clusters and account lists become records at once, while articles
 * and series wait as JSON, because reading an article needs its source's defaults. Series are then
 * lengthened if a size was asked for, expanded into items of the same form as the hand-written
 * ones, and read by the same function. The cross-checks come last, when the sets of keys are
 * complete.
 */
#include "demo/demo_catalogue.h"

#include <map>
#include <set>
#include <stdexcept>

#include "demo/embedded_files.h"
#include "demo/series_expansion.h"
#include "media/artwork.h"

namespace orvane::service {

namespace {

using nlohmann::json;

// Never returns, which is why `DemoCatalogue::source` can end with this call and no return value.
[[noreturn]] void broken(const std::string& what) {
  throw std::runtime_error("dati dimostrativi non validi: " + what);
}

// Parsing is told not to throw but to give a discarded value, so the message can name the file.
// The last argument allows comments in the data files.
json parsed(const EmbeddedFile& file) {
  json value = json::parse(file.text, nullptr, false, true);
  if (value.is_discarded()) broken(std::string(file.name) + " non è JSON");
  return value;
}

// A missing key and an explicit null both mean "none"; a value of another type throws, and
// `loadDemoCatalogue` reports it.
std::optional<std::string> optionalText(const json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return found->get<std::string>();
}

// HTML given as one text or as a list of blocks, joined without separators.
std::string html(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  std::string joined;
  for (const auto& block : value) joined += block.get<std::string>();
  return joined;
}

// `at` makes a field compulsory: without it the library throws and loading stops. Only site_url,
// which falls back to the feed's url, and discussion_base may be left out.
DemoSource readSource(const json& item) {
  DemoSource source;
  source.key = item.at("key");
  source.type = item.at("type");
  source.title = item.at("title");
  source.url = item.at("url");
  source.siteUrl = item.value("site_url", source.url);
  source.category = item.at("category");
  source.theme = item.at("theme");
  source.colour = item.at("colour");
  source.mark = item.at("mark");
  source.lang = item.at("lang");
  source.articleBase = item.at("article_base");
  source.discussionBase = optionalText(item, "discussion_base");
  return source;
}

DemoArticle readArticle(const json& item, const DemoSource& source) {
  DemoArticle article;
  article.key = item.at("key");
  article.source = source.key;
  article.lang = item.value("lang", source.lang);
  article.title = item.at("title");
  article.url = item.value("url", source.articleBase + article.key);
  // The number comes from the article's key, so it need not be written in the data: a hash of
  // 9000001 leaves remainder 1 and gives 40000001.
  if (source.discussionBase) {
    // Discussion pages are numbered like the aggregator's items.
    article.discussionUrl =
        *source.discussionBase + std::to_string(40000000 + stableHash(article.key) % 9000000);
  }
  article.author = optionalText(item, "author");
  article.excerpt = optionalText(item, "excerpt");
  article.summary = optionalText(item, "summary");
  article.cluster = optionalText(item, "cluster");
  article.hoursAgo = item.at("hours_ago");
  article.topics = item.value("topics", std::vector<std::string>{});
  article.cover = item.value("cover", true);
  // Chunks win over a body. The content is then the originals joined in order, so the article's
  // text and its translatable pieces cannot drift apart.
  if (item.contains("chunks")) {
    for (const auto& chunk : item.at("chunks")) {
      article.chunks.push_back({html(chunk.at("original")), html(chunk.at("italian"))});
      article.content += article.chunks.back().original;
    }
  } else if (item.contains("body")) {
    article.content = html(item.at("body"));
  }
  if (item.contains("deep_dive")) article.deepDive = item.at("deep_dive");
  return article;
}

// Needs the finished catalogue, with the series expanded, since the account may name any article.
// Sources are not checked here: `DemoCatalogue::source` has already thrown for an unknown one
// while the articles were read.
void checkReferences(const DemoCatalogue& catalogue) {
  std::set<std::string> topics;
  for (const auto& topic : catalogue.topics) topics.insert(topic.slug);
  std::set<std::string> clusters;
  for (const auto& cluster : catalogue.clusters) clusters.insert(cluster.key);
  std::set<std::string> articles;
  for (const auto& article : catalogue.articles) {
    if (!articles.insert(article.key).second) broken("articolo ripetuto " + article.key);
    for (const auto& topic : article.topics) {
      if (!topics.contains(topic)) broken("argomento " + topic + " di " + article.key);
    }
    if (article.cluster && !clusters.contains(*article.cluster)) {
      broken("notizia " + *article.cluster + " di " + article.key);
    }
  }
  for (const auto& topic : catalogue.account.followedTopics) {
    if (!topics.contains(topic)) broken("argomento seguito " + topic);
  }
  for (const auto* list : {&catalogue.account.saved, &catalogue.account.read}) {
    for (const auto& key : *list) {
      if (!articles.contains(key)) broken("articolo " + key + " dell'account dimostrativo");
    }
  }
}

std::size_t seriesLength(const json& series) {
  return series.at("count").get<std::size_t>();
}

// Lengthens the series by `extra` items in all, each in proportion to its length; the
// items left by rounding go to the first series.
void lengthenSeries(json& seriesList, std::size_t extra) {
  std::size_t total = 0;
  for (const json& series : seriesList) total += seriesLength(series);
  // Stops before the division by `total` below. It applies even when `extra` is 0.
  if (total == 0) broken("nessuna serie da allungare");
  std::size_t left = extra;
  for (json& series : seriesList) {
    // Rounds down. Lengths 6, 3 and 1 with 5 extra get shares 3, 1 and 0; the one item left goes
    // to the first series, giving 10, 4 and 1. `total` must stay the sum of the old lengths, so it
    // is not updated as the series grow.
    std::size_t share = seriesLength(series) * extra / total;
    series["count"] = seriesLength(series) + share;
    left -= share;
  }
  // Each share loses less than one item to rounding, so fewer items are left than there are series
  // and `i` stays in range.
  for (std::size_t i = 0; left > 0; ++i, --left) {
    seriesList.at(i)["count"] = seriesLength(seriesList.at(i)) + 1;
  }
}

}  // namespace

// The reference points into `sources`, so it holds only until that vector changes.
const DemoSource& DemoCatalogue::source(const std::string& key) const {
  for (const auto& each : sources) {
    if (each.key == key) return each;
  }
  broken("fonte sconosciuta " + key);
}

DemoCatalogue loadDemoCatalogue(std::optional<std::size_t> articleCount) {
  DemoCatalogue catalogue;
  // Held back until the file loop ends, so the articles do not depend on the sources file coming
  // first.
  std::vector<json> articleItems;
  json seriesList = json::array();
  try {
    for (const EmbeddedFile& file : embeddedDataFiles()) {
      json value = parsed(file);
      if (file.name == "sources.json") {
        for (const auto& item : value) catalogue.sources.push_back(readSource(item));
      } else if (file.name == "topics.json") {
        for (const auto& item : value)
          catalogue.topics.push_back({item.at("slug"), item.at("label")});
      } else if (file.name == "clusters.json") {
        for (const auto& item : value)
          catalogue.clusters.push_back({item.at("key"), item.at("title")});
      } else if (file.name == "series.json") {
        seriesList = value;
      } else if (file.name == "account.json") {
        catalogue.account.followedTopics = value.at("followed_topics");
        catalogue.account.saved = value.at("saved");
        catalogue.account.read = value.at("read");
      } else if (file.name.starts_with("articles")) {
        for (const auto& item : value) articleItems.push_back(item);
      }
    }
    // With 40 hand-written articles and series of 60 items, asking for 130 lengthens the series by
    // 30, asking for 100 changes nothing, and asking for 99 throws. That error is not a JSON
    // exception, so it passes the handler below with its own message.
    if (articleCount) {
      std::size_t written = articleItems.size();
      for (const json& series : seriesList) written += seriesLength(series);
      if (*articleCount < written) {
        throw std::runtime_error("il set dimostrativo ha già " + std::to_string(written) +
                                 " articoli: ne servono almeno altrettanti");
      }
      lengthenSeries(seriesList, *articleCount - written);
    }
    for (const json& series : seriesList) {
      const DemoSource& source = catalogue.source(series.at("source"));
      // Must follow the lengthening, which works by changing each series' count. A series without
      // a language takes that of its source.
      for (auto& item : expandSeries(series, series.value("lang", source.lang))) {
        articleItems.push_back(std::move(item));
      }
    }
    for (const json& item : articleItems) {
      catalogue.articles.push_back(readArticle(item, catalogue.source(item.at("source"))));
    }
  } catch (const json::exception& error) {
    // Missing fields and values of the wrong type, in whichever step above, end up here and leave
    // as the same kind of error as a broken reference.
    broken(error.what());
  }
  checkReferences(catalogue);
  return catalogue;
}

}  // namespace orvane::service
