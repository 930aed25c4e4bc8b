/*
 * Turns article rows and pages into the JSON the endpoints send. pageJson builds each item with
 * articleJson in its list form, and articleJson in turn uses the helpers for times, addresses and
 * HTML. The functions keep no state: the origin is passed down from the request, so the same row
 * can give different addresses to different callers. Some missing values are written as null and
 * others leave their key out, and clients can depend on which is which.
 */
#include "content/article_json.h"

#include <cstdio>
#include <ctime>

#include "media/media_library.h"

namespace orvane::service {

namespace {

nlohmann::json optionalText(const std::optional<std::string>& text) {
  // Empty text and no text both become null, so a client has one case to test.
  return text && !text->empty() ? nlohmann::json(*text) : nlohmann::json();
}

}  // namespace

std::string withAbsoluteMedia(std::string html, const std::string& origin) {
  for (const char* quote : {"'", "\""}) {
    std::string relative = std::string("src=") + quote + std::string(kMediaPrefix);
    std::string absolute = std::string("src=") + quote + origin + std::string(kMediaPrefix);
    // The search goes on behind the inserted text. With an empty origin the replacement equals the
    // match, and searching again from the same place would never end. The two passes differ in the
    // quote character, so neither finds what the other wrote.
    for (std::size_t at = html.find(relative); at != std::string::npos;
         at = html.find(relative, at + absolute.size())) {
      html.replace(at, relative.size(), absolute);
    }
  }
  return html;
}

std::string isoTime(std::int64_t milliseconds) {
  // Splits the time into whole seconds for the calendar and a remainder for the fraction:
  // 1714552200007 gives 1714552200 and 7, written as "2024-05-01T08:30:00.007Z". The conversion
  // has to be to UTC because the text ends in Z.
  std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char withMilliseconds[40];
  std::snprintf(withMilliseconds, sizeof withMilliseconds, "%s.%03dZ", text,
                static_cast<int>(milliseconds % 1000));
  return withMilliseconds;
}

std::string absoluteAddress(const std::string& pathOrUrl, const std::string& origin) {
  // Only a leading slash marks an address of the service; other text, the empty string included,
  // is returned as it is.
  return pathOrUrl.starts_with('/') ? origin + pathOrUrl : pathOrUrl;
}

nlohmann::json articleJson(const ArticleRow& article, const std::string& origin, bool full) {
  // An article without topics gets an empty array, not null.
  nlohmann::json topics = nlohmann::json::array();
  for (const TopicLabel& topic : article.topics) {
    topics.push_back({{"slug", topic.slug}, {"label", topic.label}});
  }
  nlohmann::json source = {
      {"id", article.sourceId},
      {"title", article.sourceTitle},
      {"icon_url", article.sourceIconPath
                       ? nlohmann::json(absoluteAddress(*article.sourceIconPath, origin))
                       : nlohmann::json()},
      {"type", article.sourceType}};
  // The keys in this block are present in every article, with null where an optional value is
  // missing. The ones added below it appear only when there is a value.
  nlohmann::json json = {
      {"id", article.id},
      {"title", article.title},
      {"url", article.url},
      {"excerpt", optionalText(article.excerpt)},
      {"image_url", article.imagePath ? nlohmann::json(absoluteAddress(*article.imagePath, origin))
                                      : nlohmann::json()},
      {"published_at", isoTime(article.publishedAt)},
      {"author", optionalText(article.author)},
      {"source", source},
      {"is_read", article.isRead},
      {"is_saved", article.isSaved},
      {"has_content", article.hasContent},
      {"topics", topics},
  };
  if (article.discussionUrl) json["discussion_url"] = *article.discussionUrl;
  if (article.aiSummary) json["ai_summary"] = *article.aiSummary;
  if (article.lang) json["lang"] = *article.lang;
  // The size counts sources, not articles. If one source has three visible articles in the cluster
  // and another has one, the size is 2 while the cluster's own page lists four items.
  if (article.clusterId)
    json["cluster"] = {{"id", *article.clusterId}, {"size", article.clusterSize}};
  // No chunks means there is no translation to report, so the key is left out. An article with
  // chunks of which none is done still gets it, with done_chunks 0.
  if (article.totalChunks > 0) {
    json["translation"] = {{"total_chunks", article.totalChunks},
                           {"done_chunks", article.doneChunks}};
  }
  if (full && article.content) json["content"] = withAbsoluteMedia(*article.content, origin);
  // Prepared text alone is not enough: until markDeepDive has set the time, the article does not
  // reveal that a deep dive is there.
  if (full && article.deepDive && article.deepDiveAt) {
    json["deep_dive"] = deepDiveJson(*article.deepDive, *article.deepDiveAt);
  }
  return json;
}

nlohmann::json pageJson(const ArticlePage& page, const std::string& origin) {
  nlohmann::json items = nlohmann::json::array();
  for (const ArticleRow& article : page.items) items.push_back(articleJson(article, origin, false));
  nlohmann::json answer = {
      {"items", items},
      {"next_cursor", page.nextCursor ? nlohmann::json(*page.nextCursor) : nlohmann::json()}};
  // Only search fills the total, so feed and saved pages have no such key.
  if (page.total) answer["total"] = *page.total;
  return answer;
}

nlohmann::json deepDiveJson(const std::string& prepared, std::int64_t createdAt) {
  // The text must be a JSON object. Broken JSON makes parse throw, and an array or a plain value
  // makes the next line throw. A "created_at" already in the text is replaced.
  nlohmann::json deepDive = nlohmann::json::parse(prepared);
  deepDive["created_at"] = isoTime(createdAt);
  return deepDive;
}

}  // namespace orvane::service
