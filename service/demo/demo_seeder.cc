/*
 * Fills the database with the demo catalogue, or, when demo articles are already there, moves them
 * forward in time so that they look fresh again. A first run writes topics, sources, clusters,
 * articles, subscriptions and the account's marks, in an order that lets later rows refer to
 * earlier ones by id. The ids are collected in maps from catalogue key to row. The choice between
 * the two paths and the writing share one transaction, committed at the end.
 */
#include "demo/demo_seeder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/subscriptions.h"
#include "demo/demo_catalogue.h"
#include "demo/html_text.h"
#include "media/media_library.h"
#include "store/database.h"

namespace orvane::service {

namespace {

using nlohmann::json;

constexpr std::int64_t kHour = 3600 * 1000;
constexpr std::size_t kDigestPoints = 5;

// Times are milliseconds: 1.5 hours ago is 5400000 before `now`. Rounding absorbs the small errors
// of fractional hours.
std::int64_t publishedAt(const DemoArticle& article, std::int64_t now) {
  return now - static_cast<std::int64_t>(std::llround(article.hoursAgo * kHour));
}

std::string mediaPath(const std::string& name) {
  return std::string(kMediaPrefix) + name;
}

// Looks for a full stop followed by a space, so "3.5" does not end a sentence. "Uno. Due." gives
// "Uno.", with its stop; text without such a break is returned whole.
std::string firstSentence(const std::string& text) {
  std::size_t end = text.find(". ");
  return end == std::string::npos ? text : text.substr(0, end + 1);
}

// Writes one catalogue, once, into a database without demo rows. It keeps references to the
// database and the catalogue, so both must outlive it. The maps are filled as rows are written and
// read by the later steps.
class Seeder {
 public:
  Seeder(Database& db, const DemoCatalogue& catalogue, std::int64_t now)
      : db_(db), catalogue_(catalogue), now_(now) {}

  // The order matters. Articles look up source and cluster ids and topic labels with `at`, which
  // throws if they are not written yet; subscriptions are selected from the sources table; the
  // account's marks need the article ids.
  void writeAll(std::int64_t demoUserId) {
    for (const auto& topic : catalogue_.topics) {
      db_.prepare("INSERT INTO topics (slug, label) VALUES (?1, ?2)")
          .bind(1, topic.slug)
          .bind(2, topic.label)
          .run();
      labels_[topic.slug] = topic.label;
    }
    for (const auto& source : catalogue_.sources) writeSource(source);
    for (const auto& cluster : catalogue_.clusters) {
      db_.prepare("INSERT INTO clusters (demo_key, title) VALUES (?1, ?2)")
          .bind(1, cluster.key)
          .bind(2, cluster.title)
          .run();
      clusterIds_[cluster.key] = db_.lastInsertId();
    }
    for (const auto& article : catalogue_.articles) writeArticle(article);
    auto users = db_.prepare("SELECT id FROM users");
    while (users.step()) subscribeToDemoSources(db_, users.integer(0), now_);
    writeAccount(demoUserId);
  }

