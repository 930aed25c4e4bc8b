/*
 * Converts an article and its small records to and from JSON, and makes changed copies of an
 * article. Article::fromJson fills the fields first and then calls keepShownTexts, so the texts
 * meant for a screen are thinned and cut once the nested source exists. toJson writes the fields
 * as they stand, without cutting again, and leaves out storedTranslation. Both copyWith overloads
 * go through applyChanges, so a new changeable field is handled in one place.
 */
#include "core/models/article.h"

#include "core/models/json_read.h"
#include "core/models/json_write.h"
#include "core/models/shown_lengths.h"
#include "text/shown_text.h"

namespace orvane {

namespace {

// Each test asks whether a value was given, not whether it is true: isRead holding false marks the
// article unread, while an empty isRead leaves it alone. A given content replaces the old one
// without touching hasContent, and no change can turn content back to none.
void applyChanges(Article& article, const ArticleChanges& changes) {
  if (changes.content) article.content = changes.content;
  if (changes.hasContent) article.hasContent = *changes.hasContent;
  if (changes.isRead) article.isRead = *changes.isRead;
  if (changes.isSaved) article.isSaved = *changes.isSaved;
}

}  // namespace

ArticleSource ArticleSource::fromJson(const nlohmann::json& json) {
  return {readInteger(json, "id", 0), readString(json, "title"),
          readOptionalString(json, "icon_url"), readString(json, "type", "rss")};
}

nlohmann::ordered_json ArticleSource::toJson() const {
  return {{"id", id}, {"title", title}, {"icon_url", textOrNull(iconUrl)}, {"type", type}};
}

ClusterRef ClusterRef::fromJson(const nlohmann::json& json) {
  return {readInteger(json, "id", 0), readInteger(json, "size", 0)};
}

nlohmann::ordered_json ClusterRef::toJson() const {
  return {{"id", id}, {"size", size}};
}

std::string ClusterRef::toString() const {
  return "ClusterRef(" + std::to_string(id) + ", " + std::to_string(size) + ")";
}

TranslationInfo TranslationInfo::fromJson(const nlohmann::json& json) {
  return {readInteger(json, "total_chunks", 0), readInteger(json, "done_chunks", 0)};
}

nlohmann::ordered_json TranslationInfo::toJson() const {
  return {{"total_chunks", totalChunks}, {"done_chunks", doneChunks}};
}

// The done count comes first here, though the struct holds the total first: 3 done of 8 gives
// "TranslationInfo(3/8)".
std::string TranslationInfo::toString() const {
  return "TranslationInfo(" + std::to_string(doneChunks) + "/" + std::to_string(totalChunks) + ")";
}

Article Article::fromJson(const nlohmann::json& json) {
  Article article;
  article.id = readInteger(json, "id", 0);
  article.title = readString(json, "title");
  article.url = readString(json, "url");
  article.discussionUrl = readOptionalString(json, "discussion_url");
  article.excerpt = readOptionalString(json, "excerpt");
  article.imageUrl = readOptionalString(json, "image_url");
  article.publishedAt = readDate(json, "published_at");
  article.author = readOptionalString(json, "author");
  article.source = readNested<ArticleSource>(json, "source");
  article.isRead = readFlag(json, "is_read");
  article.isSaved = readFlag(json, "is_saved");
  article.hasContent = readFlag(json, "has_content");
  article.content = readOptionalString(json, "content");
  article.aiSummary = readOptionalString(json, "ai_summary");
  article.topics = readObjectList<Topic>(json, "topics");
  article.cluster = readNested<ClusterRef>(json, "cluster");
  article.deepDive = readNested<DeepDive>(json, "deep_dive");
  article.lang = readOptionalString(json, "lang");
  article.translation = readNested<TranslationInfo>(json, "translation");
  // Must come after the fields are filled, the source among them: its title was read uncut by
  // ArticleSource::fromJson.
  article.keepShownTexts();
  return article;
}

// An optional text that is none stays none, and one that is present stays present even if thinning
// empties it. The url, content and lang are left as they were read.
void Article::keepShownTexts() {
  const auto keep = [](std::optional<std::string>& text, std::size_t maxLength) {
    if (text) text = shownText(*text, maxLength);
  };
  title = shownText(title, kMaxItemTitleLength);
  keep(excerpt, kMaxExcerptLength);
  keep(author, kMaxItemAuthorLength);
  keep(aiSummary, kMaxSummaryLength);
  if (source) source->title = shownText(source->title, kMaxSourceTitleLength);
}

nlohmann::ordered_json Article::toJson() const {
  // ordered_json keeps keys in the order they are added, so the order of these statements is the
  // order of the output.
  nlohmann::ordered_json json = {{"id", id}, {"title", title}, {"url", url}};
  if (discussionUrl) json["discussion_url"] = *discussionUrl;
  json["excerpt"] = textOrNull(excerpt);
  json["image_url"] = textOrNull(imageUrl);
  json["published_at"] = dateOrNull(publishedAt);
  json["author"] = textOrNull(author);
  json["source"] = recordOrNull(source);
  json["is_read"] = isRead;
  json["is_saved"] = isSaved;
  json["has_content"] = hasContent;
  if (content) json["content"] = *content;
  if (aiSummary) json["ai_summary"] = *aiSummary;
  if (!topics.empty()) json["topics"] = recordList(topics);
  if (cluster) json["cluster"] = cluster->toJson();
  if (deepDive) json["deep_dive"] = deepDive->toJson();
  if (lang) json["lang"] = *lang;
  if (translation) json["translation"] = translation->toJson();
  return json;
}

Article Article::copyWith(const ArticleChanges& changes) const& {
  Article copy = *this;
  applyChanges(copy, changes);
  return copy;
}

// Chosen for temporaries and after std::move: the texts are moved rather than copied, so the
// source article's fields must not be relied on afterwards.
Article Article::copyWith(const ArticleChanges& changes) && {
  Article moved = std::move(*this);
  applyChanges(moved, changes);
  return moved;
}

std::string Article::toString() const {
  return "Article(id: " + std::to_string(id) + ", title: " + title + ")";
}

}  // namespace orvane
