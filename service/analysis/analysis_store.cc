#include "analysis/analysis_store.h"

#include "feeds/html_summary.h"
#include "store/database.h"

namespace orvane::service {

namespace {

// The title, text and excerpt (columns 0 to 2 of `row`) as one key.
std::size_t sourceKeyOf(const Statement& row) {
  std::string source = row.text(0);
  for (int column : {1, 2}) {
    source += '\0';
    source += row.text(column);
  }
  return std::hash<std::string>{}(source);
}

// The row of phrase_counts that counts the analysed articles.
constexpr const char* kArticlesRow = "";
// A long article's subject is in its first pages; the analysis reads no further, which
// bounds its memory and time whatever a feed sends.
constexpr std::size_t kMaxTextBytes = 64 * 1024;

// The text up to the last line break or space within kMaxTextBytes.
void capText(std::string& text) {
  if (text.size() <= kMaxTextBytes) return;
  std::size_t cut = text.find_last_of("\n ", kMaxTextBytes);
  text.resize(cut == std::string::npos ? 0 : cut);
}

}  // namespace

std::vector<std::int64_t> AnalysisStore::pending(std::size_t limit) {
  auto query = db_.cached(
      "SELECT id FROM articles WHERE analysed_at IS NULL AND demo_key IS NULL "
      "ORDER BY published_at DESC LIMIT ?1");
  query->bind(1, static_cast<std::int64_t>(limit));
  std::vector<std::int64_t> ids;
  while (query->step()) ids.push_back(query->integer(0));
  return ids;
}

std::optional<ArticleToAnalyse> AnalysisStore::load(std::int64_t id) {
  auto query = db_.cached(
      "SELECT title, content, excerpt FROM articles "
      "WHERE id = ?1 AND analysed_at IS NULL AND demo_key IS NULL");
  query->bind(1, id);
  if (!query->step()) return std::nullopt;
  ArticleToAnalyse article{id, query->text(0), {}, sourceKeyOf(*query)};
  if (auto content = query->optionalText(1)) {
    article.text = blockText(*content);
  }
  if (article.text.empty()) article.text = query->text(2);
  capText(article.text);
  return article;
}

PhraseRarity AnalysisStore::rarityOf(const std::vector<TopicCandidate>& candidates) {
  auto query = db_.cached("SELECT articles FROM phrase_counts WHERE term_key = ?1");
  auto countOf = [&query](const std::string& key) -> std::int64_t {
    query->bind(1, key);
    std::int64_t count = query->step() ? query->integer(0) : 0;
    query->reset();
    return count;
  };
  PhraseRarity rarity;
  rarity.articles = countOf(kArticlesRow);
  for (const TopicCandidate& candidate : candidates) {
    if (std::int64_t count = countOf(candidate.key); count > 0) {
      rarity.articlesWith[candidate.key] = count;
    }
  }
  return rarity;
}

std::string AnalysisStore::slugFor(const FoundTopic& topic) {
  auto known = db_.cached("SELECT slug FROM topics WHERE term_key = ?1 LIMIT 1");
  known->bind(1, topic.key);
  if (known->step()) return known->text(0);
  // A slug that exists already (a topic of the demo data set, or one whose other words
  // give the same slug) is the same topic: its label stays as it is.
  auto insert = db_.cached(
      "INSERT INTO topics (slug, label, term_key) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (slug) DO NOTHING");
  insert->bind(1, topic.slug).bind(2, topic.label).bind(3, topic.key).run();
  return topic.slug;
}

void AnalysisStore::save(std::int64_t id, const ArticleAnalysis& analysis, std::int64_t now,
                         std::optional<std::size_t> sourceKey) {
  Transaction transaction(db_);
  if (sourceKey) {
    // The feed may have brought a new text while the analysis ran: it is analysed anew.
    auto source = db_.cached("SELECT title, content, excerpt FROM articles WHERE id = ?1");
    source->bind(1, id);
    if (!source->step() || sourceKeyOf(*source) != *sourceKey) return;
  }
  auto update = db_.cached(
      "UPDATE articles SET ai_summary = ?2, analysed_at = ?3 WHERE id = ?1 AND demo_key IS NULL");
  update->bind(1, id).bindOptional(2, analysis.summary).bind(3, now).run();
  if (db_.changes() == 0) return;  // gone meanwhile, or of the demo data set
  auto clear = db_.cached("DELETE FROM article_topics WHERE article_id = ?1");
  clear->bind(1, id).run();
  auto attach = db_.cached(
      "INSERT OR IGNORE INTO article_topics (article_id, slug, position) VALUES (?1, ?2, ?3)");
  std::int64_t position = 0;
  for (const FoundTopic& topic : analysis.topics) {
    attach->bind(1, id).bind(2, slugFor(topic)).bind(3, position++).run();
    attach->reset();
  }
  auto count = db_.cached(
      "INSERT INTO phrase_counts (term_key, articles) VALUES (?1, 1) "
      "ON CONFLICT (term_key) DO UPDATE SET articles = articles + 1");
  count->bind(1, kArticlesRow).run();
  count->reset();
  for (const std::string& key : analysis.candidateKeys) {
    count->bind(1, key).run();
    count->reset();
  }
  transaction.commit();
}

}  // namespace orvane::service