 private:
  void writeSource(const DemoSource& source) {
    std::string icon = "icon-" + source.key + ".png";
    // Registered before the source row is inserted, so that `lastInsertId` below still speaks of
    // the source.
    checkedMedia(icon, "badge", source.colour + " " + source.mark);
    db_.prepare(
           "INSERT INTO sources (demo_key, type, url, title, site_url, icon_path, category, "
           "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, source.key)
        .bind(2, source.type)
        .bind(3, source.url)
        .bind(4, source.title)
        .bind(5, source.siteUrl)
        .bind(6, mediaPath(icon))
        .bind(7, source.category)
        .bind(8, now_)
        .run();
    sourceIds_[source.key] = db_.lastInsertId();
  }

  void writeArticle(const DemoArticle& article) {
    const DemoSource& source = catalogue_.source(article.source);
    std::optional<std::string> image;
    if (article.cover) {
      std::string name = "cover-" + article.key + ".png";
      checkedMedia(name, "cover", source.theme);
      image = mediaPath(name);
    }
    // The pictures inside the text are found by reading the content itself, and share the palette
    // of the source.
    for (const auto& name : mediaNames(article.content)) {
      MediaLibrary::add(db_, name, "figure", source.theme);
    }
    std::optional<std::string> content;
    // An article without text stores NULL, not an empty string, and so gets no digest below.
    if (!article.content.empty()) content = article.content;
    std::optional<std::string> deepDive;
    // A written deep dive is copied, since the catalogue is const, and given its model name.
    // Otherwise one is derived from the content, and without content the column stays NULL.
    if (article.deepDive) {
      json written = *article.deepDive;
      written["model"] = "orvane-demo/testo-preparato";
      deepDive = written.dump();
    } else if (content) {
      deepDive = digest(article, source).dump();
    }

    auto insert = db_.prepare(
        "INSERT INTO articles (demo_key, source_id, cluster_id, title, url, discussion_url, "
        "excerpt, image_path, author, published_at, content, ai_summary, lang, deep_dive) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    insert.bind(1, article.key).bind(2, sourceIds_.at(article.source));
    if (article.cluster) {
      insert.bind(3, clusterIds_.at(*article.cluster));
    } else {
      insert.bindNull(3);
    }
    insert.bind(4, article.title).bind(5, article.url);
    insert.bindOptional(6, article.discussionUrl);
    insert.bindOptional(7, article.excerpt);
    insert.bindOptional(8, image);
    insert.bindOptional(9, article.author);
    insert.bind(10, publishedAt(article, now_));
    insert.bindOptional(11, content);
    insert.bindOptional(12, article.summary);
    insert.bind(13, article.lang);
    insert.bindOptional(14, deepDive);
    insert.run();
    // Taken before the topic and chunk rows are inserted, as each insert would replace the value.
    std::int64_t id = db_.lastInsertId();

    for (std::size_t i = 0; i < article.topics.size(); ++i) {
      db_.prepare("INSERT INTO article_topics (article_id, slug, position) VALUES (?1, ?2, ?3)")
          .bind(1, id)
          .bind(2, article.topics[i])
          .bind(3, static_cast<std::int64_t>(i))
          .run();
    }
    for (std::size_t i = 0; i < article.chunks.size(); ++i) {
      db_.prepare(
             "INSERT INTO translation_chunks (article_id, chunk_index, original, prepared) "
             "VALUES (?1, ?2, ?3, ?4)")
          .bind(1, id)
          .bind(2, static_cast<std::int64_t>(i))
          .bind(3, article.chunks[i].original)
          .bind(4, article.chunks[i].italian)
          .run();
    }
    // The search row takes the article's id as its rowid, which is what links a match back to the
    // article. The body is indexed as plain text, so tags are not searched.
    db_.prepare("INSERT INTO article_search (rowid, title, excerpt, body) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, id)
        .bind(2, article.title)
        .bind(3, article.excerpt.value_or(""))
        .bind(4, plainText(article.content))
        .run();
    articleIds_[article.key] = id;
  }

  // A deep dive put together from the article's own parts, for the articles that have
  // no written one: the summary, the points of its lists (or its headings, or the
  // first sentences of its paragraphs), and where it stands among the sources.
  json digest(const DemoArticle& article, const DemoSource& source) const {
    std::vector<std::string> points = elementTexts(article.content, "li");
    if (points.empty()) points = elementTexts(article.content, "h2");
    if (points.empty()) {
      for (const auto& paragraph : elementTexts(article.content, "p")) {
        if (points.size() < 3 && !paragraph.empty()) points.push_back(firstSentence(paragraph));
      }
    }
    // Seven list items are cut to the first five. Paragraphs never reach this limit, as at most
    // three sentences are taken from them.
    if (points.size() > kDigestPoints) points.resize(kDigestPoints);
    std::string context = "Pubblicato da " + source.title + ".";
    if (article.cluster) {
      // The article itself is in the count: a cluster of three articles gives 3. Articles without
      // a cluster do not match, because `article.cluster` is set here.
      auto others =
          std::count_if(catalogue_.articles.begin(), catalogue_.articles.end(),
                        [&](const DemoArticle& each) { return each.cluster == article.cluster; });
      for (const auto& cluster : catalogue_.clusters) {
        if (cluster.key == *article.cluster) {
          context += " Fa parte della notizia «" + cluster.title + "», raccontata da " +
                     std::to_string(others) + " fonti.";
        }
      }
    }
    if (!article.topics.empty()) {
      std::string list;
      for (const auto& slug : article.topics) list += (list.empty() ? "" : ", ") + labels_.at(slug);
      context += " Argomenti collegati: " + list + ".";
    }
    // The summary is preferred, then the excerpt, and with neither the text is empty.
    return {{"what", article.summary.value_or(article.excerpt.value_or(""))},
            {"key_points", points},
            {"context", context},
            {"model", "orvane-demo/estratto"}};
  }

  void writeAccount(std::int64_t userId) {
    for (const auto& slug : catalogue_.account.followedTopics) {
      db_.prepare("INSERT INTO followed_topics (user_id, slug, followed_at) VALUES (?1, ?2, ?3)")
          .bind(1, userId)
          .bind(2, slug)
          .bind(3, now_)
          .run();
    }
    // The first of the list was saved last.
    const auto& saved = catalogue_.account.saved;
    // Steps back 37 minutes per entry: the first is saved 37 minutes before `now`, the second 74.
    // Newest first therefore gives the order of the list.
    for (std::size_t i = 0; i < saved.size(); ++i) {
      mark(userId, saved[i], "saved_at", now_ - static_cast<std::int64_t>(i + 1) * 37 * 60 * 1000);
    }
    for (const auto& key : catalogue_.account.read) mark(userId, key, "read_at", now_);
  }

  // Keeps one row per user and article. An article both saved and read gets its second mark by
  // updating that row, and only the named column changes, so the first mark survives.
  void mark(std::int64_t userId, const std::string& key, const std::string& column,
            std::int64_t at) {
    // The column name is one of our two constants.
    db_.prepare("INSERT INTO article_marks (user_id, article_id, " + column +
                ") VALUES (?1, ?2, ?3) ON CONFLICT (user_id, article_id) DO UPDATE SET " + column +
                " = ?3")
        .bind(1, userId)
        .bind(2, articleIds_.at(key))
        .bind(3, at)
        .run();
  }

  // A bad name throws before anything is registered under it, and before the seed reaches its
  // commit.
  void checkedMedia(const std::string& name, const char* kind, const std::string& theme) {
    if (!isMediaName(name)) throw std::runtime_error("nome di immagine non valido: " + name);
    MediaLibrary::add(db_, name, kind, theme);
  }

  Database& db_;
  const DemoCatalogue& catalogue_;
  std::int64_t now_;
  std::map<std::string, std::string> labels_;
  std::map<std::string, std::int64_t> sourceIds_;
  std::map<std::string, std::int64_t> clusterIds_;
  std::map<std::string, std::int64_t> articleIds_;
};

}  // namespace

DemoSeedReport seedDemoContent(Database& db, std::int64_t demoUserId, std::int64_t now,
                               std::optional<std::size_t> articleCount) {
  // Loaded before the transaction opens, so a broken data file stops the seed without touching the
  // database. It is needed on both paths, as the refresh takes the age of the newest article from
  // it.
  DemoCatalogue catalogue = loadDemoCatalogue(articleCount);
  DemoSeedReport report;
  report.sources = catalogue.sources.size();
  Transaction transaction(db);
  std::optional<std::int64_t> latest;
  {
    auto newest = db.prepare("SELECT MAX(published_at) FROM articles WHERE demo_key IS NOT NULL");
    newest.step();
    // MAX over no rows still yields one row, holding NULL, so an empty `latest` means that no demo
    // article exists yet.
    latest = newest.optionalInteger(0);
  }
  if (latest) {
    double freshest = catalogue.articles.empty() ? 0 : catalogue.articles.front().hoursAgo;
    for (const auto& article : catalogue.articles) freshest = std::min(freshest, article.hoursAgo);
    // The distance from the newest stored article to where the catalogue would put it now. If that
    // is half an hour ago and the stored one is 48 hours old, the shift is 47.5 hours, or
    // 171000000. Adding the same amount to the demo articles keeps their spacing.
    std::int64_t shift = now - static_cast<std::int64_t>(std::llround(freshest * kHour)) - *latest;
    // Articles move only forward: a second run at the same moment, or with an earlier clock,
    // changes nothing.
    if (shift > 0) {
      db.prepare("UPDATE articles SET published_at = published_at + ?1 WHERE demo_key IS NOT NULL")
          .bind(1, shift)
          .run();
    }
  } else {
    Seeder(db, catalogue, now).writeAll(demoUserId);
    report.created = true;
  }
  {
    // A data set seeded earlier keeps the size it was given then.
    auto articles = db.prepare("SELECT COUNT(*) FROM articles WHERE demo_key IS NOT NULL");
    articles.step();
    report.articles = static_cast<std::size_t>(articles.integer(0));
  }
  transaction.commit();
  return report;
}

}  // namespace orvane::service
