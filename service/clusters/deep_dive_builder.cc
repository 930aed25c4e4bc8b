/*
 * Compiles a deep dive for an article out of stored texts, choosing sentences by comparing sets of
 * terms. compileDeepDive() gathers the story as the user can see it, picks a lead, opens with the
 * lead's summary, adds up to one new sentence from each of a few other sources, and names older
 * articles as context. The result carries kCompiledDeepDiveModel, by which isCompiledDeepDive()
 * recognises it later. Storing is a separate step, storeDeepDive().
 */
#include "clusters/deep_dive_builder.h"

#include <glib.h>

#include <algorithm>
#include <set>
#include <vector>

#include "analysis/sentence_splitter.h"
#include "clusters/story_terms.h"
#include "store/database.h"

namespace orvane::service {

namespace {

constexpr std::size_t kMostOtherSources = 5;
constexpr std::size_t kMostBackground = 3;
// Thirty days in milliseconds, 2592000000: beyond a 32-bit integer, hence the LL.
constexpr std::int64_t kBackgroundSpan = 30LL * 24 * 3600 * 1000;
// A sentence says something new when less than this share of its terms are in the first.
constexpr double kMostSharedTerms = 0.5;

// One row of kArticleColumns. The source's title is the user's own one when set, so the same
// article can read differently for two users.
struct SourceArticle {
  std::int64_t id = 0;
  std::int64_t sourceId = 0;
  std::string sourceTitle;
  std::string title;
  std::string url;
  std::int64_t publishedAt = 0;
  std::string summary;  // the stored summary, else the excerpt, else the start of the text
  std::string text;     // summary, excerpt and text, for the sentences
};

// Articles of user ?1, with the columns readArticle reads.
const std::string kArticleColumns =
    "SELECT a.id, a.source_id, COALESCE(s.custom_title, src.title, ''), a.title, a.url, "
    "a.published_at, COALESCE(a.ai_summary, ''), COALESCE(a.excerpt, ''), "
    "COALESCE(substr(f.body, 1, 4000), '') "
    "FROM articles a JOIN subscriptions s ON s.source_id = a.source_id AND s.user_id = ?1 "
    "JOIN sources src ON src.id = a.source_id LEFT JOIN article_search f ON f.rowid = a.id ";

std::string firstSentences(const std::string& text, std::size_t count) {
  std::string result;
  std::vector<std::string_view> sentences = splitSentences(text);
  for (std::size_t i = 0; i < sentences.size() && i < count; ++i) {
    if (!result.empty()) result += ' ';
    result += sentences[i];
  }
  return result;
}

SourceArticle readArticle(const Statement& row) {
  // The column numbers follow kArticleColumns, the braces the member order of SourceArticle;
  // summary and text are filled in below.
  SourceArticle article{row.integer(0), row.integer(1), row.text(2), row.text(3),
                        row.text(4),    row.integer(5), {},          {}};
  std::string summary = row.text(6);
  std::string excerpt = row.text(7);
  std::string body = row.text(8);
  article.summary = !summary.empty()   ? summary
                    : !excerpt.empty() ? firstSentences(excerpt, 2)
                                       : firstSentences(body, 2);
  // The summary comes first, so newSentence() tries its sentences before those of the excerpt and
  // the body.
  article.text = summary + " " + excerpt + " " + body;
  return article;
}

std::vector<SourceArticle> readArticles(Statement& statement) {
  std::vector<SourceArticle> articles;
  while (statement.step()) articles.push_back(readArticle(statement));
  return articles;
}

// The article and the others of its cluster that the user can see, oldest first.
std::vector<SourceArticle> storyOf(Database& db, std::int64_t userId, std::int64_t articleId) {
  // A NULL cluster_id equals nothing in SQL, so an unplaced article comes back alone, through the
  // first condition. The join on subscriptions drops articles of sources the user doesn't follow,
  // the asked one included.
  auto query = db.prepare(kArticleColumns +
                          "WHERE a.id = ?2 OR a.cluster_id = "
                          "(SELECT cluster_id FROM articles WHERE id = ?2) "
                          "ORDER BY a.published_at, a.id");
  query.bind(1, userId).bind(2, articleId);
  return readArticles(query);
}

// Empty both when the article has no cluster and when its cluster has no lead.
std::optional<std::int64_t> leadOf(Database& db, std::int64_t articleId) {
  auto query = db.prepare(
      "SELECT c.lead_article_id FROM clusters c JOIN articles a ON a.cluster_id = c.id "
      "WHERE a.id = ?1");
  query.bind(1, articleId);
  return query.step() ? query.optionalInteger(0) : std::nullopt;
}

std::set<std::string> termsOf(std::string_view text) {
  std::set<std::string> terms;
  for (const WeightedTerm& term : storyTerms("", text)) terms.insert(term.text);
  return terms;
}

// The first sentence of the article that the text of `known` does not already say.
std::optional<std::string> newSentence(const SourceArticle& article,
                                       const std::set<std::string>& known) {
  for (std::string_view sentence : splitSentences(article.text)) {
    std::set<std::string> terms = termsOf(sentence);
    // With two terms a single one would swing the share by half, so such short sentences are
    // passed over.
    if (terms.size() < 3) continue;
    std::size_t shared = 0;
    for (const std::string& term : terms) shared += known.contains(term) ? 1 : 0;
    // Strictly below half: of six terms, two already known pass (2 < 3), three do not (3 < 3).
    if (static_cast<double>(shared) < kMostSharedTerms * static_cast<double>(terms.size())) {
      return std::string(sentence);
    }
  }
  return std::nullopt;
}

std::string italianDate(std::int64_t milliseconds) {
  static const char* const months[] = {"gennaio",   "febbraio", "marzo",    "aprile",
                                       "maggio",    "giugno",   "luglio",   "agosto",
                                       "settembre", "ottobre",  "novembre", "dicembre"};
  // Whole seconds, in UTC; g_autoptr frees the GDateTime on return. GLib counts months from 1,
  // hence the subtraction below: 0 milliseconds gives "1 gennaio 1970".
  g_autoptr(GDateTime) time = g_date_time_new_from_unix_utc(milliseconds / 1000);
  return std::to_string(g_date_time_get_day_of_month(time)) + " " +
         months[g_date_time_get_month(time) - 1] + " " + std::to_string(g_date_time_get_year(time));
}

// The older articles on the same topics, the most topics in common first; then, to
// fill up, those that the search index finds for the lead's words.
std::vector<SourceArticle> background(Database& db, std::int64_t userId,
                                      const std::vector<SourceArticle>& story,
                                      const SourceArticle& lead) {
  nlohmann::json ids = nlohmann::json::array();
  for (const SourceArticle& article : story) ids.push_back(article.id);
  // The story is sorted oldest first and is not empty here, as compileDeepDive() has found the
  // asked article in it. Background must be older than its earliest article, which also keeps the
  // story's own articles out.
  const std::int64_t before = story.front().publishedAt;
  // The inner query counts, for each article, its topics that occur anywhere in the story; a topic
  // carried by several story articles still counts once, being tested with IN.
  auto byTopic = db.prepare(
      kArticleColumns +
      "JOIN (SELECT at.article_id, COUNT(*) AS shared FROM article_topics at "
      "  WHERE at.slug IN (SELECT slug FROM article_topics "
      "    WHERE article_id IN (SELECT value FROM json_each(?2))) GROUP BY at.article_id) t "
      "ON t.article_id = a.id "
      "WHERE a.published_at < ?3 AND a.published_at >= ?4 "
      "ORDER BY t.shared DESC, a.published_at DESC, a.id DESC LIMIT ?5");
  byTopic.bind(1, userId).bind(2, ids.dump()).bind(3, before).bind(4, before - kBackgroundSpan);
  byTopic.bind(5, static_cast<std::int64_t>(kMostBackground));
  std::vector<SourceArticle> found = readArticles(byTopic);

  std::set<std::string> leadTerms = termsOf(lead.title + ". " + lead.summary);
  std::string words;
  for (const WeightedTerm& term : storyTerms(lead.title, "")) {
    if (term.text.size() < 3 || term.text.find_first_of(" _%.") != std::string::npos) continue;
    if (!words.empty()) words += " OR ";
    // Builds a full-text query of quoted prefixes: the terms governo and bilancio would become
    // "governo"* OR "bilancio"*, which matches either word or a longer one that starts with it.
    words += "\"" + term.text + "\"*";
  }
  if (found.size() >= kMostBackground || words.empty()) return found;
  // The limit of 40 applies to the best matches in the whole index, before the dates and the
  // user's subscriptions are checked, so fewer may be left.
  auto bySearch = db.prepare(kArticleColumns +
                             "WHERE f.rowid IN (SELECT rowid FROM article_search "
                             "  WHERE article_search MATCH ?2 ORDER BY rank LIMIT 40) "
                             "AND a.published_at < ?3 AND a.published_at >= ?4");
  bySearch.bind(1, userId).bind(2, words).bind(3, before).bind(4, before - kBackgroundSpan);
  std::vector<std::pair<std::size_t, SourceArticle>> ranked;
  for (SourceArticle& article : readArticles(bySearch)) {
    std::size_t shared = 0;
    for (const std::string& term : termsOf(article.title + ". " + article.summary)) {
      shared += leadTerms.contains(term) ? 1 : 0;
    }
    // One word in common is chance.
    if (shared >= 2) ranked.emplace_back(shared, std::move(article));
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [shared, article] : ranked) {
    if (found.size() == kMostBackground) break;
    // The search can return articles already found by topic; they must not take a second place.
    bool known = std::any_of(found.begin(), found.end(),
                             [&](const SourceArticle& each) { return each.id == article.id; });
    if (!known) found.push_back(std::move(article));
  }
  return found;
}

std::string contextText(const std::vector<SourceArticle>& story,
                        const std::vector<SourceArticle>& older) {
  // Sources are counted by title, so two with the same title count as one. Three articles under
  // two titles read "3 articoli di 2 fonti".
  std::set<std::string> sources;
  for (const SourceArticle& article : story) sources.insert(article.sourceTitle);
  std::string text =
      "Compilato dalle fonti: " +
      (story.size() == 1 ? std::string("un articolo")
                         : std::to_string(story.size()) + " articoli") +
      " di " +
      (sources.size() == 1 ? std::string("una fonte") : std::to_string(sources.size()) + " fonti") +
      " su questa notizia.";
  if (older.empty()) return text;
  text += " Sullo sfondo: ";
  for (std::size_t i = 0; i < older.size(); ++i) {
    if (i > 0) text += "; ";
    text += "«" + older[i].title + "» (" + older[i].sourceTitle + ", " +
            italianDate(older[i].publishedAt) + ", " + older[i].url + ")";
  }
  return text + ".";
}

}  // namespace

std::optional<nlohmann::json> compileDeepDive(Database& db, std::int64_t userId,
                                              std::int64_t articleId) {
  std::vector<SourceArticle> story = storyOf(db, userId, articleId);
  auto asked = std::find_if(story.begin(), story.end(),
                            [&](const SourceArticle& each) { return each.id == articleId; });
  // The asked article is missing from its own story when it doesn't exist or its source isn't
  // among the user's subscriptions.
  if (asked == story.end()) return std::nullopt;
  std::optional<std::int64_t> leadId = leadOf(db, articleId);
  auto leadFound = std::find_if(story.begin(), story.end(), [&](const SourceArticle& each) {
    return leadId && each.id == *leadId;
  });
  // The cluster's lead may come from a source this user doesn't follow and so be absent from the
  // story; the asked article then stands in for it.
  const SourceArticle& lead = leadFound != story.end() ? *leadFound : *asked;
  if (lead.summary.empty()) return std::nullopt;

  std::string what = lead.summary + " (" + lead.sourceTitle + ", «" + lead.title + "»)";
  // The terms already covered: at first the lead's title and whole text, not just the summary
  // quoted above, then each sentence picked below.
  std::set<std::string> known = termsOf(lead.title + ". " + lead.text);
  nlohmann::json keyPoints = nlohmann::json::array();
  std::set<std::int64_t> sourcesDone = {lead.sourceId};
  for (const SourceArticle& article : story) {
    if (keyPoints.size() == kMostOtherSources) break;
    // The lead's source is in the set from the start, so it adds no point. Any other source is
    // marked at its oldest article, whether or not that one yields a sentence, and its later
    // articles are skipped.
    if (!sourcesDone.insert(article.sourceId).second) continue;
    if (auto sentence = newSentence(article, known)) {
      keyPoints.push_back(article.sourceTitle + ": " + *sentence);
      // The next source must add something beyond this sentence too.
      for (const std::string& term : termsOf(*sentence)) known.insert(term);
    }
  }
  return nlohmann::json{{"what", what},
                        {"key_points", keyPoints},
                        {"context", contextText(story, background(db, userId, story, lead))},
                        {"model", kCompiledDeepDiveModel}};
}

bool isCompiledDeepDive(const std::string& storedJson) {
  // With exceptions off, text that isn't JSON gives a discarded value, which is not an object, so
  // the answer is false.
  nlohmann::json stored = nlohmann::json::parse(storedJson, nullptr, false);
  return stored.is_object() && stored.value("model", "") == kCompiledDeepDiveModel;
}

void storeDeepDive(Database& db, std::int64_t articleId, const nlohmann::json& deepDive) {
  db.prepare("UPDATE articles SET deep_dive = ?2 WHERE id = ?1")
      .bind(1, articleId)
      .bind(2, deepDive.dump())
      .run();
}

}  // namespace orvane::service
