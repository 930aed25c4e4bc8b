/*
 * Composes a briefing from one query for the span's articles and one for the followed topics among
 * them. The articles are grouped into ranked stories, of which the first few become the main
 * items; the followed topics are then described, and the newest articles that no main item used
 * fill the short ones. Stories and the id map hold pointers into the one article vector, so it
 * must stay unchanged until the JSON is built. The newest-first order of the query carries through
 * each step and decides which article stands for a story.
 */
#include "briefing/briefing_composer.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "store/database.h"

namespace orvane::service {

namespace {

// Older articles beyond the newest 80 are not loaded, so source counts, topic counts and the
// number in the intro cover at most these.
constexpr int kArticleLimit = 80;
constexpr std::size_t kTopItems = 3;
constexpr std::size_t kArticlesPerItem = 4;
constexpr std::size_t kBriefItems = 6;
constexpr std::size_t kLongestText = 280;

struct DayArticle {
  std::int64_t id = 0;
  std::string title;
  std::string gist;  // the AI summary, else the excerpt
  std::optional<std::int64_t> clusterId;
  std::string clusterTitle;
  std::string sourceTitle;
  std::int64_t sourceId = 0;
  std::optional<std::int64_t> clusterLeadId;  // the cluster's most central article
};

// The user's articles of the span, newest first.
std::vector<DayArticle> dayArticles(Database& db, std::int64_t userId, std::int64_t from,
                                    std::int64_t until) {
  // The join on subscriptions limits the articles to the user's sources and gives the user's own
  // title for a source precedence. The left join keeps articles without a cluster, and the id
  // settles equal publication times so that the order is stable.
  auto statement = db.prepare(
      "SELECT a.id, a.title, COALESCE(a.ai_summary, a.excerpt, ''), a.cluster_id, "
      "COALESCE(c.title, ''), COALESCE(s.custom_title, src.title, ''), a.source_id, "
      "c.lead_article_id FROM articles a "
      "JOIN subscriptions s ON s.source_id = a.source_id AND s.user_id = ?1 "
      "JOIN sources src ON src.id = a.source_id "
      "LEFT JOIN clusters c ON c.id = a.cluster_id "
      "WHERE a.published_at > ?2 AND a.published_at <= ?3 "
      "ORDER BY a.published_at DESC, a.id DESC LIMIT ?4");
  statement.bind(1, userId).bind(2, from).bind(3, until).bind(4, std::int64_t{kArticleLimit});
  std::vector<DayArticle> articles;
  while (statement.step()) {
    articles.push_back({statement.integer(0), statement.text(1), statement.text(2),
                        statement.optionalInteger(3), statement.text(4), statement.text(5),
                        statement.integer(6), statement.optionalInteger(7)});
  }
  return articles;
}

struct FollowedTopic {
  std::string slug;
  std::string label;
  std::vector<std::int64_t> articleIds;  // of the span, newest first
};

std::vector<FollowedTopic> followedTopics(Database& db, std::int64_t userId,
                                          const std::vector<DayArticle>& articles) {
  auto ids = nlohmann::json::array();
  for (const DayArticle& article : articles) ids.push_back(article.id);
  // The ids travel as one JSON array in a single parameter, whatever their number. Limiting the
  // topics to articles already loaded is also what lets topicItem look up each id without a check.
  auto statement = db.prepare(
      "SELECT t.slug, t.label, at.article_id FROM followed_topics f "
      "JOIN topics t ON t.slug = f.slug "
      "JOIN article_topics at ON at.slug = f.slug "
      "JOIN articles a ON a.id = at.article_id "
      "WHERE f.user_id = ?1 AND at.article_id IN (SELECT value FROM json_each(?2)) "
      "ORDER BY t.label COLLATE NOCASE, t.slug, a.published_at DESC, a.id DESC");
  statement.bind(1, userId).bind(2, ids.dump());
  std::vector<FollowedTopic> topics;
  while (statement.step()) {
    // A new topic starts when the slug changes, which works only because the rows of a slug are
    // adjacent. Sorting by slug after label keeps two topics with the same label from mixing.
    if (topics.empty() || topics.back().slug != statement.text(0)) {
      topics.push_back({statement.text(0), statement.text(1), {}});
    }
    topics.back().articleIds.push_back(statement.integer(2));
  }
  return topics;
}

// At most kLongestText bytes, cut at a space, never inside a UTF-8 sequence.
std::string shortened(const std::string& text) {
  if (text.size() <= kLongestText) return text;
  std::size_t cut = text.rfind(' ', kLongestText);
  if (cut == std::string::npos || cut == 0) {
    cut = kLongestText;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  return text.substr(0, cut) + "…";
}

nlohmann::json articleRef(const DayArticle& article) {
  return {{"id", article.id}, {"title", article.title}, {"source_title", article.sourceTitle}};
}

// The story in a few sentences: the gists of its first articles, or their titles.
std::string storyText(const std::vector<const DayArticle*>& story) {
  std::string text;
  for (std::size_t i = 0; i < story.size() && i < 2; ++i) {
    const std::string& part = story[i]->gist.empty() ? story[i]->title : story[i]->gist;
    // A part already contained in the text is skipped, so two articles with the same summary do
    // not say it twice.
    if (part.empty() || text.find(part) != std::string::npos) continue;
    if (!text.empty()) text += ' ';
    text += part;
  }
  return shortened(text);
}

// Counts distinct sources, not articles: three articles from sources 1, 2 and 2 give 2.
std::size_t sourceCount(const std::vector<const DayArticle*>& story) {
  std::set<std::int64_t> sources;
  for (const DayArticle* article : story) sources.insert(article->sourceId);
  return sources.size();
}

// The stories of the span: clusters told by more than one source, those of the most
// sources first (the newest first among equals), then the other articles, newest first.
std::vector<std::vector<const DayArticle*>> stories(const std::vector<DayArticle>& articles) {
  std::map<std::int64_t, std::vector<const DayArticle*>> clusters;
  // The map is ordered by cluster id, so this list remembers the order in which clusters first
  // appear, which is by their newest article.
  std::vector<std::int64_t> newestFirst;
  for (const DayArticle& article : articles) {
    if (!article.clusterId) continue;
    auto& members = clusters[*article.clusterId];
    if (members.empty()) newestFirst.push_back(*article.clusterId);
    members.push_back(&article);
  }
  std::vector<std::vector<const DayArticle*>> ranked;
  for (std::int64_t id : newestFirst) {
    if (sourceCount(clusters[id]) > 1) ranked.push_back(clusters[id]);
  }
  // The sort must be stable to keep that order among equals: with source counts 2, 3, 2 the second
  // cluster moves to the front and the other two stay in sequence.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return sourceCount(a) > sourceCount(b); });
  for (const DayArticle& article : articles) {
    // The articles of a cluster with a single source each become a story of their own, so every
    // article ends up in exactly one story.
    if (!article.clusterId || sourceCount(clusters[*article.clusterId]) == 1) {
      ranked.push_back({&article});
    }
  }
  return ranked;
}

// The article that tells the story best: the cluster's lead when the user has it in the
// span, else the newest.
const DayArticle& centralArticle(const std::vector<const DayArticle*>& story) {
  // The lead can be missing from the story, for instance when it was published before the span or
  // its source is not among the user's. The story must not be empty, because the fallback takes
  // its first article.
  for (const DayArticle* article : story) {
    if (article->clusterLeadId && *article->clusterLeadId == article->id) return *article;
  }
  return *story.front();
}

// The headline and the text can come from different places: a story of several articles takes the
// cluster's title, if it has one, and the text of its central article. A story of one article uses
// that article for both, and a missing cluster becomes a JSON null.
nlohmann::json topItem(const std::vector<const DayArticle*>& story) {
  const DayArticle& lead = *story.front();
  auto articles = nlohmann::json::array();
  for (std::size_t i = 0; i < story.size() && i < kArticlesPerItem; ++i) {
    articles.push_back(articleRef(*story[i]));
  }
  const DayArticle& central = centralArticle(story);
  return {
      {"headline", story.size() > 1 && !lead.clusterTitle.empty() ? lead.clusterTitle : lead.title},
      {"text", shortened(central.gist.empty() ? central.title : central.gist)},
      {"cluster_id", lead.clusterId ? nlohmann::json(*lead.clusterId) : nlohmann::json()},
      {"articles", std::move(articles)}};
}

// The count in the sentence covers all the topic's articles in the span, while at most four are
// listed and the first two supply the text. Seven articles thus read "7 articoli su ..." above
// four references.
nlohmann::json topicItem(const FollowedTopic& topic,
                         const std::map<std::int64_t, const DayArticle*>& byId) {
  auto articles = nlohmann::json::array();
  std::vector<const DayArticle*> story;
  for (std::int64_t id : topic.articleIds) {
    if (story.size() == kArticlesPerItem) break;
    story.push_back(byId.at(id));
    articles.push_back(articleRef(*byId.at(id)));
  }
  const std::size_t count = topic.articleIds.size();
  std::string text =
      (count == 1 ? std::string("Un articolo") : std::to_string(count) + " articoli") + " su " +
      topic.label + ". " + storyText(story);
  return {{"slug", topic.slug},
          {"label", topic.label},
          {"text", shortened(text)},
          {"articles", std::move(articles)}};
}

std::string introText(std::size_t articleCount, const nlohmann::json& top) {
  std::string intro = std::to_string(articleCount) + " articoli dalle tue fonti.";
  if (top.empty()) return intro;
  intro += " In primo piano: ";
  for (std::size_t i = 0; i < top.size(); ++i) {
    // Three headlines are joined as "A; B e C": the last one gets " e ", those between get "; ".
    if (i > 0) intro += i + 1 == top.size() ? " e " : "; ";
    intro += top[i]["headline"].get<std::string>();
  }
  return shortened(intro + ".");
}

}  // namespace

std::optional<ComposedBriefing> composeBriefing(Database& db, std::int64_t userId,
                                                std::int64_t from, std::int64_t until) {
  std::vector<DayArticle> articles = dayArticles(db, userId, from, until);
  if (articles.size() < static_cast<std::size_t>(kMinimumBriefingArticles)) return std::nullopt;
  std::map<std::int64_t, const DayArticle*> byId;
  for (const DayArticle& article : articles) byId[article.id] = &article;

  ComposedBriefing briefing;
  std::set<std::int64_t> used;
  for (const auto& story : stories(articles)) {
    if (briefing.top.size() == kTopItems) break;
    briefing.top.push_back(topItem(story));
    // The whole story counts as used, including articles beyond the four that topItem lists, so
    // none of them returns as a short item.
    for (const DayArticle* article : story) used.insert(article->id);
  }
  // Topics do not look at the used articles: one shown in a main story can appear again under a
  // topic.
  for (const FollowedTopic& topic : followedTopics(db, userId, articles)) {
    briefing.topics.push_back(topicItem(topic, byId));
  }
  for (const DayArticle& article : articles) {
    if (briefing.brief.size() == kBriefItems) break;
    if (used.contains(article.id)) continue;
    briefing.brief.push_back(
        {{"text", shortened(article.title)}, {"article", articleRef(article)}});
  }
  // The first main item always exists here, since the minimum checked above guarantees at least
  // one story.
  briefing.title = "Il briefing: " + briefing.top[0]["headline"].get<std::string>();
  briefing.intro = introText(articles.size(), briefing.top);
  return briefing;
}

}  // namespace orvane::service
