/*
 * Converts translation pages to and from JSON, measures their progress and joins their chunks into
 * one HTML text. A chunk's `html` is the only mark of progress: doneChunks counts it, isComplete
 * compares that count with totalChunks, and toHtml falls back to the original without it.
 */
#include "core/models/translation.h"

#include <algorithm>

#include "core/models/json_read.h"
#include "core/models/json_write.h"

namespace orvane {

TranslationChunk TranslationChunk::fromJson(const nlohmann::json& json) {
  return {readInteger(json, "index", 0), readString(json, "original"),
          readOptionalString(json, "html")};
}

nlohmann::ordered_json TranslationChunk::toJson() const {
  return {{"index", index}, {"original", original}, {"html", textOrNull(html)}};
}

TranslationPage TranslationPage::fromJson(const nlohmann::json& json) {
  return {readInteger(json, "total_chunks", 0), readObjectList<TranslationChunk>(json, "chunks")};
}

nlohmann::ordered_json TranslationPage::toJson() const {
  return {{"total_chunks", totalChunks}, {"chunks", recordList(chunks)}};
}

std::int64_t TranslationPage::doneChunks() const {
  return std::count_if(chunks.begin(), chunks.end(),
                       [](const TranslationChunk& chunk) { return chunk.html.has_value(); });
}

// The expected total is separate from the list, so both are checked: a total of 3 with two chunks
// listed, both translated, is not complete. Neither is a total of 0.
bool TranslationPage::isComplete() const {
  return totalChunks >= 1 && static_cast<std::int64_t>(chunks.size()) >= totalChunks &&
         doneChunks() >= totalChunks;
}

std::string TranslationPage::toHtml() const {
  // The lengths are added up first so that the text is allocated once.
  std::size_t size = 0;
  for (const auto& chunk : chunks) size += chunk.html ? chunk.html->size() : chunk.original.size();
  std::string html;
  html.reserve(size);
  for (const auto& chunk : chunks) html += chunk.html ? *chunk.html : chunk.original;
  return html;
}

TranslationPage TranslationPage::withTranslatedChunk(std::int64_t index,
                                                     const std::string& html) const {
  TranslationPage page = *this;
  for (auto& chunk : page.chunks) {
    if (chunk.index != index) continue;
    // Storing none for an empty text keeps doneChunks from counting it.
    chunk.html = html.empty() ? std::nullopt : std::optional<std::string>(html);
  }
  return page;
}

}  // namespace orvane
