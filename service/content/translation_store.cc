/*
 * Reads an article's chunks and records when one was first asked for. A chunk counts as translated
 * once translated_at is set; the prepared text is there from the start and is returned either way.
 */
#include "content/translation_store.h"

#include "store/database.h"

namespace orvane::service {

std::vector<TranslationChunk> TranslationStore::chunks(std::int64_t articleId) {
  auto query = db_.cached(
      "SELECT chunk_index, original, prepared, translated_at IS NOT NULL FROM translation_chunks "
      "WHERE article_id = ?1 ORDER BY chunk_index");
  query->bind(1, articleId);
  std::vector<TranslationChunk> chunks;
  while (query->step()) {
    chunks.push_back({query->integer(0), query->text(1), query->text(2), query->integer(3) != 0});
  }
  return chunks;
}

std::optional<TranslationChunk> TranslationStore::translate(std::int64_t articleId,
                                                            std::int64_t index, std::int64_t now) {
  {
    // COALESCE keeps the first time on later calls. The row still matches and is counted as
    // changed, so zero changes below can only mean that there is no such chunk.
    auto update = db_.cached(
        "UPDATE translation_chunks SET translated_at = COALESCE(translated_at, ?3) "
        "WHERE article_id = ?1 AND chunk_index = ?2");
    update->bind(1, articleId).bind(2, index).bind(3, now).run();
  }
  if (db_.changes() == 0) return std::nullopt;
  for (TranslationChunk& chunk : chunks(articleId)) {
    if (chunk.index == index) return chunk;
  }
  return std::nullopt;
}

}  // namespace orvane::service
